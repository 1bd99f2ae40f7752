// Classification of delays and the printing of their arguments.
#include "montec/MONTEEventDelayType.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gtscore/GTSDistributionPoint.h"
#include "gtscore/GTSEmpiricalDistribution.h"
#include "gtscore/GTSStandardDistribution.h"
#include "montec/MONTEDistributionPrinter.h"
#include "montec/MONTEEvalExpressionsFiles.h"
#include "tests/montec/MONTETestSupport.h"

using namespace montectest;

namespace {

// Builds a distribution from its name and its arguments in order. The caller owns the result.
GTSStandardDistribution* Law(char const* name, std::initializer_list<GTSExpression*> arguments) {
  return new GTSStandardDistribution(UTString(name), List(arguments));
}

// Dirac and a plain expression share type 3, since both give a fixed delay. An unknown name, even
// one that differs only in case, gives type 0 while the search still returns 0, so a caller has to
// look at the type and not just at the result.
TEST(MONTEEventDelayType, ClassifiesEveryKind) {
  struct Case {
    char const* name;
    // Expressions are distributions too, which is why a plain Real can stand in this column.
    GTSDistribution* distribution;
    int type;
  } const cases[] = {
      {"empirical", new GTSEmpiricalDistribution(new UTList()), 1},
      {"exponential", Law("exponential", {Real(1e-3)}), 2},
      {"Dirac", Law("Dirac", {Real(1.0)}), 3},
      {"plain expression", Real(4.0), 3},
      {"Weibull", Law("Weibull", {Real(1.0), Int(2)}), 4},
      {"constant", Law("constant", {Real(1.0)}), 5},
      {"uniform", Law("uniform", {Real(1.0), Real(2.0)}), 6},
      {"names are compared exactly", Law("Exponential", {Real(1.0)}), 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes over the distribution made in the table, so each case is freed at the end of its turn.
    std::unique_ptr<GTSDistribution> owned(c.distribution);
    // One classifier for each case, so the type found earlier cannot pass for the result of this
    // one.
    MONTEEventDelayType classifier;
    EXPECT_EQ(classifier.searchDelayType(*c.distribution), 0);
    EXPECT_EQ(classifier.getDelayType(), c.type);
  }
}

// The memory is declared first because the renamer is built on it.
class DelayPrintTest : public ::testing::Test {
protected:
  DelayPrintTest() : renamer(memory) {}
  MONTEDataMemory memory;
  Renamer renamer;
};

// Each selector writes one argument of the law: for uniform(1.5, 3) the first gives 1.5 and the
// second 3. A plain expression has no arguments to choose from and is written whole by either
// selector. A null distribution gives 1 and no text.
TEST_F(DelayPrintTest, SelectorsPickTheArguments) {
  std::unique_ptr<GTSDistribution> uniform(Law("uniform", {Real(1.5), Int(3)}));
  std::unique_ptr<GTSDistribution> weibull(Law("Weibull", {Real(100.0), Int(2)}));
  std::unique_ptr<GTSDistribution> plain(Op(GTSOperator::Mul, {Real(2.0), Int(3)}));
  struct Case {
    char const* name;
    // The selectors in the table share this signature. The Weibull one takes a further flag and is
    // therefore called after the loop.
    int (*print)(UTStreamWriter&, MONTEDataMemory const&, GTSDistribution*);
    GTSDistribution* distribution;
    std::string text;
    int result;
  } const cases[] = {
      {"uniform first", MONTEEvalExpressionsFiles::createEventDelayUniformFirstParameter,
       uniform.get(), "1.5", 0},
      {"uniform second", MONTEEvalExpressionsFiles::createEventDelayUniformSecondParameter,
       uniform.get(), "3", 0},
      {"plain expression for the first", MONTEEvalExpressionsFiles::createEventDelayExpression,
       plain.get(), "( 2.0 * 3 )", 0},
      {"plain expression for the second",
       MONTEEvalExpressionsFiles::createEventDelayUniformSecondParameter, plain.get(),
       "( 2.0 * 3 )", 0},
      {"null distribution", MONTEEvalExpressionsFiles::createEventExpectation, nullptr, "", 1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    StringStreamWriter writer;
    EXPECT_EQ(c.print(writer, memory, c.distribution), c.result);
    EXPECT_EQ(writer.text, c.text);
  }
  StringStreamWriter shape;
  // With false the second argument is written, so Weibull(100.0, 2) gives 2.
  EXPECT_EQ(MONTEEvalExpressionsFiles::createEventDelayWeibullParameters(shape, memory,
                                                                         weibull.get(), false),
            0);
  EXPECT_EQ(shape.text, "2");
}

TEST_F(DelayPrintTest, MissingArgumentsAndEmpiricalDelays) {
  std::unique_ptr<GTSDistribution> one(Law("uniform", {Real(1.5)}));
  StringStreamWriter writer;
  // Asking for a second argument of a law that has one is an error, and nothing is written before
  // it is found.
  EXPECT_EQ(MONTEEvalExpressionsFiles::createEventDelayUniformSecondParameter(writer, memory,
                                                                              one.get()),
            1);
  EXPECT_EQ(writer.text, "");
  std::unique_ptr<GTSDistribution> curve(new GTSEmpiricalDistribution(new UTList()));
  // An empirical delay has no argument to print, which counts as success: the result is 0 and the
  // text stays empty. Callers cannot take 0 to mean that something was written.
  EXPECT_EQ(MONTEEvalExpressionsFiles::createEventDelayExpression(writer, memory, curve.get()), 0);
  EXPECT_EQ(writer.text, "");
}

TEST_F(DelayPrintTest, DistributionPrinterWritesPlainExpressionsOnly) {
  std::unique_ptr<GTSDistribution> plain(Bool(true));
  std::unique_ptr<GTSDistribution> law(Law("exponential", {Real(1.0)}));
  StringStreamWriter writer;
  EXPECT_EQ(MONTEDistributionPrinter(memory).PrintDistribution(*plain, writer), 0);
  // The law is accepted with 0 but adds nothing. Both calls use one writer, so the single "true"
  // below proves it.
  EXPECT_EQ(MONTEDistributionPrinter(memory).PrintDistribution(*law, writer), 0);
  EXPECT_EQ(writer.text, "true");
}

}  // namespace
