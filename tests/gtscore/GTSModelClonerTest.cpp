// Tests of the model cloner: what is copied, what is left out, how the copy stays apart from
// its source, and the failures.
#include "gtscore/GTSModelCloner.h"

#include <gtest/gtest.h>

#include "gtscore/GTSDistributionPoint.h"
#include "gtscore/GTSEmpiricalDistribution.h"
#include "tests/gtscore/GTSTestSupport.h"

using namespace gtstest;

namespace {

// The pointer starts as null, so a cloner that fails without writing it gives null here. The
// caller owns the model returned and may leave out the result code.
GTSModel* Clone(GTSModel& source, int* result = nullptr) {
  GTSModelCloner cloner(source);
  GTSModel* copy = nullptr;
  int code = cloner.CloneModel(copy);
  if (result) *result = code;
  return copy;
}

}  // namespace

TEST(GTSModelCloner, CopyWritesLikeItsSourceAndIsIndependent) {
  GTSModel* source = BuildPump();
  // Starting at -1 means that the 0 expected below must really have been written.
  int result = -1;
  GTSModel* copy = Clone(*source, &result);
  ASSERT_EQ(0, result);
  ASSERT_NE(nullptr, copy);
  // Equal text covers whatever the printer writes, and the pointer checks after it show that
  // containers and variables are separate objects.
  EXPECT_EQ(WriteXml(*source), WriteXml(*copy));
  EXPECT_NE(source->GetVariables(), copy->GetVariables());
  EXPECT_NE(source->GetVariable(0), copy->GetVariable(0));
  EXPECT_NE(source->GetInstructions(), copy->GetInstructions());
  EXPECT_STREQ("Pump", copy->GetName().ToCString());

  // Changing an initial value of the copy leaves the source as it was.
  GTSDistribution* init = nullptr;
  GTSVariable* copied = copy->GetVariable(0);
  // This makes sure that the attribute exists, because the look-up below uses its result without a
  // check.
  ASSERT_EQ(0, copied->GetAttributeDistribution("init", init));
  UTString key("init");
  // The search compares each attribute with a bare name, so the key is a string and not an
  // attribute. The initial value of "failed" then goes from false to true in the copy.
  static_cast<GTSAttribute*>(copied->GetAttributes()->LookForItem(GTSAttribute::CompareToName, &key))
      ->SetDistribution(new GTSConstant(UTVariant(true)));
  std::string pump = ReadFile(DataPath("pump.xml"));
  EXPECT_EQ(pump, WriteXml(*source));
  EXPECT_NE(pump, WriteXml(*copy));

  // References still point to the source's elements, which carry the same names.
  GTSObserver* down = static_cast<GTSObserver*>(copy->GetObservers()->GetFirstItem());
  GTSVariableReference* reference = static_cast<GTSVariableReference*>(down->GetExpression());
  EXPECT_EQ(source->GetVariable(0), reference->GetVariable());
  // The copy is deleted first because its references point into the source and would dangle if the
  // source went before it.
  delete copy;
  delete source;
}

TEST(GTSModelCloner, TransitionsKeepTheirSlotAsIdAndGetTheCopiedInitialisation) {
  GTSModel* source = nullptr;
  ASSERT_EQ(0, Load(DataPath("all_elements.xml"), source));
  GTSModel* copy = Clone(*source);
  ASSERT_NE(nullptr, copy);
  ASSERT_EQ(3, copy->GetTransitionNumber());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    GTSTransition* transition = static_cast<GTSTransition*>(copy->GetTransitions()->GetCell(i));
    ASSERT_NE(nullptr, transition);
    // The id of a copied transition is its position in the array, so slot 2 holds id 2.
    EXPECT_EQ(i, transition->GetId());
    // The instruction of each transition must be the copy's own; one taken from the source would
    // dangle once the source is deleted.
    EXPECT_EQ(copy->GetInitialisations(), transition->GetAssertion());
    EXPECT_NE(source->GetInitialisations(), transition->GetAssertion());
  }
  EXPECT_EQ(copy->GetAssertion(), copy->GetInitialisations());
  // "hidden" attributes are left out: tag had hidden and init.
  GTSVariable* tag = copy->GetVariable(4);
  ASSERT_NE(nullptr, tag);
  EXPECT_EQ(1, tag->GetAttributes()->GetItemNumber());
  // The copy writes the source's file but for the hidden attribute.
  std::string expected = WriteXml(*source);
  // The text must match the printer's output to the space. Just the first match is erased below,
  // so the comparison holds if the source writes this attribute once.
  std::string hidden =
      "      <attribute name=\"hidden\">\n        <Boolean value=\"true\"/>\n      </attribute>\n";
  size_t at = expected.find(hidden);
  // The check has to come before the erase, which throws when it is given npos as a position.
  ASSERT_NE(std::string::npos, at);
  expected.erase(at, hidden.size());
  EXPECT_EQ(expected, WriteXml(*copy));
  delete copy;
  delete source;
}

TEST(GTSModelCloner, EventWithOnlyHiddenAttributeAndEmpiricalDistribution) {
  GTSModel* source = BuildPump();
  GTSEvent* fail = static_cast<GTSEvent*>(source->GetEvents()->GetFirstItem());
  // The event gains an empirical distribution with one point, whose coordinates are 1.0 and 0.5.
  fail->GetAttributes()->InsertItem(new GTSAttribute(
      "expectation",
      new GTSEmpiricalDistribution("named", List({new GTSDistributionPoint(List(
                                                {new GTSConstant(UTVariant(1.0)),
                                                 new GTSConstant(UTVariant(0.5))}))}))));
  // Its single attribute is one that the cloner leaves out, so the copied event must end up with
  // an empty attribute tree and not a null one.
  source->GetEvents()->InsertItem(new GTSEvent(
      "quiet", 1, Attributes({new GTSAttribute("hidden", new GTSConstant(UTVariant(true)))})));
  GTSModel* copy = Clone(*source);
  ASSERT_NE(nullptr, copy);
  UTString quietName("quiet");
  GTSEvent* quiet =
      static_cast<GTSEvent*>(copy->GetEvents()->LookForItem(GTSEvent::CompareToName, &quietName));
  ASSERT_NE(nullptr, quiet);
  EXPECT_EQ(0, quiet->GetAttributes()->GetItemNumber());
  GTSEvent* copiedFail = static_cast<GTSEvent*>(copy->GetEvents()->GetFirstItem());
  GTSDistribution* expectation = nullptr;
  ASSERT_EQ(0, copiedFail->GetExpectation(expectation));
  GTSEmpiricalDistribution* curve = dynamic_cast<GTSEmpiricalDistribution*>(expectation);
  ASSERT_NE(nullptr, curve);
  // The points are copied but the name "named" is not.
  EXPECT_TRUE(curve->GetName().IsEmpty());
  GTSDistributionPoint* point = static_cast<GTSDistributionPoint*>(curve->GetPoints()->GetFirstItem());
  // An exact comparison works because 0.5 has an exact binary form and is copied, not computed.
  EXPECT_EQ(0.5, static_cast<GTSConstant*>(static_cast<GTSExpression*>(
                     point->GetCoordinates()->GetLastItem()))->GetConstant().ToReal());
  delete copy;
  delete source;
}

TEST(GTSModelCloner, Failures) {
  {
    SCOPED_TRACE("no source");
    // Building the cloner on a null model is accepted; the failure comes from CloneModel as code
    // 1.
    GTSModelCloner cloner(static_cast<GTSModel*>(nullptr));
    GTSModel* copy = nullptr;
    EXPECT_EQ(1, cloner.CloneModel(copy));
    EXPECT_EQ(nullptr, copy);
  }
  {
    SCOPED_TRACE("no initialisation instruction");
    GTSModel* source = BuildPump();
    // The pump uses one instruction for both assertion and initialisation. Just the second pointer
    // is cleared, and that alone makes the clone fail.
    source->SetInitialisations(nullptr);
    // Here the code starts at 0, so the failure must be written to be seen.
    int result = 0;
    EXPECT_EQ(nullptr, Clone(*source, &result));
    EXPECT_EQ(1, result);
    delete source;
  }
  {
    SCOPED_TRACE("transition of an event the copy does not have");
    GTSModel* source = BuildPump();
    // The event is never put into the source's event tree. It lives on the stack and must outlast
    // the transition that refers to it, which holds because the source is deleted before the block
    // ends.
    GTSEvent stranger("stranger", new UTAVLTree(GTSAttribute::CompareByName));
    source->GetTransitions()->SetCell(
        1, new GTSTransition(&stranger, new GTSConstant(UTVariant(true)),
                             source->GetInstructions()->CreateSkip(), nullptr));
    int result = 0;
    EXPECT_EQ(nullptr, Clone(*source, &result));
    EXPECT_EQ(1, result);
    delete source;
  }
  {
    SCOPED_TRACE("no transitions");
    GTSModel* source = BuildPump();
    // The transitions are freed but the array stays, so the source has an empty array and not a
    // null one. The copy must then have an array as well, with a count of 0.
    source->GetTransitions()->DeleteItems(GTSTransition::Free);
    GTSModel* copy = Clone(*source);
    ASSERT_NE(nullptr, copy);
    ASSERT_NE(nullptr, copy->GetTransitions());
    EXPECT_EQ(0, copy->GetTransitionNumber());
    delete copy;
    delete source;
  }
}
