// Shared helpers of the GTS core tests: a text writer collecting into memory, fixture paths,
// and the small pump model that the text syntax example describes.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSConstant.h"
#include "gtscore/GTSDomain.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSInstructionManager.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSObserver.h"
#include "gtscore/GTSOperator.h"
#include "gtscore/GTSParameter.h"
#include "gtscore/GTSParameterReference.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtscore/GTSTransition.h"
#include "gtscore/GTSVariable.h"
#include "gtscore/GTSVariableReference.h"
#include "gtscore/GTSXMLReader.h"
#include "gtscore/GTSXMLReaderErrorMessenger.h"
#include "gtscore/GTSXmlPrinter.h"
#include "utility/UTAVLTree.h"
#include "utility/UTArray.h"
#include "utility/UTList.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"
#include "utility/UTVariant.h"

namespace gtstest {

// Both overloads append to one string, so characters and strings stay in the order they were
// written.
class StringWriter : public UTTextWriter {
public:
  void Write(char const& c) override { text.push_back(c); }
  void Write(UTString const& s) override { text.append(s.ToCString(), s.GetLength()); }
  std::string text;
};

// The first piece is made a std::string because + cannot join two C strings.
inline std::string DataPath(char const* name) {
  return std::string(OVT_TEST_DATA_DIR) + "/gtscore/" + name;
}

inline std::string ReadFile(std::string const& path) {
  // Binary mode keeps line ends as they are, so the content can be compared byte for byte with
  // written text. A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Loads a file with the reader; messages go to `messages`.
inline int Load(std::string const& path, GTSModel*& model, std::string* messages = nullptr) {
  FILE* file = std::fopen(path.c_str(), "r");
  // With -1 for a file that does not open, the reader never runs, and both model and messages stay
  // as they were.
  if (!file) return -1;
  StringWriter writer;
  GTSXMLReaderErrorMessenger messenger(writer);
  GTSXMLReader reader(messenger);
  int result = reader.LoadGTSFile(*file, model);
  std::fclose(file);
  // The messages are handed over whatever the result, so a failed load can be examined too.
  if (messages) *messages = writer.text;
  return result;
}

// The text is returned even when the printer reports a failure, so a caller who cares must ask for
// the code.
inline std::string WriteXml(GTSModel& model, bool optimised = false, int* result = nullptr) {
  StringWriter writer;
  GTSXmlPrinter printer(optimised);
  int code = printer.PrintGTSModel(model, writer);
  if (result) *result = code;
  return writer.text;
}

// Any object pointer converts to void*, so the compiler does not check what goes in; readers must
// cast back to the right type. Items keep the order given.
inline UTList* List(std::initializer_list<void*> items) {
  UTList* list = new UTList();
  for (void* item : items) list->InsertItemLast(item);
  return list;
}

// The identifier is held as a number, not as a name, which is what the tests read back with
// ToInteger.
inline GTSOperator* Op(int id, std::initializer_list<void*> arguments, bool builtin = false) {
  return new GTSOperator(UTVariant(id), List(arguments), builtin);
}

inline GTSVariableReference* Ref(GTSVariable* variable) {
  return new GTSVariableReference(*variable);
}

// The text together with a number makes the variant a symbol; a variant built from the string
// alone holds a plain string.
inline GTSConstant* Symbol(char const* name) { return new GTSConstant(UTVariant(UTString(name), 0)); }

// The tree is ordered by attribute name, which a look-up by name depends on. An empty list gives
// an empty tree, not null.
inline UTAVLTree* Attributes(std::initializer_list<GTSAttribute*> attributes) {
  UTAVLTree* tree = new UTAVLTree(GTSAttribute::CompareByName);
  for (GTSAttribute* attribute : attributes) tree->InsertItem(attribute);
  return tree;
}

// domain Mode {ON, OFF}; block Pump with a failure event and a flow variable computed by the
// assertion.
inline GTSModel* BuildPump() {
  UTAVLTree* domains = new UTAVLTree(GTSDomain::CompareByName);
  domains->InsertItem(new GTSDomain(
      "Mode", List({new UTVariant(UTString("ON")), new UTVariant(UTString("OFF"))})));

  UTAVLTree* parameters = new UTAVLTree(GTSTypedElement::CompareByName);
  // The parameter is kept in a local because the delay of the event refers to it further down.
  GTSParameter* lambda = new GTSParameter("lambda", 3, new GTSConstant(UTVariant(0.001)), "");
  parameters->InsertItem(lambda);

  UTAVLTree* variables = new UTAVLTree(GTSTypedElement::CompareByName);
  // The ids 0, 1 and 2 of the three variables become their positions in the model's array by id,
  // so they must be distinct and start at 0.
  GTSVariable* failed = new GTSVariable(
      "failed", 1, 0, Attributes({new GTSAttribute("init", new GTSConstant(UTVariant(false)))}),
      true, "");
  GTSVariable* mode = new GTSVariable(
      "mode", 4, 1, Attributes({new GTSAttribute("init", Symbol("ON"))}), true, "Mode");
  // Unlike the two state variables, this one has a "reset" value and no "init", which tests of
  // missing attributes rely on.
  GTSVariable* out = new GTSVariable(
      "out", 1, 2, Attributes({new GTSAttribute("reset", new GTSConstant(UTVariant(false)))}),
      false, "");
  variables->InsertItem(failed);
  variables->InsertItem(mode);
  variables->InsertItem(out);

  UTAVLTree* events = new UTAVLTree(GTSEvent::CompareByName);
  // The delay is an exponential distribution whose one argument refers to lambda, so the value
  // 0.001 is held by the parameter alone.
  GTSEvent* fail = new GTSEvent(
      "fail", 0,
      Attributes({new GTSAttribute(
          "delay", new GTSStandardDistribution(
                       "exponential", List({new GTSParameterReference(*lambda)})))}));
  events->InsertItem(fail);

  UTAVLTree* observers = new UTAVLTree(GTSTypedElement::CompareByName);
  // Each use of a variable gets a reference node of its own, here and below. One node placed in
  // two trees would be freed twice.
  observers->InsertItem(new GTSObserver("down", 1, "", 0, Ref(failed)));

  GTSInstructionManager* manager = new GTSInstructionManager();
  // The assignment computes out as failed or (mode = OFF). From the initial values false and ON
  // this gives false.
  GTSInstruction* assignment = manager->CreateAssignment(
      Ref(out), Op(GTSOperator::Or, {Ref(failed), Op(GTSOperator::Eq, {Ref(mode), Symbol("OFF")})}));
  GTSInstruction* assertion = manager->CreateFixPoint(List({assignment}));

  UTArray* transitions = new UTArray();
  GTSInstruction* action = manager->CreateAssignment(Ref(failed), new GTSConstant(UTVariant(true)));
  // The guard is "not failed" and the action sets failed to true, so after firing once the
  // transition disables itself.
  transitions->SetCell(
      0, new GTSTransition(fail, Op(GTSOperator::Not, {Ref(failed)}), action, assertion));

  // The model takes over everything passed here, so the tests release the whole pump by deleting
  // the model.
  GTSModel* model = new GTSModel(domains, variables, events, parameters, observers, manager,
                                 assertion, transitions);
  model->SetName("Pump");
  return model;
}

}  // namespace gtstest
