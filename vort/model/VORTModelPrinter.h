// VORTModelPrinter: the engine's printer of models and results: models in the native text
// format and as Open-PSA documents, written so that they read back into the same model.
#pragma once

#include "quil/src/XML/QUILXMLPrinter.h"

class QUILFileStream;
class QUILStream;
class QUILXMLDocument;
class QUILXMLNode;
class VORTBDDManager;
class VORTBDTManager;
class VORTCCFGroup;
class VORTContainer;
class VORTDeclaration;
class VORTGate;
class VORTInterpreter;
class VORTModel;
class VORTStochasticExpression;
class VORTTerm;

// Names, labels and file names are written verbatim (the stream's backslash escapes never
// apply); in XML the markup characters of texts and attribute values become entities. Reals
// are written in the shortest form that reads back as the same double. The writers report
// nothing and leave the error counter alone. Counted as "VORTModelPrinter".
class VORTModelPrinter : public QUILXMLPrinter {
public:
  explicit VORTModelPrinter(VORTInterpreter* interpreter);
  ~VORTModelPrinter() override;
  VORTModelPrinter(const VORTModelPrinter&) = delete;
  VORTModelPrinter& operator=(const VORTModelPrinter&) = delete;

  VORTInterpreter* GetInterpreter() const { return _interpreter; }
  const char* GetSeparator() const { return _separator; }

  // Native text format: "#pure-model" for a pure model, then the declarations in order.
  void PrintModel(unsigned* errors, VORTModel* model, QUILFileStream* stream);
  void PrintDeclarations(unsigned* errors, VORTContainer* container, QUILFileStream* stream);
  void PrintDeclaration(unsigned* errors, VORTDeclaration* declaration, QUILFileStream* stream);
  void PrintCCFGroup(unsigned* errors, VORTCCFGroup* group, QUILFileStream* stream);
  void PrintFormula(unsigned* errors, VORTGate* term, QUILFileStream* stream);
  void PrintFormulaArguments(unsigned* errors, VORTGate* term, const char* separator,
                             QUILFileStream* stream);
  void PrintExpression(unsigned* errors, VORTStochasticExpression* term, QUILFileStream* stream);
  void PrintExpressionArguments(unsigned* errors, VORTStochasticExpression* term,
                                const char* separator, QUILFileStream* stream);

  // Open-PSA: *document becomes a new document of the model, owned by the caller. The root is
  // "opsa-mef" (or the riskspectrum root the model was read from), the declarations sit in one
  // define-fault-tree, purity is the root's attribute entry "pure".
  void BuildOpenPSADocument(unsigned* errors, VORTModel* model, QUILXMLDocument** document);
  // Appends the elements of the container's declarations to the element.
  void BuildOpenPSADeclarations(unsigned* errors, VORTContainer* container, QUILXMLNode* element);
  // A new element, or null for a term that has no element.
  QUILXMLNode* BuildOpenPSAFormula(unsigned* errors, VORTGate* term);
  QUILXMLNode* BuildOpenPSAExpression(unsigned* errors, VORTStochasticExpression* term);

  // XML output with entities and verbatim names.
  void PrintTag(const char* name, QUILStream* output) override;
  void PrintOpenTag(const char* name, QUILStream* output) override;
  void PrintOpenTagOpening(const char* name, QUILStream* output) override;
  void PrintCloseTag(const char* name, QUILStream* output) override;
  void PrintAttribute(const char* name, const char* value, QUILStream* output) override;
  void PrintAttribute(QUILXMLAttribute* attribute, QUILStream* output) override;
  void PrintText(const char* text, QUILStream* output) override;
  using QUILXMLPrinter::PrintAttribute;
  using QUILXMLPrinter::PrintText;

  // Writes the text as it stands: Put(const char*) would turn backslash pairs into escapes.
  static void PutVerbatim(const char* text, QUILStream* output);
  // The same with &, <, > and " written as entities.
  static void PutXMLText(const char* text, QUILStream* output);

private:
  void _PrintIndentation(QUILFileStream* stream);
  void _PrintLabel(VORTDeclaration* declaration, QUILFileStream* stream);
  void _PrintBody(unsigned* errors, VORTContainer* container, QUILFileStream* stream);
  void _PrintReal(double value, QUILFileStream* stream);
  QUILXMLNode* _BuildDeclaration(unsigned* errors, VORTDeclaration* declaration);
  QUILXMLNode* _BuildLabel(VORTDeclaration* declaration);

  VORTInterpreter* _interpreter;
  char* _separator;
  // State of the result listings, set by the caller before printing.
  VORTBDTManager* _bdtManager;
  VORTBDDManager* _bddManager;
  double _totalProbability;
  int _rowCounter;
  bool _printRank;
  bool _printOrder;
  bool _printProbability;
  bool _printContribution;
  bool _printFailureIntensity;
};
