// TREEGENKOVAPrinterAtNewOpenPSAFormat: the "block FaultTree" text of the default route:
// a state line per model event with its delay, the parameters those delays use, then a flow
// line per variable value whose right-hand side is its compiled fault tree as a formula of the
// engine's native text format (and, or, not, parentheses, names), and "end".
#pragma once

#include <string>

#include "utility/UTString.h"

class KOVAFactory;
class KOVAHandle;
class UTAVLTree;
class UTList;
class UTTextWriter;

class TREEGENKOVAPrinterAtNewOpenPSAFormat {
public:
  TREEGENKOVAPrinterAtNewOpenPSAFormat() : _messages(nullptr) {}
  virtual ~TREEGENKOVAPrinterAtNewOpenPSAFormat() {}

  // Receives errors (not owned; null keeps silent).
  void SetMessageWriter(UTTextWriter* messages) { _messages = messages; }

  // flows holds UTPair items (UTString* line name "<variable>_<value>", KOVAHandle* or null) in
  // output order; a pair without handle gets an empty flow line. 0 on success and for an empty
  // file name (nothing written); 1 after an error message when the file cannot be written.
  int PrintSums(UTAVLTree& events, UTList& flows, KOVAFactory& factory, const UTString& file);
  // The formula text of the handle's sum (compiled into a fresh tree whose fresh gates start
  // after gateIndex, which is updated). Public for tests.
  static std::string CompileFormula(KOVAFactory& factory, KOVAHandle* handle, int& gateIndex);

private:
  UTTextWriter* _messages;
};
