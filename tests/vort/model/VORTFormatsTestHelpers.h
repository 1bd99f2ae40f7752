// Helpers of the model-format tests: an interpreter whose messenger collects the reports, texts
// read through anonymous files, and models written back to text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "quil/src/Messengers/QUILMessenger.h"
#include "quil/src/XML/QUILXMLDocument.h"
#include "vort/model/VORTModel.h"
#include "vort/model/VORTModelParser.h"
#include "vort/model/VORTModelPrinter.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTMessenger.h"

namespace vorttest {

// An anonymous file holding the text, at its start.
inline FILE* TextFile(const std::string& text) {
  FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  return file;
}

// The whole content of an open file, from its start.
inline std::string ReadAll(FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  return text;
}

inline std::string ReadFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return "<missing>";
  std::string text = ReadAll(file);
  std::fclose(file);
  return text;
}

// One interpreter and one model; the reports stay recorded for the test to read.
class Engine {
public:
  Engine() : model(new VORTModel(false)) {}
  ~Engine() { delete model; }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  QUILMessenger* Messenger() { return interpreter.GetMessenger()->GetMessenger(); }

  // Reads a native text into the model; the number of errors.
  unsigned ReadText(const std::string& text, const char* name = "m.sbe") {
    FILE* file = TextFile(text);
    unsigned errors = 0;
    interpreter.GetModelParser()->ParseTextFile(&errors, file, name, model);
    std::fclose(file);
    return errors;
  }

  // Reads an Open-PSA text through a file of that path (written first).
  unsigned ReadOpenPSA(const std::string& text, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "w");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    unsigned errors = 0;
    interpreter.GetModelParser()->ParseOpenPSAFile(&errors, path.c_str(), model);
    return errors;
  }

  // The recorded reports, "code" or "code@line:column", in order; the list is emptied.
  std::string Reports(bool located = false) {
    std::string result;
    QUILCursor* cursor = Messenger()->NewCursorOnMessages();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
      QUILMessage* message = static_cast<QUILMessage*>(cursor->GetItem());
      if (!result.empty()) result += " ";
      result += std::to_string(message->GetCode());
      if (located)
        result += "@" + std::to_string(message->GetLineNumber()) + ":" +
                  std::to_string(message->GetColumnNumber());
    }
    delete cursor;
    Messenger()->ResetMessages();
    return result;
  }

  // The texts of the recorded reports, one per line; the list is emptied.
  std::string ReportTexts() {
    std::string result;
    QUILCursor* cursor = Messenger()->NewCursorOnMessages();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
      result += std::string(static_cast<QUILMessage*>(cursor->GetItem())->GetText()) + "\n";
    delete cursor;
    Messenger()->ResetMessages();
    return result;
  }

  std::string Native() {
    FILE* file = std::tmpfile();
    QUILFileStream* stream = new QUILFileStream(false, file);
    unsigned errors = 0;
    interpreter.GetModelPrinter()->SetDepth(0);
    interpreter.GetModelPrinter()->PrintModel(&errors, model, stream);
    stream->Flush();
    delete stream;
    std::string text = ReadAll(file);
    std::fclose(file);
    return text;
  }

  std::string OpenPSA() {
    FILE* file = std::tmpfile();
    QUILFileStream* stream = new QUILFileStream(false, file);
    unsigned errors = 0;
    QUILXMLDocument* document = nullptr;
    VORTModelPrinter* printer = interpreter.GetModelPrinter();
    printer->BuildOpenPSADocument(&errors, model, &document);
    printer->SetDepth(0);
    printer->PrintDocument(document, stream);
    delete document;
    stream->Flush();
    delete stream;
    std::string text = ReadAll(file);
    std::fclose(file);
    return text;
  }

  // Drops the model for a new empty one.
  void Reset(bool pure = false) {
    delete model;
    model = new VORTModel(pure);
  }

  VORTInterpreter interpreter;
  VORTModel* model;
};

}  // namespace vorttest
