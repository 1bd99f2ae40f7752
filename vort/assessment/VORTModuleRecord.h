// VORTModuleRecord: the visit dates of module detection kept on a variable as
// "__MODULE_RECORD__", from which any component tells in constant time whether it is a module.
#pragma once

class VORTDeclaration;

// Five ints in this order, read as such by the model's filters: first visit (0 not visited),
// exit, last visit, minimum of the cone (INT_MAX not computed), maximum below. Counted as
// "VORTModuleRecord".
class VORTModuleRecord {
public:
  VORTModuleRecord();
  ~VORTModuleRecord();
  VORTModuleRecord(const VORTModuleRecord&) = delete;
  VORTModuleRecord& operator=(const VORTModuleRecord&) = delete;

  // first, last and maximum 0, minimum INT_MAX; exit kept.
  void Reset();

  // The record of the declaration, null when it has none.
  static VORTModuleRecord* Of(VORTDeclaration* d);
  // A record that passes the module test: minimum >= first and exit >= maximum.
  static bool IsModule(VORTDeclaration* d);
  // A gate (303) with a formula that is a module.
  static bool IsModuleGate(VORTDeclaration* d);
  // Release function of the attribute.
  static void Delete(void* record);

  int first;
  int exit;
  int last;
  int minimum;
  int maximum;
};
