// VORTPort: a declaration defined by a formula (parameters, events): the definition term and the
// walks over the cone of declarations that the formulas reach.
#pragma once

#include <vector>

#include "quil/src/Basics/QUILEnv.h"
#include "vort/model/VORTDeclaration.h"

class QUILList;
class VORTTerm;

// A root term that is a port's definition carries "__DEFINED_PORT__" naming the port. The port
// as such does not delete its definition: a variable's destructor does, and a parameter's is
// deleted by its block or by SetDefinition. Every walk here follows definition chains with an
// explicit stack and leaves all marks at 0. Counted as "VORTPort".
class VORTPort : public VORTDeclaration {
public:
  VORTPort(VORTContainer* parent, int kind, VORTPath* path);
  ~VORTPort() override;

  bool IsPort() override { return true; }

  VORTTerm* GetDefinition() const { return _definition; }
  // The former definition loses "__DEFINED_PORT__" and is deleted; the new one (or null) is
  // owned and marked as this port's.
  void SetDefinition(VORTTerm* term);

  // Nothing when the port already holds the mark; else stores it and passes it on through the
  // definition to every port of the cone.
  void SetMark(int mark);
  // Appends to the list, in post-order (each port after the ports its definition refers to),
  // every port of the cone not yet listed, this port last, except those for which
  // filter(port, null) is non-zero (a null filter keeps every port). Marks are cleared after.
  void CollectPorts(QUILCompareFunction filter, QUILList* list);
  // The same, appending to a vector.
  void CollectPorts(QUILCompareFunction filter, std::vector<VORTPort*>* ports);
  // Removes the attribute from every port of the cone.
  void RemoveAttributeFromPorts(const char* name);
  // On a variable: the first visit marks it, sets its number of parents to 1, its independence
  // flag to 0 and counts through its definition; later visits add 1. The caller clears marks.
  void CountParents();

  // Filters for CollectPorts: non-zero leaves the port out.
  static int IsNotParameter(void* port, void* data);
  static int IsNotVariable(void* port, void* data);
  static int IsNotBasicEvent(void* port, void* data);
  static int IsNotGate(void* port, void* data);
  static int KeepAll(void* port, void* data);

private:
  VORTTerm* _definition;
};
