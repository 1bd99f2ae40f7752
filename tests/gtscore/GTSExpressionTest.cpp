// Tests of GTS expressions and distributions: operator name tables, copies, visitor dispatch.
#include "gtscore/GTSExpression.h"

#include <gtest/gtest.h>

#include "gtscore/GTSDistributionVisitor.h"
#include "gtscore/GTSEmpiricalDistribution.h"
#include "tests/gtscore/GTSTestSupport.h"

using namespace gtstest;

namespace {

// An expression whose copy fails with a given code.
class FailingExpression : public GTSConstant {
public:
  explicit FailingExpression(int code) : GTSConstant(UTVariant()), m_Code(code) {}
  int Copy(GTSExpression*&) override { return m_Code; }

private:
  int m_Code;
};

class KindRecorder : public GTSDistributionVisitor {
public:
  int VisitStandardDistribution(GTSStandardDistribution&) override { return kind = 1; }
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution&) override { return kind = 2; }
  int VisitExpression(GTSExpression&) override { return kind = 3; }
  int kind = 0;
};

}  // namespace

TEST(GTSOperator, NameTables) {
  struct Case {
    char const* name;
    UTVariant identifier;
    char const* xml;
    char const* txt;
    char const* opsa;
  } cases[] = {
      {"not", UTVariant(0), "not", "not", "not"},
      {"unary plus", UTVariant(9), "plus", "+", "pos"},
      {"unary minus", UTVariant(10), "minus", "-", "neg"},
      {"add", UTVariant(11), "add", "+", "add"},
      {"div", UTVariant(14), "div", "/", "div"},
      {"ite", UTVariant(15), "ite", "ifThenElse", "ifThenElse"},
      {"intdiv", UTVariant(20), "intdiv", "div", "intdiv"},
      {"count", UTVariant(28), "count", "#", "count"},
      {"Integer", UTVariant(30), "Integer", "Integer", "Integer"},
      {"beyond the table", UTVariant(31), "", "", ""},
      {"negative", UTVariant(-1), "", "", ""},
      {"held by name", UTVariant(UTString("neg")), "neg", "neg", "neg"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.xml, GTSOperator::OperatorNameToString(c.identifier).ToCString());
    EXPECT_STREQ(c.txt, GTSOperator::OperatorNameToTxtString(c.identifier).ToCString());
    EXPECT_STREQ(c.opsa, GTSOperator::OperatorNameToOPSAString(c.identifier).ToCString());
  }
  for (int id = 0; id < GTSOperator::OperatorNumber; ++id) {
    SCOPED_TRACE(id);
    UTVariant back = GTSOperator::OperatorNameToVariant(GTSOperator::OperatorNameToString(UTVariant(id)));
    EXPECT_TRUE(back.IsInt());
    EXPECT_EQ(id, back.ToInteger());
  }
  char const* byName[] = {"neg", "Not", "hypot", ""};
  for (char const* name : byName) {
    SCOPED_TRACE(name);
    UTVariant variant = GTSOperator::OperatorNameToVariant(name);
    EXPECT_TRUE(variant.IsString());
    EXPECT_STREQ(name, variant.ToString().ToCString());
  }
}

TEST(GTSOperator, CopyStopsAtTheFirstFailingArgument) {
  GTSOperator* sum = Op(GTSOperator::Add, {new GTSConstant(UTVariant(1)), new FailingExpression(4),
                                           new FailingExpression(1)});
  GTSExpression* marker = reinterpret_cast<GTSExpression*>(0x20);
  GTSExpression* copy = marker;
  EXPECT_EQ(4, sum->Copy(copy));
  EXPECT_EQ(marker, copy);
  delete sum;

  GTSOperator* success = Op(GTSOperator::Min, {new GTSConstant(UTVariant(1)), new FailingExpression(3)}, true);
  success->SetType(GTSExpression::TypeInteger);
  ASSERT_EQ(0, success->Copy(copy));
  GTSOperator* copied = dynamic_cast<GTSOperator*>(copy);
  ASSERT_NE(nullptr, copied);
  // An argument copy that succeeds without result is left out.
  EXPECT_EQ(1, copied->GetArguments()->GetItemNumber());
  EXPECT_TRUE(copied->IsBuiltin());
  EXPECT_EQ(0, copied->GetType());
  EXPECT_EQ(GTSOperator::Min, copied->GetIdentifier().ToInteger());
  delete copied;
  delete success;
}

TEST(GTSConstant, CopyKeepsTheValueAndResetsTheType) {
  GTSConstant symbol(UTVariant(UTString("ON"), 7));
  symbol.SetType(GTSExpression::TypeBoolean);
  GTSExpression* copy = nullptr;
  ASSERT_EQ(0, symbol.Copy(copy));
  GTSConstant* constant = static_cast<GTSConstant*>(copy);
  EXPECT_TRUE(constant->GetConstant().IsSymbol());
  EXPECT_STREQ("ON", constant->GetConstant().ToString().ToCString());
  EXPECT_EQ(7, constant->GetConstant().ToInteger());
  EXPECT_EQ(0, constant->GetType());
  delete copy;
}

TEST(GTSVariableReference, CopyAndSetVariable) {
  GTSVariable target("t", 1, 0, nullptr, false, "");
  GTSVariable source("s", 2, 5, nullptr, true, "Dom");
  GTSVariableReference reference(target);
  GTSVariableReference* copy = nullptr;
  ASSERT_EQ(0, reference.Copy(copy));
  EXPECT_EQ(&target, copy->GetVariable());
  delete copy;
  GTSVariableReference other(source);
  EXPECT_EQ(0, reference.SetVariable(other));
  EXPECT_STREQ("s", target.GetName().ToCString());
  EXPECT_EQ(5, target.GetId());
  EXPECT_EQ(2u, target.GetType());
  EXPECT_STREQ("Dom", target.GetTypeName().ToCString());
  EXPECT_TRUE(target.IsStateVariable());
}

TEST(GTSDistribution, VisitorsReceiveEachKindThroughItsOwnOperation) {
  GTSConstant expression(UTVariant(1.0));
  GTSStandardDistribution standard("exponential", nullptr);
  GTSEmpiricalDistribution empirical(nullptr);
  struct Case {
    char const* name;
    GTSDistribution* distribution;
    int kind;
  } cases[] = {{"expression", &expression, 3}, {"standard", &standard, 1},
               {"empirical", &empirical, 2}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    KindRecorder recorder;
    EXPECT_EQ(c.kind, c.distribution->Accept(recorder));
    EXPECT_EQ(c.kind, recorder.kind);
  }
}
