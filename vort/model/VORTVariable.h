// VORTVariable: an event of the fault tree (kinds 301 to 304): a basic event and its probability
// expression, a gate and its formula, a house event and its value; with its diagram indexes,
// handles, cached measures and sampling statistics.
#pragma once

#include "vort/model/VORTPort.h"

class QUILAVLTree;
class QUILList;
class QUILMeasure;
class VORTBDDHandle;
class VORTBDTHandle;
class VORTHandle;
class VORTSystem;

// Cached measures read -1.0 when not computed (0.0 at creation). Counted as "VORTVariable".
class VORTVariable : public VORTPort {
public:
  VORTVariable(VORTContainer* parent, int kind, VORTPath* path);
  // Deletes the definition, the handles and their tree, the probability expression and the
  // measure.
  ~VORTVariable() override;

  // The probability of a basic event (and of an event of unstated kind when it has one).
  VORTTerm* GetProbabilityExpression() const { return _probabilityExpression; }
  // Deletes the former expression; the new one (or null) is owned.
  void SetProbabilityExpression(VORTTerm* term);
  int GetBDTIndex() const { return _bdtIndex; }
  void SetBDTIndex(int index) { _bdtIndex = index; }
  int GetBDDIndex() const { return _bddIndex; }
  void SetBDDIndex(int index) { _bddIndex = index; }
  // Owned handles ordered by name.
  QUILAVLTree* GetHandles() const { return _handles; }
  // Deletes every handle; the tree stays, empty.
  void DeleteHandles();
  // Register a handle of the diagram (owned from then on) under a copy of the name, deleting a
  // handle of that name first; BDT and ZBDD handles quantify by the rare-event approximation,
  // BDD handles exactly.
  VORTHandle* NewBDTHandle(const char* name, VORTBDTHandle* diagram);
  VORTHandle* NewBDDHandle(const char* name, VORTBDDHandle* diagram);
  VORTHandle* NewZBDDHandle(const char* name, VORTBDDHandle* diagram);
  VORTHandle* NewSystemHandle(const char* name, VORTSystem* system);
  // The handle of that name, or null.
  VORTHandle* FindHandle(const char* name) const;

  double GetProbability() const { return _probability; }
  void SetProbability(double p) { _probability = p; }
  double GetFailureIntensity() const { return _failureIntensity; }
  void SetFailureIntensity(double w) { _failureIntensity = w; }
  // The probability of the handle's top given this variable false (true).
  double GetProbabilityIfFalse() const { return _probabilityIfFalse; }
  void SetProbabilityIfFalse(double p) { _probabilityIfFalse = p; }
  double GetProbabilityIfTrue() const { return _probabilityIfTrue; }
  void SetProbabilityIfTrue(double p) { _probabilityIfTrue = p; }
  double GetMarginalImportance() const { return _marginalImportance; }
  void SetMarginalImportance(double m) { _marginalImportance = m; }

  QUILMeasure* GetMeasure() const { return _measure; }
  int GetNumberOfParents() const { return _numberOfParents; }
  void SetNumberOfParents(int n) { _numberOfParents = n; }
  unsigned char GetIndependence() const { return _independence; }
  void SetIndependence(unsigned char independent) { _independence = independent; }

  // Appends the parameters that the probability expressions of the basic events of the cone
  // refer to, each after the parameters its own definition refers to, each once; clears the
  // marks of the parameters listed, while other ports reached from an expression keep theirs.
  void CollectParameters(QUILList* list);
  // Creates the measure when absent (named after the path, owned by this variable), resets it,
  // gives it q quantiles (none when q <= 0) and a bin table of 20 * b bins (none when b <= 0).
  void ResetMeasure(int q, int b);

  // Filter for CollectPorts keeping basic events (302) and gates with a formula whose module
  // record passes the module test.
  static int IsNotBasicEventOrModule(void* port, void* data);

private:
  VORTHandle* _NewHandle(int type, const char* name, void* diagram, int method);

  VORTTerm* _probabilityExpression;
  int _bdtIndex;
  int _bddIndex;
  QUILAVLTree* _handles;
  double _probability;
  double _failureIntensity;
  double _probabilityIfFalse;
  double _probabilityIfTrue;
  double _marginalImportance;
  QUILMeasure* _measure;
  int _numberOfParents;
  unsigned char _independence;
};
