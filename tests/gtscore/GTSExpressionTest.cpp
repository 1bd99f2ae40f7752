// Tests of GTS expressions and distributions: operator name tables, copies, visitor dispatch.
#include "gtscore/GTSExpression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gtscore/GTSDistributionVisitor.h"
#include "gtscore/GTSEmpiricalDistribution.h"
#include "tests/gtscore/GTSTestSupport.h"
#include "utility/UTListCell.h"

using namespace gtstest;

namespace {

// An expression whose copy fails with a given code.
class FailingExpression : public GTSConstant {
public:
  // The base gets a default variant because these tests use nothing but the code; each instance
  // carries its own code, so the result shows which argument failed.
  explicit FailingExpression(int code) : GTSConstant(UTVariant()), m_Code(code) {}
  // The out parameter is left untouched, so the caller gets a code but no node.
  int Copy(GTSExpression*&) override { return m_Code; }

private:
  int m_Code;
};

// Each callback stores its own number and returns it as well, so a test can check both which
// callback ran and that the result travels back to the caller.
class KindRecorder : public GTSDistributionVisitor {
public:
  int VisitStandardDistribution(GTSStandardDistribution&) override { return kind = 1; }
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution&) override { return kind = 2; }
  int VisitExpression(GTSExpression&) override { return kind = 3; }
  // Zero is none of the callback numbers, so a dispatch that reaches no callback can be told
  // apart.
  int kind = 0;
};

}  // namespace

TEST(GTSOperator, NameTables) {
  // Each row gives one identifier and its three spellings, which can differ or cross over: 14 is
  // "div" in XML and "/" in text, while "div" in text belongs to 20. Numbers outside the table,
  // such as 31 and -1, give empty strings, and an identifier held by name comes back unchanged in
  // all three.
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
  // The XML name of each number must lead back to that same number. If two operators shared a
  // name, one of them would return as the other and fail here.
  for (int id = 0; id < GTSOperator::OperatorNumber; ++id) {
    SCOPED_TRACE(id);
    UTVariant back = GTSOperator::OperatorNameToVariant(GTSOperator::OperatorNameToString(UTVariant(id)));
    EXPECT_TRUE(back.IsInt());
    EXPECT_EQ(id, back.ToInteger());
  }
  // None of these is an XML name, so they stay strings: "neg" is the OPSA spelling of 10, whose
  // XML name is "minus", and "Not" differs from "not" by case.
  char const* byName[] = {"neg", "Not", "hypot", ""};
  for (char const* name : byName) {
    SCOPED_TRACE(name);
    UTVariant variant = GTSOperator::OperatorNameToVariant(name);
    EXPECT_TRUE(variant.IsString());
    EXPECT_STREQ(name, variant.ToString().ToCString());
  }
}

TEST(GTSOperator, CopyStopsAtTheFirstFailingArgument) {
  // The two failing arguments carry different codes, so a result of 4 shows that the copy ended at
  // the second argument; going on to the third would risk replacing it with 1.
  GTSOperator* sum = Op(GTSOperator::Add, {new GTSConstant(UTVariant(1)), new FailingExpression(4),
                                           new FailingExpression(1)});
  // The marker is compared and never dereferenced. Being non-null, it tells an untouched out
  // parameter from one that was reset to null.
  GTSExpression* marker = reinterpret_cast<GTSExpression*>(0x20);
  GTSExpression* copy = marker;
  EXPECT_EQ(4, sum->Copy(copy));
  EXPECT_EQ(marker, copy);
  delete sum;

  // Code 3 does not stop the copy as 4 did: the operator still returns 0, and its copy holds just
  // the constant.
  GTSOperator* success = Op(GTSOperator::Min, {new GTSConstant(UTVariant(1)), new FailingExpression(3)}, true);
  success->SetType(GTSExpression::TypeInteger);
  // The variable still holds the marker here, so a failure must end the test before the cast below
  // reads that address.
  ASSERT_EQ(0, success->Copy(copy));
  GTSOperator* copied = dynamic_cast<GTSOperator*>(copy);
  ASSERT_NE(nullptr, copied);
  // An argument copy that succeeds without result is left out.
  EXPECT_EQ(1, copied->GetArguments()->GetItemNumber());
  EXPECT_TRUE(copied->IsBuiltin());
  // The builtin flag and the identifier are carried over but the type is not, so whoever needs the
  // type must set it on the copy.
  EXPECT_EQ(0, copied->GetType());
  EXPECT_EQ(GTSOperator::Min, copied->GetIdentifier().ToInteger());
  delete copied;
  delete success;
}

TEST(GTSConstant, CopyKeepsTheValueAndResetsTheType) {
  // The symbol holds a text and a number, and both must survive the copy: "ON" and 7.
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
  // The copied reference shares the variable instead of duplicating it, so the variable must
  // outlive both references.
  EXPECT_EQ(&target, copy->GetVariable());
  delete copy;
  GTSVariableReference other(source);
  // The fields are written into the variable that the reference points to; the reference is not
  // redirected. The object target itself turns from "t" with type 1 and id 0 into "s" with type 2
  // and id 5.
  EXPECT_EQ(0, reference.SetVariable(other));
  EXPECT_STREQ("s", target.GetName().ToCString());
  EXPECT_EQ(5, target.GetId());
  EXPECT_EQ(2u, target.GetType());
  EXPECT_STREQ("Dom", target.GetTypeName().ToCString());
  EXPECT_TRUE(target.IsStateVariable());
}

// Expression nodes and instructions come from pools by object size: nodes released through the
// base class go back to the pool of their own size, and the nodes made next from those pools
// never share storage with the live ones.
TEST(GTSExpression, PooledNodesOfEachKindStayApart) {
  // Two variables with different names are used so that a node overwritten by a later tree shows
  // up in the text.
  GTSVariable v("v", 3, 0, nullptr, true, "");
  GTSVariable w("w", 3, 1, nullptr, true, "");
  // The tree as text: operators by id, references by name, constants by value.
  struct Text {
    // The function calls itself for each argument and puts a comma after each one, so a Not of the
    // symbol "on" reads "0(on,)".
    static std::string Of(GTSExpression* e) {
      if (auto* op = dynamic_cast<GTSOperator*>(e)) {
        std::string text = std::to_string(op->GetIdentifier().ToInteger()) + "(";
        // List positions start at 1, and a null cell ends the loop.
        for (UTListCell* cell = op->GetArguments()->GetNthCell(1); cell;
             cell = cell->GetNextCell())
          text += Of(static_cast<GTSExpression*>(cell->GetItem())) + ",";
        return text + ")";
      }
      if (auto* ref = dynamic_cast<GTSVariableReference*>(e))
        return ref->GetVariable()->GetName().ToCString();
      // Whatever is neither operator nor reference is taken for a constant without a check, so
      // trees given to this function may hold just these three kinds.
      return static_cast<GTSConstant*>(e)->GetConstant().ToString().ToCString();
    }
  };
  // Each tree takes three operators, one reference and three constants. The parity of k chooses
  // the symbol, so 59 gives "on" and 10 gives "off".
  auto build = [&](int k, GTSVariable* x) {
    return Op(GTSOperator::And, {Op(GTSOperator::Eq, {Ref(x), new GTSConstant(UTVariant(k))}),
                                 Op(GTSOperator::Not, {Symbol(k % 2 ? "on" : "off")}),
                                 new GTSConstant(UTVariant(k + 1))});
  };
  GTSOperator* first = build(1, &v);
  GTSExpression* copy = nullptr;
  ASSERT_EQ(0, first->Copy(copy));
  // The text is taken while the first tree is still alive, then compared again after its nodes
  // were released and others were made.
  std::string const expected = Text::Of(copy);
  GTSInstruction* assignment = new GTSInstruction(Ref(&v), new GTSConstant(UTVariant(7)));
  // This returns a whole tree of nodes for reuse. If the copy shared any of them, the trees built
  // below could overwrite it.
  delete first;
  std::vector<GTSOperator*> others;
  for (int k = 10; k < 60; ++k) {
    others.push_back(build(k, &w));
    // This kind adds a member to the constant and is released through the base class, so its block
    // must not be handed out later as storage for a node of another size.
    delete static_cast<GTSExpression*>(new FailingExpression(k));
  }
  EXPECT_EQ(expected, Text::Of(copy));
  EXPECT_EQ("2(7(v,1,),0(on,),2,)", expected);
  EXPECT_EQ("2(7(w,10,),0(off,),11,)", Text::Of(others.front()));
  EXPECT_EQ("2(7(w,59,),0(on,),60,)", Text::Of(others.back()));
  EXPECT_EQ(&v, assignment->GetVariableReference()->GetVariable());
  EXPECT_EQ(7, static_cast<GTSConstant*>(assignment->GetExpression())->GetConstant().ToInteger());
  for (GTSOperator* other : others) delete other;
  delete assignment;
  delete copy;
}

TEST(GTSDistribution, VisitorsReceiveEachKindThroughItsOwnOperation) {
  // A plain expression also serves as a distribution, which is why a constant can stand in this
  // table and reach the expression callback.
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
    // A new recorder for each case keeps the kind left by the previous one from passing the check.
    KindRecorder recorder;
    EXPECT_EQ(c.kind, c.distribution->Accept(recorder));
    EXPECT_EQ(c.kind, recorder.kind);
  }
}
