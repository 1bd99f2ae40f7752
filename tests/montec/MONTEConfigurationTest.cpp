// The simulation configuration: the built-in default, every option and merge of a file, and
// each malformed file with its result and messages.
#include "montec/MONTEConfiguration.h"

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "montec/MONTEIndicator.h"
#include "montec/MONTEObserver.h"
#include "tests/montec/MONTETestSupport.h"
#include "utility/UTListCell.h"

using namespace montectest;

namespace {

// Fixture that loads the model with the observers lost, count, level, state and failure anew for
// each test. Configurations are built against that model, and the helpers find observers and
// indicators in them by name.
class ConfigurationTest : public ::testing::Test {
protected:
  // Done here and not in a constructor, because a fatal assertion returns from the function and so
  // needs one that returns void.
  void SetUp() override {
    model.reset(Load("observers.xml"));
    ASSERT_NE(model, nullptr);
  }

  // Returns the loader's own result, or -1 when the file cannot be opened, a value that no test
  // expects. In that case the configuration passed in is left as it was.
  int LoadFile(char const* name, std::unique_ptr<MONTEConfiguration>& configuration) {
    FILE* file = std::fopen(DataPath((std::string("config/") + name).c_str()).c_str(), "r");
    EXPECT_NE(file, nullptr);
    if (!file) return -1;
    UTFileStream stream(true, file);
    MONTEConfiguration* loaded = nullptr;
    int result = MONTEConfiguration::LoadConfiguration(loaded, model.get(), stream);
    std::fclose(file);
    // Taken over whatever the result, so anything a failed load leaves behind is deleted too. If
    // the loader set nothing, the pointer becomes null.
    configuration.reset(loaded);
    return result;
  }

  // Observers are compared directly with a string, so no key observer is needed. The result is
  // null for an unknown name, and tests that may meet one check it first.
  MONTEObserver* Observer(MONTEConfiguration& configuration, char const* name) {
    UTString key(name);
    return static_cast<MONTEObserver*>(
        configuration.GetObservers().LookForItem(MONTEObserver::CompareToName, &key));
  }

  // A null observer gives a null indicator, so calls can be nested and a missing observer shows up
  // as a failed check on the indicator.
  MONTEIndicator* Indicator(MONTEObserver* observer, char const* name) {
    if (!observer) return nullptr;
    // CompareByName compares two indicators, so the search needs a temporary one that carries just
    // the name.
    MONTEIndicator key(new UTString(name), nullptr, UTString());
    return static_cast<MONTEIndicator*>(
        observer->GetIndicators().LookForItem(MONTEIndicator::CompareByName, &key));
  }

  // Writes the confidence levels in the order of the list, repeats included, each followed by ";".
  // The indicator must not be null.
  std::string Levels(MONTEIndicator* indicator) {
    std::string text;
    for (UTListCell* cell = indicator->GetConfidences().GetNthCell(1); cell;
         cell = cell->GetNextCell()) {
      text += Text(&static_cast<UTString const&>(
                  UTString::ToString(*static_cast<double*>(cell->GetItem())))) +
              ";";
    }
    return text;
  }

  std::unique_ptr<GTSModel> model;
};

TEST_F(ConfigurationTest, DefaultGivesOneIndicatorPerKind) {
  Messages messages;
  MONTEConfiguration* loaded = nullptr;
  // The loader hands the configuration back through a raw pointer, which the next line puts under
  // ownership before any check can leave the test.
  EXPECT_EQ(MONTEConfiguration::LoadDefaultConfiguration(loaded, model.get()), 0);
  std::unique_ptr<MONTEConfiguration> configuration(loaded);
  EXPECT_EQ(messages.Text(), "");
  // Fatal, because the lines below use observers without looking at this number again. The table
  // lists four of the five; state is checked on its own at the end.
  ASSERT_EQ(configuration->GetObservers().GetItemNumber(), 5);
  // The type of the observer decides its default: has-value-true for the boolean, value for
  // integer and real, first-firing-date for the event. The last column is the operator's number,
  // so value gives 8 for both count and level.
  struct Case {
    char const* observer;
    int kind;
    char const* indicator;
    int op;
  } const cases[] = {{"lost", 1, "has-value-true", 0},
                     {"count", 2, "value", 8},
                     {"level", 3, "value", 8},
                     {"failure", 6, "first-firing-date", 11}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.observer);
    MONTEObserver* observer = Observer(*configuration, c.observer);
    ASSERT_NE(observer, nullptr);
    EXPECT_EQ(observer->GetType(), static_cast<UTVariant::Type>(c.kind));
    EXPECT_EQ(observer->GetIndicators().GetItemNumber(), 1);
    MONTEIndicator* indicator = Indicator(observer, c.indicator);
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->GetOperator(), c.op);
    EXPECT_TRUE(indicator->GetMean() && indicator->GetSD() && indicator->GetMissionTimeOnly());
    // The indicator must point back to its observer.
    EXPECT_EQ(indicator->GetObserver(), observer);
  }
  // The default for a boolean is a comparison, so it carries the value to compare with.
  EXPECT_EQ(Text(Indicator(Observer(*configuration, "lost"), "has-value-true")->GetValue()), "true");
  MONTEObserver* state = Observer(*configuration, "state");
  EXPECT_EQ(state->GetType(), 5u);
  // A symbol observer gets no default indicator.
  EXPECT_TRUE(state->GetIndicators().IsEmpty());
}

TEST_F(ConfigurationTest, OptionsMergesAndDefaultsOfAFile) {
  Messages messages;
  std::unique_ptr<MONTEConfiguration> configuration;
  EXPECT_EQ(LoadFile("options.xml", configuration), 0);
  EXPECT_EQ(messages.Text(), "");
  // An observer calculation before the default keeps its indicator; the copy is dropped.
  MONTEIndicator* level = Indicator(Observer(*configuration, "level"), "value");
  ASSERT_NE(level, nullptr);
  // The default's operator is 8, as count shows below, so 1 proves that the indicator given for
  // this observer was kept.
  EXPECT_EQ(level->GetOperator(), 1);
  EXPECT_FALSE(level->GetMean() || level->GetMissionTimeOnly());
  // A calculation with both attributes is a default; later indicators of the same name merge
  // their options into the default's copy and keep its operator.
  MONTEObserver* countObserver = Observer(*configuration, "count");
  EXPECT_TRUE(countObserver->GetTrace() && countObserver->GetDefaultsApplied());
  MONTEIndicator* count = Indicator(countObserver, "value");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->GetOperator(), 8);
  EXPECT_FALSE(count->GetMissionTimeOnly());
  EXPECT_TRUE(count->GetSD());
  // Merging appends the levels as they come, neither sorted nor freed of repeats, which is why
  // 0.95 appears twice.
  EXPECT_EQ(Levels(count), "0.95;0.99;0.95;");
  EXPECT_EQ(count->GetQuantiles(), 20);
  // The file's 500 replaces the 1000 that an indicator starts with.
  EXPECT_EQ(count->GetQuantilesShrink(), 500);
  EXPECT_TRUE(count->IsQuantile());
  MONTEIndicator* state = Indicator(Observer(*configuration, "state"), "has-value");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(Text(state->GetValue()), "OFF");
  EXPECT_NE(Indicator(Observer(*configuration, "failure"), "firings"), nullptr);
  EXPECT_TRUE(Observer(*configuration, "lost")->GetIndicators().IsEmpty());
  // IsEmpty does not simply mean that there are no indicators: lost has none and still answers
  // false.
  EXPECT_FALSE(Observer(*configuration, "lost")->IsEmpty());
}

// Setters drop a negative number without an error and keep the former value, here 0 bins and a
// shrink of 1000. With 0 bins the indicator is no quantile.
TEST_F(ConfigurationTest, NegativeBinsAndShrinkAreIgnored) {
  MONTEIndicator indicator(new UTString("i"), nullptr, UTString("value"));
  indicator.SetQuantiles(-3);
  indicator.SetQuantilesShrink(-1);
  EXPECT_EQ(indicator.GetQuantiles(), 0);
  EXPECT_EQ(indicator.GetQuantilesShrink(), 1000);
  EXPECT_FALSE(indicator.IsQuantile());
}

TEST_F(ConfigurationTest, EmptyRootGivesObserversWithoutIndicators) {
  std::unique_ptr<MONTEConfiguration> configuration;
  EXPECT_EQ(LoadFile("empty.xml", configuration), 0);
  // The observers come from the model, so all five exist even though the file names none of them.
  EXPECT_EQ(configuration->GetObservers().GetItemNumber(), 5);
  EXPECT_TRUE(Observer(*configuration, "lost")->GetIndicators().IsEmpty());
}

// Faults fall into two groups. A wrong root, an indicator without a type and an unknown observer
// type give 1 and no message; the other files give 4 and exactly one message. A value is checked
// against the observer's type: 3 is refused for a boolean, 3.5 for an integer. Confidence levels
// must lie strictly between 0 and 1, so 1.0 itself is refused.
TEST_F(ConfigurationTest, EachMalformedFileGivesItsResultAndMessage) {
  struct Case {
    char const* file;
    int result;
    char const* message;
  } const cases[] = {
      {"wrong_root.xml", 1, ""},
      {"unknown_root_child.xml", 4, "Error: unknown tag \"observer\" in configuration file.\n"},
      {"calculation_without_observer.xml", 4,
       "Error: unknown tag \"calculation\" in configuration file.\n"},
      {"unknown_observer.xml", 4,
       "Error: observer \"missing\" from configuration file cannot be found.\n"},
      {"unknown_indicator_option.xml", 4, "Error: unknown tag \"median\" in configuration file.\n"},
      {"unknown_calculation_child.xml", 4,
       "Error: unknown tag \"statistic\" in configuration file.\n"},
      {"indicator_without_type.xml", 1, ""},
      {"unknown_observer_type.xml", 1, ""},
      {"unknown_indicator_type.xml", 4,
       "Error: indicator \"m\" of the observer \"count\": unknown type.\n"},
      {"integer_value_for_boolean.xml", 4,
       "Error: indicator \"h\" of the observer \"lost\": wrong value \"3\".\n"},
      {"real_value_for_integer.xml", 4,
       "Error: indicator \"s\" of the observer \"count\": wrong value \"3.5\".\n"},
      {"word_value_for_real.xml", 4,
       "Error: indicator \"h\" of the observer \"level\": wrong value \"high\".\n"},
      {"unknown_symbol_value.xml", 4,
       "Error: indicator \"h\" of the observer \"state\": wrong value \"BROKEN\".\n"},
      {"missing_value.xml", 4, "Error: indicator \"h\" of the observer \"lost\": missing value.\n"},
      {"value_of_event.xml", 4,
       "Error: indicator \"v\" of the observer \"failure\": an event observer takes only the "
       "firing operators, not \"value\".\n"},
      {"confidence_level_one.xml", 4,
       "Error: indicator \"v\" of the observer \"level\": confidence level outside (0, 1) "
       "\"1.0\".\n"},
      {"confidence_level_negative.xml", 4,
       "Error: indicator \"v\" of the observer \"level\": confidence level outside (0, 1) "
       "\"-0.5\".\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.file);
    // Collects the messages of this file alone, so a message from an earlier case cannot hide or
    // upset the comparison.
    Messages messages;
    std::unique_ptr<MONTEConfiguration> configuration;
    EXPECT_EQ(LoadFile(c.file, configuration), c.result);
    EXPECT_EQ(messages.Text(), c.message);
  }
}

TEST_F(ConfigurationTest, TextThatIsNoXmlFindsNoRoot) {
  std::unique_ptr<MONTEConfiguration> configuration;
  EXPECT_EQ(LoadFile("not_xml.xml", configuration), 1);
  // Without a root no configuration is created, so the caller must not use the pointer after this
  // result.
  EXPECT_EQ(configuration, nullptr);
}

// The runtime class follows from both the observer's type and the indicator's operator. An unknown
// type does not fail: it gives a class name as well. The second half checks at which moments of a
// run an indicator has to be called.
TEST(MONTEIndicator, RuntimeClassesAndHooks) {
  MONTEObserver boolean(UTString("b"));
  // Type numbers are the ones the default configuration showed: 1 for boolean, 5 for symbol, 6 for
  // event.
  boolean.SetType(1);
  MONTEObserver symbol(UTString("s"));
  symbol.SetType(5);
  MONTEObserver event(UTString("e"));
  event.SetType(6);
  struct Case {
    MONTEObserver* observer;
    char const* type;
    char const* cpp;
  } const cases[] = {{&boolean, "has-value", "I9AFUTUCFMEWGHBWBL"},
                     {&symbol, "sequence", "APZ2R0WZVPVB4ZCOPSVKP"},
                     {&event, "first-firing-date", "B2WQT30LB3Q"},
                     {&boolean, "nonsense", "I9AFUTUCF"}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.type);
    // The type text also serves as the name. This keeps the two indicators of the boolean observer
    // apart; under a shared name the second insertion would return the first.
    MONTEIndicator* indicator =
        c.observer->InsertIndicator(new MONTEIndicator(new UTString(c.type), nullptr, UTString(c.type)));
    // GetCPPType returns a string that the caller has to delete.
    std::unique_ptr<UTString> cpp(indicator->GetCPPType());
    EXPECT_EQ(Text(cpp.get()), c.cpp);
  }
  MONTEIndicator trace(new UTString("t"), nullptr, UTString("trace"));
  EXPECT_TRUE(trace.NeedCallAtEnd() && trace.NeedAValueAtInit());
  EXPECT_FALSE(trace.NeedCallAtChosenDate());
  MONTEIndicator value(new UTString("v"), nullptr, UTString("value"));
  EXPECT_TRUE(value.NeedCallAtChosenDate() && value.NeedCallAtEndWithValue());
  // Restricting a value to the mission time takes away the calls at chosen dates but keeps the one
  // at the end.
  value.SetMissionTimeOnly();
  EXPECT_FALSE(value.NeedCallAtChosenDate());
  EXPECT_TRUE(value.NeedCallAtEnd());
  // A number without an operator gives the text "ERROR", never a null pointer.
  EXPECT_STREQ(MONTEIndicator::GetOperatorName(14), "ERROR");
}

TEST(MONTEObserver, InsertIndicatorKeepsTheFirstOfAName) {
  MONTEObserver observer(UTString("o"));
  MONTEIndicator* first =
      observer.InsertIndicator(new MONTEIndicator(new UTString("x"), nullptr, UTString("value")));
  // The name is taken, so the new indicator is not kept and the stored one comes back. A caller
  // must go on with the returned pointer, since the one it passed in may no longer be used.
  MONTEIndicator* second = observer.InsertIndicator(
      new MONTEIndicator(new UTString("x"), nullptr, UTString("sojourn-time")));
  EXPECT_EQ(first, second);
  // Still the number of value: the operator of the refused indicator, sojourn-time, is not taken
  // over.
  EXPECT_EQ(first->GetOperator(), 8);
  EXPECT_EQ(observer.GetIndicators().GetItemNumber(), 1);
  observer.SetTrace();
  EXPECT_FALSE(observer.IsEmpty());
  MONTEObserver traced(UTString("t"));
  traced.SetTrace();
  // Trace with no indicator counts as empty, while the observer above, with trace and one
  // indicator, does not.
  EXPECT_TRUE(traced.IsEmpty());
}

}  // namespace
