// GTSLintEngine: the type checker: synthesises a type for every expression of the model, compares
// it with the type its context expects and records each problem, with context lines, in the
// run's messenger.
#pragma once

class QUILMessage;
class QUILMessenger;
class QUILStringStream;

namespace guardlint {

class GTSBlock;
class GTSElement;
class GTSEvent;
class GTSExpression;
class GTSInstruction;
class GTSModel;
class GTSObserver;
class GTSParameter;
class GTSPrinter;
class GTSShell;
class GTSTransition;
class GTSType;
class GTSVariable;

// Counted as "GTSLintEngine". Never stops early; changes the model only by storing synthesised
// types and asking it for types. Its messages carry no file, line or column.
class GTSLintEngine {
public:
  enum Position { DECLARATION = 0, TRANSITION = 1, INITIALIZATION = 2, ASSERTION = 3 };
  enum TypeErrorCode {
    GTSTypeError_TypeMismatch = 20001,
    GTSTypeError_ChildExpressionNotOfTheExpectedType = 20011,
    GTSTypeError_OperandsTypeMismatch = 20012,
    // An operator with fewer operands than it takes, and one with more.
    GTSTypeError_WrongNumberOfOperands = 20013,
    GTSTypeError_TooManyOperands = 20014,
    GTSTypeError_AttributeNotOfTheExpectedType = 20021,
    GTSTypeError_ExpressionNotOfTheExpectedType = 20022
  };
  enum TypeWarningCode { GTSTypeWarning_OperandsTypeMismatch = 21011 };

  explicit GTSLintEngine(GTSShell* shell);
  ~GTSLintEngine();
  GTSLintEngine(const GTSLintEngine&) = delete;
  GTSLintEngine& operator=(const GTSLintEngine&) = delete;

  GTSShell* GetShell() const { return _shell; }
  QUILMessenger* GetMessenger() const { return _messenger; }
  GTSPrinter* GetPrinter() const { return _printer; }
  QUILStringStream* GetStream() const { return _stream; }
  const char* GetStreamString();
  void ResetStreamString();
  GTSModel* GetModel() const { return _model; }
  void SetModel(GTSModel* model) { _model = model; }
  const char* GetFileName() const { return _fileName; }
  // Keeps a copy.
  void SetFileName(const char* fileName);

  // Checks every block in name order; nothing for null.
  void CheckModel(GTSModel* model);

  static bool IsTypeErrorCode(int code) { return code >= 20001 && code <= 20022; }
  static bool IsTypeWarningCode(int code) { return code == 21011; }

private:
  void _InitializeMessagePatterns();
  void _CheckBlock(GTSBlock* block);
  void _CheckVariableDeclaration(GTSVariable* variable);
  void _CheckParameterDeclaration(GTSParameter* parameter);
  void _CheckEventDeclaration(GTSEvent* event);
  void _CheckObserverDeclaration(GTSObserver* observer);
  void _CheckTransition(GTSTransition* transition);
  void _CheckInstruction(GTSInstruction* instruction);
  void _CheckChildrenOfInstruction(GTSInstruction* instruction);
  void _MatchAttributeType(GTSElement* element, const char* name, GTSType* expected);
  // The stored type of the node (synthesised and stored here); Any for a null node.
  GTSType* _SynthesizeTypeOfExpression(GTSExpression* expression);
  void _SynthesizeTypeOfChildrenOfExpression(GTSExpression* expression);
  // Synthesises the operands, then reports 20013 or 20014 when their number does not fit the
  // operator; false when there are too few for the operator's own rule to look at.
  bool _SynthesizeOperands(GTSExpression* expression);
  void _MatchTypeOfExpression(GTSExpression* expression, GTSType* expected);
  void _MatchTypeOfChildrenOfExpression(GTSExpression* expression, GTSType* expected);
  void _MatchTypeOfChildExpression(GTSExpression* expression, GTSExpression* child,
                                   GTSType* expected);
  bool _AreAllChildrenOfExpressionInteger(GTSExpression* expression);
  GTSType* _SynthesizeEquality(GTSExpression* expression);
  GTSType* _SynthesizeIfThenElse(GTSExpression* expression);
  // Raises a message of the checker and gives it its context lines.
  void _Raise(int code, const char* argument1 = nullptr, const char* argument2 = nullptr);
  void _SetMessageContext(QUILMessage* message);

  GTSShell* _shell;
  GTSPrinter* _printer;
  QUILStringStream* _stream;
  QUILMessenger* _messenger;
  GTSModel* _model;
  char* _fileName;
  Position _position;
  GTSBlock* _currentBlock;
  GTSElement* _currentDeclaration;
  GTSTransition* _currentTransition;
  GTSInstruction* _currentInstruction;
  GTSExpression* _currentExpression;
};

}  // namespace guardlint
