// VORTModelParser: the engine's model reader: the native text format (recursive descent over the
// model lexer's tokens) and Open-PSA XML (a walk over the document the XML reader builds), with
// the data files of empirical distributions.
#pragma once

#include "quil/src/XML/QUILXMLParser.h"

class QUILXMLDocument;
class QUILXMLNode;
class VORTCCFGroup;
class VORTContainer;
class VORTDeclaration;
class VORTEmpiricalDistribution;
class VORTGate;
class VORTInterpreter;
class VORTModel;
class VORTModelLexer;
class VORTPath;
class VORTStochasticExpression;
class VORTTerm;
class VORTToken;

// Every operation takes the engine's error counter; reading stops at the first error and what
// was built before it stays in the model. A term returned to the caller belongs to it; once the
// counter is non-zero the term operations delete what they built and return null. Errors are
// raised through the interpreter; the XML reader's messenger is the engine's. Counted as
// "VORTModelParser".
class VORTModelParser : public QUILXMLParser {
public:
  // Deepest nesting of formulas and expressions in a text file; deeper input is a syntax error
  // at the token, so that reading never exhausts the stack.
  static constexpr int kMaximumNesting = 1000;

  // Creates the lexer; position 0, no model.
  explicit VORTModelParser(VORTInterpreter* interpreter);
  ~VORTModelParser();
  VORTModelParser(const VORTModelParser&) = delete;
  VORTModelParser& operator=(const VORTModelParser&) = delete;

  VORTInterpreter* GetInterpreter() const { return _interpreter; }
  VORTModelLexer* GetLexer() const { return _lexer; }
  int GetPosition() const { return _position; }
  VORTModel* GetModel() const { return _model; }
  // The model reset puts back position 0 and no model.
  void ResetState() {
    _position = 0;
    _model = nullptr;
  }

  // Native text format. The file is opened and closed by the caller.
  void ParseTextFile(unsigned* errors, FILE* file, const char* fileName, VORTModel* model);
  void ParseDeclarations(unsigned* errors, VORTContainer* container);
  void ParseDeclaration(unsigned* errors, VORTContainer* container);
  void ParseInstance(unsigned* errors, VORTContainer* container);
  void ParseExtends(unsigned* errors, VORTContainer* container);
  void ParseClones(unsigned* errors, VORTContainer* container);
  void ParseEmbeds(unsigned* errors, VORTContainer* container);
  void ParseCCFGroup(unsigned* errors, VORTContainer* container);
  void ParseLabel(VORTDeclaration* declaration);
  // The current token as a new path (identifier or path); 10093 "path" otherwise, null.
  VORTPath* ParsePath(unsigned* errors, bool singleName);
  // Consumes and returns the current token when it has that kind; 10093 (or 10091 at the end of
  // the input) otherwise, null.
  VORTToken* ExpectToken(unsigned* errors, int kind);

  VORTGate* ParseFormula(unsigned* errors, VORTContainer* container);
  VORTGate* ParseAndFormula(unsigned* errors, VORTContainer* container);
  VORTGate* ParseNotFormula(unsigned* errors, VORTContainer* container);
  VORTGate* ParseFormulaPrimary(unsigned* errors, VORTContainer* container);
  void ParseFormulaArguments(unsigned* errors, VORTGate* gate, VORTContainer* container);
  VORTStochasticExpression* ParseStochasticExpression(unsigned* errors, VORTContainer* container);
  VORTStochasticExpression* ParseOrExpression(unsigned* errors, VORTContainer* container);
  VORTStochasticExpression* ParseAndExpression(unsigned* errors, VORTContainer* container);
  VORTStochasticExpression* ParseNotExpression(unsigned* errors, VORTContainer* container);
  VORTStochasticExpression* ParseAddExpression(unsigned* errors, VORTContainer* container);
  VORTStochasticExpression* ParseSubtractionTerm(unsigned* errors, VORTContainer* container);
  VORTStochasticExpression* ParseMulExpression(unsigned* errors, VORTContainer* container);
  VORTStochasticExpression* ParseDivisionTerm(unsigned* errors, VORTContainer* container);
  VORTStochasticExpression* ParseNegExpression(unsigned* errors, VORTContainer* container);
  VORTStochasticExpression* ParsePrimaryExpression(unsigned* errors, VORTContainer* container);
  void ParseFunctionArguments(unsigned* errors, VORTStochasticExpression* term,
                              VORTContainer* container);
  VORTStochasticExpression* ParseIfThenElse(unsigned* errors, VORTContainer* container);
  VORTStochasticExpression* ParseSwitch(unsigned* errors, VORTContainer* container);
  VORTStochasticExpression* ParseEmpiricalDistribution(unsigned* errors, VORTContainer* container);
  VORTStochasticExpression* ParseHistogram(unsigned* errors, VORTContainer* container);

  // Open-PSA. A null name gives 10001, a file that cannot be opened (or a folder) 10003; both
  // stay in the messenger. Other messages are printed before the call returns.
  void ParseOpenPSAFile(unsigned* errors, const char* fileName, VORTModel* model);
  void ReadOpenPSADocument(unsigned* errors, QUILXMLDocument* document, VORTModel* model);
  void ReadOpenPSADeclarations(unsigned* errors, QUILXMLNode* element, VORTContainer* container);
  void ReadOpenPSAFormula(unsigned* errors, QUILXMLNode* element, VORTContainer* container,
                          VORTGate** result);
  void ReadOpenPSAExpression(unsigned* errors, QUILXMLNode* element, VORTContainer* container,
                             VORTStochasticExpression** result);
  void ReadOpenPSACCFGroup(unsigned* errors, QUILXMLNode* element, VORTContainer* container);

  // Data files of empirical distributions and histograms: called while the counter is 0; on
  // failure adds to it and leaves the distribution for the caller to delete.
  void ReadEmpiricalDistributionFile(unsigned* errors, VORTEmpiricalDistribution* distribution);
  void CheckEmpiricalDistribution(unsigned* errors, VORTEmpiricalDistribution* distribution);

  // Common-cause factors are read into slots 0 upward (StoreFactor replaces and deletes what was
  // there), then moved to their levels: beta-factor 1 factor to level m (m members), MGL m - 1
  // factors to levels 2 to m, alpha- and phi-factor m factors to levels 1 to m. False, with the
  // factors left in place, for another count.
  static void StoreFactor(VORTCCFGroup* group, int slot, VORTStochasticExpression* factor);
  static bool PlaceFactorsByLevel(VORTCCFGroup* group, int count);
  // The purity of a container: the model's flag for the model, false for blocks.
  static bool IsPureContainer(VORTContainer* container);
  // fopen(name, "r"), except that a folder counts as a file that cannot be opened (reading one
  // fails on the first byte, which would look like an empty file). Null for a null name; on
  // failure errno holds the reason (EISDIR for a folder).
  static FILE* OpenInputFile(const char* fileName);
  // The kind of an expression functor name (0 to 64), or -1.
  static int GetExpressionKind(const char* name);
  // The functor name of an expression kind, or null.
  static const char* GetExpressionName(int kind);
  // Replaces the five predefined entities and numeric character references of a text read from
  // XML by their characters; null for null. The caller releases the result.
  static char* DecodeEntities(const char* text);

private:
  VORTToken* _Current();
  int _CurrentKind();
  void _Consume() { ++_position; }
  // Raises code at the token, or 10091 without location when the token is null.
  void _RaiseAt(unsigned* errors, int code, VORTToken* token, const char* argument);
  void _Raise(unsigned* errors, int code, QUILXMLNode* node, const char* argument);
  bool _IsPure();
  // Checks the closing `end` or `;` of a declaration with an optional body.
  void _ParseBodyOrSemicolon(unsigned* errors, VORTContainer* declaration);
  void _ParseBody(unsigned* errors, VORTContainer* declaration);
  // An integer token's value; 10072 at the token when it is beyond 32 bits.
  bool _ParseIntegerToken(unsigned* errors, int* value);
  // Closing `)` of an argument list (10091 or 10093 "')'").
  void _ExpectClosing(unsigned* errors, int kind);
  // Enters one level of formula or expression nesting; false (with 10090) when too deep.
  bool _Enter(unsigned* errors);
  void _Leave() { --_depth; }
  // Deletes an unattached term and returns null.
  static VORTTerm* _Drop(VORTTerm* term);

  // Open-PSA helpers.
  const char* _RequireAttribute(unsigned* errors, QUILXMLNode* element, const char* name);
  void _ReadLabel(QUILXMLNode* label, VORTDeclaration* declaration);
  // The name of the gate or house event whose definition holds the element; "" when none.
  static const char* _NameOfDefinition(QUILXMLNode* element);
  void _ReadVariable(unsigned* errors, QUILXMLNode* element, VORTContainer* container, int kind);
  void _ReadBasicEvent(unsigned* errors, QUILXMLNode* element, VORTContainer* container);
  void _ReadParameter(unsigned* errors, QUILXMLNode* element, VORTContainer* container);
  // Frees the children of a declaration element once it has been read without error.
  void _DropReadElement(const unsigned* errors, QUILXMLNode* element);
  void _ReadCCFStandard(unsigned* errors, QUILXMLNode* element, VORTCCFGroup* group);
  VORTPath* _NewPath(QUILXMLNode* element, const char* name, VORTContainer* container);
  bool _IsExpressionElement(QUILXMLNode* node);
  bool _IsFormulaElement(QUILXMLNode* node);
  VORTStochasticExpression* _NewUniformDelay(VORTContainer* container, VORTTerm* low,
                                             VORTTerm* high, VORTTerm* time);
  void _QualifyPrivateReferences(VORTModel* model);
  // The engine's form of a standard periodic test whose time argument was taken off: the
  // function when the time is the mission time, otherwise null with 10095 counted. Takes both.
  VORTStochasticExpression* _AtTime(unsigned* errors, QUILXMLNode* element,
                                    VORTStochasticExpression* function,
                                    VORTStochasticExpression* time);
  // 10095 naming an element of the standard that the engine does not read; 10090 for others.
  void _RaiseUnread(unsigned* errors, QUILXMLNode* node);

  VORTInterpreter* _interpreter;
  VORTModelLexer* _lexer;
  int _position;
  VORTModel* _model;
  int _depth;
  // Whether the text nested beyond kMaximumNesting, reported once.
  bool _tooDeep;
  // Private components of the Open-PSA document being read (blocks, not owned).
  class QUILList* _privateScopes;
};
