// VORTInterpreter: the print command's dispatcher and common steps, and the printing of the
// source and target models in the native text format or as Open-PSA XML.
#include "vort/script/VORTInterpreter.h"

#include <cstdio>
#include <cstring>

#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelPrinter.h"
#include "vort/script/VORTScriptCommand.h"

namespace {

// Words of the print command whose writers come with the assessment: accepted, and reported
// as not implemented yet.
const char* const kLaterWords[] = {
    "modules", "numbers-of-parents", "model-statistics", "top-events", "targets", "gates",
    "flows", "basic-events", "states", "house-events", "sources", "parameters", "system",
    "occurrences-of-variables", "values-of-variables", "system-statistics", "handles",
    "minimal-cutsets", "BDD", "BDT-index", "BDT-indices", "BDD-index", "BDD-indices",
    "BDD-table-size", "BDD-cache-size", "BDD-page-size", "BDD-hashtable-size",
    "BDD-number-of-nodes", "BDD-number-of-pages", "BDD-number-of-active-nodes", "BDD-statistics",
    "walk-statistics", "option", "options", "randomizer-seed"};

}  // namespace

// print ::= "print" word { argument } { option }
void VORTInterpreter::ExecutePrint(unsigned* errors, VORTScriptCommand* command) {
  if (*errors != 0) return;
  const char* word = GetIdentifierArgument(errors, command, 1);
  if (word == nullptr) return;
  // Words are compared byte-wise, case included.
  const bool source = std::strcmp(word, "model") == 0 || std::strcmp(word, "source-model") == 0;
  const bool target = std::strcmp(word, "target-model") == 0;
  if (source || target) {
    const int given = command->GetNumberOfArguments();
    if (given != 1) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", given);
      RaiseUnlocatedError(errors, 11202, "1", text);
      return;
    }
    if (source) PrintSourceModel(errors, command);
    else PrintTargetModel(errors, command);
    return;
  }
  if (std::strcmp(word, "cutset-justification") == 0) return;
  for (const char* later : kLaterWords) {
    if (std::strcmp(word, later) == 0) {
      _NotImplemented(errors, command);
      return;
    }
  }
  RaiseError(errors, 11210, command, "1", word);
}

void VORTInterpreter::PrintSourceModel(unsigned* errors, VORTScriptCommand* command) {
  _PrintModel(errors, command, _sourceModel);
}

void VORTInterpreter::PrintTargetModel(unsigned* errors, VORTScriptCommand* command) {
  if (_targetModel == nullptr) {
    RaiseError(errors, 11001, command, nullptr, nullptr);
    return;
  }
  _PrintModel(errors, command, _targetModel);
}

void VORTInterpreter::_PrintModel(unsigned* errors, VORTScriptCommand* command, VORTModel* model) {
  const char* format = GetFormat(errors, command);
  if (*errors != 0 || format == nullptr) return;
  // The tabular formats write systems, not models: refused before the result file is opened,
  // which would empty it.
  if (_RefuseFormat(errors, command, format)) return;
  QUILFileStream* output = nullptr;
  OpenOutputStream(errors, command, output);
  if (output == nullptr) return;
  if (std::strcmp(format, "open-psa") == 0) {
    QUILXMLDocument* document = nullptr;
    _modelPrinter->BuildOpenPSADocument(errors, model, &document);
    if (document != nullptr) {
      _modelPrinter->SetDepth(0);
      _modelPrinter->PrintDocument(document, output);
      delete document;
    }
  } else {
    _modelPrinter->SetDepth(0);
    _modelPrinter->PrintModel(errors, model, output);
  }
  output->Flush();
  output->Close();
  delete output;
}
