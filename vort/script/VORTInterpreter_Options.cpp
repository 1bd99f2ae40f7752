// VORTInterpreter options: the 55 options with their defaults, and the accessors through which
// commands read options, arguments and command options, with the reports of each.
#include "vort/script/VORTInterpreter.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "quil/extensions/QUILManagedList.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/model/VORTDeclaration.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTCutoff.h"
#include "vort/script/VORTMissionProfile.h"
#include "vort/script/VORTScriptCalculator.h"
#include "vort/script/VORTScriptCommand.h"
#include "vort/script/VORTScriptCommandOption.h"
#include "vort/script/VORTScriptEnvironment.h"
#include "vort/script/VORTScriptExpression.h"
#include "vort/script/VORTScriptVariable.h"

namespace {

// The type decides which field of OptionDefault is used and how the value is stored. Identifiers
// and strings are distinct: "mode" is stored as a raw string and read by GetIdentifierOption(),
// while "output" must have the type STRING, which OpenOutputStream() tests.
enum OptionType { kBoolean, kInteger, kReal, kIdentifier, kString };

// Only one of number and text counts in a row, according to type. A double holds every int
// exactly, so 1000000 comes back unchanged from the cast in SetDefaultOptions(), and a boolean is
// 0 or 1.
struct OptionDefault {
  const char* name;
  OptionType type;
  double number;     // Booleans, integers and reals
  const char* text;  // identifiers and strings
};

// The names must match, letter for letter, those that the commands pass to the accessors: a name
// not found is reported as error 11300. The types must match too, as GetIntegerOption() refuses a
// real. Ranges are not tested here but when a command reads the option, so a default should lie
// within them, as 2.718281828459045 does in the 2 to 10 of "weight-scale-factor".
const OptionDefault kOptions[] = {
    {"format", kIdentifier, 0, "kedo-sbe"},
    {"output", kString, 0, "results.txt"},
    {"mode", kIdentifier, 0, "write"},
    {"maximum-number", kInteger, 1000000, nullptr},
    {"maximum-order", kInteger, 100, nullptr},
    {"minimum-probability", kReal, 0.0, nullptr},
    {"minimum-contribution", kReal, 0.0, nullptr},
    {"weight-scale-factor", kReal, 2.718281828459045, nullptr},
    {"mission-time", kReal, 0.0, nullptr},
    {"print-minimal-cutset-rank", kBoolean, 1, nullptr},
    {"print-minimal-cutset-order", kBoolean, 0, nullptr},
    {"print-minimal-cutset-probability", kBoolean, 1, nullptr},
    {"print-minimal-cutset-contribution", kBoolean, 1, nullptr},
    {"print-minimal-cutset-failure-intensity", kBoolean, 0, nullptr},
    {"keep-intermediate-BDD-handles", kBoolean, 1, nullptr},
    {"variable-ordering-heuristic", kIdentifier, 0, "DFLM"},
    {"quantification-method", kIdentifier, 0, "pivotal-upper-bound"},
    {"print-number-of-occurrences", kBoolean, 1, nullptr},
    {"print-probability", kBoolean, 1, nullptr},
    {"print-conditional-probability-1", kBoolean, 0, nullptr},
    {"print-conditional-probability-0", kBoolean, 0, nullptr},
    {"print-marginal-importance-factor", kBoolean, 1, nullptr},
    {"print-critical-importance-factor", kBoolean, 1, nullptr},
    {"print-diagnostic-importance-factor", kBoolean, 1, nullptr},
    {"print-risk-achievement-worth", kBoolean, 1, nullptr},
    {"print-risk-reduction-worth", kBoolean, 1, nullptr},
    {"print-Fussel-Vesely-importance-factor", kBoolean, 0, nullptr},
    {"print-differential-importance-measure", kBoolean, 0, nullptr},
    {"print-Barlow-Proschan-factor", kBoolean, 0, nullptr},
    {"number-of-tries", kInteger, 10000, nullptr},
    {"print-basic-event-sensitivity", kBoolean, 0, nullptr},
    {"print-parameter-sensitivity", kBoolean, 0, nullptr},
    {"print-mean", kBoolean, 1, nullptr},
    {"print-standard-deviation", kBoolean, 1, nullptr},
    {"print-confidence-range", kBoolean, 1, nullptr},
    {"print-error-factor", kBoolean, 0, nullptr},
    {"number-of-quantiles", kInteger, 0, nullptr},
    {"number-of-bins", kInteger, 0, nullptr},
    {"randomizer-seed", kInteger, 12345, nullptr},
    {"confidence-factor", kReal, 1.95996398454, nullptr},
    {"add-singular-points", kBoolean, 0, nullptr},
    {"smooth-curve", kBoolean, 0, nullptr},
    {"smoothing-ratio", kReal, 0.1, nullptr},
    {"print-unavailability", kBoolean, 1, nullptr},
    {"print-mean-unavailability", kBoolean, 0, nullptr},
    {"print-conditional-failure-intensity", kBoolean, 0, nullptr},
    {"print-mean-conditional-failure-intensity", kBoolean, 0, nullptr},
    {"print-unreliability", kBoolean, 0, nullptr},
    {"print-probability-of-failure-per-hour", kBoolean, 0, nullptr},
    {"print-safety-integrity-level", kBoolean, 0, nullptr},
    {"probability-margin", kReal, 0.1, nullptr},
    {"time-lower-bound", kReal, 0.0, nullptr},
    {"time-upper-bound", kReal, 8760.0, nullptr},
    {"time-grain", kReal, 1.0, nullptr},
    {"verbose", kBoolean, 0, nullptr},
};

// The decimal text of an argument index, for the messages that name it.
struct IndexText {
  // The longest 32-bit value, -2147483648, takes 11 characters and the final zero, so 16 are
  // enough. The text lives inside the object, which must therefore stay in scope while the message
  // is raised.
  explicit IndexText(int i) { std::snprintf(text, sizeof text, "%d", i); }
  char text[16];
};

// These tests look at the exact type and convert nothing. IsReal() is thus stricter than the
// IsNumber() used for real options: an INT fails it.
bool IsInteger(QUILManagedValue* value) { return value->GetType() == QUILManagedValue::INT; }
bool IsReal(QUILManagedValue* value) { return value->GetType() == QUILManagedValue::DOUBLE; }
bool IsIdentifier(QUILManagedValue* value) {
  return value->GetType() == QUILManagedValue::RAW_STRING;
}

}  // namespace

// The environment is emptied first, so variables that a script has set go as well, not only
// changed options. Each row of the table then gets a variable of its name.
void VORTInterpreter::SetDefaultOptions() {
  _environment->DeleteVariables();
  for (const OptionDefault& option : kOptions) {
    VORTScriptVariable* variable = _environment->LookForOrNewVariable(option.name);
    QUILManagedValue* value = variable->GetValue();
    value->Set();
    switch (option.type) {
    // The argument's type picks the overload of Set(), and so the type that the accessors find
    // later. Without the comparison here, or the cast in the next case, a double would be stored
    // and GetBooleanOption() or GetIntegerOption() would refuse the default.
    case kBoolean: value->Set(option.number != 0); break;
    case kInteger: value->Set(static_cast<int>(option.number)); break;
    case kReal: value->Set(option.number); break;
    // SetRawString() and not Set(), which would make the identifier a string and have it refused
    // with error 11305.
    case kIdentifier: value->SetRawString(option.text); break;
    case kString: value->Set(option.text); break;
    }
  }
}

// False is both a valid value and the result after an error, so callers must look at *errors. The
// same holds for the 0 of the integer and real accessors. The errors are unlocated because an
// option of the script belongs to no single command.
bool VORTInterpreter::GetBooleanOption(unsigned* errors, const char* name) {
  VORTScriptVariable* variable = _environment->LookForVariable(name);
  if (variable == nullptr) {
    RaiseUnlocatedError(errors, 11300, name);
    return false;
  }
  QUILManagedValue* value = variable->GetValue();
  if (value->GetType() != QUILManagedValue::BOOL) {
    RaiseUnlocatedError(errors, 11302, name);
    return false;
  }
  return value->GetBool();
}

int VORTInterpreter::GetIntegerOption(unsigned* errors, const char* name) {
  VORTScriptVariable* variable = _environment->LookForVariable(name);
  if (variable == nullptr) {
    RaiseUnlocatedError(errors, 11300, name);
    return 0;
  }
  if (!IsInteger(variable->GetValue())) {
    RaiseUnlocatedError(errors, 11303, name);
    return 0;
  }
  return variable->GetValue()->GetInt();
}

// Asks IsNumber() rather than for a DOUBLE and converts, so a script is not held to one numeric
// type for a real option.
double VORTInterpreter::GetRealOption(unsigned* errors, const char* name) {
  VORTScriptVariable* variable = _environment->LookForVariable(name);
  if (variable == nullptr) {
    RaiseUnlocatedError(errors, 11300, name);
    return 0.0;
  }
  if (!variable->GetValue()->IsNumber()) {
    RaiseUnlocatedError(errors, 11304, name);
    return 0.0;
  }
  return variable->GetValue()->ToDouble();
}

// A null result comes with an error counted unless the option holds a null text, so callers such
// as GetQuantificationMethod() test both the count and the pointer. Nothing is copied here and the
// caller frees nothing.
const char* VORTInterpreter::GetIdentifierOption(unsigned* errors, const char* name) {
  VORTScriptVariable* variable = _environment->LookForVariable(name);
  if (variable == nullptr) {
    RaiseUnlocatedError(errors, 11300, name);
    return nullptr;
  }
  if (!IsIdentifier(variable->GetValue())) {
    RaiseUnlocatedError(errors, 11305, name);
    return nullptr;
  }
  return variable->GetValue()->GetRawString();
}

// Arguments are counted from 1. The value returned belongs to the calculator, so a caller takes
// what it needs, or copies it, before the next evaluation. Null means that the argument is
// missing, which has been reported.
QUILManagedValue* VORTInterpreter::EvaluateArgument(unsigned* errors, VORTScriptCommand* command,
                                                    int i) {
  VORTScriptExpression* argument = command->GetArgument(i);
  if (argument == nullptr) {
    RaiseError(errors, 11201, command, nullptr, nullptr);
    return nullptr;
  }
  return _scriptCalculator->Evaluate(argument);
}

// The type is tested before the range, so each fault has its own error: 11203 for a value that is
// no integer, 11208 for one outside min to max, both ends included. The 0 returned after an error
// may itself lie outside the range.
int VORTInterpreter::GetIntegerArgument(unsigned* errors, VORTScriptCommand* command, int i,
                                        int min, int max) {
  QUILManagedValue* value = EvaluateArgument(errors, command, i);
  if (value == nullptr) return 0;
  IndexText index(i);
  if (!IsInteger(value)) {
    RaiseError(errors, 11203, command, index.text, nullptr);
    return 0;
  }
  if (value->GetInt() < min || value->GetInt() > max) {
    RaiseError(errors, 11208, command, index.text, nullptr);
    return 0;
  }
  return value->GetInt();
}

double VORTInterpreter::GetRealArgument(unsigned* errors, VORTScriptCommand* command, int i,
                                        double min, double max) {
  QUILManagedValue* value = EvaluateArgument(errors, command, i);
  if (value == nullptr) return 0.0;
  IndexText index(i);
  if (!IsReal(value)) {
    RaiseError(errors, 11204, command, index.text, nullptr);
    return 0.0;
  }
  double x = value->GetDouble();
  // Written as a negation because NaN fails every comparison: x < min || x > max would let it
  // through, while this form refuses it.
  if (!(x >= min && x <= max)) {
    RaiseError(errors, 11208, command, index.text, nullptr);
    return 0.0;
  }
  return x;
}

const char* VORTInterpreter::GetIdentifierArgument(unsigned* errors, VORTScriptCommand* command,
                                                   int i) {
  QUILManagedValue* value = EvaluateArgument(errors, command, i);
  if (value == nullptr) return nullptr;
  if (!IsIdentifier(value)) {
    IndexText index(i);
    RaiseError(errors, 11205, command, index.text, nullptr);
    return nullptr;
  }
  return value->GetRawString();
}

// Meant for arguments that are names rather than values. With "verbose" still a boolean option,
// the word verbose evaluates to a BOOL, so the name as written is returned instead of error 11205.
// The evaluation has to come first, since it is what turns the argument into a variable node.
const char* VORTInterpreter::GetWordArgument(unsigned* errors, VORTScriptCommand* command, int i) {
  VORTScriptExpression* argument = command->GetArgument(i);
  if (argument == nullptr) {
    RaiseError(errors, 11201, command, nullptr, nullptr);
    return nullptr;
  }
  QUILManagedValue* value = _scriptCalculator->Evaluate(argument);
  if (IsIdentifier(value)) return value->GetRawString();
  // A name that evaluates to something else names a variable: evaluation has made it a variable
  // node that keeps the name as written.
  if (argument->GetKind() == VORT_EXPRESSION_VARIABLE) return argument->GetName();
  IndexText index(i);
  RaiseError(errors, 11205, command, index.text, nullptr);
  return nullptr;
}

// Does not evaluate the argument, unlike GetWordArgument(): with the defaults, evaluating mode
// would give write, and the option of that name would be looked for. An argument that is not yet a
// variable node still holds its name as a raw string.
VORTScriptVariable* VORTInterpreter::GetOptionVariable(unsigned* errors,
                                                       VORTScriptCommand* command) {
  VORTScriptExpression* argument = command->GetArgument(2);
  if (argument == nullptr) {
    RaiseError(errors, 11201, command, nullptr, nullptr);
    return nullptr;
  }
  // The name as written: an identifier naming an option evaluates to the option's value.
  const char* name = argument->GetKind() == VORT_EXPRESSION_VARIABLE
                         ? argument->GetName()
                         : argument->GetValue()->GetRawString();
  // A null name, from an argument that is no identifier, skips the search and ends in the same
  // error 11300 as an unknown option.
  VORTScriptVariable* variable = name != nullptr ? _environment->LookForVariable(name) : nullptr;
  if (variable == nullptr) {
    RaiseError(errors, 11300, command, name, nullptr);
    return nullptr;
  }
  return variable;
}

// The callers must have tested _targetModel, which is used here without a check. Not found gives
// error 10039, found but of the wrong kind 10061, and the result is null in both cases.
VORTVariable* VORTInterpreter::_LookForTargetEvent(unsigned* errors, VORTScriptCommand* command,
                                                   const char* name, bool basicOnly) {
  VORTPath path(name, true);
  VORTDeclaration* declaration =
      _targetModel->LookForDeclaration(&path, VORTDeclaration::AcceptAll, nullptr);
  if (declaration == nullptr) {
    RaiseError(errors, 10039, command, name, nullptr);
    return nullptr;
  }
  int kind = declaration->GetKind();
  // The kind is what makes the cast below valid: only a declaration whose kind passes
  // IsVariableKind() is treated as a VORTVariable. With basicOnly, kinds above 302 are refused as
  // well.
  if (!VORTDeclaration::IsVariableKind(kind) || (basicOnly && kind > 302)) {
    RaiseError(errors, 10061, command, name, nullptr);
    return nullptr;
  }
  return static_cast<VORTVariable*>(declaration);
}

// Returns at once if an error is already counted, so one fault does not draw further reports. The
// model is tested before the argument is evaluated, and a variable of any kind is accepted.
VORTVariable* VORTInterpreter::GetTargetVariable(unsigned* errors, VORTScriptCommand* command) {
  if (*errors != 0) return nullptr;
  if (_targetModel == nullptr) {
    RaiseError(errors, 11001, command, nullptr, nullptr);
    return nullptr;
  }
  const char* name = GetIdentifierArgument(errors, command, 2);
  if (name == nullptr) return nullptr;
  return _LookForTargetEvent(errors, command, name, false);
}

// The predicate answers like a comparison: 0 means that the handle suits, which is why callers
// pass IsNotDiagram to get a diagram. A handle named by the command must suit or the command
// fails; no other one is tried in its place.
VORTHandle* VORTInterpreter::GetSourceHandle(unsigned* errors, VORTScriptCommand* command,
                                             VORTVariable* variable,
                                             int (*predicate)(void*, void*)) {
  if (*errors != 0 || variable == nullptr) return nullptr;
  const char* name = GetIdentifierCommandOption(errors, command, "source-handle", nullptr);
  // A null name has two meanings, option absent or option refused. The error count tells them
  // apart, so it is tested before the name.
  if (*errors != 0) return nullptr;
  if (name != nullptr) {
    VORTHandle* handle = variable->FindHandle(name);
    if (handle == nullptr) {
      RaiseError(errors, 11067, command, name, nullptr);
      return nullptr;
    }
    if (predicate(handle, nullptr) != 0) {
      RaiseError(errors, 11066, command, name, nullptr);
      return nullptr;
    }
    return handle;
  }
  // The handle tree is in name order, so the first suitable handle does not depend on the order
  // in which the handles were built.
  VORTHandle* found = nullptr;
  QUILCursor* cursor = variable->GetHandles()->NewCursor();
  for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
    if (predicate(cursor->GetItem(), nullptr) == 0) {
      found = static_cast<VORTHandle*>(cursor->GetItem());
      break;
    }
  }
  delete cursor;
  if (found == nullptr) RaiseError(errors, 11060, command, nullptr, nullptr);
  return found;
}

// Gives all the variables or none: the result is null after any error, otherwise a list that the
// caller must delete. An empty list in the script gives an empty list here, without error, and a
// name given twice is inserted twice.
QUILList* VORTInterpreter::GetTargetVariables(unsigned* errors, VORTScriptCommand* command) {
  if (*errors != 0) return nullptr;
  if (_targetModel == nullptr) {
    RaiseError(errors, 11001, command, nullptr, nullptr);
    return nullptr;
  }
  // The value stays usable through the whole loop, because looking up the events evaluates no
  // other expression.
  QUILManagedValue* value = EvaluateArgument(errors, command, 3);
  if (value == nullptr) return nullptr;
  QUILList* variables = new QUILList();
  try {
    if (IsIdentifier(value)) {
      VORTVariable* variable = _LookForTargetEvent(errors, command, value->GetRawString(), true);
      if (variable != nullptr) variables->InsertItemLast(variable);
    } else if (value->GetList() != nullptr) {
      QUILCursor* cursor = value->GetList()->GetList()->NewCursor();
      // The error count is part of the condition, so the loop stops at the first event that is
      // unknown or not basic instead of reporting every later one.
      for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem() && *errors == 0;
           cursor->Increment()) {
        QUILManagedValue* item = static_cast<QUILManagedValue*>(cursor->GetItem());
        if (!IsIdentifier(item)) {
          RaiseError(errors, 11207, command, "3", nullptr);
          break;
        }
        VORTVariable* variable = _LookForTargetEvent(errors, command, item->GetRawString(), true);
        if (variable != nullptr) variables->InsertItemLast(variable);
      }
      delete cursor;
    } else {
      RaiseError(errors, 11207, command, "3", nullptr);
    }
  } catch (...) {
    delete variables;
    throw;
  }
  // Variables accepted before the fault are dropped with the list, so no caller sees a partial
  // group.
  if (*errors != 0) {
    delete variables;
    return nullptr;
  }
  return variables;
}

// Null stands for an option that is absent, has no value or evaluates to nil, and the callers then
// fall back on their default. No error is raised here; judging the type is left to the caller.
QUILManagedValue* VORTInterpreter::_EvaluateCommandOption(VORTScriptCommand* command,
                                                          const char* name) {
  VORTScriptCommandOption* option = command->GetOption(name);
  if (option == nullptr || option->GetValue() == nullptr) return nullptr;
  QUILManagedValue* value = _scriptCalculator->Evaluate(option->GetValue());
  return value->IsNil() ? nullptr : value;
}

// A value of the wrong type gives error 11302 and false, not defaultValue, so the default never
// hides a bad option.
bool VORTInterpreter::GetBooleanCommandOption(unsigned* errors, VORTScriptCommand* command,
                                              const char* name, bool defaultValue) {
  QUILManagedValue* value = _EvaluateCommandOption(command, name);
  if (value == nullptr) return defaultValue;
  if (value->GetType() != QUILManagedValue::BOOL) {
    RaiseError(errors, 11302, command, name, nullptr);
    return false;
  }
  return value->GetBool();
}

// There is a lower limit only, and INT_MIN switches it off. With min 0, as for "maximum-order", 0
// passes and -1 gives error 11307.
int VORTInterpreter::GetIntegerCommandOption(unsigned* errors, VORTScriptCommand* command,
                                             const char* name, int defaultValue, int min) {
  QUILManagedValue* value = _EvaluateCommandOption(command, name);
  int result = defaultValue;
  if (value != nullptr) {
    if (!IsInteger(value)) {
      RaiseError(errors, 11303, command, name, nullptr);
      return 0;
    }
    result = value->GetInt();
  }
  // The default comes from the environment, where any value may have been set: it is tested too.
  if (result < min) {
    RaiseError(errors, 11307, command, name, nullptr);
    return 0;
  }
  return result;
}

double VORTInterpreter::GetRealCommandOption(unsigned* errors, VORTScriptCommand* command,
                                             const char* name, double defaultValue, double min,
                                             double max) {
  QUILManagedValue* value = _EvaluateCommandOption(command, name);
  double result = defaultValue;
  if (value != nullptr) {
    if (!value->IsNumber()) {
      RaiseError(errors, 11304, command, name, nullptr);
      return 0.0;
    }
    result = value->ToDouble();
  }
  // Applies to the default as well as to a value from the command, and the negated form refuses
  // NaN. For "weight-scale-factor", limited to 2 to 10, the value 1.5 gives error 11307.
  if (!(result >= min && result <= max)) {
    RaiseError(errors, 11307, command, name, nullptr);
    return 0.0;
  }
  return result;
}

// The default may be null, as in GetSourceHandle(), so a null result is a failure only if *errors
// says so.
const char* VORTInterpreter::GetIdentifierCommandOption(unsigned* errors,
                                                        VORTScriptCommand* command,
                                                        const char* name,
                                                        const char* defaultValue) {
  QUILManagedValue* value = _EvaluateCommandOption(command, name);
  if (value == nullptr) return defaultValue;
  if (!IsIdentifier(value)) {
    RaiseError(errors, 11305, command, name, nullptr);
    return nullptr;
  }
  return value->GetRawString();
}

// Returns one of four literals, so the pointer outlives both the lowered copy and later
// evaluations, and callers need compare only with the canonical names. Case is ignored and short
// names are mapped: OPSA becomes "open-psa". Without the option the name is "kedo-sbe".
const char* VORTInterpreter::GetFormat(unsigned* errors, VORTScriptCommand* command) {
  const char* name = "kedo-sbe";
  QUILManagedValue* value = _EvaluateCommandOption(command, "format");
  if (value != nullptr) {
    if (!IsIdentifier(value)) {
      RaiseError(errors, 11305, command, "format", nullptr);
      return nullptr;
    }
    name = value->GetRawString();
    // A null name ends without an error being raised, so callers test the pointer as well as the
    // count.
    if (name == nullptr) return nullptr;
  }
  char* lower = QUILRawString::CopyToLowerCase(name);
  const char* canonical = nullptr;
  if (std::strcmp(lower, "open-psa") == 0 || std::strcmp(lower, "opsa") == 0) {
    canonical = "open-psa";
  } else if (std::strcmp(lower, "tansel") == 0) {
    canonical = "tansel";
  } else if (std::strcmp(lower, "tsv") == 0) {
    canonical = "tsv";
  } else if (std::strcmp(lower, "kedo-sbe") == 0 || std::strcmp(lower, "sbe") == 0) {
    canonical = "kedo-sbe";
  }
  QUILRawString::Delete(lower);
  // The message shows name, the spelling of the script, because the lowered copy has already been
  // deleted.
  if (canonical == nullptr) RaiseError(errors, 11058, command, name, nullptr);
  return canonical;
}

// The five script options are read first and then serve as defaults for the command, so
// "maximum-order" set to 4 in a command replaces the default 100 for that command only. The caller
// owns the result, which is null after any error.
VORTCutoff* VORTInterpreter::NewCutoff(unsigned* errors, VORTScriptCommand* command) {
  double minimumProbability = GetRealOption(errors, "minimum-probability");
  double minimumContribution = GetRealOption(errors, "minimum-contribution");
  int maximumOrder = GetIntegerOption(errors, "maximum-order");
  int maximumNumber = GetIntegerOption(errors, "maximum-number");
  double weightScaleFactor = GetRealOption(errors, "weight-scale-factor");
  if (*errors != 0) return nullptr;
  // The limits apply to values from either source: 0 to 1 for the probability and the
  // contribution, at least 0 for the two counts.
  minimumProbability =
      GetRealCommandOption(errors, command, "minimum-probability", minimumProbability, 0, 1);
  minimumContribution =
      GetRealCommandOption(errors, command, "minimum-contribution", minimumContribution, 0, 1);
  maximumOrder = GetIntegerCommandOption(errors, command, "maximum-order", maximumOrder, 0);
  maximumNumber = GetIntegerCommandOption(errors, command, "maximum-number", maximumNumber, 0);
  weightScaleFactor =
      GetRealCommandOption(errors, command, "weight-scale-factor", weightScaleFactor, 2, 10);
  if (*errors != 0) return nullptr;
  // The number comes before the order here, the reverse of the reading order. Both are ints, so
  // the compiler would not notice a swap.
  return new VORTCutoff(maximumNumber, maximumOrder, minimumProbability, minimumContribution,
                        weightScaleFactor);
}

// The caller owns the profile and gets null after any error. The options are settled before the
// profile is created, so only the mission times, filled in last, can fail with an object to free.
VORTMissionProfile* VORTInterpreter::NewMissionProfile(unsigned* errors,
                                                       VORTScriptCommand* command) {
  int method = GetQuantificationMethod(errors, command);
  if (*errors != 0) return nullptr;
  bool addSingularPoints = GetBooleanOption(errors, "add-singular-points");
  bool smoothCurve = GetBooleanOption(errors, "smooth-curve");
  double smoothingRatio = GetRealOption(errors, "smoothing-ratio");
  if (*errors != 0) return nullptr;
  addSingularPoints =
      GetBooleanCommandOption(errors, command, "add-singular-points", addSingularPoints);
  smoothCurve = GetBooleanCommandOption(errors, command, "smooth-curve", smoothCurve);
  // The limits refuse nothing but infinities and NaN; negative ratios pass.
  smoothingRatio =
      GetRealCommandOption(errors, command, "smoothing-ratio", smoothingRatio, -DBL_MAX, DBL_MAX);
  if (*errors != 0) return nullptr;
  VORTMissionProfile* profile =
      new VORTMissionProfile(addSingularPoints, smoothCurve, smoothingRatio, method);
  try {
    SetMissionTimes(errors, command, profile);
  } catch (...) {
    delete profile;
    throw;
  }
  // SetMissionTimes() returns nothing and may stop halfway through a list, so the count is tested
  // and a partly filled profile is deleted.
  if (*errors != 0) {
    delete profile;
    return nullptr;
  }
  return profile;
}

void VORTInterpreter::SetMissionTimes(unsigned* errors, VORTScriptCommand* command,
                                      VORTMissionProfile* profile) {
  // A command option whose value comes out nil (a range of step 0, say) names no time: it is
  // refused below, not replaced by the script option.
  VORTScriptCommandOption* option = command->GetOption("mission-time");
  // Calls the calculator directly because _EvaluateCommandOption() turns nil into null, which
  // would bring in the script option.
  QUILManagedValue* value = option != nullptr && option->GetValue() != nullptr
                                ? _scriptCalculator->Evaluate(option->GetValue())
                                : nullptr;
  if (value == nullptr) {
    VORTScriptVariable* variable = _environment->LookForVariable("mission-time");
    if (variable == nullptr) {
      RaiseUnlocatedError(errors, 11300, "mission-time");
      return;
    }
    value = variable->GetValue();
  }
  // Cleared before the value is judged, so after a refusal the former times are gone;
  // NewMissionProfile() then deletes the profile.
  profile->ClearMissionTimes();
  // A single number makes a profile of one time. A list such as 0, 4380, 8760 goes through the
  // loop below and adds its items one by one, and anything else gives error 11304.
  if (value->IsNumber()) {
    profile->AddMissionTime(value->ToDouble());
    return;
  }
  QUILManagedList* list = value->GetList();
  if (list == nullptr) {
    RaiseError(errors, 11304, command, "mission-time", nullptr);
    return;
  }
  QUILCursor* cursor = list->GetList()->NewCursor();
  try {
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
      QUILManagedValue* item = static_cast<QUILManagedValue*>(cursor->GetItem());
      if (!item->IsNumber()) {
        RaiseError(errors, 11304, command, "mission-time", nullptr);
        // Leaves the loop rather than the method, so that the cursor is still deleted below.
        break;
      }
      profile->AddMissionTime(item->ToDouble());
    }
  } catch (...) {
    delete cursor;
    throw;
  }
  delete cursor;
}

// Turns the name into the number, 2, 3 or 4, that the mission profile and the calculation use; 0
// is returned only when no method was obtained. Long and short names are compared exactly, so
// unlike in GetFormat() lower-case rea is refused with error 11068.
int VORTInterpreter::GetQuantificationMethod(unsigned* errors, VORTScriptCommand* command) {
  const char* name = GetIdentifierOption(errors, "quantification-method");
  if (*errors != 0) return 0;
  name = GetIdentifierCommandOption(errors, command, "quantification-method", name);
  if (*errors != 0 || name == nullptr) return 0;
  if (std::strcmp(name, "rare-event-approximation") == 0 || std::strcmp(name, "REA") == 0)
    return 2;
  if (std::strcmp(name, "mincut-upper-bound") == 0 || std::strcmp(name, "MCUB") == 0) return 3;
  if (std::strcmp(name, "pivotal-upper-bound") == 0 || std::strcmp(name, "PUB") == 0) return 4;
  RaiseError(errors, 11068, command, name, nullptr);
  return 0;
}

// After an error the result is 2, the same number as for "DFLM", so only *errors shows the
// failure.
int VORTInterpreter::GetOrderingHeuristic(unsigned* errors, VORTScriptCommand* command) {
  const char* name = GetIdentifierOption(errors, "variable-ordering-heuristic");
  if (*errors != 0) return 2;
  name = GetIdentifierCommandOption(errors, command, "variable-ordering-heuristic", name);
  if (*errors != 0 || name == nullptr) return 2;
  // The position gives the result, i + 1: "pure-DFLM" is 1 and "SCG-DPN", at index 4, is 5. A new
  // name in the middle would renumber those after it.
  static const char* const kHeuristics[] = {"pure-DFLM", "DFLM", "CPFLM", "SCG-OAF", "SCG-DPN"};
  for (int i = 0; i < 5; ++i)
    if (std::strcmp(name, kHeuristics[i]) == 0) return i + 1;
  RaiseError(errors, 11069, command, name, nullptr);
  return 2;
}

// On success the caller owns out and hands it to CloseOutputStream(). In every other case out is
// null, set at the very start, which CloseOutputStream() accepts.
void VORTInterpreter::OpenOutputStream(unsigned* errors, VORTScriptCommand* command,
                                       QUILOutputFile*& out) {
  out = nullptr;
  VORTScriptVariable* output = _environment->LookForVariable("output");
  if (output == nullptr) {
    RaiseUnlocatedError(errors, 11300, "output");
    return;
  }
  // The script option is tested even if the command names its own output, so a bad "output" or
  // "mode" option stops the command in any case.
  if (output->GetValue()->GetType() != QUILManagedValue::STRING) {
    RaiseUnlocatedError(errors, 11306, "output");
    return;
  }
  QUILString* fileName = output->GetValue()->GetString();
  const char* mode = GetIdentifierOption(errors, "mode");
  if (*errors != 0) return;
  QUILManagedValue* commandOutput = _EvaluateCommandOption(command, "output");
  if (commandOutput != nullptr) {
    if (commandOutput->GetType() != QUILManagedValue::STRING) {
      RaiseError(errors, 11306, command, "output", nullptr);
      return;
    }
    fileName = commandOutput->GetString();
  }
  mode = GetIdentifierCommandOption(errors, command, "mode", mode);
  if (*errors != 0 || fileName == nullptr || mode == nullptr) return;
  const char* path = fileName->GetAscii();
  // Opening for writing would empty a model, a table or a script while this run relies on it.
  if (IsInputFile(path)) {
    RaiseError(errors, 10007, command, path, nullptr);
    return;
  }
  // Only the exact word append adds to the file; any other mode, the default write included,
  // replaces it.
  QUILOutputFile* file = new QUILOutputFile(
      path, std::strcmp(mode, "append") == 0 ? QUILOutputFile::APPEND : QUILOutputFile::REPLACE);
  bool opened;
  try {
    opened = file->Open();
  } catch (...) {
    delete file;
    throw;
  }
  if (!opened) {
    // Saved before the delete, which may run code that changes errno and would then spoil the
    // reason given in the message.
    const int reason = errno;
    delete file;
    AppendDetail(RaiseError(errors, 10003, command, path, nullptr), std::strerror(reason));
    return;
  }
  out = file;
}

// Takes over the file and deletes it on every path, so the caller must not use it afterwards. Null
// is accepted and means that nothing was opened.
void VORTInterpreter::CloseOutputStream(unsigned* errors, VORTScriptCommand* command,
                                        QUILOutputFile* out) {
  if (out == nullptr) return;
  if (out->Commit()) {
    delete out;
    return;
  }
  // The message needs the path held by the file, so the delete has to wait until the error is
  // raised, and the catch block covers a report that throws.
  try {
    RaiseError(errors, 10006, command, out->GetPath(), nullptr);
  } catch (...) {
    delete out;
    throw;
  }
  delete out;
}

// Takes the identity from the open file itself, so it is the file being read even if its path is
// renamed or replaced meanwhile. If no identity can be had, nothing is recorded and no error is
// raised.
void VORTInterpreter::NoteInputFile(FILE* file) {
  QUILFileIdentity identity;
  if (QUILOutputFile::GetIdentity(file, &identity)) _inputFiles.push_back(identity);
}

// For readers that open the path themselves, as the Open-PSA parser does. Noting a file twice only
// adds an equal entry, which does not change the answer of IsInputFile().
void VORTInterpreter::NoteInputFile(const char* path) {
  QUILFileIdentity identity;
  if (QUILOutputFile::GetIdentity(path, &identity)) _inputFiles.push_back(identity);
}

// Compares files and not spellings, so a relative path or a hard link to a model is recognised
// too. Both numbers are needed, since an inode is unique only within its device. A path without an
// identity, such as an output that does not exist yet, is no input.
bool VORTInterpreter::IsInputFile(const char* path) const {
  QUILFileIdentity identity;
  if (!QUILOutputFile::GetIdentity(path, &identity)) return false;
  for (const QUILFileIdentity& input : _inputFiles)
    if (input.device == identity.device && input.inode == identity.inode) return true;
  return false;
}
