// GuardlintTestSupport: reads GTS XML texts through guardlint's shell and reader into a model,
// checks it, and lists the messages, for the unit tests of guardlint.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "guardlint/src/Models/GTSModel.h"
#include "guardlint/src/Shell/GTSLintEngine.h"
#include "guardlint/src/Shell/GTSShell.h"
#include "guardlint/src/Shell/GTSXMLParser.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessenger.h"

namespace guardlint {

struct LintMessage {
  int code;
  std::string text;
  std::string file;
  int line;
};

// One shell, one model and one checker; each Load writes the text to a file of a temporary
// folder (named as given) and reads it into the same model.
class LintFixture {
public:
  LintFixture() : _model(new GTSModel()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "guardlint-unit-XXXXXX").string();
    char* made = mkdtemp(&pattern[0]);
    if (made != nullptr) _folder = made;
    _shell = new GTSShell();
    _shell->GetParser()->SetModel(_model);
    _checker = new GTSLintEngine(_shell);
  }
  ~LintFixture() {
    delete _checker;
    delete _shell;
    delete _model;
    std::error_code ignored;
    if (!_folder.empty()) std::filesystem::remove_all(_folder, ignored);
  }
  LintFixture(const LintFixture&) = delete;
  LintFixture& operator=(const LintFixture&) = delete;

  // The reader's result for the text, stored under the name.
  int Load(const std::string& text, const std::string& name = "model.xml") {
    std::string path = (_folder / name).string();
    std::ofstream(path, std::ios::binary) << text;
    _names.push_back(path);
    return _shell->GetParser()->LoadModel(_names.back().c_str());
  }
  // A model body wrapped in the header and the root element.
  int LoadBody(const std::string& body, const std::string& name = "model.xml") {
    return Load("<?xml version=\"1.0\"?>\n<orvane>\n" + body + "</orvane>\n", name);
  }
  void Check() { _checker->CheckModel(_model); }

  GTSModel* GetModel() const { return _model; }
  GTSShell* GetShell() const { return _shell; }
  std::string GetFolder() const { return _folder.string(); }

  std::vector<LintMessage> Messages() const {
    std::vector<LintMessage> messages;
    QUILCursor* cursor = _shell->GetMessenger()->NewCursorOnMessages();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
      QUILMessage* message = static_cast<QUILMessage*>(cursor->GetItem());
      messages.push_back({message->GetCode(), message->GetText(),
                          message->GetFileName() != nullptr ? message->GetFileName() : "",
                          message->GetLineNumber()});
    }
    delete cursor;
    return messages;
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const LintMessage& message : Messages()) codes.push_back(message.code);
    return codes;
  }

private:
  std::filesystem::path _folder;
  GTSModel* _model;
  GTSShell* _shell;
  GTSLintEngine* _checker;
  std::vector<std::string> _names;
};

}  // namespace guardlint
