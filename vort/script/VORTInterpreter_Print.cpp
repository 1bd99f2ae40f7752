// VORTInterpreter: the print command: its dispatcher and common steps, the models, listings of
// the target model, systems, handles, minimal cutsets, diagrams, index lines and the reports of
// the BDD package.
#include "vort/script/VORTInterpreter.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "quil/extensions/QUILAttributeList.h"
#include "quil/extensions/QUILBinTable.h"
#include "quil/extensions/QUILMeasure.h"
#include "quil/extensions/QUILMersenneTwisterRandomizer.h"
#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "vort/assessment/VORTAnalyzer.h"
#include "vort/assessment/VORTBDDCache.h"
#include "vort/assessment/VORTBDDEntry.h"
#include "vort/assessment/VORTBDDEntryTable.h"
#include "vort/assessment/VORTBDDHandle.h"
#include "vort/assessment/VORTBDDHashTable.h"
#include "vort/assessment/VORTBDDManager.h"
#include "vort/assessment/VORTBDDPage.h"
#include "vort/assessment/VORTBDDUniqueTable.h"
#include "vort/assessment/VORTBDTBuilder.h"
#include "vort/assessment/VORTBDTEntry.h"
#include "vort/assessment/VORTBDTEntryTable.h"
#include "vort/assessment/VORTBDTHandle.h"
#include "vort/assessment/VORTBDTManager.h"
#include "vort/assessment/VORTCalculator.h"
#include "vort/assessment/VORTSystem.h"
#include "vort/assessment/VORTWalkObserver.h"
#include "vort/model/VORTHandle.h"
#include "vort/model/VORTListWalk.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelPrinter.h"
#include "vort/model/VORTPath.h"
#include "vort/model/VORTVariable.h"
#include "vort/script/VORTScriptCommand.h"

namespace {

// Looks up the word of a print command in a table, checks the argument count and the need for a
// target model, then writes the matching report to the command's result file. Handlers first
// settle what they need, such as the variable, its handle, the format and the options, and then
// pass a callback to WithOutput, which opens nothing once an error has been counted. The
// interpreter's model printer, calculator and BDD manager are shared between commands, so some
// handlers put state into them (depth, cutset columns, total probability, node marks) before the
// printing call that reads it.
enum Word {
  SOURCE_MODEL, TARGET_MODEL, MODULES, NUMBERS_OF_PARENTS, MODEL_STATISTICS, TOP_EVENTS, GATES,
  BASIC_EVENTS, HOUSE_EVENTS, PARAMETERS, SYSTEM, OCCURRENCES, VALUES, SYSTEM_STATISTICS, HANDLES,
  MINIMAL_CUTSETS, BDD, BDT_INDEX, BDT_INDICES, BDD_INDEX, BDD_INDICES, BDD_TABLE_SIZE,
  BDD_CACHE_SIZE, BDD_PAGE_SIZE, BDD_HASHTABLE_SIZE, BDD_NUMBER_OF_NODES, BDD_NUMBER_OF_PAGES,
  BDD_NUMBER_OF_ACTIVE_NODES, BDD_STATISTICS, WALK_STATISTICS, OPTION, OPTIONS, RANDOMIZER_SEED
};

// One row of the command table. The argument count includes the word itself, so a word that takes
// one variable has 2 here and a word that stands alone has 1.
struct PrintWord {
  const char* word;
  int arguments;
  bool needsTarget;
  Word code;
};

// The table is searched from the top and the first equal word wins. Synonyms are separate rows
// with the same code, such as "gates" and "flows". The switch in ExecutePrint has no default case,
// so a row with a new code also needs a case there, or the command would end without a result or
// an error.
const PrintWord kWords[] = {
    {"model", 1, false, SOURCE_MODEL},
    {"source-model", 1, false, SOURCE_MODEL},
    {"target-model", 1, true, TARGET_MODEL},
    {"modules", 2, true, MODULES},
    {"numbers-of-parents", 2, true, NUMBERS_OF_PARENTS},
    {"model-statistics", 2, true, MODEL_STATISTICS},
    {"top-events", 1, true, TOP_EVENTS},
    {"targets", 1, true, TOP_EVENTS},
    {"gates", 1, true, GATES},
    {"flows", 1, true, GATES},
    {"basic-events", 1, true, BASIC_EVENTS},
    {"states", 1, true, BASIC_EVENTS},
    {"house-events", 1, true, HOUSE_EVENTS},
    {"sources", 1, true, HOUSE_EVENTS},
    {"parameters", 1, true, PARAMETERS},
    {"system", 2, true, SYSTEM},
    {"occurrences-of-variables", 2, true, OCCURRENCES},
    {"values-of-variables", 2, true, VALUES},
    {"system-statistics", 2, true, SYSTEM_STATISTICS},
    {"handles", 1, true, HANDLES},
    {"minimal-cutsets", 2, true, MINIMAL_CUTSETS},
    {"BDD", 2, true, BDD},
    {"BDT-index", 2, true, BDT_INDEX},
    {"BDT-indices", 2, true, BDT_INDICES},
    {"BDD-index", 2, true, BDD_INDEX},
    {"BDD-indices", 2, true, BDD_INDICES},
    {"BDD-table-size", 1, false, BDD_TABLE_SIZE},
    {"BDD-cache-size", 1, false, BDD_CACHE_SIZE},
    {"BDD-page-size", 1, false, BDD_PAGE_SIZE},
    {"BDD-hashtable-size", 1, false, BDD_HASHTABLE_SIZE},
    {"BDD-number-of-nodes", 1, false, BDD_NUMBER_OF_NODES},
    {"BDD-number-of-pages", 1, false, BDD_NUMBER_OF_PAGES},
    {"BDD-number-of-active-nodes", 1, false, BDD_NUMBER_OF_ACTIVE_NODES},
    {"BDD-statistics", 1, false, BDD_STATISTICS},
    {"walk-statistics", 1, false, WALK_STATISTICS},
    {"option", 2, false, OPTION},
    {"options", 1, false, OPTIONS},
    {"randomizer-seed", 1, false, RANDOMIZER_SEED},
};

// Opens the result file of the command, lets write fill its stream and makes it appear whole
// on every normal path; an exception leaves the earlier file as it was. Nothing is opened when
// the counter is already non-zero.
template <class Write>
void WithOutput(VORTInterpreter* interpreter, unsigned* errors, VORTScriptCommand* command,
                Write write) {
  // Handlers may pile up errors from several lookups and rely on this test to keep the result file
  // untouched. The callback therefore runs only when the counter was zero on entry.
  if (*errors != 0) return;
  QUILOutputFile* output = nullptr;
  interpreter->OpenOutputStream(errors, command, output);
  // A null output means that no file could be had. The callback is then not run, so callbacks may
  // use their stream without testing it.
  if (output == nullptr) return;
  try {
    write(output->GetStream());
  } catch (...) {
    // The file object is owned here between opening and closing. On an exception it is deleted
    // without the closing step, and the exception goes on to the caller.
    delete output;
    throw;
  }
  // Reached also when the callback returned early, for instance because a system or a document was
  // null. Such a command still delivers a result file, which may be empty or hold only a header.
  interpreter->CloseOutputStream(errors, command, output);
}

// A declaration without a path, or whose path has no text, yields an empty string rather than
// null, so the listings print an empty name and PutVerbatim never receives null from here.
const char* NameOf(VORTDeclaration* d) {
  return d->GetPath() != nullptr && d->GetPath()->GetText() != nullptr ? d->GetPath()->GetText() : "";
}

void PutLine(QUILFileStream* output, const char* text) {
  VORTModelPrinter::PutVerbatim(text, output);
  output->Put('\n');
  output->Flush();
}

// "set word value;" (or "word value;" without the prefix) on one line.
void PutSetting(QUILFileStream* output, const char* prefix, const char* word, int value) {
  // The prefix brings its own trailing blank, since none is added after it. With "set ",
  // "BDD-page-size" and 500 the line is "set BDD-page-size 500;", and with an empty prefix it is
  // "BDD-page-size 500;".
  VORTModelPrinter::PutVerbatim(prefix, output);
  VORTModelPrinter::PutVerbatim(word, output);
  output->Put(' ');
  output->Put(value);
  output->Put(';');
  output->Put('\n');
  output->Flush();
}

// The setting on its own in the command's result file.
void PrintSetting(VORTInterpreter* interpreter, unsigned* errors, VORTScriptCommand* command,
                  const char* prefix, const char* word, int value) {
  WithOutput(interpreter, errors, command, [prefix, word, value](QUILFileStream* output) {
    PutSetting(output, prefix, word, value);
  });
}

// The separator comes before the label in the parameter list but after it in the output. PutCount
// and PutReal take them in the same order, and both are plain strings, so the compiler does not
// notice a swap.
void PutLabel(QUILFileStream* output, const char* separator, const char* label) {
  VORTModelPrinter::PutVerbatim(label, output);
  VORTModelPrinter::PutVerbatim(separator, output);
}

// Takes 64 bits because the byte totals of the BDD statistics come through here as well as plain
// int counts. The cast turns the value into the library's own 64-bit type for Put.
void PutCount(QUILFileStream* output, const char* separator, const char* label, int64_t value) {
  PutLabel(output, separator, label);
  output->Put(static_cast<int64>(value));
  output->Put('\n');
  output->Flush();
}

void PutReal(QUILFileStream* output, const char* separator, const char* label, double value) {
  PutLabel(output, separator, label);
  output->Put(value);
  output->Put('\n');
  output->Flush();
}

// Minimum, maximum, mean and the ten-bin distribution of a measure. A measure without values
// reports 0 for all three figures rather than its sentinels.
void PutMeasure(QUILFileStream* output, const char* separator, QUILMeasure* measure,
                const char* const labels[4]) {
  // The test on n also keeps the mean from dividing by zero. With three values that sum to 12 the
  // mean is 4, and with no value it is reported as 0.
  const int n = measure->GetNumberOfValues();
  PutReal(output, separator, labels[0], n > 0 ? measure->GetMinimum() : 0.0);
  PutReal(output, separator, labels[1], n > 0 ? measure->GetMaximum() : 0.0);
  PutReal(output, separator, labels[2], n > 0 ? measure->GetSum() / n : 0.0);
  PutLine(output, labels[3]);
  // The bin table is used without a null test, so the caller must have given the measure one.
  // Rebin is applied to the measure's own table, so this function belongs after the last AddValue.
  QUILBinTable* bins = measure->GetBinTable();
  bins->Rebin(10);
  PutLabel(output, separator, "bin");
  PutLine(output, "value");
  // Ten rows are written whatever the table holds, numbered from 1 while the table is read from 0.
  // If the table had only 4 values, rows 5 to 10 would show 0, so the report keeps its length.
  for (int i = 0; i < 10; ++i) {
    output->Put(i + 1);
    VORTModelPrinter::PutVerbatim(separator, output);
    output->Put(i < bins->GetNumberOfValues() ? bins->GetValue(i) : 0.0);
    output->Put('\n');
    output->Flush();
  }
}

// Kind filters of the listings of the target model's declarations.
bool IsEvent(int kind) { return kind >= 301 && kind <= 304; }

}  // namespace

// print ::= "print" word { argument } { option }
void VORTInterpreter::ExecutePrint(unsigned* errors, VORTScriptCommand* command) {
  // Every check below leaves before a result file is opened: an unknown word raises 11210, a wrong
  // argument count 11202 and a lacking target model 11001. The word "cutset-justification" is
  // accepted but does nothing, as it returns before the table is searched.
  if (*errors != 0) return;
  // A word that also names an option ("randomizer-seed") is taken as written.
  const char* word = GetWordArgument(errors, command, 1);
  // A word that could not be read ends the command here, because strcmp below must not be given
  // null.
  if (word == nullptr) return;
  // Words are compared byte-wise, case included.
  if (std::strcmp(word, "cutset-justification") == 0) return;
  const PrintWord* found = nullptr;
  for (const PrintWord& candidate : kWords) {
    if (std::strcmp(word, candidate.word) == 0) {
      found = &candidate;
      break;
    }
  }
  if (found == nullptr) {
    RaiseError(errors, 11210, command, "1", word);
    return;
  }
  // The word counts as an argument: "print modules x" gives 2 and matches its row, while "print
  // modules" gives 1 and is refused with 2 as the expected and 1 as the given number.
  const int given = command->GetNumberOfArguments();
  if (given != found->arguments) {
    // Sixteen characters are enough for a 32-bit int in decimal, which takes at most 11 with its
    // sign, plus the terminator.
    char expected[16];
    char text[16];
    std::snprintf(expected, sizeof expected, "%d", found->arguments);
    std::snprintf(text, sizeof text, "%d", given);
    RaiseUnlocatedError(errors, 11202, expected, text);
    return;
  }
  // This test is what allows PrintVariables, PrintHandles and the TOP_EVENTS case to use the
  // target model without checking it. A row whose handler reads that model must therefore have
  // needsTarget set.
  if (found->needsTarget && _targetModel == nullptr) {
    RaiseError(errors, 11001, command, nullptr, nullptr);
    return;
  }
  VORTModelPrinter* printer = _modelPrinter;
  switch (found->code) {
    case SOURCE_MODEL: PrintSourceModel(errors, command); break;
    case TARGET_MODEL: PrintTargetModel(errors, command); break;
    // These four reports differ only in the printer method they call for the variable. The inner
    // switch leaves BDD_INDEX to its default, so a further label added here also needs its own
    // inner case, or it would print the BDD index.
    case MODULES:
    case MODEL_STATISTICS:
    case BDT_INDEX:
    case BDD_INDEX: {
      VORTVariable* variable = GetTargetVariable(errors, command);
      if (variable == nullptr) return;
      const Word code = found->code;
      WithOutput(this, errors, command, [printer, variable, code](QUILFileStream* output) {
        switch (code) {
          case MODULES: printer->PrintModules(variable, output); break;
          case MODEL_STATISTICS: printer->PrintModelStatistics(variable, output); break;
          case BDT_INDEX: printer->PrintBDTIndex(variable, output); break;
          default: printer->PrintBDDIndex(variable, output); break;
        }
      });
      break;
    }
    case NUMBERS_OF_PARENTS: PrintNumbersOfParents(errors, command); break;
    case TOP_EVENTS:
      // References are counted afresh: the model may have changed since the last count.
      _targetModel->CountReferences();
      // PrintVariables takes a plain function pointer, which only a lambda without captures
      // converts to. The filters must therefore decide from the declaration alone.
      PrintVariables(errors, command, [](VORTDeclaration* d) {
        // The attribute defaults to 0, so an event on which no count was stored is listed as
        // unreferenced. The kind test keeps parameters and other declarations out of the list.
        return IsEvent(d->GetKind()) &&
               d->GetAttributes()->GetAttributeValueAsInt("__numberOfReferences__", 0) == 0;
      });
      break;
    case GATES:
      // Kind 301 passes this filter and the next two as well, so such an event appears under
      // gates, basic events and house events alike. Kinds 303, 302 and 304 each pass just one of
      // the three.
      PrintVariables(errors, command, [](VORTDeclaration* d) { return d->GetKind() == 303 || d->GetKind() == 301; });
      break;
    case BASIC_EVENTS:
      PrintVariables(errors, command, [](VORTDeclaration* d) { return d->GetKind() == 302 || d->GetKind() == 301; });
      break;
    case HOUSE_EVENTS:
      PrintVariables(errors, command, [](VORTDeclaration* d) { return d->GetKind() == 304 || d->GetKind() == 301; });
      break;
    case PARAMETERS:
      PrintVariables(errors, command, [](VORTDeclaration* d) { return d->GetKind() == 201; });
      break;
    case SYSTEM: PrintSystem(errors, command); break;
    case OCCURRENCES:
      PrintVariableTable(errors, command, &VORTModelPrinter::PrintOccurrences, "occurrences");
      break;
    case VALUES:
      PrintVariableTable(errors, command, &VORTModelPrinter::PrintValue, "values-of-variables");
      break;
    case SYSTEM_STATISTICS: {
      VORTVariable* variable = GetTargetVariable(errors, command);
      VORTHandle* handle = GetSourceHandle(errors, command, variable, VORTHandle::IsNotSystem);
      if (handle == nullptr) return;
      WithOutput(this, errors, command, [printer, handle](QUILFileStream* output) {
        // A handle without a system is not an error here: the result file is still produced, with
        // nothing in it.
        if (handle->GetSystem() != nullptr) printer->PrintSystemStatistics(handle->GetSystem(), output);
      });
      break;
    }
    case HANDLES: PrintHandles(errors, command); break;
    case MINIMAL_CUTSETS: PrintMinimalCutsets(errors, command); break;
    case BDD: PrintBDD(errors, command); break;
    case BDT_INDICES: PrintBDTIndices(errors, command); break;
    case BDD_INDICES: PrintBDDIndices(errors, command); break;
    case BDD_TABLE_SIZE: PrintBDDTableSize(errors, command); break;
    case BDD_CACHE_SIZE: PrintBDDCacheSize(errors, command); break;
    case BDD_PAGE_SIZE: PrintBDDPageSize(errors, command); break;
    case BDD_HASHTABLE_SIZE: PrintBDDHashtableSize(errors, command); break;
    case BDD_NUMBER_OF_NODES: PrintBDDNumberOfNodes(errors, command); break;
    case BDD_NUMBER_OF_PAGES: PrintBDDNumberOfPages(errors, command); break;
    case BDD_NUMBER_OF_ACTIVE_NODES: PrintBDDNumberOfActiveNodes(errors, command); break;
    case BDD_STATISTICS: PrintBDDStatistics(errors, command); break;
    case WALK_STATISTICS: {
      VORTWalkObserver* observer = _bdtBuilder->GetWalkObserver();
      WithOutput(this, errors, command, [printer, observer](QUILFileStream* output) {
        printer->PrintWalkStatistics(observer, output);
      });
      break;
    }
    case OPTION: PrintOption(errors, command); break;
    case OPTIONS: PrintOptions(errors, command); break;
    case RANDOMIZER_SEED: {
      const int seed = _calculator->GetRandomizer()->GetSeed();
      PrintSetting(this, errors, command, "set ", "randomizer-seed", seed);
      break;
    }
  }
}

// Models.

void VORTInterpreter::PrintSourceModel(unsigned* errors, VORTScriptCommand* command) {
  // With no source model loaded, _PrintModel returns at once, so the command gives neither an
  // error nor a file. The target model is treated differently and raises 11001.
  _PrintModel(errors, command, _sourceModel);
}

void VORTInterpreter::PrintTargetModel(unsigned* errors, VORTScriptCommand* command) {
  // Repeats the test that ExecutePrint makes through needsTarget, so that a direct call of this
  // method raises the error too instead of ending silently in _PrintModel.
  if (_targetModel == nullptr) {
    RaiseError(errors, 11001, command, nullptr, nullptr);
    return;
  }
  _PrintModel(errors, command, _targetModel);
}

void VORTInterpreter::_PrintModel(unsigned* errors, VORTScriptCommand* command, VORTModel* model) {
  if (model == nullptr) return;
  const char* format = GetFormat(errors, command);
  if (*errors != 0 || format == nullptr) return;
  // The tabular formats write systems, not models: refused before the result file is opened,
  // which would empty it.
  if (_RefuseFormat(errors, command, format)) return;
  VORTModelPrinter* printer = _modelPrinter;
  // Any format that got past _RefuseFormat and is not "open-psa" is handled as the native one,
  // both here and in the callback below. The two comparisons have to stay in step, or a model
  // could be printed natively without its names having been checked.
  if (std::strcmp(format, "open-psa") != 0) {
    // The native format has no quoting: a name that would read back as a keyword, or not as one
    // name, and a label or file name that would not read back whole, are refused before the
    // result file is opened, so that no file is written that does not load.
    const char* what = nullptr;
    // Returns the first obstacle found, or null when the model can be written, and sets what to
    // the kind of thing it is. With what as "gate" and a name of "or", the message reads: the gate
    // "or" in the native format.
    const char* name = VORTModelPrinter::FindUnwritableName(model, &what);
    if (name != nullptr) {
      QUILString text("the ");
      text.Append(what);
      text.Append(" \"");
      text.Append(name);
      text.Append("\" in the native format");
      RaiseError(errors, 10095, command, text.GetAscii(), nullptr);
      return;
    }
  }
  WithOutput(this, errors, command, [errors, printer, model, format](QUILFileStream* output) {
    // The printer outlives the command and keeps its depth, so the depth is put back to 0 here
    // rather than relying on how an earlier print ended.
    printer->SetDepth(0);
    if (std::strcmp(format, "open-psa") == 0) {
      QUILXMLDocument* document = nullptr;
      // The builder hands over a document that this callback must delete, on the normal path and
      // on an exception alike. If it delivers none, the callback returns and WithOutput still
      // closes the file.
      printer->BuildOpenPSADocument(errors, model, &document);
      if (document == nullptr) return;
      try {
        printer->PrintDocument(document, output);
      } catch (...) {
        delete document;
        throw;
      }
      delete document;
    } else {
      printer->PrintModel(errors, model, output);
    }
  });
}

// Listings of the target model.

void VORTInterpreter::PrintNumbersOfParents(unsigned* errors, VORTScriptCommand* command) {
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  WithOutput(this, errors, command, [this, variable](QUILFileStream* output) {
    // The analyzer creates the tree and the caller owns it. The tree only says which variables to
    // list; the numbers themselves are read from an attribute on each variable.
    QUILAVLTree* tree = nullptr;
    GetAnalyzer()->ComputeNumbersOfParents(variable, &tree);
    if (tree == nullptr) return;
    // Starts as null so that the handler below can delete it even if NewCursor throws, as deleting
    // null does nothing.
    QUILCursor* cursor = nullptr;
    try {
      cursor = tree->NewCursor();
      for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
        VORTVariable* v = static_cast<VORTVariable*>(cursor->GetItem());
        VORTModelPrinter::PutVerbatim(NameOf(v), output);
        output->Put('\t');
        // A variable in the tree without the attribute is printed with 0.
        output->Put(v->GetAttributes()->GetAttributeValueAsInt("__NUMBER_OF_PARENTS__", 0));
        output->Put('\n');
        output->Flush();
      }
    } catch (...) {
      delete cursor;
      delete tree;
      throw;
    }
    // The cursor goes before the tree it walks over, here as well as in the exception path.
    delete cursor;
    delete tree;
  });
}

// Writes the name of each accepted declaration on its own line, in the order in which the model's
// declarations are walked. The target model is used unchecked, so callers must have made sure that
// there is one.
void VORTInterpreter::PrintVariables(unsigned* errors, VORTScriptCommand* command,
                                     bool (*accept)(VORTDeclaration*)) {
  VORTModel* model = _targetModel;
  WithOutput(this, errors, command, [model, accept](QUILFileStream* output) {
    VORTForEachItem(model->GetDeclarations(), [output, accept](void* item) {
      VORTDeclaration* d = static_cast<VORTDeclaration*>(item);
      if (accept(d)) PutLine(output, NameOf(d));
    });
  });
}

// Systems.

void VORTInterpreter::PrintSystem(unsigned* errors, VORTScriptCommand* command) {
  VORTVariable* variable = GetTargetVariable(errors, command);
  VORTHandle* handle = GetSourceHandle(errors, command, variable, VORTHandle::IsNotSystem);
  if (handle == nullptr) return;
  const char* format = GetFormat(errors, command);
  if (*errors != 0 || format == nullptr) return;
  VORTModelPrinter* printer = _modelPrinter;
  VORTSystem* system = handle->GetSystem();
  WithOutput(this, errors, command, [errors, printer, system, format](QUILFileStream* output) {
    // A null system gives an empty result file in any format, since the file is already open at
    // this point.
    if (system == nullptr) return;
    if (std::strcmp(format, "open-psa") == 0) {
      QUILXMLDocument* document = nullptr;
      printer->BuildOpenPSADocument(errors, system, &document);
      if (document == nullptr) return;
      try {
        printer->SetDepth(0);
        printer->PrintDocument(document, output);
      } catch (...) {
        delete document;
        throw;
      }
      delete document;
    } else if (std::strcmp(format, "tsv") == 0) {
      printer->PrintSystemAsTSV(system, output);
    } else if (std::strcmp(format, "tansel") == 0) {
      printer->PrintSystemAsTansel(system, output);
    } else {
      // Takes every format not named above, so a new tabular format needs its own branch or it
      // would come out in the native form.
      printer->PrintSystem(system, output);
    }
  });
}

// The shared body of two table reports. The caller passes the printer method that writes one row,
// which is called once per system variable in index order, and the title line to go above the
// rows.
void VORTInterpreter::PrintVariableTable(unsigned* errors, VORTScriptCommand* command,
                                         void (VORTModelPrinter::*row)(VORTSystemVariable*, QUILFileStream*),
                                         const char* header) {
  VORTVariable* variable = GetTargetVariable(errors, command);
  VORTHandle* handle = GetSourceHandle(errors, command, variable, VORTHandle::IsNotSystem);
  if (handle == nullptr) return;
  VORTModelPrinter* printer = _modelPrinter;
  VORTSystem* system = handle->GetSystem();
  WithOutput(this, errors, command, [printer, system, row, header](QUILFileStream* output) {
    // Written before the system is tested, so a handle without a system still yields a file with
    // this one line.
    PutLine(output, header);
    if (system == nullptr) return;
    for (int i = 0; i < system->GetNumberOfVariables(); ++i) (printer->*row)(system->GetVariable(i), output);
  });
}

// Handles, minimal cutsets and diagrams.

void VORTInterpreter::PrintHandles(unsigned* errors, VORTScriptCommand* command) {
  VORTModel* model = _targetModel;
  VORTModelPrinter* printer = _modelPrinter;
  WithOutput(this, errors, command, [model, printer](QUILFileStream* output) {
    VORTForEachItem(model->GetDeclarations(), [output, printer](void* item) {
      VORTDeclaration* d = static_cast<VORTDeclaration*>(item);
      // The cast to VORTVariable below relies on this test: parameters, of kind 201, are in the
      // same list of declarations and must be passed over before GetHandles is called.
      if (!IsEvent(d->GetKind())) return;
      QUILAVLTree* handles = static_cast<VORTVariable*>(d)->GetHandles();
      // Variables without handles add nothing to the file, so a model in which nothing has been
      // computed gives an empty listing.
      if (handles == nullptr || handles->GetNumberOfItems() == 0) return;
      QUILCursor* cursor = handles->NewCursor();
      try {
        for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
          printer->PrintHandle(static_cast<VORTHandle*>(cursor->GetItem()), output);
      } catch (...) {
        delete cursor;
        throw;
      }
      delete cursor;
    });
  });
}

void VORTInterpreter::PrintMinimalCutsets(unsigned* errors, VORTScriptCommand* command) {
  VORTVariable* variable = GetTargetVariable(errors, command);
  VORTHandle* handle = GetSourceHandle(errors, command, variable, VORTHandle::IsNotBDTOrZBDD);
  if (handle == nullptr) return;
  // The interpreter's option serves as the default for the option of the same name on the command,
  // which wins when given. If the first lookup fails, the command ends before its value is used as
  // a default.
  double t = GetRealOption(errors, "mission-time");
  if (*errors != 0) return;
  t = GetRealCommandOption(errors, command, "mission-time", t, -HUGE_VAL, HUGE_VAL);
  static const char* const kColumns[] = {
      "print-minimal-cutset-rank", "print-minimal-cutset-order", "print-minimal-cutset-probability",
      "print-minimal-cutset-contribution", "print-minimal-cutset-failure-intensity"};
  bool columns[5];
  // Each column is settled in the same two steps. If print-minimal-cutset-rank is true for the
  // interpreter but false on the command, columns[0] ends as false. Errors of all ten lookups are
  // tested once after the loop.
  for (int i = 0; i < 5; ++i) {
    columns[i] = GetBooleanOption(errors, kColumns[i]);
    columns[i] = GetBooleanCommandOption(errors, command, kColumns[i], columns[i]);
  }
  if (*errors != 0) return;
  // The indices follow the order of kColumns, where 0 is the rank and 1 the order. A column
  // inserted into that list shifts these three and the arguments of the call below.
  const bool probability = columns[2];
  const bool contribution = columns[3];
  const bool intensity = columns[4];
  VORTModelPrinter* printer = _modelPrinter;
  printer->SetMinimalCutsetColumns(columns[0], columns[1], probability, contribution, intensity);
  VORTCalculator* calculator = _calculator;
  WithOutput(this, errors, command, [=](QUILFileStream* output) {
    // The deviates are set up before anything is computed and whichever columns were chosen. This
    // and the computations run inside the callback, so an exception from them leaves the earlier
    // result file in place.
    calculator->InitializeDeviatesOfParameters(handle->GetParameters());
    calculator->InitializeDeviatesOfBasicEvents(handle->GetBasicEvents());
    VORTBDTHandle* bdt = handle->GetBDTHandle();
    VORTBDDHandle* zbdd = handle->GetBDDHandle();
    if (intensity) {
      // The cached values may belong to another mission time, so they are dropped first. The
      // parameters are then evaluated at t before the basic events, whose values may depend on
      // them.
      calculator->ClearCachedValues(handle);
      calculator->ComputeValuesOfParameters(handle->GetParameters(), t);
      calculator->ComputeFailureIntensitiesOfBasicEvents(handle->GetBasicEvents(), t);
      // Copies the probabilities of the events to the diagram's side. It must come after the
      // computation above, or the diagram would keep the figures of an earlier mission time.
      handle->SetBasicEventProbabilities();
      // Each event's failure intensity goes into the entry of its index, as its probability did.
      VORTForEachItem(handle->GetBasicEvents(), [bdt, zbdd](void* item) {
        VORTVariable* e = static_cast<VORTVariable*>(item);
        const double w = e->GetFailureIntensity();
        // BDT and BDD indices are separate numberings, so each manager's table must be read with
        // the index of its own kind. The BDT is taken first, and an event without an entry is
        // skipped.
        if (bdt != nullptr) {
          VORTBDTEntry* entry = bdt->GetManager()->GetEntryTable()->GetEntry(e->GetBDTIndex());
          if (entry != nullptr) entry->SetFailureIntensity(w);
        } else if (zbdd != nullptr) {
          VORTBDDEntry* entry = zbdd->GetManager()->GetEntryTable()->GetEntry(e->GetBDDIndex());
          if (entry != nullptr) entry->SetFailureIntensity(w);
        }
      });
    } else if (probability || contribution) {
      // Reached when the intensity column is off. If only the rank or the order is wanted, neither
      // branch runs and the events keep the values they had.
      calculator->ClearCachedValues(handle);
      calculator->ComputeValuesOfParameters(handle->GetParameters(), t);
      calculator->ComputeProbabilitiesOfBasicEvents(handle->GetBasicEvents(), t);
      handle->SetBasicEventProbabilities();
    }
    if (contribution) {
      double total = variable->GetProbability();
      // Written as a negated range test so that NaN fails it too: every comparison with NaN is
      // false, which makes the whole condition true. Totals of 0 and 1 are kept, while -1, 1.2 and
      // NaN lead to a new computation.
      if (!(total >= 0.0 && total <= 1.0)) {
        // Without a BDT the ZBDD is used untested, so the handle must hold one of the two. A
        // rare-event total adds up the cutset probabilities and may pass 1: 0.6 and 0.7 give 1.3.
        // Such a total is stored below but fails the range test, so the next print computes it
        // again.
        total = bdt != nullptr ? bdt->ComputeProbability(VORTBDTHandle::RARE_EVENT)
                               : zbdd->ComputeProbability(VORTBDDHandle::RARE_EVENT);
        variable->SetProbability(total);
      }
      printer->SetTotalProbability(total);
    }
    printer->PrintMinimalCutsets(variable, handle, t, output);
  });
}

void VORTInterpreter::PrintBDD(unsigned* errors, VORTScriptCommand* command) {
  VORTVariable* variable = GetTargetVariable(errors, command);
  VORTHandle* handle = GetSourceHandle(errors, command, variable, VORTHandle::IsNotZBDDOrBDD);
  // Unlike a missing system in the other reports, a missing diagram ends the command before the
  // file is opened, so an earlier result stays as it is.
  if (handle == nullptr || handle->GetBDDHandle() == nullptr) return;
  VORTModelPrinter* printer = _modelPrinter;
  VORTBDDHandle* diagram = handle->GetBDDHandle();
  WithOutput(this, errors, command, [printer, diagram](QUILFileStream* output) {
    VORTBDDManager* manager = diagram->GetManager();
    VORTBDDNode* root = diagram->GetRoot();
    // The measures leave their memo slots in the marks: every node is cleared first (through a
    // value no walk leaves behind, so that no stale mark stops the clearing), else the listing
    // would skip the nodes a measure visited.
    manager->SetMarks(root, INT_MIN);
    // After the first pass all nodes hold INT_MIN, so this pass finds none already at 0 and
    // reaches them all. Setting 0 directly could stop at a node that is 0 while nodes below it
    // still carry marks.
    manager->SetMarks(root, 0);
    try {
      printer->PrintBDD(manager, root, output);
    } catch (...) {
      // The nodes belong to the manager and are shared with later walks, so the marks left by the
      // listing are cleared even when it is cut short.
      manager->SetMarks(root, 0);
      throw;
    }
    manager->SetMarks(root, 0);
  });
}

void VORTInterpreter::PrintBDTIndices(unsigned* errors, VORTScriptCommand* command) {
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  VORTModelPrinter* printer = _modelPrinter;
  WithOutput(this, errors, command, [printer, variable](QUILFileStream* output) {
    QUILList list;
    // The items are cast to VORTVariable below, so the list must hold nothing else: the predicate
    // names the ports to leave out, not those to collect.
    variable->CollectPorts(VORTPort::IsNotVariable, &list);
    VORTForEachItem(&list, [printer, output](void* item) {
      printer->PrintBDTIndex(static_cast<VORTVariable*>(item), output);
    });
  });
}

void VORTInterpreter::PrintBDDIndices(unsigned* errors, VORTScriptCommand* command) {
  VORTVariable* variable = GetTargetVariable(errors, command);
  if (variable == nullptr) return;
  VORTModelPrinter* printer = _modelPrinter;
  WithOutput(this, errors, command, [printer, variable](QUILFileStream* output) {
    QUILList list;
    variable->CollectPorts(VORTPort::IsNotVariable, &list);
    // The same walk as in PrintBDTIndices, with the BDD index printed instead. A change to how the
    // variables are collected has to be made in both.
    VORTForEachItem(&list, [printer, output](void* item) {
      printer->PrintBDDIndex(static_cast<VORTVariable*>(item), output);
    });
  });
}

// Reports of the BDD package.

void VORTInterpreter::PrintBDDTableSize(unsigned* errors, VORTScriptCommand* command) {
  const int value = _bddManager->GetUniqueTable()->GetTableSize();
  PrintSetting(this, errors, command, "set ", "BDD-table-size", value);
}

void VORTInterpreter::PrintBDDCacheSize(unsigned* errors, VORTScriptCommand* command) {
  // This is the minimum capacity, whereas the BDD statistics report the current capacity of the
  // cache, so the two figures can differ.
  const int value = _bddManager->GetCache()->GetMinimumCapacity();
  PrintSetting(this, errors, command, "set ", "BDD-cache-size", value);
}

void VORTInterpreter::PrintBDDPageSize(unsigned* errors, VORTScriptCommand* command) {
  const int value = _bddManager->GetUniqueTable()->GetPageSize();
  PrintSetting(this, errors, command, "set ", "BDD-page-size", value);
}

void VORTInterpreter::PrintBDDHashtableSize(unsigned* errors, VORTScriptCommand* command) {
  // Read from the class-wide default and not from the manager, so it says nothing about the size
  // of the hashtables that exist at present.
  const int value = VORTBDDHashTable::GetDefaultMaximumSize();
  PrintSetting(this, errors, command, "set ", "BDD-hashtable-size", value);
}

void VORTInterpreter::PrintBDDNumberOfNodes(unsigned* errors, VORTScriptCommand* command) {
  // The prefix is empty for the counts, because they are results and not settings: the line has
  // the word and the value, without "set".
  const int value = _bddManager->GetUniqueTable()->GetNodeCount();
  PrintSetting(this, errors, command, "", "BDD-number-of-nodes", value);
}

void VORTInterpreter::PrintBDDNumberOfPages(unsigned* errors, VORTScriptCommand* command) {
  const int value = _bddManager->GetUniqueTable()->GetPageCount();
  PrintSetting(this, errors, command, "", "BDD-number-of-pages", value);
}

void VORTInterpreter::PrintBDDNumberOfActiveNodes(unsigned* errors, VORTScriptCommand* command) {
  // The sum starts at 2, so a table without pages reports 2, and two pages with 5 and 7 active
  // nodes report 14. The pages are walked on each call, as no running total is read.
  int value = 2;
  for (VORTBDDPage* page = _bddManager->GetUniqueTable()->GetFirstPage(); page != nullptr;
       page = page->GetNextPage())
    value += page->CountActiveNodes();
  PrintSetting(this, errors, command, "", "BDD-number-of-active-nodes", value);
}

void VORTInterpreter::PrintBDDStatistics(unsigned* errors, VORTScriptCommand* command) {
  VORTBDDManager* manager = _bddManager;
  const char* separator = _modelPrinter->GetSeparator();
  WithOutput(this, errors, command, [manager, separator](QUILFileStream* output) {
    VORTBDDUniqueTable* table = manager->GetUniqueTable();
    VORTBDDEntryTable* entries = manager->GetEntryTable();
    VORTBDDCache* cache = manager->GetCache();
    // Byte totals in 64 bits: a large store passes 2^31 bytes.
    int64_t tableBytes = 8;
    // The total is 8 bytes, plus 32 for each page and 32 for each of its nodes: a single page of
    // 1000 nodes gives 8 + 32 + 32000 = 32040. These sizes are written as numbers, so a change in
    // the layout of nodes or pages must be carried over by hand.
    for (VORTBDDPage* page = table->GetFirstPage(); page != nullptr; page = page->GetNextPage())
      tableBytes += 32 + 32 * static_cast<int64_t>(page->GetNumberOfNodes());
    PutLine(output, "Unique table");
    PutCount(output, separator, "Number of pages in unique table", table->GetPageCount());
    PutCount(output, separator, "Number of nodes in unique table", table->GetNodeCount());
    PutCount(output, separator, "Number of nodes in a page", table->GetPageSize());
    PutCount(output, separator, "Size of a BDD node (in bytes)", 32);
    PutCount(output, separator, "Size of the unique table (in bytes)", tableBytes);
    int active = 0;
    // A lowest index of 0 or less is taken to mean that no index is in use, and the count stays 0.
    // Otherwise both ends of the range are included, and entries without a variable are not
    // counted.
    if (entries->GetLowestIndex() > 0) {
      for (int i = entries->GetLowestIndex(); i <= entries->GetHighestIndex(); ++i) {
        VORTBDDEntry* entry = entries->LookForEntry(i);
        if (entry != nullptr && entry->GetVariable() != nullptr) ++active;
      }
    }
    int64_t entryBytes = 16;
    // Covers the whole capacity from slot 1, so entries without a variable add to the bytes though
    // they are not counted as active. Two entries whose hashtables have 100 and 200 chains give 16
    // + 920 + 1720 = 2656 bytes.
    for (int i = 1; i < entries->GetCapacity(); ++i) {
      VORTBDDEntry* entry = entries->LookForEntry(i);
      if (entry != nullptr) entryBytes += 120 + 8 * static_cast<int64_t>(entry->GetHashTable()->GetCurrentSize());
    }
    PutLine(output, "");
    PutLine(output, "Entry table");
    PutCount(output, separator, "Number of active entries in entry table", active);
    PutCount(output, separator, "Size of the entry table (in bytes)", entryBytes);
    PutLine(output, "");
    PutLine(output, "Hashtables");
    QUILMeasure nodes(nullptr);
    QUILMeasure chains(nullptr);
    nodes.Reset();
    chains.Reset();
    // PutMeasure reads the bin table of each measure without a test, so both need one before they
    // are printed. It reduces the 400 bins set here to 10.
    nodes.SetBinTable(new QUILBinTable(400));
    chains.SetBinTable(new QUILBinTable(400));
    for (int i = 1; i < entries->GetCapacity(); ++i) {
      VORTBDDEntry* entry = entries->LookForEntry(i);
      if (entry == nullptr) continue;
      VORTBDDHashTable* hash = entry->GetHashTable();
      // One value per hashtable goes into this measure, while the other receives one per chain:
      // two hashtables with 100 and 200 chains give 2 values here and 300 there.
      nodes.AddValue(hash->GetNodeCount());
      // CountChainLengths gets a bare pointer and no length, so the vector must have as many
      // elements as the hashtable has chains at this moment.
      std::vector<int> lengths(static_cast<size_t>(hash->GetCurrentSize()));
      hash->CountChainLengths(lengths.data());
      for (int length : lengths) chains.AddValue(length);
    }
    // PutMeasure picks labels by position, so both lists must keep the order minimum, maximum,
    // mean, distribution.
    static const char* const kNodeLabels[4] = {
        "Minimum number of nodes in hashtables", "Maximum number of nodes in hashtables",
        "Mean number of nodes in hashtables", "Distribution of number of nodes in hashtables"};
    static const char* const kChainLabels[4] = {
        "Minimum size of collision chain in hashtables", "Maximum size of collision chain in hashtables",
        "Mean size of collision chain in hashtables",
        "Distribution of size of collision chains in hashtables"};
    PutMeasure(output, separator, &nodes, kNodeLabels);
    PutMeasure(output, separator, &chains, kChainLabels);
    PutLine(output, "");
    PutLine(output, "Cache");
    PutCount(output, separator, "Size of the cache (in number of records)", cache->GetCapacity());
    PutCount(output, separator, "Number of operations recorded in cache", cache->CountRecordedOperations());
    PutCount(output, separator, "Size of a BDD record (in bytes)", 32);
    // The cast comes before the product, so the multiplication is done in 64 bits and a large
    // cache does not overflow int. A capacity of 1000 records gives 32000 + 24 = 32024 bytes.
    PutCount(output, separator, "Size of the cache (in bytes)", 32 * static_cast<int64_t>(cache->GetCapacity()) + 24);
  });
}
