// UTPair: two untyped pointers, the item of the toolkit's maps, with the compare callbacks that
// order pairs by their first member.
#pragma once

// A pair owns neither member.
class UTPair {
public:
  UTPair(void* first, void* second);
  ~UTPair();

  void* GetFirst() const { return _first; }
  // The replaced member is not freed.
  void SetFirst(void* first) { _first = first; }
  void* GetSecond() const { return _second; }
  void SetSecond(void* second) { _second = second; }

  // Deletes a heap pair, members untouched; null ignored.
  static void Free(void* pair);
  // Deletes the first member as a heap UTString (when not null), then the pair; null ignored.
  static void FreeWithFirstAsString(void* pair);

  // Order callbacks take two pairs, key callbacks a pair and a bare key. A null pair sorts
  // before any non-null second argument (two nulls give 0), except for CompareFirstToPointer,
  // where a null pair gives -1 against a non-null key and 0 against a null key.
  // First members as unsigned pointer values: -1, 0, 1.
  static int CompareFirstAsPointer(void* a, void* b);
  // The first member against the key as unsigned pointer values (a null key counts as 0).
  static int CompareFirstToPointer(void* pair, void* key);
  // First members as UTString pointers (UTString::Compare: a null string after any other).
  static int CompareFirstByString(void* a, void* b);
  static int CompareFirstToString(void* pair, void* key);
  // First members as UTVariant pointers (UTVariant::Compare).
  static int CompareFirstByConstant(void* a, void* b);
  static int CompareFirstToConstant(void* pair, void* key);

private:
  void* _first;
  void* _second;
};
