// QUILFunction: the stock callbacks that every container user needs (delete nothing, match
// everything, items as their own keys, order by address) and a one-line debugging aid.
#pragma once

class QUILFunction {
public:
  // A QUILDeleteFunction that leaves the item alone.
  static void DoNothing(void* item);
  // A QUILAccessFunction returning the item itself.
  static void* SelfAccess(void* item, void* datum);
  // -1 when a lies below b, 1 when above, 0 when equal.
  static int CompareAddress(void* a, void* b);
  // A QUILCompareFunction that matches every item.
  static int Return0(void* item, void* datum);
  // Appends the text unchanged to "Trace.txt" in the current directory; nothing when the file
  // cannot be opened.
  static void TraceMessage(const char* text);
#if QUIL_ENGINE_BUILD
  // C(n, k) as a double; 0 when k < 0 or k > n.
  static double BinomialCoefficient(int k, int n);
#endif
};
