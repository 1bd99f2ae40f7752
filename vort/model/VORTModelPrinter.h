// VORTModelPrinter: the engine's printer of models and results: models in the native text
// format and as Open-PSA documents, written so that they read back into the same model.
#pragma once

#include "quil/src/XML/QUILXMLPrinter.h"

class QUILCurve;
class QUILFileStream;
class QUILList;
class QUILMeasure;
class QUILStream;
class QUILXMLDocument;
class QUILXMLNode;
class VORTBDDManager;
class VORTBDTManager;
class VORTCCFGroup;
class VORTHandle;
class VORTMinimalCutset;
class VORTSystem;
class VORTSystemEquation;
class VORTSystemVariable;
class VORTVariable;
class VORTWalkObserver;
struct VORTBDDNode;
struct VORTBDTNode;
class VORTContainer;
class VORTDeclaration;
class VORTFailureIntensityCurve;
class VORTGate;
class VORTHandle;
class VORTInterpreter;
class VORTModel;
class VORTStochasticExpression;
class VORTTerm;
class VORTVariable;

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
  // The first name of the container, in declaration order, that the native format cannot hold
  // (see VORTModelLexer::IsName): a declaration's, a path it refers to, or one referred to in a
  // formula, an expression or a CCF group; also a label that would not read back whole (one
  // holding three quotes in a row or ending with a quote) and a data-file name that a string
  // cannot hold (empty or with a quote). Null when everything can be written. The text is the
  // model's own; what, when given, is set to "name", "label" or "file name".
  static const char* FindUnwritableName(VORTContainer* container, const char** what = nullptr);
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

  // Results (VORTModelPrinter_Results.cpp). Tables: cells separated by the separator, integers
  // in decimal, reals as "%g" with the stream's digits, every line flushed. Nothing is reported;
  // the listings keep the state below between calls.
  void SetMinimalCutsetColumns(bool rank, bool order, bool probability, bool contribution,
                               bool failureIntensity);
  // Divisor of the contribution column (0 writes every contribution as 0).
  void SetTotalProbability(double p) { _totalProbability = p; }
  void SetBDDManager(VORTBDDManager* manager) { _bddManager = manager; }
  void SetBDTManager(VORTBDTManager* manager) { _bdtManager = manager; }
  int GetRowCounter() const { return _rowCounter; }
  void SetRowCounter(int n) { _rowCounter = n; }
  // One line per node reached from the node, depth-first pre-order, each node once: number,
  // name "@" index, then-child number, else-child number. Printed nodes get mark 1 and keep it;
  // nodes already marked are skipped.
  void PrintBDD(VORTBDDManager* manager, VORTBDDNode* node, QUILFileStream* stream);
  // One row per path of a ZBDD from the node to the 1 terminal, then branches first, through the
  // working cutset (whose count is restored).
  void PrintProducts(VORTBDDNode* node, VORTMinimalCutset* cutset, QUILFileStream* stream);
  void PrintProduct(VORTMinimalCutset* cutset, QUILFileStream* stream);
  // In-order rows of a BDT handle's product tree below the node; each product's indexes sorted.
  void PrintBDTCutsets(VORTBDTNode* node, VORTMinimalCutset* cutset, QUILFileStream* stream);
  void PrintBDTCutset(VORTBDTNode* leaf, VORTMinimalCutset* cutset, QUILFileStream* stream);
  // "set BDD-index name i;" (or BDT-index) for a variable whose index is not 0; else nothing.
  void PrintBDDIndex(VORTVariable* variable, QUILFileStream* stream);
  void PrintBDTIndex(VORTVariable* variable, QUILFileStream* stream);
  // Module and parent lines and totals of the modules below the top.
  void PrintModules(VORTVariable* top, QUILFileStream* stream);
  // Sixteen statistics lines of the tree below the top; a zero denominator gives 0.
  void PrintModelStatistics(VORTVariable* top, QUILFileStream* stream);
  // Equations as atleast flows, then the systems of the module leaves.
  void PrintSystem(VORTSystem* system, QUILFileStream* stream);
  void PrintSystemStatistics(VORTSystem* system, QUILFileStream* stream);
  void PrintSystemAsTSV(VORTSystem* system, QUILFileStream* stream);
  void PrintSystemAsTansel(VORTSystem* system, QUILFileStream* stream);
  void PrintOccurrences(VORTSystemVariable* variable, QUILFileStream* stream);
  void PrintValue(VORTSystemVariable* variable, QUILFileStream* stream);
  void PrintHandle(VORTHandle* handle, QUILFileStream* stream);
  // Header lines and rows of a BDT or ZBDD handle; columns and total set before.
  void PrintMinimalCutsets(VORTVariable* top, VORTHandle* handle, double time,
                           QUILFileStream* stream);
  // Sections of a minimal-cutset search's figures; a missing top-event name or running time is
  // written and kept as "?" and "0.0".
  void PrintWalkStatistics(VORTWalkObserver* observer, QUILFileStream* stream);
  // Open-PSA: *document becomes a new document of the system (same root and wrapper as a
  // model's), owned by the caller; equations are added while the counter is 0.
  void BuildOpenPSADocument(unsigned* errors, VORTSystem* system, QUILXMLDocument** document);
  // A new define-gate element, or null for an equation without variable.
  QUILXMLNode* BuildOpenPSAEquation(unsigned* errors, VORTSystemEquation* equation);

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

  // Compute tables (VORTModelPrinter_Compute.cpp). The column selections are set by the compute
  // command from the options and keep their values until set again; every table is written
  // whatever the counter holds, and only the confidence factor of PrintMeasure is reported.
public:
  enum ImportanceColumn { PR, CPR1, CPR0, MIF, CIF, DIF, RAW, RRW, FVF, DIM, BPF, IMPORTANCE_COLUMNS };
  enum MeasureColumn { MEAN, STANDARD_DEVIATION, CONFIDENCE_RANGE, ERROR_FACTOR, MEASURE_COLUMNS };
  enum CurveColumn { Q, QAVG, CFI, CFIAVG, F, PFH, CURVE_COLUMNS };

  bool GetImportanceColumn(int column) const { return _importanceColumns[column]; }
  void SetImportanceColumn(int column, bool selected) { _importanceColumns[column] = selected; }
  bool GetMeasureColumn(int column) const { return _measureColumns[column]; }
  void SetMeasureColumn(int column, bool selected) { _measureColumns[column] = selected; }
  bool GetCurveColumn(int column) const { return _curveColumns[column]; }
  void SetCurveColumn(int column, bool selected) { _curveColumns[column] = selected; }
  bool GetPrintSafetyIntegrityLevel() const { return _printSafetyIntegrityLevel; }
  void SetPrintSafetyIntegrityLevel(bool selected) { _printSafetyIntegrityLevel = selected; }
  int GetNumberOfQuantiles() const { return _numberOfQuantiles; }
  void SetNumberOfQuantiles(int n) { _numberOfQuantiles = n; }
  int GetNumberOfBins() const { return _numberOfBins; }
  void SetNumberOfBins(int n) { _numberOfBins = n; }

  // "variable", "source-handle" and "quantification-method" lines; a method code outside 1 to 4
  // is written as its number.
  void PrintQuantificationHeader(VORTVariable* top, VORTHandle* handle, QUILFileStream* stream);
  // The header, "mission-time" "Q", then the time and the top's cached probability.
  void PrintProbability(VORTVariable* top, VORTHandle* handle, double time, QUILFileStream* stream);
  // The cached probabilities of the basic events below the top, and the values of the
  // parameters it uses.
  void PrintProbabilitiesOfBasicEvents(VORTVariable* top, double time, QUILFileStream* stream);
  void PrintValuesOfParameters(VORTVariable* top, double time, QUILFileStream* stream);
  // The top's probability is taken from its cache or computed on the diagram (and cached); the
  // measures of each event are computed by the interpreter's calculator (and cached) as they
  // are written.
  void PrintImportanceMeasures(VORTVariable* top, QUILList* events, VORTHandle* handle,
                               double time, QUILFileStream* stream);
  void PrintImportanceHeader(VORTVariable* top, VORTHandle* handle, QUILFileStream* stream);
  void PrintImportanceMeasuresOfEvent(VORTVariable* event, VORTHandle* handle,
                                      QUILFileStream* stream);
  void PrintGroupImportanceMeasures(VORTVariable* top, QUILList* group, VORTHandle* handle,
                                    double time, QUILFileStream* stream);
  // Statistics of the top's measure, then its quantiles and bins when it has them. The
  // confidence factor comes from the option "confidence-factor": 11300 when undefined, 11304
  // when not a number, both unlocated, and the factor is then 0.
  void PrintSensitivity(unsigned* errors, VORTVariable* top, VORTHandle* handle, double time,
                        QUILFileStream* stream);
  // The selected titles; with firstCell the first one has no separator before it. Ends the line.
  void PrintMeasureHeader(bool firstCell, QUILFileStream* stream);
  // The selected statistics in the same cells, without ending the line.
  void PrintMeasure(unsigned* errors, bool firstCell, QUILMeasure* measure,
                    QUILFileStream* stream);
  // The measure's quantilizer collapsed into the number of quantiles (the quantilizer stays
  // usable), and its bin table rebinned into the number of bins.
  void PrintQuantiles(QUILMeasure* measure, QUILFileStream* stream);
  void PrintBins(QUILMeasure* measure, QUILFileStream* stream);
  // Nothing for a curve of fewer than two points.
  void PrintUnavailability(VORTVariable* top, VORTHandle* handle, QUILCurve* curve,
                           QUILFileStream* stream);
  // Nothing for a curve of fewer than two points; the first point's cells are the text "0.0".
  void PrintFailureIntensity(VORTVariable* top, VORTHandle* handle,
                             VORTFailureIntensityCurve* curve, QUILFileStream* stream);
  void PrintSafetyIntegrityLevelHeader(QUILFileStream* stream);
  // The mean unavailability and the time the probability spends in each band; a ratio whose
  // total is 0 (fewer than two points) is written 0.
  void PrintSafetyIntegrityLevels(VORTVariable* top, VORTHandle* handle, QUILCurve* curve,
                                  QUILFileStream* stream);

private:
  // The importance columns as the calculator's selection bits.
  unsigned _ImportanceSelection() const;
  void _PrintImportanceRow(const char* name, const double* values, QUILFileStream* stream);
  void _PrintCell(double value, QUILFileStream* stream);
  void _EndLine(QUILFileStream* stream);

  bool _importanceColumns[IMPORTANCE_COLUMNS] = {};
  bool _measureColumns[MEASURE_COLUMNS] = {};
  bool _curveColumns[CURVE_COLUMNS] = {};
  bool _printSafetyIntegrityLevel = false;
  int _numberOfQuantiles = 0;
  int _numberOfBins = 0;
};
