// ParsedScript: an interpreter with one script parsed from a text, for tests that run its
// statements one by one and read the messages they record.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "quil/src/Messengers/QUILMessenger.h"
#include "tests/vort/script/VORTScriptTestSupport.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTMessenger.h"
#include "vort/script/VORTScriptCommand.h"
#include "vort/script/VORTScriptParser.h"

namespace vorttest {

class ParsedScript {
public:
  explicit ParsedScript(const std::string& text) : _root(VORT_STATEMENT_SCRIPT) {
    unsigned errors = 0;
    TextFile file(text);
    _interpreter.GetScriptParser()->ParseFile(&errors, file.Get(), "s.vs", &_root);
    EXPECT_EQ(errors, 0u);
  }
  ~ParsedScript() { _interpreter.GetMessenger()->GetMessenger()->ResetMessages(); }
  ParsedScript(const ParsedScript&) = delete;
  ParsedScript& operator=(const ParsedScript&) = delete;

  VORTInterpreter& Get() { return _interpreter; }
  // The i-th statement, from 1.
  VORTScriptCommand* Command(int i) { return _root.GetChild(i); }
  // Runs statement i with a fresh counter and gives the counter.
  unsigned Run(int i) {
    unsigned errors = 0;
    _interpreter.ExecuteStatement(&errors, Command(i));
    return errors;
  }
  // Runs every statement, stopping at the first report; gives the counter.
  unsigned RunAll() {
    unsigned errors = 0;
    _interpreter.ExecuteStatement(&errors, &_root);
    return errors;
  }
  // The first line and the text of each recorded message, one line each; the list is emptied.
  std::string Messages() {
    std::string all;
    testing::internal::CaptureStderr();
    _interpreter.PrintMessages();
    std::string printed = testing::internal::GetCapturedStderr();
    size_t start = 0;
    while (start < printed.size()) {
      size_t end = printed.find("\n---\n\n", start);
      if (end == std::string::npos) break;
      std::string block = printed.substr(start, end - start);
      size_t newline = block.find('\n');
      all += block.substr(0, newline) + " | " + block.substr(newline + 1) + "\n";
      start = end + 6;
    }
    return all;
  }

private:
  VORTInterpreter _interpreter;
  VORTScriptCommand _root;
};

}  // namespace vorttest
