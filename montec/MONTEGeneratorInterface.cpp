// MONTEGeneratorInterface: symbol and event mappings and the initialisation function.
#include "montec/MONTEGeneratorInterface.h"

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSInstruction.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSVariable.h"
#include "montec/MONTEAssertionExplorer.h"
#include "montec/MONTECodeText.h"
#include "montec/MONTEConfiguration.h"
#include "montec/MONTEDataMemory.h"
#include "montec/MONTEDistributionPrinter.h"
#include "montec/MONTEExpressionPrinter.h"
#include "montec/MONTEGenerator.h"
#include "montec/MONTEGeneratorModel.h"
#include "montec/MONTEIndicator.h"
#include "montec/MONTEItems.h"
#include "montec/MONTEObfuscation.h"
#include "montec/MONTEObserver.h"
#include "montec/MONTEParametersSorting.h"
#include "montec/MONTESortedParameter.h"
#include "utility/UTArray.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

// Writes the generated code that links the model to its runtime: conversions between symbols and
// numbers, the text of a transition's event, and the initialisation function. PrintInitModel opens
// that function, then has parameters, variables and observers written in this order; the
// observers' step closes it. The configuration pointer is copied here, so it must be set on the
// generator before this object is built. The generator is used throughout and must outlive it.
MONTEGeneratorInterface::MONTEGeneratorInterface(MONTEGenerator* generator)
    : m_Generator(generator), m_Model(generator->GetModel()),
      m_Memory(generator->GetDataMemory()), m_Header(generator->GetHeaderWriter()),
      m_Source(generator->GetSourceWriter()), m_Configuration(generator->GetConfiguration()) {}

MONTEGeneratorInterface::~MONTEGeneratorInterface() {}

// Visits the indicators observer by observer until a visit fails, and returns that failure. A null
// observer or indicator gives 1, whereas an observer without indicators is skipped.
int MONTEGeneratorInterface::WalkIndicators(
    UTAVLTree& observers, std::function<int(MONTEObserver&, MONTEIndicator&)> const& visit) {
  int result = 0;
  for (void* item : MONTEItems(&observers)) {
    // A failure in the inner loop only leaves that loop; this test then ends the outer one before
    // it takes another observer.
    if (!MONTEIsGood(result))
      break;
    MONTEObserver* observer = static_cast<MONTEObserver*>(item);
    if (!observer)
      return 1;
    if (observer->IsEmpty())
      continue;
    for (void* entry : MONTEItems(&observer->GetIndicators())) {
      if (!MONTEIsGood(result))
        break;
      if (!entry)
        return 1;
      result = visit(*observer, *static_cast<MONTEIndicator*>(entry));
    }
  }
  return result;
}

// An indicator without observer or expression writes nothing and succeeds, so the caller cannot
// tell from the result whether text was written.
int MONTEGeneratorInterface::PrintObserverExpression(MONTEIndicator& indicator) {
  MONTEObserver* observer = indicator.GetObserver();
  GTSObserver* gtsObserver = observer ? observer->GetGTSObserver() : nullptr;
  if (!gtsObserver || !gtsObserver->GetExpression())
    return 0;
  MONTEExpressionPrinter printer(m_Memory, 0);
  return printer.PrintExpression(*gtsObserver->GetExpression(), m_Source);
}

int MONTEGeneratorInterface::PrintSymbolMapping() {
  MONTEObfuscation* renamer = MONTEObfuscation::Get();
  UTList* symbols = m_Memory.getSymbols();
  m_Header.Write("OUY6DWYY9I::HGY0E9N7M DR659Z4QLO8X( int i );\n");
  m_Source.Write("OUY6DWYY9I::HGY0E9N7M DR659Z4QLO8X( int i )\n{\n");
  int result = 0;
  // Without symbols or renamer both functions are still defined, since other generated code may
  // call them; they answer "ERROR" and -1.
  if (!symbols || !renamer) {
    m_Source.Write("\treturn OUY6DWYY9I::HGY0E9N7M(\"ERROR\");\n}\n");
  } else {
    std::vector<void*> items = MONTEItems(symbols);
    size_t written = 0;
    for (void* item : items) {
      if (!item) {
        result = 1;
        break;
      }
      UTString& symbol = *static_cast<UTString*>(item);
      // One number serves three places: for symbols A and B, B gets a define with value 1, the
      // first function returns "B" for 1, and the second returns 1 for "B". Changing the order or
      // the start in one place breaks the round trip.
      UTString index = UTString::ToString(static_cast<int>(written));
      m_Header.Write("#define ");
      m_Header.Write(*renamer->GetSymbolName(&symbol));
      m_Header.Write(" ");
      m_Header.Write(index);
      m_Header.Write("\n");
      m_Source.Write("\tif (i == ");
      m_Source.Write(index);
      m_Source.Write(") return OUY6DWYY9I::HGY0E9N7M( \"");
      // The symbol goes into a quoted literal of the generated source, so it passes through
      // Literal first; the define above uses the renamed identifier instead.
      m_Source.Write(MONTECodeText::Literal(symbol));
      m_Source.Write("\" );\n");
      ++written;
    }
    m_Source.Write("\treturn OUY6DWYY9I::HGY0E9N7M( \"ERROR\" );\n}\n");
    // After a null symbol the second function is written without any test and answers -1 to every
    // text, but it is still a complete function.
    if (MONTEIsGood(result)) {
      items.resize(written);
    } else {
      items.clear();
    }
    m_Header.Write("int JJ3EE4Z09( OUY6DWYY9I::HGY0E9N7M & s );\n");
    m_Source.Write("int JJ3EE4Z09( OUY6DWYY9I::HGY0E9N7M & s )\n{\n");
    // Counting restarts at 0 over the same items in the same order, which reproduces the numbers
    // written above.
    int k = 0;
    for (void* item : items) {
      m_Source.Write("\tif ( s.VDI9MACZ9( \"");
      m_Source.Write(MONTECodeText::Literal(*static_cast<UTString*>(item)));
      m_Source.Write("\" ) ) return ");
      m_Source.Write(UTString::ToString(k++));
      m_Source.Write(";\n");
    }
    m_Source.Write("\treturn -1;\n}\n");
    return result;
  }
  m_Header.Write("int JJ3EE4Z09( OUY6DWYY9I::HGY0E9N7M & s );\n");
  m_Source.Write("int JJ3EE4Z09( OUY6DWYY9I::HGY0E9N7M & s )\n{\n\treturn -1;\n}\n");
  return result;
}

int MONTEGeneratorInterface::PrintEventMapping() {
  UTArray* transitions = m_Model->GetTransitions();
  // A model without transitions gets no mapping function at all, neither prototype nor definition.
  if (!transitions)
    return 0;
  m_Header.Write("OUY6DWYY9I::HGY0E9N7M I4OHSJXG( void * i );\n");
  m_Source.Write("OUY6DWYY9I::HGY0E9N7M I4OHSJXG( void * i )\n{\n");
  int result = 0;
  // The array may have empty slots, which are skipped. A transition without event stops the loop
  // with result 1, and the function is still closed below.
  for (int slot = 0; slot < transitions->GetSize(); ++slot) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(slot));
    if (!transition)
      continue;
    if (!transition->GetEvent()) {
      result = 1;
      break;
    }
    // The generated test compares the address of the transition's object, so two transitions
    // sharing one event are told apart here and yield the same text.
    m_Source.Write("\tif (i == &WKATLGJQ");
    m_Source.Write(*m_Generator->GetTransitionCPPName(transition));
    m_Source.Write(") return OUY6DWYY9I::HGY0E9N7M(\"");
    m_Source.Write(MONTECodeText::Literal(transition->GetEvent()->GetName()));
    m_Source.Write("\");\n");
  }
  m_Source.Write("\treturn OUY6DWYY9I::HGY0E9N7M(\"ERROR\");\n");
  m_Header.Write("\n");
  m_Source.Write("}\n");
  return result;
}

int MONTEGeneratorInterface::PrintInitModel() {
  m_Header.Write("\nint DPW42LW110XGF( void * A );\n");
  // The cast pointer is stored first because the parameter lines that follow in the generated body
  // call through it.
  m_Source.Write("\nint DPW42LW110XGF( void * A )\n{\n"
                 "\tHA5W6VFET1 = static_cast< X16IF6C9PG * >( A );\n");
  // Each step runs only if the one before succeeded. A failure in the parameters or variables
  // therefore leaves the generated function open, as its end is written by the last step.
  int result = PrintInitModelParameters();
  if (!MONTEIsGood(result))
    return result;
  result = PrintInitModelVariables();
  if (!MONTEIsGood(result))
    return result;
  return PrintInitModelObservers();
}

int MONTEGeneratorInterface::PrintInitModelParameters() {
  UTAVLTree* parameters = m_Model->GetParameters();
  if (!parameters)
    return 0;
  MONTEParametersSorting sorting;
  int result = sorting.SortParameters(*parameters);
  if (MONTEIsGood(result)) {
    // The sorted list fixes the order of the generated registrations. Its entries are used for
    // their names only; the parameter itself is fetched from the model's tree, and a name not
    // found there is a failure.
    for (void* item : MONTEItems(&sorting.GetSortedParameters())) {
      if (!MONTEIsGood(result))
        break;
      MONTESortedParameter* sorted = static_cast<MONTESortedParameter*>(item);
      UTString name = sorted ? sorted->GetName() : UTString();
      GTSParameter* parameter = sorted ? static_cast<GTSParameter*>(parameters->LookForItem(
                                             GTSTypedElement::CompareToName, &name))
                                       : nullptr;
      if (!parameter) {
        result = 1;
        break;
      }
      UTString* cppName = nullptr;
      result = m_Generator->GetParameterCPPName(*parameter, cppName);
      if (!MONTEIsGood(result) || !cppName)
        break;
      m_Source.Write("\tHA5W6VFET1->VSKTR7H9( ");
      m_Source.Write(*cppName);
      m_Source.Write(" , ");
      if (parameter->GetExpression()) {
        MONTEExpressionPrinter printer(m_Memory, 0);
        result = printer.PrintExpression(*parameter->GetExpression(), m_Source);
      }
      // The call is closed even when the expression could not be printed; the test at the top of
      // the loop then stops before the next parameter.
      m_Source.Write(" );\n");
    }
  }
  m_Header.Write("\n");
  m_Source.Write("\n");
  return result;
}

int MONTEGeneratorInterface::PrintInitModelVariables() {
  if (!m_Model->GetVariables())
    return 0;
  // The explorer must have seen all assertions before the first variable is written, because one
  // variable can be assigned in several of them.
  MONTEAssertionExplorer explorer(m_Memory);
  int result = 0;
  // An optimised model is explored through its named instructions, any other through its main
  // assertion and the named post instructions. In both cases a failure stops further exploration
  // and no variable is written.
  if (m_Model->GetIsOptimizedAssertion()) {
    GTSInstructionManager* manager = m_Model->GetInstructions();
    for (void* item : MONTEItems(manager ? manager->GetNamedInstructions() : nullptr)) {
      if (!MONTEIsGood(result))
        break;
      result = item ? explorer.ExploreAssertion(*static_cast<GTSInstruction*>(item)) : 1;
    }
  } else {
    if (m_Model->GetAssertion())
      result = explorer.ExploreAssertion(*m_Model->GetAssertion());
    for (GTSInstruction* instruction : MONTEGeneratorModel::GetNamedPostInstructions(*m_Model))
      if (MONTEIsGood(result))
        result = explorer.ExploreAssertion(*instruction);
  }
  if (MONTEIsGood(result)) {
    for (void* item : MONTEItems(m_Model->GetVariables())) {
      if (!MONTEIsGood(result))
        break;
      GTSVariable* variable = static_cast<GTSVariable*>(item);
      if (!variable) {
        result = 1;
        break;
      }
      UTString* name = m_Generator->GetVariableCPPName(variable);
      // Only variables of kind 1 get this line, whose right-hand side is the distribution of their
      // "reset" attribute; such an attribute without distribution is a failure.
      if (m_Memory.getVariableKindFromName(variable->GetName()) == 1) {
        m_Source.Write("\t");
        m_Source.Write(*name);
        m_Source.Write("->NQNHKI281LCT = ");
        for (void* entry : MONTEItems(variable->GetAttributes())) {
          if (!MONTEIsGood(result))
            break;
          GTSAttribute* attribute = static_cast<GTSAttribute*>(entry);
          if (!attribute || !attribute->GetName().Equals(UTString("reset")))
            continue;
          if (!attribute->GetDistribution()) {
            result = 1;
            break;
          }
          MONTEDistributionPrinter printer(m_Memory);
          result = printer.PrintDistribution(*attribute->GetDistribution(), m_Source);
        }
        m_Source.Write(";\n");
        if (!MONTEIsGood(result))
          break;
      }
      // The lists of function names are indexed by the variable's identifier, not by its position
      // in the tree walked here.
      UTList* functions =
          static_cast<UTList*>(explorer.GetAssertionsByVar().GetCell(variable->GetId()));
      for (void* entry : MONTEItems(functions)) {
        if (!entry)
          continue;
        m_Source.Write("\t");
        m_Source.Write(*name);
        // The prefix must stay the one MONTEFixPointPrinter puts before its function names, or the
        // generated line would refer to an undeclared function. An entry F gives the argument
        // MQ70U8153F.
        m_Source.Write("->W3J1Q8MLE( MQ70U8153");
        m_Source.Write(*static_cast<UTString*>(entry));
        m_Source.Write(" );\n");
      }
    }
  }
  m_Header.Write("\n");
  m_Source.Write("\n");
  return result;
}

int MONTEGeneratorInterface::PrintInitModelObservers() {
  int result = 0;
  // Without a configuration no observer is created, but the end of the function must still be
  // written.
  if (m_Configuration) {
    result = WalkIndicators(m_Configuration->GetObservers(), [this](MONTEObserver&,
                                                                    MONTEIndicator& indicator) {
      UTString* name = m_Generator->GetObserverCPPName(&indicator);
      // The type text is made for this call and deleted here, while the name is the renamer's and
      // is kept in the lists below.
      UTString* type = indicator.GetCPPType();
      m_Source.Write("\t");
      m_Source.Write(*name);
      m_Source.Write(" = new ");
      if (type)
        m_Source.Write(*type);
      delete type;
      m_Source.Write("( \"");
      m_Source.Write(MONTECodeText::Literal(indicator.GetName()));
      m_Source.Write("\"");
      if (indicator.NeedAValueAtInit()) {
        // The configuration reader has checked the value against the observer's type.
        UTString* value = indicator.GetValue();
        // Returning 1 here ends the whole walk through WalkIndicators, so later indicators are not
        // written.
        if (!value)
          return 1;
        m_Source.Write(" , ");
        // "true", "false" and the values of observers of type 2 or 3, or of no observer, are
        // written as they are. Another value is taken as a symbol and replaced by its generated
        // name, which PrintSymbolMapping defines as a number.
        if (value->Equals(UTString("true")) || value->Equals(UTString("false")) ||
            !indicator.GetObserver() || indicator.GetObserver()->GetType() == 2 ||
            indicator.GetObserver()->GetType() == 3)
          m_Source.Write(*value);
        else
          m_Source.Write(*MONTEObfuscation::Get()->GetSymbolName(value));
      }
      // This is the function PrintEventMapping declares; the runtime object receives it to turn a
      // transition's address into its event's text.
      if (indicator.NeedEventMappingAtInit())
        m_Source.Write(" , I4OHSJXG");
      m_Source.Write(" );\n");
      // These options are not constructor arguments: they are set through the new object's
      // pointer, so their lines must follow the creation.
      if (indicator.GetMissionTimeOnly()) {
        m_Source.Write("\t");
        m_Source.Write(*name);
        m_Source.Write("->JSA1RQ879U = true;\n");
      }
      if (indicator.GetMean()) {
        m_Source.Write("\t");
        m_Source.Write(*name);
        m_Source.Write("->EI4C7C9YL = true;\n");
      }
      if (indicator.GetSD()) {
        m_Source.Write("\t");
        m_Source.Write(*name);
        m_Source.Write("->ZFF9LQMQUQ = true;\n");
      }
      // Each level gives a call of its own, so one indicator can have several; a null level is
      // passed over.
      for (void* level : MONTEItems(&indicator.GetConfidences())) {
        if (!level)
          continue;
        m_Source.Write("\t");
        m_Source.Write(*name);
        m_Source.Write("->CM3P37KVI4( ");
        m_Source.Write(UTString::ToString(*static_cast<double*>(level), nullptr));
        m_Source.Write(" );\n");
      }
      // Each indicator that gets this far enters exactly one of the two lists. They hold the
      // renamer's strings, so they must not delete their items.
      if (indicator.IsQuantile()) {
        m_Source.Write("\t");
        m_Source.Write(*name);
        m_Source.Write("->B8F7VAFG1W2V ( ");
        m_Source.Write(UTString::ToString(indicator.GetQuantiles()));
        m_Source.Write(" , ");
        m_Source.Write(UTString::ToString(indicator.GetQuantilesShrink()));
        m_Source.Write(" );\n");
        m_QuantileIndicators.InsertItemLast(name);
      } else {
        m_Indicators.InsertItemLast(name);
      }
      return 0;
    });
  }
  // Closes the body opened by PrintInitModel, also when an indicator failed; the failure is still
  // returned.
  m_Source.Write("\n\treturn 0;\n}\n\n");
  return result;
}
