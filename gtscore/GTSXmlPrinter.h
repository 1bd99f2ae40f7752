// GTSXmlPrinter: writes a whole GTS model as a GTS XML file, line by line, two blanks per
// level. Plain mode writes the assertion; optimised mode writes the optimiser's procedures,
// the initialisation instruction and the transitions' post-instructions instead.
#pragma once

#include "utility/UTIndenter.h"

class GTSAttribute;
class GTSDomain;
class GTSEvent;
class GTSExpression;
class GTSInstruction;
class GTSModel;
class GTSObserver;
class GTSParameter;
class GTSTransition;
class GTSTypedElement;
class GTSVariable;
class UTArray;
class UTAVLTree;
class UTList;
class UTTextWriter;

class GTSXmlPrinter {
public:
  explicit GTSXmlPrinter(bool optimised);
  ~GTSXmlPrinter();

  // 0 on success; 1 when a container is missing or an element is incomplete (see the steps).
  // The closing "define-block" and "orvane" lines are written whatever happened.
  int PrintGTSModel(GTSModel& model, UTTextWriter& writer);

  // Steps; each returns a result code. Lists stop at their first failing element.
  int PrintDomains(UTAVLTree& domains, UTTextWriter& writer);
  // 1 without symbol list or with a null symbol.
  int PrintDomain(GTSDomain& domain, UTTextWriter& writer);
  int PrintSymbols(UTList& symbols, UTTextWriter& writer);
  int PrintParameters(UTAVLTree& parameters, UTTextWriter& writer);
  // 1 without expression; the closing tag is then not written.
  int PrintParameter(GTSParameter& parameter, UTTextWriter& writer);
  int PrintVariables(UTAVLTree& variables, UTTextWriter& writer);
  int PrintVariable(GTSVariable& variable, UTTextWriter& writer);
  int PrintAttributes(UTAVLTree& attributes, UTTextWriter& writer);
  // 1 without distribution; the closing tag is then not written.
  int PrintAttribute(GTSAttribute& attribute, UTTextWriter& writer);
  int PrintEvents(UTAVLTree& events, UTTextWriter& writer);
  int PrintEvent(GTSEvent& event, UTTextWriter& writer);
  int PrintObservers(UTAVLTree& observers, UTTextWriter& writer);
  int PrintObserver(GTSObserver& observer, UTTextWriter& writer);
  // Plain mode: the flattened assertion; 1 when the model has none.
  int PrintAssertion(GTSModel& model, UTTextWriter& writer);
  // Optimised mode: every named instruction of the manager, in its order.
  int PrintProcedures(GTSModel& model, UTTextWriter& writer);
  int PrintInitialization(GTSModel& model, UTTextWriter& writer);
  int PrintTransitions(UTArray& transitions, UTTextWriter& writer);
  // 1 without event, guard or action; the closing tag is still written.
  int PrintTransition(GTSTransition& transition, UTTextWriter& writer);
  // The type word of the element's value type; observers write "event" or "symbol" for Symbol.
  int PrintType(GTSTypedElement& element, bool isObserver, UTTextWriter& writer);

private:
  int PrintTypedOpening(char const* tag, GTSTypedElement& element, bool isObserver,
                        bool hasContent, UTTextWriter& writer);
  int PrintDefinition(char const* tag, GTSTypedElement& element, bool isObserver,
                      GTSExpression* expression, UTTextWriter& writer);

  UTIndenter m_Indenter;
  bool m_IsOptimized;
};
