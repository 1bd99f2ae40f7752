// VORTInterpreter: the load command: a model file in the native text format or Open-PSA XML
// read into the source model, or another script run inside the command.
#include "vort/script/VORTInterpreter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILString.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelParser.h"
#include "vort/script/VORTScriptCommand.h"

namespace {

// Scripts running at once, the first included; a script that loads itself stops there instead
// of exhausting the stack.
constexpr int kMaximumScriptNesting = 64;

}  // namespace

bool VORTInterpreter::_RefuseFormat(unsigned* errors, VORTScriptCommand* command,
                                    const char* format) {
  if (format == nullptr) return false;
  if (std::strcmp(format, "tansel") != 0 && std::strcmp(format, "tsv") != 0) return false;
  // Reported with the name as written.
  QUILManagedValue* value = _EvaluateCommandOption(command, "format");
  const char* written = value != nullptr && value->GetRawString() != nullptr ? value->GetRawString()
                                                                           : format;
  RaiseError(errors, 11058, command, written, nullptr);
  return true;
}

// load ::= "load" ("model" | "script") path { option }
void VORTInterpreter::ExecuteLoad(unsigned* errors, VORTScriptCommand* command) {
  if (*errors != 0) return;
  const int given = command->GetNumberOfArguments();
  if (given != 2) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", given);
    RaiseUnlocatedError(errors, 11202, "2", text);
    return;
  }
  const char* word = GetIdentifierArgument(errors, command, 1);
  if (word == nullptr) return;
  const bool model = std::strcmp(word, "model") == 0;
  if (!model && std::strcmp(word, "script") != 0) {
    RaiseError(errors, 11210, command, "1", word);
    return;
  }
  // The word is the calculator's: copied before the next evaluation.
  QUILManagedValue* value = EvaluateArgument(errors, command, 2);
  if (value == nullptr) return;
  if (value->GetType() != QUILManagedValue::STRING || value->GetString() == nullptr) {
    RaiseError(errors, 11206, command, "2", nullptr);
    return;
  }
  char* path = QUILRawString::Copy(value->GetString()->GetAscii());
  if (model) _LoadModel(errors, command, path);
  else _LoadScript(errors, command, path);
  QUILRawString::Delete(path);
}

void VORTInterpreter::_LoadModel(unsigned* errors, VORTScriptCommand* command, const char* path) {
  const char* format = GetFormat(errors, command);
  const bool pure = GetBooleanCommandOption(errors, command, "pure-model", false);
  if (*errors != 0 || format == nullptr) return;
  // The tabular formats have no reader: said so before any file is opened.
  if (_RefuseFormat(errors, command, format)) return;
  _sourceModel->SetPure(pure);
  if (std::strcmp(format, "open-psa") == 0) {
    // A result file must never replace a model of this run.
    NoteInputFile(path);
    _modelParser->ParseOpenPSAFile(errors, path, _sourceModel);
  } else {
    FILE* file = VORTModelParser::OpenInputFile(path);
    if (file == nullptr) {
      const int reason = errno;
      AppendDetail(RaiseUnlocatedError(errors, 10003, path), std::strerror(reason));
      PrintMessages();
    } else {
      NoteInputFile(file);
      _modelParser->ParseTextFile(errors, file, path, _sourceModel);
      std::fclose(file);
      if (*errors != 0) PrintMessages();
    }
  }
  // What was built from the former source model no longer matches it.
  SetTargetModel(nullptr);
}

void VORTInterpreter::_LoadScript(unsigned* errors, VORTScriptCommand* command, const char* path) {
  const char* name = "vort";
  if (command->GetOption("format") != nullptr) {
    QUILManagedValue* value = _EvaluateCommandOption(command, "format");
    if (value == nullptr || value->GetType() != QUILManagedValue::RAW_STRING ||
        value->GetRawString() == nullptr) {
      RaiseError(errors, 11305, command, "format", nullptr);
      return;
    }
    name = value->GetRawString();
  }
  char* lower = QUILRawString::CopyToLowerCase(name);
  const bool known = std::strcmp(lower, "vort") == 0 || std::strcmp(lower, "vort-xml") == 0;
  QUILRawString::Delete(lower);
  if (!known) {
    RaiseError(errors, 11058, command, name, nullptr);
    return;
  }
  if (_loadedScriptDepth + 1 >= kMaximumScriptNesting) {
    RaiseError(errors, 11210, command, "2", path);
    return;
  }
  ++_loadedScriptDepth;
  EvalScript(errors, path);
  --_loadedScriptDepth;
}
