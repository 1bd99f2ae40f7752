// VORTInterpreter: the check command, which runs one consistency check of the checker on the
// source model once a target model has been built; every finding counts as an error.
#include "vort/script/VORTInterpreter.h"

#include <cstdio>
#include <cstring>

#include "vort/model/VORTChecker.h"
#include "vort/script/VORTScriptCommand.h"

namespace {

typedef void (VORTChecker::*Check)(unsigned*, VORTModel*);

struct CheckWord {
  const char* word;
  Check check;  // null: the word is accepted and checks nothing
};

// Compared in this order, case included.
const CheckWord kCheckWords[] = {
    {"model", &VORTChecker::CheckModel},
    {"events", &VORTChecker::CheckEvents},
    {"gates", &VORTChecker::CheckGates},
    {"basic-events", &VORTChecker::CheckBasicEvents},
    {"house-events", &VORTChecker::CheckHouseEvents},
    {"parameters", &VORTChecker::CheckParameters},
    {"top-event", nullptr},
};

}  // namespace

// check ::= "check" word
void VORTInterpreter::ExecuteCheck(unsigned* errors, VORTScriptCommand* command) {
  if (*errors != 0) return;
  const int given = command->GetNumberOfArguments();
  if (given != 1) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", given);
    RaiseUnlocatedError(errors, 11202, "1", text);
    return;
  }
  // The check reads the source model, but only once a build has made the target from it.
  if (_targetModel == nullptr) {
    RaiseError(errors, 11001, command, nullptr, nullptr);
    return;
  }
  const char* word = GetWordArgument(errors, command, 1);
  if (word == nullptr) return;
  for (const CheckWord& entry : kCheckWords) {
    if (std::strcmp(word, entry.word) != 0) continue;
    // The checker reports every finding, unlocated, and goes on after each.
    if (entry.check != nullptr) (_checker->*entry.check)(errors, _sourceModel);
    return;
  }
  RaiseError(errors, 11210, command, "1", word);
}
