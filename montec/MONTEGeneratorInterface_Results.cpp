// MONTEGeneratorInterface: deletion, re-initialisation, end of simulation, reset (with the initial
// values computed by the execution engine), observation at the chosen date and results.
#include "montec/MONTEGeneratorInterface.h"

#include "gtscore/GTSModel.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSVariable.h"
#include "gtsengine/GTSInterpretationContext.h"
#include "gtsengine/GTSInterpretedMachine.h"
#include "montec/MONTECMessenger.h"
#include "montec/MONTECodeText.h"
#include "montec/MONTEConfiguration.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEGenerator.h"
#include "montec/MONTEIndicator.h"
#include "montec/MONTEItems.h"
#include "montec/MONTEObfuscation.h"
#include "montec/MONTEObserver.h"
#include "utility/UTArray.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

// Emits matching C++ text through two writers: a prototype to m_Header and the body to m_Source,
// under the same generated name. Indicator statements come from WalkIndicators, whose callback
// returns 0 to go on or a bad code to stop, and that code becomes the result of the method.
// PrintReset differs in that it runs the model in an interpreted machine during generation and
// writes the values found as constants. PrintPrintResults joins two helpers into one function that
// branches on a phase number, and the second helper reads indicator lists filled earlier by
// PrintInitModel. Bodies are closed after a failure too, so the returned code is what tells the
// caller that the text is incomplete.
int MONTEGeneratorInterface::PrintDeleteModel() {
  m_Header.Write("\nvoid Z2IGA7Y4PZG0( void );\n");
  m_Source.Write("\nvoid Z2IGA7Y4PZG0( void )\n{\n\n");
  int result = PrintDeleteParameters();
  if (MONTEIsGood(result))
    result = PrintDeleteVariables();
  if (MONTEIsGood(result))
    result = PrintDeleteIndicators();
  m_Source.Write("}\n\n");
  return result;
}

// Returns 1 when the model has no parameter container; an empty container is fine and gives just
// the blank line.
int MONTEGeneratorInterface::PrintDeleteParameters() {
  if (!m_Model->GetParameters())
    return 1;
  int result = 0;
  for (void* item : MONTEItems(m_Model->GetParameters())) {
    // Tests the code of the previous name lookup, so a failure stops the loop before the next
    // parameter and reaches the caller unchanged.
    if (!MONTEIsGood(result))
      break;
    if (!item) {
      result = 1;
      break;
    }
    UTString* name = nullptr;
    result = m_Generator->GetParameterCPPName(*static_cast<GTSParameter*>(item), name);
    if (!name)
      break;
    m_Source.Write("\tdelete ");
    m_Source.Write(*name);
    m_Source.Write(";\n");
  }
  m_Source.Write("\n");
  return result;
}

// A missing variable container is an error here, whereas PrintReset simply leaves out its variable
// step in that case.
int MONTEGeneratorInterface::PrintDeleteVariables() {
  if (!m_Model->GetVariables())
    return 1;
  int result = 0;
  for (void* item : MONTEItems(m_Model->GetVariables())) {
    if (!item) {
      result = 1;
      break;
    }
    m_Source.Write("\tdelete ");
    m_Source.Write(*m_Generator->GetVariableCPPName(static_cast<GTSVariable*>(item)));
    m_Source.Write(";\n");
  }
  m_Source.Write("\n");
  return result;
}

// Indicators exist only through the configuration: without one, a blank line is written and the
// result is 0. The callback cannot fail, so a bad code here comes from the walk itself.
int MONTEGeneratorInterface::PrintDeleteIndicators() {
  int result = 0;
  if (m_Configuration)
    result = WalkIndicators(m_Configuration->GetObservers(),
                            [this](MONTEObserver&, MONTEIndicator& indicator) {
                              m_Source.Write("\tdelete ");
                              m_Source.Write(*m_Generator->GetObserverCPPName(&indicator));
                              m_Source.Write(";\n");
                              return 0;
                            });
  m_Source.Write("\n");
  return result;
}

int MONTEGeneratorInterface::PrintReInitModel() {
  m_Header.Write("\nvoid QXHIUBLIBVM( int i );\n");
  // The assignment stands ahead of the indicator calls, so it has taken effect before the first of
  // them runs. The parameter i is handed on unchanged to each indicator.
  m_Source.Write("\nvoid QXHIUBLIBVM( int i )\n{\n\tXLV5OHYY3 = HA5W6VFET1->GS71YZCJ2;\n");
  int result = 0;
  if (m_Configuration)
    result = WalkIndicators(m_Configuration->GetObservers(),
                            [this](MONTEObserver&, MONTEIndicator& indicator) {
                              m_Source.Write("\t");
                              m_Source.Write(*m_Generator->GetObserverCPPName(&indicator));
                              m_Source.Write("->NDTYDKWE( i );\n");
                              return 0;
                            });
  m_Source.Write("\n}\n\n");
  return result;
}

int MONTEGeneratorInterface::PrintCloseSimulation() {
  m_Header.Write("\nvoid RK2ZAGAGVN( void );\n");
  m_Source.Write("\nvoid RK2ZAGAGVN( void )\n{\n");
  int result = 0;
  if (m_Configuration)
    result = WalkIndicators(m_Configuration->GetObservers(),
                            [this](MONTEObserver&, MONTEIndicator& indicator) {
                              // Returning 0 skips this indicator and lets the walk continue;
                              // another code outside the good ones would end it.
                              if (!indicator.NeedCallAtEnd())
                                return 0;
                              int printed = 0;
                              m_Source.Write("\t");
                              m_Source.Write(*m_Generator->GetObserverCPPName(&indicator));
                              // The first argument is written for each indicator called here; the
                              // observer's value follows only on request. With a value the line
                              // reads name->LVQ0YBSP( HA5W6VFET1->E7XJH6UUEX , expression ); and
                              // without one it stops after the first argument.
                              m_Source.Write("->LVQ0YBSP( HA5W6VFET1->E7XJH6UUEX");
                              if (indicator.NeedCallAtEndWithValue()) {
                                m_Source.Write(" , ");
                                printed = PrintObserverExpression(indicator);
                              }
                              m_Source.Write(" );\n");
                              // The call is closed before the expression's code is returned, so a
                              // failed expression ends the walk after a complete line ending.
                              return printed;
                            });
  m_Source.Write("\n}\n\n");
  return result;
}

int MONTEGeneratorInterface::PrintObserveAtDate() {
  m_Header.Write("\nvoid T4PRCUZG( void );\n");
  m_Source.Write("\nvoid T4PRCUZG( void )\n{\n");
  int result = 0;
  if (m_Configuration)
    result = WalkIndicators(m_Configuration->GetObservers(),
                            [this](MONTEObserver&, MONTEIndicator& indicator) {
                              UTString* name = m_Generator->GetObserverCPPName(&indicator);
                              if (!indicator.NeedCallAtChosenDate())
                                return 0;
                              int printed = 0;
                              m_Source.Write("\t");
                              m_Source.Write(*name);
                              m_Source.Write("->P0KS6HXWJW( ");
                              // Time and value are requested independently, which gives four
                              // argument lists: none, time, value, or time then value. The comma
                              // is written only when both are present.
                              bool time = indicator.NeedCallAtChosenDateWithTime();
                              if (time)
                                m_Source.Write("HA5W6VFET1->E7XJH6UUEX");
                              if (indicator.NeedCallAtChosenDateWithValue()) {
                                if (time)
                                  m_Source.Write(" , ");
                                printed = PrintObserverExpression(indicator);
                              }
                              m_Source.Write(" );\n");
                              return printed;
                            });
  m_Source.Write("\n}\n\n");
  return result;
}

// The order of the steps matters in the generated function: the observer expressions of step 5 are
// evaluated when it runs and may read variables, so the assignments of step 3 must come first.
int MONTEGeneratorInterface::PrintReset() {
  MONTEObfuscation* renamer = MONTEObfuscation::Get();
  m_Header.Write("void RH6TFG8SDP( void );\n");
  m_Source.Write("\nvoid RH6TFG8SDP( void )\n{\n");

  // 3. Variables, at the initial values the execution engine computes. A machine that cannot be
  // created or initialised would leave values wrong or unset: the generation fails.
  if (m_Model->GetVariables()) {
    GTSInterpretedMachine* machine = nullptr;
    // The machine lives only during generation. The generated function contains the resulting
    // constants and does not compute the initial values again.
    int created = GTSInterpretedMachine::Create(m_Model, machine, false);
    // The tests run from left to right, so Initialize is reached only with a machine that was
    // created. Deleting a null pointer does nothing, which lets one branch handle all three
    // failures.
    if (!MONTEIsGood(created) || !machine || !MONTEIsGood(machine->Initialize())) {
      delete machine;
      // The messenger may be absent; the returned 1 is then the only sign of the failure.
      if (MONTECMessenger::Get()) {
        MONTECMessenger::Get()->ReportError();
        MONTECMessenger::Get()->GetWriter().Write("initial values cannot be computed.\n");
      }
      m_Source.Write("}\n\n");
      return 1;
    }
    int result = 0;
    for (void* item : MONTEItems(m_Model->GetVariables())) {
      GTSVariable* variable = static_cast<GTSVariable*>(item);
      if (!variable) {
        result = 1;
        break;
      }
      UTString* name = m_Generator->GetVariableCPPName(variable);
      // A new variant for each variable keeps the value of the previous one from being carried
      // over.
      UTVariant value;
      machine->GetExecutionContext()->GetValue(variable->GetId(), value);
      m_Source.Write("\t");
      m_Source.Write(*name);
      m_Source.Write("->HJJJLEGR = ");
      // A nil value does not stop the generation: 0 is assigned, and the remark inside the
      // generated text marks the place.
      if (value.IsNil())
        m_Source.Write("0 /* WARNING : default value ! */");
      else if (value.IsSymbol() || value.IsString())
        m_Source.Write(*renamer->GetSymbolName(&value));
      else
        m_Source.Write(value.ToString());
      m_Source.Write(";\n");
      // Kind 1 is the one for which the model part picks the flow class, and it gets a flag set to
      // true. Other kinds get a second member copied from the one just assigned, so both start
      // equal, including after the default 0.
      if (m_Memory.getVariableKindFromName(variable->GetName()) == 1) {
        m_Source.Write("\t");
        m_Source.Write(*name);
        m_Source.Write("->IQ9YKPH7K5P = true;\n");
      } else {
        m_Source.Write("\t");
        m_Source.Write(*name);
        m_Source.Write("->JJ7M5WJJ= ");
        m_Source.Write(*name);
        m_Source.Write("->HJJJLEGR;\n");
      }
    }
    m_Header.Write("\n");
    m_Source.Write("\n");
    // Deleted before the result is tested, so the machine is released on the failing path as well.
    delete machine;
    // A null variable ends the whole reset: the body is closed and no transition or indicator
    // statement is written.
    if (!MONTEIsGood(result)) {
      m_Source.Write("}\n\n");
      return result;
    }
  }

  // 4. Transitions: forgotten, then scheduled afresh.
  UTArray* transitions = m_Model->GetTransitions();
  if (transitions) {
    for (int slot = 0; slot < transitions->GetSize(); ++slot) {
      GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(slot));
      // An empty slot is skipped without error, unlike a null variable above.
      if (!transition)
        continue;
      UTString* name = m_Generator->GetTransitionCPPName(transition);
      m_Source.Write("\tWKATLGJQ");
      m_Source.Write(*name);
      m_Source.Write(" = nullptr;\n\tS9MC8M382");
      m_Source.Write(*name);
      m_Source.Write("();\n");
      // The extra variable is declared only for transitions that pass this same test, so both
      // places must keep using it. The value -1.0 is also the one its declaration starts with.
      if (m_Generator->IsTransitionPolicyMemory(transition)) {
        m_Source.Write("\tY4ZZNF0R515YJ");
        m_Source.Write(*name);
        m_Source.Write(" = -1.0;\n");
      }
    }
    m_Header.Write("\n");
    m_Source.Write("\n");
  }

  // 5. Indicators: a new history, with the observer's initial value where needed.
  int result = 0;
  if (m_Configuration)
    result = WalkIndicators(m_Configuration->GetObservers(),
                            [this](MONTEObserver&, MONTEIndicator& indicator) {
                              if (!indicator.NeedCallAtNewHistory())
                                return 0;
                              int printed = 0;
                              m_Source.Write("\t");
                              m_Source.Write(*m_Generator->GetObserverCPPName(&indicator));
                              m_Source.Write("->SA0IJ58C6UOL3(");
                              // The value is the sole argument, so no comma is needed: the call is
                              // written with empty parentheses or with the expression alone.
                              if (indicator.NeedCallAtNewHistoryWithValue())
                                printed = PrintObserverExpression(indicator);
                              m_Source.Write(");\n");
                              return printed;
                            });
  m_Source.Write("\n}\n\n");
  return result;
}

// The generated function does one part of the output per call, chosen by i: 1, 2 or 3. Its first
// parameter is a void pointer cast without a check, so the caller has to pass a U4VQ1T37DMQ3.
// Without a configuration the block for 2 is left out, while the block for 3 is still written.
int MONTEGeneratorInterface::PrintPrintResults() {
  m_Header.Write("\nvoid NN2ZQBIYK2DY( void * a , int i );\n");
  m_Source.Write("\nvoid NN2ZQBIYK2DY( void * a , int i )\n{\n"
                 "\tU4VQ1T37DMQ3 * b( static_cast< U4VQ1T37DMQ3 * >( a ) );\n"
                 "\tif ( 1 == i )\n\t\tb->Y0CQ65ZT4WN( \"1.4.0\" );\n\n");
  int result = 0;
  if (m_Configuration)
    result = PrintPrintIndicatorMetaData(m_Configuration->GetObservers());
  // The results block is written only if the metadata succeeded.
  if (MONTEIsGood(result))
    result = PrintPrintIndicatorResults();
  m_Source.Write("}\n\n");
  return result;
}

int MONTEGeneratorInterface::PrintPrintIndicatorMetaData(UTAVLTree& observers) {
  MONTEObfuscation* renamer = MONTEObfuscation::Get();
  m_Source.Write("\tif ( 2 == i )\n\t{\n");
  int result = WalkIndicators(observers, [&](MONTEObserver& observer, MONTEIndicator& indicator) {
    m_Source.Write("\t\tb->F0E2P26GMK( ");
    m_Source.Write(*m_Generator->GetObserverCPPName(&indicator));
    m_Source.Write(" , \"");
    // The observer's own name, not the generated one, appears in the output; it goes through
    // Literal because it lands between double quotes.
    m_Source.Write(MONTECodeText::Literal(observer.GetName()));
    m_Source.Write("\"");
    // Type 5 is a symbol type, and the call then takes the observed symbol as a third argument:
    // b->F0E2P26GMK( name , "observer" , DR659Z4QLO8X( symbol ) ); A missing value ends the walk
    // with 1.
    if (observer.GetType() == 5) {
      // The configuration reader requires a value of the observer's symbols.
      if (!indicator.GetValue())
        return 1;
      m_Source.Write(" , DR659Z4QLO8X( ");
      m_Source.Write(*renamer->GetSymbolName(indicator.GetValue()));
      m_Source.Write(" )");
    }
    m_Source.Write(" );\n");
    return 0;
  });
  m_Source.Write("\t}\n\n");
  return result;
}

int MONTEGeneratorInterface::PrintPrintIndicatorResults() {
  m_Source.Write("\tif ( 3 == i )\n\t{\n");
  int result = 0;
  // The opening and closing calls surround the items only when there are some, so an empty list
  // leaves no empty section in the results.
  if (!m_Indicators.IsEmpty()) {
    m_Source.Write("\t\tb->C1ZRQ1WUFTB();\n");
    for (void* item : MONTEItems(&m_Indicators)) {
      if (!item) {
        result = 1;
        break;
      }
      m_Source.Write("\t\t");
      m_Source.Write(*static_cast<UTString*>(item));
      m_Source.Write("->NN2ZQBIYK2DY( b );\n");
    }
    m_Source.Write("\t\tb->AQMZY1YC3WI();\n");
  }
  // The second section repeats the scheme for the quantile list, with true as an additional
  // argument. It is skipped when the first list held a null item.
  if (MONTEIsGood(result) && !m_QuantileIndicators.IsEmpty()) {
    m_Source.Write("\t\tb->WRUBZ47ICFWX();\n");
    for (void* item : MONTEItems(&m_QuantileIndicators)) {
      if (!item) {
        result = 1;
        break;
      }
      m_Source.Write("\t\t");
      m_Source.Write(*static_cast<UTString*>(item));
      m_Source.Write("->NN2ZQBIYK2DY( b , true );\n");
    }
    m_Source.Write("\t\tb->CMH84CUB();\n");
  }
  m_Source.Write("\t}\n");
  return result;
}
