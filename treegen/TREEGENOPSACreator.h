// TREEGENOPSACreator: the definitions both Open-PSA writers share (basic events with their
// delays, parameters) and the printing of term trees in either writer's layout.
#pragma once

#include <string>

class GTSEvent;
class TREEGENOPSANames;
class UTAVLTree;
class UTFileStream;
class UTList;
class UTString;
class UTTextWriter;
class UTXMLTerm;

class TREEGENOPSACreator {
public:
  virtual ~TREEGENOPSACreator() {}

  // A new "define-basic-event" of the event, holding the probability of its delay when it has
  // an Open-PSA form; otherwise none, and the warning "no Open-PSA form for the delay of event"
  // goes to the messages writer (null accepted). Parameters of the delay join the set.
  static UTXMLTerm* UploadBasicEvent(GTSEvent& event, UTAVLTree& usedParameters,
                                     UTTextWriter* messages);
  // Appends a "define-parameter" for every parameter of toPrint not in printed, in name order,
  // each followed by the parameters its expression uses. Result 0.
  static int UploadParameters(UTAVLTree& printed, UTAVLTree& toPrint, UTXMLTerm& parent);
  // Appends "model-data" to the root (unless it stays empty): one basic event per event of the
  // list (GTSEvent*), in order, registered as names first when asked, then the parameters
  // their delays use. False, nothing appended and the message written when a name clash is
  // given (clash) or found here.
  static bool UploadModelData(UTList& events, bool registerEvents, bool clash,
                              TREEGENOPSANames& names, UTXMLTerm& root, UTTextWriter* messages);
  // Registers every parameter of the set and the ones they use in their own name space; false
  // on a clash.
  static bool RegisterParameters(UTAVLTree& parameters, TREEGENOPSANames& names);

  // Appends the term at the depth: "<tag attr=\"value\"", then with children " >" (or ">")
  // and the children one level deeper up to "</tag>", without children " />" (or "/>");
  // attribute values are escaped.
  static void PrintTerm(std::string& text, UTXMLTerm* term, int depth, bool spaced);
  // Writes the text with the file name: 0; 1 after "Error: cannot open file" or a write error
  // message on the messages writer (null accepted). An empty name writes nothing: 0.
  static int WriteFile(const std::string& text, const char* file, UTTextWriter* messages);
  // The two ends of a file written in pieces (the stream opened on the file name), with the
  // messages of WriteFile: CheckOpen is true for an open stream, else false after the open
  // error; Commit gives the file its name and 0, or leaves none and gives 1 after the write
  // error.
  static bool CheckOpen(UTFileStream& stream, const char* file, UTTextWriter* messages);
  static int Commit(UTFileStream& stream, const char* file, UTTextWriter* messages);
  // "Error: cannot write file" with the file name and reason on the messages writer (null
  // accepted).
  static void PrintWriteError(const char* file, const UTString& reason, UTTextWriter* messages);
  // The clash message of the names on the messages writer (null accepted).
  static void PrintClash(TREEGENOPSANames& names, UTTextWriter* messages);
};
