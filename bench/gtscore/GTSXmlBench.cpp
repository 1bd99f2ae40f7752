// Writes a generated GTS model with n variables, events and transitions (100,000 by default)
// to a GTS XML file, reads it back and writes it again; prints the time of each direction.
// Usage: gtscore_bench [n] [file]
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"
#include "utility/UTVariant.h"

namespace {

// Runs one model through the whole cycle in main: Generate builds it in memory, Write prints it,
// the first model is deleted, GTSXMLReader loads the file into a second model, and Write prints
// that one next to the first file. Comparing the two byte counts is the round-trip check. Each
// stage has its own clock reading, so building and deleting are reported apart from reading and
// writing. List and Name are helpers for Generate, whose result main must delete.
UTList* List(void* a, void* b = nullptr) {
  UTList* list = new UTList();
  list->InsertItemLast(a);
  if (b) list->InsertItemLast(b);
  return list;
}

// The number is padded to six digits, so Name("v", 42) gives v000042 and, below one million, name
// order is the same as number order.
UTString Name(char const* prefix, int i) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%s%06d", prefix, i);
  return UTString(buffer);
}

// n state variables v, n events e (exponential delays over one parameter), n transitions
// e_i : not v_i and v_(i-1) -> v_i := true, and an assertion over n / 10 flow variables.
GTSModel* Generate(int n) {
  UTAVLTree* domains = new UTAVLTree(GTSDomain::CompareByName);
  UTAVLTree* parameters = new UTAVLTree(GTSTypedElement::CompareByName);
  UTAVLTree* variables = new UTAVLTree(GTSTypedElement::CompareByName);
  UTAVLTree* events = new UTAVLTree(GTSEvent::CompareByName);
  UTAVLTree* observers = new UTAVLTree(GTSTypedElement::CompareByName);
  GTSInstructionManager* manager = new GTSInstructionManager();
  UTArray* transitions = new UTArray();

  // A single parameter serves every event: each delay below holds its own reference to this
  // object.
  GTSParameter* lambda = new GTSParameter("lambda", 3, new GTSConstant(UTVariant(1.0e-4)), "");
  parameters->InsertItem(lambda);
  // One flow variable per ten state variables, rounded down: n = 25 gives 2, and n below 10 gives
  // none, which leaves the assertion list empty.
  int flows = n / 10;
  GTSVariable** state = new GTSVariable*[n];
  GTSVariable** flow = new GTSVariable*[flows > 0 ? flows : 1];
  for (int i = 0; i < n; ++i) {
    UTAVLTree* attributes = new UTAVLTree(GTSAttribute::CompareByName);
    attributes->InsertItem(new GTSAttribute("init", new GTSConstant(UTVariant(false))));
    // State variables take the ids 0 to n - 1 and flow variables continue from n, so no id is used
    // twice.
    state[i] = new GTSVariable(Name("v", i), 1, i, attributes, true, "");
    variables->InsertItem(state[i]);
  }
  for (int i = 0; i < flows; ++i) {
    UTAVLTree* attributes = new UTAVLTree(GTSAttribute::CompareByName);
    attributes->InsertItem(new GTSAttribute("reset", new GTSConstant(UTVariant(false))));
    flow[i] = new GTSVariable(Name("w", i), 1, n + i, attributes, false, "");
    variables->InsertItem(flow[i]);
  }
  UTList* assertion = new UTList();
  for (int i = 0; i < flows; ++i) {
    // w_i becomes v_(10i) or v_(10i+1). The highest index read is 10 * (flows - 1) + 1, at most n
    // - 9, so it stays inside the state array; with n = 25 the operands are v0, v1, v10 and v11.
    GTSExpression* value = new GTSOperator(
        UTVariant(static_cast<int>(GTSOperator::Or)),
        List(new GTSVariableReference(*state[10 * i]), new GTSVariableReference(*state[10 * i + 1])),
        false);
    assertion->InsertItemLast(manager->CreateAssignment(new GTSVariableReference(*flow[i]), value));
  }
  // This one instruction is passed to all transitions and to the model itself.
  GTSInstruction* fixpoint = manager->CreateFixPoint(assertion);
  for (int i = 0; i < n; ++i) {
    UTAVLTree* attributes = new UTAVLTree(GTSAttribute::CompareByName);
    attributes->InsertItem(new GTSAttribute(
        "delay", new GTSStandardDistribution("exponential", List(new GTSParameterReference(*lambda)))));
    GTSEvent* event = new GTSEvent(Name("e", i), i, attributes);
    events->InsertItem(event);
    GTSExpression* notFailed = new GTSOperator(UTVariant(static_cast<int>(GTSOperator::Not)),
                                               List(new GTSVariableReference(*state[i])), false);
    // The first component has no predecessor, so its guard is just "not v_0"; for i = 3 it is "not
    // v_3 and v_2". As all state variables start false, only e_0 is enabled at first and the
    // others follow in a chain.
    GTSExpression* guard =
        i == 0 ? notFailed
               : new GTSOperator(UTVariant(static_cast<int>(GTSOperator::And)),
                                 List(notFailed, new GTSVariableReference(*state[i - 1])), false);
    GTSInstruction* action =
        manager->CreateAssignment(new GTSVariableReference(*state[i]), new GTSConstant(UTVariant(true)));
    GTSTransition* transition = new GTSTransition(event, guard, action, fixpoint);
    // The transition id, the event id and the array slot are the same number i.
    transition->SetId(i);
    transitions->SetCell(i, transition);
  }
  observers->InsertItem(new GTSObserver("first", 1, "", 0, new GTSVariableReference(*state[0])));
  // Only the lookup tables are released; the variables they point to stay in the tree given to the
  // model.
  delete[] state;
  delete[] flow;
  GTSModel* model = new GTSModel(domains, variables, events, parameters, observers, manager,
                                 fixpoint, transitions);
  model->SetName("Generated");
  return model;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Returns 1 if the file can't be opened, leaving seconds and bytes as they were; otherwise returns
// the printer's result.
int Write(GTSModel& model, char const* path, double& seconds, long& bytes) {
  auto start = std::chrono::steady_clock::now();
  UTFileStream stream(false, UTString(path));
  if (!stream.GetFile()) return 1;
  UTStreamWriter writer(stream);
  GTSXmlPrinter printer(false);
  int result = printer.PrintGTSModel(model, writer);
  // The position is the file size, and must be read while the stream is open. Close comes before
  // the clock is read, so its cost counts as writing time.
  bytes = std::ftell(stream.GetFile());
  stream.Close();
  seconds = Seconds(start);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::string path = argc > 2 ? argv[2] : "gtscore_bench.xml";
  // Text that is not a number makes atoi return 0, which is also raised to 2 here.
  if (n < 2) n = 2;

  auto start = std::chrono::steady_clock::now();
  GTSModel* model = Generate(n);
  std::printf("generate %d variables, events and transitions: %.3f s\n", n, Seconds(start));

  double seconds = 0;
  long bytes = 0;
  int result = Write(*model, path.c_str(), seconds, bytes);
  std::printf("write: %.3f s (%ld bytes, result %d)\n", seconds, bytes, result);
  // The first model goes before the clock restarts, so its deletion is not counted as reading and
  // the two models are never in memory together.
  delete model;

  start = std::chrono::steady_clock::now();
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return 1;
  UTFileStream out(false, stdout);
  UTStreamWriter messages(out);
  GTSXMLReaderErrorMessenger messenger(messages);
  GTSXMLReader reader(messenger);
  // Stays null unless the reader delivers a model; the null test below, not the result code,
  // decides whether the run goes on.
  GTSModel* read = nullptr;
  result = reader.LoadGTSFile(*file, read);
  std::fclose(file);
  std::printf("read: %.3f s (result %d, %d transitions)\n", Seconds(start), result,
              read ? read->GetTransitionNumber() : 0);
  if (!read) return 1;

  std::string again = path + ".again";
  long bytesAgain = 0;
  result = Write(*read, again.c_str(), seconds, bytesAgain);
  // Only the lengths are compared, not the contents.
  std::printf("write again: %.3f s (%ld bytes, result %d, %s)\n", seconds, bytesAgain, result,
              bytesAgain == bytes ? "same size" : "size differs");
  start = std::chrono::steady_clock::now();
  delete read;
  std::printf("delete: %.3f s\n", Seconds(start));
  // The second file is removed, while the first stays on disk for inspection or reuse.
  std::remove(again.c_str());
  return 0;
}
