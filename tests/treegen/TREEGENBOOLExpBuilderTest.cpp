// Boolean-equation route: state gates over event sets, value gates over state gates, and the
// glue's tuple gates and or-chains, read back through the equation text.
#include "treegen/TREEGENBOOLExpBuilder.h"

#include <gtest/gtest.h>

#include <string>

#include "treegen/TREEGENBooleanEquation.h"
#include "treegen/TREEGENComposedModel.h"
#include "treegen/TREEGENComposedModelOptimizer.h"
#include "treegen/TREEGENFaultTreeTXTPrinter.h"
#include "treegen/TREEGENPartitionBuilder.h"
#include "treegen/TREEGENVariableDomain.h"
#include "tests/treegen/TreegenTestSupport.h"
#include "utility/UTAVLTree.h"

using treegentest::LoadModel;
using treegentest::StringWriter;

namespace {

// The route's trees; equations are freed with their formulas, none being shared.
struct Trees {
  UTAVLTree domains{TREEGENVariableDomain::CompareByVariable};
  UTAVLTree equations{TREEGENBooleanEquation::CompareByBooleanVariables};
  ~Trees() {
    domains.DeleteItems(TREEGENVariableDomain::Free);
    equations.DeleteItems(TREEGENBooleanEquation::FreeWithExpression);
  }
  std::string Text() {
    StringWriter writer;
    TREEGENFaultTreeTXTPrinter printer;
    printer.PrintFaultTree(equations, writer);
    return writer.text;
  }
};

}  // namespace

TEST(TREEGENBOOLExpBuilder, StatesAndValuesOfWholeModels) {
  struct Case {
    char const* file;
    char const* text;
  };
  Case const cases[] = {
      // x = true is reached by {a} and by {b}: one gate per set and the state's gate over both.
      {"two_events.xml",
       "AND_0 = 1  ;\n"
       "AND_1 = ( a & -b )  ;\n"
       "AND_2 = ( -a & b )  ;\n"
       "AND_3 = ( AND_1 | AND_2 )  ;\n"
       "x_false = AND_0  ;\n"
       "x_true = AND_3  ;\n"},
      // A one-event model gives the bare literal.
      {"one_event.xml",
       "AND_0 = 1  ;\nAND_1 = e  ;\nx_false = AND_0  ;\nx_true = AND_1  ;\n"},
      // doneN = false holds only in the transient initial state: no gate.
      {"immediate.xml",
       "AND_0 = ( -slow & now )  ;\n"
       "AND_1 = ( slow & now )  ;\n"
       "doneE_false = AND_0  ;\n"
       "doneE_true = AND_1  ;\n"
       "doneN_true = ( AND_0 | AND_1 )  ;\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.file);
    auto model = LoadModel(c.file);
    ASSERT_TRUE(model);
    Trees trees;
    StringWriter log;
    TREEGENBOOLExpBuilder builder(&log);
    ASSERT_EQ(0, builder.CompileGTSIntoBooleanEquations(*model, trees.domains, trees.equations));
    EXPECT_EQ(c.text, trees.Text());
    EXPECT_EQ(0u, log.text.find("  Generate Reach graph ...\n\n  Number of states: "));
  }
}

TEST(TREEGENBOOLExpBuilder, GlueValuesAreOrChainsOfTupleGates) {
  auto model = LoadModel("pumps.xml");
  ASSERT_TRUE(model);
  TREEGENPartitionBuilder partitioner;
  TREEGENComposedModel* composed = nullptr;
  ASSERT_EQ(0, partitioner.Partition(*model, composed));
  TREEGENComposedModelOptimizer optimizer;
  ASSERT_EQ(0, optimizer.Optimize(*composed));
  Trees trees;
  StringWriter log;
  TREEGENBOOLExpBuilder builder(&log);
  ASSERT_EQ(0, builder.CompileComposedModelIntoBoolExpressions(*composed, trees.domains,
                                                               trees.equations));
  std::string text = trees.Text();
  // supplied = P1.output or P2.output over the four tuples of the outputs' values: true is
  // reached by three of them, through a chain of "Var_" links.
  EXPECT_NE(std::string::npos, text.find("supplied_false = Var_6  ;\n"));
  EXPECT_NE(std::string::npos, text.find("Var_6 = ( P1.output_false & P2.output_false )  ;\n"));
  EXPECT_NE(std::string::npos, text.find("supplied_true = ( Var_11 | Var_10 )  ;\n"));
  EXPECT_NE(std::string::npos, text.find("Var_11 = ( Var_9 | Var_8 )  ;\n"));
  EXPECT_NE(std::string::npos, text.find("Var_9 = Var_7  ;\n"));
  // source is a constant without gate: the tuple of P1.input has no literal.
  EXPECT_NE(std::string::npos, text.find("P1.input_true = Var_3  ;\nP1.output_false"));
  EXPECT_NE(std::string::npos, text.find("Var_3 = 1  ;\n"));
  // The log lists the part, its new equations, then every domain with the glue's.
  EXPECT_NE(std::string::npos, log.text.find("  Compile part...\n    Number of basic events : 5."));
  EXPECT_NE(std::string::npos, log.text.find("Domain: VarName = supplied\n  Values: \nfalse : "
                                             "supplied_false\ntrue : supplied_true\n"));
  delete composed;
}
