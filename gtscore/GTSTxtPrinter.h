// GTSTxtPrinter: writes a whole GTS model in the GTS text syntax (domains, then one block with
// its declarations, transitions and assertion, or procedures and initialisation once the
// assertion has been optimised). Output only: nothing reads this syntax back.
#pragma once

#include "utility/UTIndenter.h"

class GTSAbstractModel;
class GTSAttribute;
class GTSDomain;
class GTSEvent;
class GTSInstruction;
class GTSObserver;
class GTSParameter;
class GTSTransition;
class GTSTypedElement;
class GTSVariable;
class UTArray;
class UTAVLTree;
class UTList;
class UTTextWriter;

class GTSTxtPrinter {
public:
  // The flag is replaced by the model's GetIsOptimizedAssertion() when a model is printed.
  explicit GTSTxtPrinter(bool optimised);
  ~GTSTxtPrinter();

  // 1 and nothing written when a tree, the manager or the transition array is missing;
  // otherwise printing stops at the first failure, leaving what was written.
  int PrintGTSModel(GTSAbstractModel& model, UTTextWriter& writer);

  int PrintDomains(UTAVLTree& domains, UTTextWriter& writer);
  int PrintDomain(GTSDomain& domain, UTTextWriter& writer);
  int PrintSymbols(UTList& symbols, UTTextWriter& writer);
  int PrintParameters(UTAVLTree& parameters, UTTextWriter& writer);
  int PrintParameter(GTSParameter& parameter, UTTextWriter& writer);
  int PrintVariables(UTAVLTree& variables, UTTextWriter& writer);
  int PrintVariable(GTSVariable& variable, UTTextWriter& writer);
  int PrintEvents(UTAVLTree& events, UTTextWriter& writer);
  int PrintEvent(GTSEvent& event, UTTextWriter& writer);
  int PrintObservers(UTAVLTree& observers, UTTextWriter& writer);
  int PrintObserver(GTSObserver& observer, UTTextWriter& writer);
  // " (" name = value " , " ... ")".
  int PrintAttributes(UTAVLTree& attributes, UTTextWriter& writer);
  int PrintAttribute(GTSAttribute& attribute, UTTextWriter& writer);
  // 1 "Boolean", 2 "Integer", 3 "Real", 4 the type name, 5 "Symbol", other codes nothing.
  int PrintType(GTSTypedElement& element, UTTextWriter& writer);
  int PrintTransitions(UTArray& transitions, UTTextWriter& writer);
  int PrintTransition(GTSTransition& transition, UTTextWriter& writer);
  int PrintAssertion(GTSAbstractModel& model, UTTextWriter& writer);
  int PrintProcedures(GTSAbstractModel& model, UTTextWriter& writer);
  int PrintProcedure(GTSInstruction& procedure, UTTextWriter& writer);
  int PrintInitialisation(GTSAbstractModel& model, UTTextWriter& writer);

  static void Free(void* printer);

private:
  UTIndenter m_Indenter;
  bool m_IsOptimized;
};
