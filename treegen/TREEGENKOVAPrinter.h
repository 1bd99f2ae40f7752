// TREEGENKOVAPrinter: the Open-PSA document of the default route: every value's minimised sum
// compiled into a fault tree ("define-fault-tree" named after the model, "FaultTree" without
// name), then "model-data" with every model event as a basic event and the parameters their
// delays use. Every name is written as an identifier; two names written alike are an error.
#pragma once

#include "utility/UTString.h"

class KOVAFactory;
class UTAVLTree;
class UTList;
class UTTextWriter;

class TREEGENKOVAPrinter {
public:
  TREEGENKOVAPrinter();
  virtual ~TREEGENKOVAPrinter();

  void SetModelName(const UTString& name) { _modelName = name; }
  // Receives warnings and errors (not owned; null keeps silent).
  void SetMessageWriter(UTTextWriter* messages) { _messages = messages; }

  // Writes the document of the value handles (KOVAHandle*, in output order; null items are
  // skipped) into the file. 0 on success and for an empty file name (nothing written); 1 after
  // an error message: a name clash, a file that cannot be opened or written.
  int PrintSums(UTAVLTree& events, UTList& handles, KOVAFactory& factory, const UTString& file);

private:
  UTString _modelName;
  UTTextWriter* _messages;
};
