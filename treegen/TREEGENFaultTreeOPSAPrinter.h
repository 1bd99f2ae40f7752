// TREEGENFaultTreeOPSAPrinter: the Open-PSA document of the Boolean route, written as text from
// the equations: one "define-gate" per equation inside "define-fault-tree", then "model-data"
// with the events met in literals and the parameters their delays use. Its layout closes
// tags with ">" and "/>" and writes a negated event on one line.
#pragma once

#include "treegen/TREEGENBooleanExpressionVisitor.h"
#include "utility/UTAVLTree.h"
#include "utility/UTString.h"

class TREEGENBooleanEquation;
class UTTextWriter;
class UTXMLTerm;

class TREEGENFaultTreeOPSAPrinter : public TREEGENBooleanExpressionVisitor {
public:
  explicit TREEGENFaultTreeOPSAPrinter(int depth);
  ~TREEGENFaultTreeOPSAPrinter() override;

  // The name of the "define-fault-tree" ("FaultTree" when empty).
  void SetFaultTreeName(const UTString& name) { _faultTreeName = name; }
  // Receives warnings and errors (not owned; null keeps silent).
  void SetMessageWriter(UTTextWriter* messages) { _messages = messages; }

  // Writes the whole document of the equations (ordered by gate name) on the writer. The
  // result of the last equation: 1 for one without gate variable or formula (skipped); 1 and
  // nothing written after an error message when two names are written alike.
  int PrintFaultTree(UTAVLTree& equations, UTTextWriter& writer);

  int VisitBooleanOperator(TREEGENBooleanOperator& node) override;
  int VisitBooleanVariableReference(TREEGENBooleanVariableReference& node) override;
  int VisitBooleanLiteral(TREEGENBooleanLiteral& node) override;
  int VisitBooleanConstant(TREEGENBooleanConstant& node) override;

private:
  int _depth;
  UTXMLTerm* _term;
  UTAVLTree _events;
  UTString _faultTreeName;
  UTTextWriter* _messages;
};
