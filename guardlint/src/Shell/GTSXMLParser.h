// GTSXMLParser: reads GTS XML model files (guardlint's dialect) into guardlint's model, one file
// after the other into the same model, reporting every problem and skipping the element at fault.
#pragma once

#include <cstdio>

class QUILMessage;
class QUILMessenger;
class QUILXMLDocument;
class QUILXMLNode;
class QUILXMLParser;

namespace guardlint {

class GTSBlock;
class GTSElement;
class GTSExpression;
class GTSInstruction;
class GTSModel;
class GTSShell;
class GTSType;

// Counted as "GTSXMLParser". Its XML reader's messenger is the one messenger of the run. Unless
// said otherwise a message carries the current file name and the line of the element at fault.
class GTSXMLParser {
public:
  enum ExecutionErrorCode {
    GTSExecutionError_InternalError = 10000,
    GTSExecutionError_UnableToOpenFile = 10001
  };
  enum ParseErrorCode {
    GTSParseError_MissingElement = 11001,
    GTSParseError_IncorrectElement = 11002,
    GTSParseError_UndeclaredElement = 11003,
    GTSParseError_MissingAttribute = 11004,
    GTSParseError_IncorrectType = 11005,
    GTSParseError_IncorrectAttributeValue = 11006,
    GTSParseError_IncorrectNumberOfChildren = 11007
  };

  explicit GTSXMLParser(GTSShell* shell);
  // Deletes the XML reader and with it the messenger.
  ~GTSXMLParser();
  GTSXMLParser(const GTSXMLParser&) = delete;
  GTSXMLParser& operator=(const GTSXMLParser&) = delete;

  GTSShell* GetShell() const { return _shell; }
  QUILXMLParser* GetParser() const { return _parser; }
  QUILMessenger* GetMessenger() const { return _messenger; }
  GTSModel* GetModel() const { return _model; }
  // The model is not owned.
  void SetModel(GTSModel* model) { _model = model; }

  // 1 when the file cannot be read at all (or no model is set), 0 otherwise, also when the file
  // had syntax or parse errors. The name must outlive the call.
  int LoadModel(const char* fileName);

  static bool IsExecutionErrorCode(int code) { return code >= 10000 && code <= 10001; }
  static bool IsParseErrorCode(int code);
  // Appends " (reason)" to a message's text: the system's reason after the catalogue's text of
  // a file that cannot be opened. A null message or reason is left alone.
  static void AppendReason(QUILMessage* message, const char* reason);

private:
  class CheckingObserver;
  class LoadingObserver;

  void _InitializeMessagePatterns();
  // Loads a regular file without ever holding the document whole: each declaration is loaded
  // as soon as its element is complete, then dropped. Messages and model are those of loading
  // the whole document; a syntax error leaves the XML reader's messages only, as a whole
  // reading would. Into an empty model one reading does it all (a syntax error empties the
  // model again); otherwise a first reading checks the syntax, dropping each element once
  // complete, and the loading reading follows only when it found no error.
  void _LoadModelPieceByPiece(FILE* input);
  bool _IsModelEmpty() const;
  void _LoadInOneReading(QUILXMLDocument* document, FILE* input);
  void _LoadInTwoReadings(QUILXMLDocument* document, FILE* input);
  // One loading reading; the XML reader's result (0, or 1 after a syntax error).
  int _LoadReading(QUILXMLDocument* document, FILE* input);
  void _RaiseIfOrvaneMissing();
  // Adds to the XML reader's header error among the messages from index messagesBefore on that
  // the file is no GTS XML model and where one comes from.
  void _ExplainHeaderError(int messagesBefore);
  // Called as the loading reading opens and closes elements.
  void _OpenElement(QUILXMLNode* element, int depth);
  void _CloseElement(QUILXMLNode* element, int depth);
  // A message of the reader located at the node's line in the current file.
  QUILMessage* _Raise(QUILXMLNode* node, int code, const char* argument1 = nullptr,
                      const char* argument2 = nullptr);
  void _LoadModel(QUILXMLDocument* document);
  void _LoadModel(QUILXMLNode* root);
  void _LoadDomainDeclaration(QUILXMLNode* node);
  void _LoadGTSDeclaration(QUILXMLNode* node);
  // A child of a block's element: a declaration, an assertion or a transition; others ignored.
  void _LoadBlockChild(QUILXMLNode* child, GTSBlock* block);
  void _LoadVariableDeclaration(QUILXMLNode* node, GTSBlock* block);
  void _LoadParameterDeclaration(QUILXMLNode* node, GTSBlock* block);
  void _LoadEventDeclaration(QUILXMLNode* node, GTSBlock* block);
  void _LoadObserverDeclaration(QUILXMLNode* node, GTSBlock* block);
  // Name, type and definition of a parameter or observer; false when the element is skipped.
  bool _LoadTypedDefinition(QUILXMLNode* node, const char*& name, GTSType*& type,
                            GTSExpression*& definition);
  void _LoadTransition(QUILXMLNode* node, GTSBlock* block);
  void _LoadTransitionEvent(QUILXMLNode* node, GTSBlock* block, GTSElement*& event);
  void _LoadTransitionGuard(QUILXMLNode* node, GTSExpression*& guard);
  void _LoadTransitionAction(QUILXMLNode* node, GTSInstruction*& action);
  void _LoadTransitionAssertion(QUILXMLNode* node, GTSInstruction*& assertion);
  void _LoadAssertion(QUILXMLNode* node, GTSBlock* block);
  void _LoadExpression(QUILXMLNode* node, GTSExpression*& expression);
  void _LoadExpressionChildren(QUILXMLNode* node, GTSExpression* expression);
  void _LoadSymbol(QUILXMLNode* node, GTSExpression*& expression);
  void _LoadCurve(QUILXMLNode* node, GTSExpression*& expression);
  void _LoadPoint(QUILXMLNode* node, GTSExpression*& expression);
  void _LoadRealConstant(QUILXMLNode* node, GTSExpression*& expression);
  // "Integer" and "Real": a constant with a "value", else a cast of the first child.
  void _LoadNumber(QUILXMLNode* node, bool integer, GTSExpression*& expression);
  void _LoadInstruction(QUILXMLNode* node, GTSInstruction*& instruction);
  void _LoadInstructionChildren(QUILXMLNode* node, GTSInstruction* instruction);
  void _LoadAssignment(QUILXMLNode* node, GTSInstruction*& instruction);
  void _LoadConditionalAssignment(QUILXMLNode* node, GTSInstruction*& instruction);
  void _LoadConditional(QUILXMLNode* node, GTSInstruction*& instruction);
  void _LoadVariable(QUILXMLNode* node, const char*& name);
  void _LoadType(QUILXMLNode* node, GTSType*& type);
  void _LoadAttributes(QUILXMLNode* node, GTSElement* element);
  void _LoadAttribute(QUILXMLNode* node, GTSElement* element);
  // The attribute's text (the tree's, not a copy), or null after message 11004.
  const char* _LoadXMLAttribute(QUILXMLNode* node, const char* name);

  GTSShell* _shell;
  QUILXMLParser* _parser;
  QUILMessenger* _messenger;
  // Where _Raise records its messages: the messenger, or the messages held back while a
  // single reading may still meet a syntax error.
  QUILMessenger* _raisedTo;
  GTSModel* _model;
  const char* _inputFileName;
  // State of the loading reading: inside the first root named "orvane" (met once it has been),
  // and the block whose children are being loaded (null inside a block left out).
  bool _inOrvane;
  bool _orvaneMet;
  GTSBlock* _openBlock;
  // The instructions of the block's assertion being read, until its element closes.
  GTSInstruction* _openAssertion;
};

}  // namespace guardlint
