// TREEGENBOOLExpBuilder: the Boolean-equation route's builder: one gate per stable state over
// its event sets ("AND_<n>"), and one gate per variable value ("<variable>_<value>") over the
// gates of the states that hold it, for a whole model or for each part of a composed model.
#pragma once

class GTSAbstractModel;
class GTSModel;
class TREEGENBooleanExpression;
class TREEGENBooleanVariable;
class TREEGENComposedModel;
class TREEGENPart;
class UTArray;
class UTAVLTree;
class UTBitSet;
class UTList;
class UTTextWriter;

class TREEGENBOOLExpBuilder {
public:
  // The log is not owned; null writes no trace.
  explicit TREEGENBOOLExpBuilder(UTTextWriter* log);
  virtual ~TREEGENBOOLExpBuilder();

  // domains holds TREEGENVariableDomain items (ordered by CompareByVariable), equations
  // TREEGENBooleanEquation items (ordered by CompareByBooleanVariables); both are the caller's.
  // A failed machine, exploration or decoration is returned; 1 for a bit without event.
  int CompileGTSIntoBooleanEquations(GTSModel& model, UTAVLTree& domains, UTAVLTree& equations);
  int CompileComposedModelIntoBoolExpressions(TREEGENComposedModel& composed, UTAVLTree& domains,
                                              UTAVLTree& equations);
  // variables: the composed model's variables by model-wide identifier.
  int CompilePartIntoBooleanEquations(TREEGENPart& part, UTArray& variables, UTAVLTree& domains,
                                      UTAVLTree& equations);
  // The value gates of an explored model (variables by identifier) or part (variables by
  // model-wide identifier, reached through the part's identifier table).
  int GenerateModelBooleanEquations(UTAVLTree& stateAttributes, UTArray& events,
                                    UTArray& variables, UTAVLTree& domains, UTAVLTree& equations);
  int GeneratePartBooleanEquations(TREEGENPart& part, UTAVLTree& stateAttributes,
                                   UTArray& variables, UTAVLTree& domains, UTAVLTree& equations);
  // The state's gate over its sets (none without set).
  int TransformAListOfBitSetsToBooleanExpression(UTList& sets, UTArray& events,
                                                 TREEGENBooleanVariable*& gate,
                                                 UTAVLTree& equations);
  // A new formula: true for the empty set, the literal of the only event, or the and of one
  // literal per event (negated when absent). 1 and no formula for a bit without event.
  int TransformABitSetToBooleanExpression(UTBitSet& set, UTArray& events,
                                          TREEGENBooleanExpression*& expression);

  // "Domain: VarName = <name>", then each value with the name of its gate.
  static void PrintDomains(UTAVLTree& domains, UTTextWriter& writer);
  // A new gate variable named "<prefix><n>" with its equation (the formula is taken).
  static TREEGENBooleanVariable* NewGate(char const* prefix, int& counter,
                                         TREEGENBooleanExpression* expression,
                                         UTAVLTree& equations);
  // A new gate variable of that name with its equation (the formula is taken).
  static TREEGENBooleanVariable* NewGate(char const* name, TREEGENBooleanExpression* expression,
                                         UTAVLTree& equations);

private:
  TREEGENBOOLExpBuilder(TREEGENBOOLExpBuilder const&) = delete;
  TREEGENBOOLExpBuilder& operator=(TREEGENBOOLExpBuilder const&) = delete;

  int AddStateToValues(TREEGENBooleanVariable& stateGate, GTSAbstractModel* part,
                       class GTSExecutionContext& context, UTArray& variables,
                       UTAVLTree& domains, UTAVLTree& equations);

  UTTextWriter* _log;
  int _andCounter;
};
