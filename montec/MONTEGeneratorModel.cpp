// MONTEGeneratorModel: the declarations of the generated model and their creation statements.
#include "montec/MONTEGeneratorModel.h"

#include "gtscore/GTSModel.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSVariable.h"
#include "montec/MONTECodeText.h"
#include "montec/MONTEConfiguration.h"
#include "montec/MONTEGenerator.h"
#include "montec/MONTEIndicator.h"
#include "montec/MONTEItems.h"
#include "montec/MONTEObserver.h"
#include "utility/UTArray.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

namespace {
// Writes global pointers that start null and, in a separate pass for parameters and variables, the
// statements that create the objects. Class names come from tables indexed by type code or
// operator, and an out-of-range code is stopped before a table is read. The declaration pass also
// writes the include line of a class just before the first declaration that uses it, with one set
// per family to prevent repeats. Both passes take object names from the generator and skip the
// same items, so each creation statement has its declaration. This table is indexed by parameter
// type, 0 to 3.
char const* const kParameterClasses[] = {"B28J9INKF4SR", "EHVAUJVEFXNQ", "P917EOJZ6UJE",
                                         "X4ZU36WO6CYXV"};

// One row serves both kinds of variable: kind 1 takes the flow class, the other kind the state
// class. The separator is used with state classes only, and the argument, which also ends the
// statement, is shared by both.
struct VariableClass {
  char const* state;
  char const* flow;
  char const* stateSeparator;
  char const* argument;
};
// By type code 1 Boolean, 2 integer, 3 real, 4 and 5 symbol.
VariableClass const kVariableClasses[] = {
    {"BWCXLVR5", "BDIP2OG7", " * ", "( false );\n"},
    {"WS4NB3L2UU1", "VU3EJOHJZ38", "  * ", "( 0 );\n"},
    {"RX3PVJUPJ", "UAI75TY88", "  * ", "( 0.0 );\n"},
    {"ZF85NSYR6MW0U", "APB6XJ3QH2ROY", "  * ", "( 0 );\n"},
};

// Maps codes 1 to 3 to rows 0 to 2, and both 4 and 5 to row 3. Null means that the type has no
// class, and callers must test for it.
VariableClass const* ClassOfType(UTVariant::Type type) {
  if (type < 1 || type > 5)
    return nullptr;
  return &kVariableClasses[type >= 4 ? 3 : type - 1];
}

char const* IndicatorPrefix(UTVariant::Type type) {
  switch (type) {
  case 1:
    return "I9AFUTUCF";
  case 2:
    return "R0HF3ULSP1SC";
  case 3:
    return "QWMPJOTJL9Q8B";
  case 4:
  case 5:
    return "APZ2R0WZ";
  default:
    return "";
  }
}

// Indexed by operator, 0 to 13, so its length must match the check in PrintIndicatorHeader.
// Operators 7 and 10 to 13 share one suffix, hence one header per value type.
char const* const kIndicatorSuffixes[] = {
    "MEWGHBWBL",    "TAU3954FD8Z",   "A7GFVWG4CJ",  "USCAYVK9JKLK",  "E0WG11P4",
    "HK03XIYAKA",   "VPVB4ZCOPSVKP", "B2WQT30LB3Q", "MLJBBU6ACDHJJ", "ZYB01VPIX6N8Z",
    "B2WQT30LB3Q",  "B2WQT30LB3Q",   "B2WQT30LB3Q", "B2WQT30LB3Q"};
} // namespace

// The writers and the data memory are kept as references, so the generator must outlive this
// object. The configuration pointer is copied here, which is why setting it later would have no
// effect. The indexes start unbuilt.
MONTEGeneratorModel::MONTEGeneratorModel(MONTEGenerator* generator)
    : m_Generator(generator), m_Model(generator->GetModel()),
      m_Memory(generator->GetDataMemory()), m_Header(generator->GetHeaderWriter()),
      m_Source(generator->GetSourceWriter()), m_Configuration(generator->GetConfiguration()),
      m_GuardsIndexed(false), m_ObserversIndexed(false), m_ObserversBroken(false), m_Visit(0),
      m_AffectedIndexed(false), m_AffectedBroken(false), m_EventObserversIndexed(false),
      m_EventObserversBroken(false) {}

MONTEGeneratorModel::~MONTEGeneratorModel() {}

void MONTEGeneratorModel::Include(std::set<std::string>& family, char const* folder,
                                  std::string const& key) {
  // The insertion reports whether the key was new, so one lookup both tests and records it. The
  // folder is not part of the key; keys must be unique within a family.
  if (!family.insert(key).second)
    return;
  m_Source.Write("#include \"OTEOVOYBVJL/");
  m_Source.Write(folder);
  m_Source.Write(UTString(key.c_str()));
  m_Source.Write(".hpp\"\n");
}

int MONTEGeneratorModel::PrintParameterHeader(PARAMETER_TYPE type) {
  // Requested for each parameter but written once, ahead of the first class header.
  Include(m_ParameterHeaders, "M2T8CK4KGH/", "NY4BUIFZ");
  if (type >= 0 && type <= 3)
    Include(m_ParameterHeaders, "M2T8CK4KGH/", kParameterClasses[type]);
  return 0;
}

int MONTEGeneratorModel::PrintVariableHeader(VARIABLE_KIND kind, UTVariant::Type type) {
  VariableClass const* variableClass = ClassOfType(type);
  if (variableClass)
    Include(m_VariableHeaders, "WSO3T9NYE1CCF/",
            kind == 1 ? variableClass->flow : variableClass->state);
  return 0;
}

int MONTEGeneratorModel::PrintIndicatorHeader(int op, UTVariant::Type type) {
  // Must come before the suffix table is read, as it has 14 entries.
  if (op < 0 || op > 13)
    return 1;
  Include(m_IndicatorHeaders, "CIB9IGEEHMG51/",
          std::string(IndicatorPrefix(type)) + kIndicatorSuffixes[op]);
  return 0;
}

// The creation statements contain return 1, so they belong inside a generated function that
// returns int, while the declarations belong at file scope.
int MONTEGeneratorModel::PrintParametersDeclaration(bool creation) {
  int result = 0;
  for (void* item : MONTEItems(m_Model->GetParameters())) {
    if (!MONTEIsGood(result))
      break;
    GTSParameter* parameter = static_cast<GTSParameter*>(item);
    if (!parameter) {
      result = 1;
      break;
    }
    UTString* name = nullptr;
    result = m_Generator->GetParameterCPPName(*parameter, name);
    if (!MONTEIsGood(result) || !name)
      break;
    PARAMETER_TYPE type = m_Memory.getParameterTypeFromName(parameter->GetName());
    // A type without a class is passed over in both modes, which keeps declarations and creations
    // in step.
    if (type < 0 || type > 3)
      continue;
    UTString className(kParameterClasses[type]);
    if (!creation) {
      result = PrintParameterHeader(type);
      m_Source.Write(className);
      m_Source.Write(" * ");
      m_Source.Write(*name);
      m_Source.Write("( nullptr );\n");
    } else {
      m_Source.Write("\t");
      m_Source.Write(*name);
      m_Source.Write(" = new ");
      m_Source.Write(className);
      m_Source.Write("( \"");
      // The constructor receives the model's own parameter name, whereas the pointer carries the
      // generated one.
      m_Source.Write(MONTECodeText::Literal(parameter->GetName()));
      m_Source.Write("\" );\n\tif ( !");
      m_Source.Write(*name);
      m_Source.Write(" )\n\t\treturn 1;\n");
    }
  }
  m_Source.Write("\n");
  return result;
}

int MONTEGeneratorModel::PrintVariablesDeclaration(bool creation) {
  if (!m_Model->GetVariables())
    return 1;
  int result = 0;
  for (void* item : MONTEItems(m_Model->GetVariables())) {
    if (!MONTEIsGood(result))
      break;
    GTSVariable* variable = static_cast<GTSVariable*>(item);
    if (!variable) {
      result = 1;
      break;
    }
    UTString* name = m_Generator->GetVariableCPPName(variable);
    VARIABLE_KIND kind = m_Memory.getVariableKindFromName(variable->GetName());
    VariableClass const* variableClass = ClassOfType(variable->GetType());
    // Skipped without error: only kinds 0 and 1 with a type code from 1 to 5 have a class.
    if ((kind != 0 && kind != 1) || !variableClass || !name)
      continue;
    UTString className(kind == 1 ? variableClass->flow : variableClass->state);
    if (!creation) {
      result = PrintVariableHeader(kind, variable->GetType() == 4 ? 5 : variable->GetType());
      m_Source.Write(className);
      m_Source.Write(kind == 1 ? " * " : variableClass->stateSeparator);
      m_Source.Write(*name);
      m_Source.Write("( nullptr );\n");
    } else {
      m_Source.Write("\t");
      m_Source.Write(*name);
      m_Source.Write(" = new ");
      m_Source.Write(className);
      // The argument brings its own semicolon and line end. For an integer of kind 1 the statement
      // is name = new VU3EJOHJZ38( 0 );
      m_Source.Write(variableClass->argument);
      m_Source.Write("\tif ( !");
      m_Source.Write(*name);
      m_Source.Write(" )\n\t\treturn 1;\n");
    }
  }
  m_Source.Write("\n");
  return result;
}

int MONTEGeneratorModel::PrintObserversDeclaration() {
  int result = 0;
  if (m_Configuration) {
    for (void* item : MONTEItems(&m_Configuration->GetObservers())) {
      if (!MONTEIsGood(result))
        break;
      MONTEObserver* observer = static_cast<MONTEObserver*>(item);
      if (!observer) {
        result = 1;
        break;
      }
      if (observer->IsEmpty())
        continue;
      for (void* entry : MONTEItems(&observer->GetIndicators())) {
        if (!MONTEIsGood(result))
          break;
        // Failure is assumed first: a null indicator, or a missing or empty name or type, leaves
        // this 1 in place and ends the loops. Only the header's code replaces it.
        result = 1;
        MONTEIndicator* indicator = static_cast<MONTEIndicator*>(entry);
        if (!indicator)
          break;
        UTString* name = m_Generator->GetObserverCPPName(indicator);
        UTString* type = indicator->GetCPPType();
        if (name && type && !name->IsEmpty() && !type->IsEmpty()) {
          result = PrintIndicatorHeader(indicator->GetOperator(), observer->GetType());
          m_Source.Write(*type);
          m_Source.Write(" * ");
          m_Source.Write(*name);
          m_Source.Write("( nullptr );\n");
        }
        // The type string belongs to this loop and is freed on the failing path too; the name is
        // not deleted here.
        delete type;
      }
    }
  }
  m_Header.Write("\n");
  m_Source.Write("\n");
  return result;
}

int MONTEGeneratorModel::PrintTransitionsDeclaration() {
  UTArray* transitions = m_Model->GetTransitions();
  if (!transitions)
    return 1;
  for (int slot = 0; slot < transitions->GetSize(); ++slot) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(slot));
    // Slots may be empty and are skipped, as in the reset function.
    if (!transition)
      continue;
    UTString* name = m_Generator->GetTransitionCPPName(transition);
    // The prefix joined to the transition's name must stay identical to the one PrintReset writes,
    // since that function assigns this pointer.
    m_Source.Write("UMDVIUR54V * WKATLGJQ");
    m_Source.Write(*name);
    m_Source.Write("( nullptr );\n");
    if (m_Generator->IsTransitionPolicyMemory(transition)) {
      m_Source.Write("\tdouble Y4ZZNF0R515YJ");
      m_Source.Write(*name);
      m_Source.Write(" = -1.0;\n");
    }
  }
  return 0;
}
