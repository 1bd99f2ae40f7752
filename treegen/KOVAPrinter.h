// KOVAPrinter: the Open-PSA gate definitions of one compiled fault tree. A literal is written
// after what its decision variable stands for: a model event gives "basic-event" (under "not"
// for false), a variable value a "gate" reference to "<variable>_<value>"; a constant event is
// defined as a gate holding "constant" and referred to as a gate.
#pragma once

#include <string>
#include <unordered_map>

class KOVAEvent;
class KOVAHandle;
class UTAVLTree;
class UTXMLTerm;

class KOVAPrinter {
public:
  // Appends to the parent, children before parents, one "define-gate" per gate or constant
  // event reachable from the handle's root event; nothing without root event. The status is
  // left unchanged; events is the model's event tree (not consulted).
  void UploadCompiledDecisionDiagramAtOpenPSAFormat(int& status, KOVAHandle* handle,
                                                    UTXMLTerm* parent, UTAVLTree& events);
  void UploadEventAtOpenPSAFormat(int& status, KOVAEvent* event, UTXMLTerm* parent,
                                  UTAVLTree& events);
  // The line that refers to a child, without its indentation, by child event: the events of
  // one fault tree, which the writer of a large tree refers to over and over.
  typedef std::unordered_map<const KOVAEvent*, std::string> ReferenceLines;

  // Appends to the text what TREEGENOPSACreator::PrintTerm (spaced layout) writes at that depth
  // for the definition UploadEventAtOpenPSAFormat makes of the event, without making it: large
  // documents are written this way. Nothing for a basic event or null. The references, when
  // given, keep the lines made for the children and give them back the next time; they must
  // be dropped with the event's tree.
  static void PrintEventAtOpenPSAFormat(KOVAEvent* event, int depth, std::string& text,
                                        ReferenceLines* references = nullptr);

private:
  void _UploadEventChildrenAtOpenPSAFormat(int& status, KOVAEvent* event, UTXMLTerm* term,
                                           UTAVLTree& events);
};
