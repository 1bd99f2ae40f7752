// Tests of the GTS model and its elements: variable-by-id array, look-ups, optimisation
// levels, null ordering of the callbacks, ownership at destruction, the library banner.
#include "gtscore/GTSModel.h"

#include <gtest/gtest.h>

#include "gtscore/OV3CLInterface.h"
#include "tests/gtscore/GTSTestSupport.h"
#include "utility/UTFileStream.h"

using namespace gtstest;

TEST(GTSModel, NullVariableTreeGivesNoVariableArray) {
  // With all eight parts null, the counts must come out as 0 and the look-ups as null, without
  // reading through the absent containers.
  GTSModel model(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(nullptr, model.GetVariablesAsArray());
  EXPECT_EQ(nullptr, model.GetVariable(0));
  EXPECT_EQ(0, model.GetVariableNumber());
  EXPECT_EQ(0, model.GetEventNumber());
  EXPECT_EQ(0, model.GetParameterNumber());
  EXPECT_EQ(0, model.GetObserverNumber());
  EXPECT_EQ(0, model.GetTransitionNumber());
}

TEST(GTSModel, VariableArrayIsIndexedById) {
  // An empty tree differs from a null one: it gives a real array of size 0, where the null tree
  // gives no array.
  GTSModel empty(nullptr, new UTAVLTree(GTSTypedElement::CompareByName), nullptr, nullptr,
                 nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, empty.GetVariablesAsArray());
  EXPECT_EQ(0, empty.GetVariablesAsArray()->GetSize());
  EXPECT_EQ(0, empty.GetVariablesAsArray()->GetItemNumber());

  GTSModel* pump = BuildPump();
  char const* names[] = {"failed", "mode", "out"};
  for (int id = 0; id < 3; ++id) {
    ASSERT_NE(nullptr, pump->GetVariable(id));
    EXPECT_STREQ(names[id], pump->GetVariable(id)->GetName().ToCString());
  }
  // Ids just past either end of the range 0 to 2 give null and not a read outside the array.
  EXPECT_EQ(nullptr, pump->GetVariable(3));
  EXPECT_EQ(nullptr, pump->GetVariable(-1));
  // The pump is built with one instruction, which the model uses for both roles until another is
  // set.
  EXPECT_EQ(pump->GetAssertion(), pump->GetInitialisations());
  delete pump;
}

TEST(GTSModel, AttributeLookUps) {
  GTSModel* pump = BuildPump();
  GTSEvent* fail = static_cast<GTSEvent*>(pump->GetEvents()->GetFirstItem());
  // The address is a marker that is never dereferenced. It shows that a failed look-up leaves the
  // out parameter as it was.
  GTSDistribution* marker = reinterpret_cast<GTSDistribution*>(0x10);
  GTSDistribution* distribution = marker;
  // The event has a "delay" attribute and no expectation, and the absence is reported as code 3.
  EXPECT_EQ(3, fail->GetExpectation(distribution));
  EXPECT_EQ(marker, distribution);
  EXPECT_EQ(0, fail->GetDelay(distribution));
  EXPECT_NE(nullptr, dynamic_cast<GTSStandardDistribution*>(distribution));
  // The successful look-up replaced the marker, so it is put back before the next failing one.
  distribution = marker;
  EXPECT_EQ(3, pump->GetVariable(0)->GetAttributeDistribution("reset", distribution));
  EXPECT_EQ(marker, distribution);
  EXPECT_EQ(0, pump->GetVariable(0)->GetAttributeDistribution("init", distribution));
  EXPECT_NE(marker, distribution);
  // An event without an attribute tree answers like one whose tree lacks the name, with code 3.
  GTSEvent bare("bare", nullptr);
  EXPECT_EQ(3, bare.GetDelay(distribution));
  delete pump;
}

TEST(GTSModel, OptimisationLevels) {
  struct Case {
    char const* name;
    // A pointer to a member function lets one loop run each setter. The plain setter gives the
    // same flags as the assertion one; dereferencing is switched on by its own setter or by the
    // one for all.
    void (GTSAbstractModel::*set)();
    bool optimized, dereference, assertion, all;
  } cases[] = {
      {"dereference", &GTSAbstractModel::SetIsOptimizedDereference, true, true, false, false},
      {"assertion", &GTSAbstractModel::SetIsOptimizedAssertion, true, false, true, false},
      {"optimized", &GTSAbstractModel::SetIsOptimized, true, false, true, false},
      {"all", &GTSAbstractModel::SetIsOptimizedAll, true, true, true, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new model, since flags set by an earlier case would still be on.
    GTSModel model(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(model.GetIsOptimized());
    (model.*c.set)();
    EXPECT_EQ(c.optimized, model.GetIsOptimized());
    EXPECT_EQ(c.dereference, model.GetIsOptimizedDereference());
    EXPECT_EQ(c.assertion, model.GetIsOptimizedAssertion());
    EXPECT_EQ(c.all, model.GetIsOptimizedAll());
  }
}

TEST(GTSModel, NullOrderingOfTheCallbacks) {
  GTSEvent a("a", nullptr);
  GTSEvent b("b", nullptr);
  UTList events;
  events.InsertItemLast(&b);
  events.InsertItemLast(nullptr);
  events.InsertItemLast(&a);
  // Events put null first, so b, null, a becomes null, a, b.
  events.QuickSort(GTSEvent::CompareByName);
  EXPECT_EQ(nullptr, events.GetNthItem(1));
  EXPECT_EQ(&a, events.GetNthItem(2));

  GTSTypedElement x("x", 1);
  GTSTypedElement y("y", 1);
  UTList elements;
  elements.InsertItemLast(&y);
  elements.InsertItemLast(nullptr);
  elements.InsertItemLast(&x);
  // Typed elements put null last, the reverse of events, so y, null, x becomes x, y, null.
  elements.QuickSort(GTSTypedElement::CompareByName);
  EXPECT_EQ(&x, elements.GetNthItem(1));
  EXPECT_EQ(nullptr, elements.GetNthItem(3));

  UTString key("x");
  GTSAttribute attribute("x", nullptr);
  GTSDomain domain("x", nullptr);
  struct Case {
    char const* name;
    int (*compare)(void*, void*);
    void* element;
    // The event row expects -1 with the key because its element is named "a" and the key is "x",
    // while the other elements are themselves named "x". Its null columns also have the opposite
    // signs.
    int withKey, nullElement, nullKey, bothNull;
  } cases[] = {
      {"typed element", GTSTypedElement::CompareToName, &x, 0, 1, -1, 0},
      {"attribute", GTSAttribute::CompareToName, &attribute, 0, 1, -1, 0},
      {"domain", GTSDomain::CompareToName, &domain, 0, 1, -1, 0},
      {"event", GTSEvent::CompareToName, &a, -1, -1, 1, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is reduced to its sign, as a string comparison may return any magnitude. The null
    // cases below are compared as they are and must be exactly 1, -1 or 0.
    EXPECT_EQ(c.withKey, c.compare(c.element, &key) < 0 ? -1 : c.compare(c.element, &key) > 0);
    EXPECT_EQ(c.nullElement, c.compare(nullptr, &key));
    EXPECT_EQ(c.nullKey, c.compare(c.element, nullptr));
    EXPECT_EQ(c.bothNull, c.compare(nullptr, nullptr));
  }

  GTSTypedElement first("f", 1, 3);
  GTSTypedElement second("s", 1, 5);
  // The result is the difference of the ids, 3 - 5 = -2, not just a sign. A null first element
  // gives 1 and so sorts last.
  EXPECT_EQ(-2, GTSTypedElement::CompareById(&first, &second));
  EXPECT_EQ(1, GTSTypedElement::CompareById(nullptr, &second));
  GTSVariable v1("v1", 1, 4, nullptr, false, "");
  GTSVariable v2("v2", 1, 1, nullptr, false, "");
  // This one also subtracts the ids, 4 - 1 = 3, but a null counts as equal and is not moved to one
  // end.
  EXPECT_EQ(3, v1.Compare(&v1, &v2));
  EXPECT_EQ(0, v1.Compare(&v1, nullptr));
}

TEST(GTSModel, SharedInstructionsAreFreedOnce) {
  // The assertion is also the initialisation instruction and every post-instruction; the
  // sanitizer would report a second release.
  GTSModel* pump = BuildPump();
  GTSInstruction* assertion = pump->GetAssertion();
  GTSEvent* fail = static_cast<GTSEvent*>(pump->GetEvents()->GetFirstItem());
  GTSInstructionManager* manager = pump->GetInstructions();
  // Slots 1 to 3 join the one that the pump already has. The four transitions now share one event
  // and one assertion, and the three new ones share the skip too, so destruction must not free
  // these through each transition.
  for (int i = 1; i < 4; ++i) {
    pump->GetTransitions()->SetCell(
        i, new GTSTransition(fail, new GTSConstant(UTVariant(true)), manager->CreateSkip(),
                             assertion));
  }
  EXPECT_EQ(4, pump->GetTransitionNumber());
  delete pump;
}

TEST(GTSModel, DetachItemsLeavesTheDetachedPartsAlive) {
  GTSModel* pump = BuildPump();
  UTAVLTree* variables = pump->GetVariables();
  // The copies hold the element pointers and must be made before DetachItems, which empties the
  // containers. Parameters, observers and the manager are dropped whole by the model, so keeping
  // their pointers is enough.
  UTList* kept = variables->CopyAsList();
  UTList* events = pump->GetEvents()->CopyAsList();
  UTArray* transitions = pump->GetTransitions()->Copy();
  UTAVLTree* parameters = pump->GetParameters();
  UTAVLTree* observers = pump->GetObservers();
  GTSInstructionManager* manager = pump->GetInstructions();
  pump->DetachItems();
  EXPECT_EQ(0, pump->GetVariableNumber());
  EXPECT_EQ(0, pump->GetEventNumber());
  EXPECT_EQ(0, pump->GetTransitionNumber());
  EXPECT_EQ(nullptr, pump->GetParameters());
  EXPECT_EQ(nullptr, pump->GetInitialisations());
  // The assertion pointer stays set after detaching, yet deleting the model must not free that
  // instruction, because the manager is still in use.
  EXPECT_NE(nullptr, pump->GetAssertion());
  delete pump;
  // Everything detached is still ours to free.
  EXPECT_STREQ("failed", static_cast<GTSVariable*>(kept->GetFirstItem())->GetName().ToCString());
  transitions->DeleteWithItems(GTSTransition::Free);
  kept->DeleteWithItems(GTSVariable::Free);
  events->DeleteWithItems(GTSEvent::Free);
  parameters->DeleteWithItems(GTSParameter::Free);
  observers->DeleteWithItems(GTSObserver::Free);
  // The manager goes last, after the transitions that refer to its instructions.
  delete manager;
}

TEST(GTSModel, SetExpressionReplacesAndAttributeSetDistributionToo) {
  GTSParameter parameter("p", new GTSConstant(UTVariant(1)));
  GTSExpression* current = parameter.GetExpression();
  // Setting the expression already held must change nothing. Freeing the old one first would leave
  // the parameter with a dangling pointer.
  parameter.SetExpression(*current);
  EXPECT_EQ(current, parameter.GetExpression());
  // Nothing here frees the new node, so the parameter has to take it over and release the one it
  // replaces.
  parameter.SetExpression(*new GTSConstant(UTVariant(2)));
  EXPECT_EQ(2, static_cast<GTSConstant*>(parameter.GetExpression())->GetConstant().ToInteger());
  GTSAttribute attribute("init", new GTSConstant(UTVariant(1)));
  // The same two cases for the attribute, through the overload taking a pointer and the one taking
  // a reference.
  attribute.SetDistribution(attribute.GetDistribution());
  attribute.SetDistribution(*new GTSConstant(UTVariant(3)));
  EXPECT_EQ(3, static_cast<GTSConstant*>(attribute.GetDistribution())->GetConstant().ToInteger());
}

TEST(OV3CLInterface, BannerIsOneFlushedLine) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(nullptr, file);
  {
    // The inner scope ends the stream before the file is read back. The file is still used and
    // closed below, so the stream must not close it.
    UTFileStream stream(false, file);
    OV3CLInterface::PrintInformation(stream);
  }
  std::rewind(file);
  char buffer[512] = {0};
  // One byte is held back so that the zeroed buffer stays terminated even when the read fills it.
  size_t size = std::fread(buffer, 1, sizeof(buffer) - 1, file);
  std::fclose(file);
  std::string line(buffer, size);
  EXPECT_EQ(0u, line.find("OV3CoreLibrary: "));
  // The length is checked first because taking 35 from a shorter size would wrap around, and
  // substr would throw.
  ASSERT_GE(line.size(), 40u);
  EXPECT_EQ(" Version 1.8.1 (r20220117-052530).\n", line.substr(line.size() - 35));
  // The first newline is also the last character, so the banner is a single line.
  EXPECT_EQ(line.size() - 1, line.find('\n'));
}
