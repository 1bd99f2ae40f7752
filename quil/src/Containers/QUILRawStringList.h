// QUILRawStringList: a QUILList that owns copies of the raw strings it holds and frees them.
#pragma once

#include "quil/src/Basics/QUILEnv.h"
#include "quil/src/Containers/QUILList.h"

// Every string it holds is a raw string (QUILRawString) owned by the list: the String operations
// store copies; the inherited Item insertions hand the given string over to the list; a string
// taken out by a removal belongs to the caller, who frees it with QUILRawString::Delete.
// A null string is never stored by the String operations. Positions are those of QUILList.
class QUILRawStringList : public QUILList {
public:
  QUILRawStringList();
  // Appends copies of the n strings (const char*) that follow, in order.
  QUILRawStringList(int n, ...);
  // Frees every string, then the cells.
  ~QUILRawStringList() override;
  // New list with copies of the strings, in order.
  QUILRawStringList* Copy();

  char* GetFirstString();
  char* GetLastString();
  char* GetNthString(int n);
  // A stored string equal in content to s.
  bool DoesContainString(const char* s);
  char* LookForString(QUILCompareFunction f, void* datum);
  char* LookForString(QUILComparator* c, void* datum);

  // The list insertions of the same names, applied to a copy of s.
  void InsertString(const char* s);
  void InsertStringFirst(const char* s);
  void InsertStringLast(const char* s);
  void InsertStringInPosition(const char* s, int n);
  void InsertStringBefore(QUILCompareFunction f, const char* s);
  void InsertStringAfter(QUILCompareFunction f, const char* s);

  // The string taken out belongs to the caller; null when there is none.
  char* RemoveNthString(int n);
  char* RemoveFirstString();
  char* RemoveLastString();
  // Free and remove every string (each that matches).
  void DeleteStrings();
  void DeleteStrings(QUILCompareFunction f, void* datum);
  void DeleteStrings(QUILComparator* c, void* datum);

  // Appends copies of the strings of other, in order.
  void Append(QUILRawStringList* other);
  // New list with copies of the strings at positions low to high inclusive (as
  // QUILList::ExtractRange); this list unchanged.
  QUILRawStringList* ExtractRange(int low, int high);
  // New string, freed by the caller with QUILRawString::Delete: the strings in order with the
  // separator between neighbours (joined directly for a null separator); empty for an empty
  // list.
  char* ToString(const char* separator);

  // Deletes a raw-string list given as an item; null does nothing.
  static void Delete(void* list);
};
