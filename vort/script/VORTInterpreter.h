// VORTInterpreter: the root object of the engine for one call of the library: it owns every
// component, runs scripts statement by statement and records and prints catalogue messages.
#pragma once

#include <cstdio>
#include <vector>

#include "quil/src/Basics/QUILOutputFile.h"

class QUILFileStream;
class QUILList;
class QUILManagedPrinter;
class QUILManagedValue;
class QUILMessage;
class QUILXMLNode;
class QUILXMLParser;
class VORTAnalyzer;
struct VORTBDDNode;
class VORTBDDBuilder;
class VORTBDDManager;
class VORTBDTBuilder;
class VORTBDTManager;
class VORTCalculator;
class VORTCutoff;
class VORTDeclaration;
class VORTHandle;
class VORTMessenger;
class VORTMissionProfile;
class VORTChecker;
class VORTFlattener;
class VORTModel;
class VORTModelParser;
class VORTModelPrinter;
class VORTOrderingManager;
class VORTRewriter;
class VORTSystemVariable;
class VORTScriptCalculator;
class VORTScriptCommand;
class VORTScriptEnvironment;
class VORTScriptParser;
class VORTScriptPrinter;
class VORTScriptVariable;
class VORTSystem;
class VORTSystemBuilder;
class VORTToken;
class VORTVariable;

// Error counter: the first argument of every operation that can fail. An operation that meets
// an error adds 1 and records one message; an operation entered with a non-zero counter does
// nothing. Only QUILException is ever thrown (memory exhaustion, release of a null pointer).
// Counted as "VORTInterpreter".
class VORTInterpreter {
public:
  // Attribute of a target-model basic event that the build gave the probability 0 because it
  // had none: 1 until a computation has warned of it, 2 after.
  static constexpr const char* kCompletedEvent = "__COMPLETED__";

  // Creates every component and sets the option defaults. When an allocation raises, what was
  // created is destroyed before the exception goes on.
  VORTInterpreter();
  ~VORTInterpreter();
  VORTInterpreter(const VORTInterpreter&) = delete;
  VORTInterpreter& operator=(const VORTInterpreter&) = delete;

  // The source model always exists; the target model is null until a build makes it, and may
  // be the source model itself. Both change during a run: components read them at each use.
  VORTModel* GetSourceModel() const { return _sourceModel; }
  // Deletes the former source model (and a target that was that model becomes null).
  void SetSourceModel(VORTModel* model);
  VORTModel* GetTargetModel() const { return _targetModel; }
  // Deletes the former target model unless it is the source model.
  void SetTargetModel(VORTModel* model);
  VORTModelParser* GetModelParser() const { return _modelParser; }
  VORTModelPrinter* GetModelPrinter() const { return _modelPrinter; }
  VORTChecker* GetChecker() const { return _checker; }
  VORTRewriter* GetRewriter() const { return _rewriter; }
  VORTFlattener* GetFlattener() const { return _flattener; }
  VORTOrderingManager* GetOrderingManager() const { return _orderingManager; }
  VORTAnalyzer* GetAnalyzer() const { return _analyzer; }
  VORTSystemBuilder* GetSystemBuilder() const { return _systemBuilder; }
  VORTBDDBuilder* GetBDDBuilder() const { return _bddBuilder; }
  VORTCalculator* GetCalculator() const { return _calculator; }
  VORTBDTManager* GetBDTManager() const { return _bdtManager; }
  VORTBDDManager* GetBDDManager() const { return _bddManager; }
  VORTBDTBuilder* GetBDTBuilder() const { return _bdtBuilder; }
  QUILManagedPrinter* GetManagedPrinter() const { return _managedPrinter; }
  VORTScriptParser* GetScriptParser() const { return _scriptParser; }
  VORTScriptPrinter* GetScriptPrinter() const { return _scriptPrinter; }
  VORTScriptEnvironment* GetEnvironment() const { return _environment; }
  VORTScriptCalculator* GetScriptCalculator() const { return _scriptCalculator; }
  VORTMessenger* GetMessenger() const { return _messenger; }

  // Script run: load (parse the whole file), execute, done; each phase announced on standard
  // output. A null path gives 10001, a file that cannot be opened (or a folder) 10003.
  void EvalScript(unsigned* errors, const char* path);
  void ExecuteStatement(unsigned* errors, VORTScriptCommand* statement);
  // The children of a script or block node, in order, while the counter is 0.
  void ExecuteStatements(unsigned* errors, VORTScriptCommand* statement);

  // Command handlers. Those whose work is not available in this build report 13002 at the
  // command.
  void ExecuteBuild(unsigned* errors, VORTScriptCommand* command);
  void ExecuteCheck(unsigned* errors, VORTScriptCommand* command);
  void ExecuteCompute(unsigned* errors, VORTScriptCommand* command);
  void ExecuteLoad(unsigned* errors, VORTScriptCommand* command);
  void ExecutePrint(unsigned* errors, VORTScriptCommand* command);
  void ExecuteReset(unsigned* errors, VORTScriptCommand* command);
  void ExecuteSet(unsigned* errors, VORTScriptCommand* command);
  // Sub-commands of compute (VORTInterpreter_Compute*.cpp). A report before the result file is
  // opened ends the sub-command with nothing written; the file is closed on every path.
  void ExecuteComputeValuesOfParameters(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeProbabilitiesOfBasicEvents(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeProbability(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeTimeToProbability(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeImportanceMeasures(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeGroupImportanceMeasures(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeSensitivity(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeFailureIntensity(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeSizeOfDiagram(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeNumberOfProducts(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeSizeOfSumOfProducts(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeLowestOrder(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeHighestOrder(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeOrders(unsigned* errors, VORTScriptCommand* command);
  void ExecuteComputeNumbersOfOccurrences(unsigned* errors, VORTScriptCommand* command);

  // The build command's stages (VORTInterpreter_Build.cpp) and diagram sub-commands
  // (VORTInterpreter_BuildDiagrams.cpp). Each does nothing while the counter is not 0 and stops
  // at its first report; none leaves a handle registered after a report of its own.
  // Flattening, completion, common-cause expansion and check, once per target model.
  void BuildTargetModel(unsigned* errors);
  // The rewriter passes, modules, grouping and checks below the variable of the target model;
  // the findings of the checks are printed at once.
  void PreprocessVariable(unsigned* errors, VORTVariable* variable);
  void ExecuteBuildBDT(unsigned* errors, VORTScriptCommand* command);
  void ExecuteBuildBDD(unsigned* errors, VORTScriptCommand* command);
  void ExecuteBuildWBDD(unsigned* errors, VORTScriptCommand* command);
  void ExecuteBuildWZBDDFromBDD(unsigned* errors, VORTScriptCommand* command);
  void ExecuteBuildBDDFromBDT(unsigned* errors, VORTScriptCommand* command);
  void ExecuteBuildBDTFromBDD(unsigned* errors, VORTScriptCommand* command);
  // The timed work of the diagram sub-commands; each leaves its result as the variable's handle
  // of the target name, replacing a handle of that name only once the result exists.
  // A BDT of the system handle's minimal cutsets, module by module ("verbose" adds the module
  // and top-event lines).
  void BuildBDT(unsigned* errors, VORTVariable* variable, const char* source, const char* target,
                double time, VORTCutoff* cutoff);
  void BuildMinimalCutsetsOfSystem(unsigned* errors, VORTVariable* variable, VORTSystem* system,
                                   const char* target, VORTCutoff* cutoff);
  void BuildBDD(unsigned* errors, VORTVariable* variable, const char* target);
  void BuildWBDD(unsigned* errors, VORTVariable* variable, VORTCutoff* cutoff,
                 const char* target);
  void BuildWZBDDFromBDD(unsigned* errors, VORTVariable* variable, VORTHandle* source,
                         VORTCutoff* cutoff, const char* target);
  void BuildBDDFromBDT(unsigned* errors, VORTVariable* variable, VORTHandle* source,
                       const char* target);
  void BuildBDTFromBDD(unsigned* errors, VORTVariable* variable, VORTHandle* source,
                       const char* target, double time, VORTCutoff* cutoff);
  // The ZBDD of the minimal solutions of a BDD (or ZBDD) handle's diagram, registered under the
  // target name.
  void BuildZBDDFromBDD(unsigned* errors, VORTVariable* variable, VORTHandle* source,
                        const char* target);
  // Reports 13002: there is no conversion from a ZBDD to a BDT.
  void BuildBDTFromZBDD(unsigned* errors);

  // Reports: add 1 to the counter and record the message of the code with its arguments (a
  // null argument leaves its placeholder). At a token: file name, line and column; at an XML
  // node: file name and line; at a statement: file name and line; unlocated: none. Each gives
  // the message recorded, which the messenger owns. At a NUL byte's token the message is 10090,
  // whatever the code asked for, and only once while the counter stays non-zero (null then).
  QUILMessage* RaiseError(unsigned* errors, int code, VORTToken* token, const char* argument);
  QUILMessage* RaiseError(unsigned* errors, int code, QUILXMLNode* node, const char* argument);
  QUILMessage* RaiseError(unsigned* errors, int code, VORTScriptCommand* statement,
                          const char* argument1, const char* argument2);
  QUILMessage* RaiseUnlocatedError(unsigned* errors, int code, const char* argument1 = nullptr,
                                   const char* argument2 = nullptr);
  // Adds " (detail)" to the text of a recorded message: what the catalogue text cannot say.
  static void AppendDetail(QUILMessage* message, const char* detail);
  // Prints every recorded message in order on standard error, then deletes them.
  void PrintMessages();
  // Prints at once, as a warning that counts no error, the message of the code with its
  // argument and " (detail)" when a detail is given.
  void PrintWarning(int code, const char* argument, const char* detail);
  // Warns once (10036) for each listed basic event that the target-model build gave the
  // probability 0 because it had none: a result that relies on it says so.
  void WarnOfCompletedEvents(QUILList* events);

  // Options (see VORTInterpreter_Options.cpp).
  void SetDefaultOptions();
  bool GetBooleanOption(unsigned* errors, const char* name);
  int GetIntegerOption(unsigned* errors, const char* name);
  double GetRealOption(unsigned* errors, const char* name);
  const char* GetIdentifierOption(unsigned* errors, const char* name);
  // Positional arguments, counted from 1; reports at the command.
  QUILManagedValue* EvaluateArgument(unsigned* errors, VORTScriptCommand* command, int i);
  int GetIntegerArgument(unsigned* errors, VORTScriptCommand* command, int i, int min, int max);
  double GetRealArgument(unsigned* errors, VORTScriptCommand* command, int i, double min,
                         double max);
  const char* GetIdentifierArgument(unsigned* errors, VORTScriptCommand* command, int i);
  // A sub-command word or name: the identifier argument i, or, when the argument is a name
  // whose value is not an identifier (a script variable such as "randomizer-seed"), that name as
  // written.
  const char* GetWordArgument(unsigned* errors, VORTScriptCommand* command, int i);
  VORTScriptVariable* GetOptionVariable(unsigned* errors, VORTScriptCommand* command);
  // The target-model event (kinds 301 to 304) named by argument 2.
  VORTVariable* GetTargetVariable(unsigned* errors, VORTScriptCommand* command);
  // A new list (the caller deletes it) of the target-model events of kinds 301 and 302 named
  // by argument 3, an identifier or a list of identifiers; null after the first report.
  QUILList* GetTargetVariables(unsigned* errors, VORTScriptCommand* command);
  // The handle of `variable` named by the command option "source-handle", or else its first
  // handle in name order that `predicate` accepts (gives 0); null after a report (11066,
  // 11067 or 11060 at the command).
  VORTHandle* GetSourceHandle(unsigned* errors, VORTScriptCommand* command,
                              VORTVariable* variable, int (*predicate)(void*, void*));
  // Command options: the command's option of that name, or the default when absent.
  bool GetBooleanCommandOption(unsigned* errors, VORTScriptCommand* command, const char* name,
                               bool defaultValue);
  int GetIntegerCommandOption(unsigned* errors, VORTScriptCommand* command, const char* name,
                              int defaultValue, int min);
  double GetRealCommandOption(unsigned* errors, VORTScriptCommand* command, const char* name,
                              double defaultValue, double min, double max);
  const char* GetIdentifierCommandOption(unsigned* errors, VORTScriptCommand* command,
                                         const char* name, const char* defaultValue);
  // Derived settings.
  const char* GetFormat(unsigned* errors, VORTScriptCommand* command);
  // New records owned by the caller, or null after a report.
  VORTCutoff* NewCutoff(unsigned* errors, VORTScriptCommand* command);
  VORTMissionProfile* NewMissionProfile(unsigned* errors, VORTScriptCommand* command);
  void SetMissionTimes(unsigned* errors, VORTScriptCommand* command, VORTMissionProfile* profile);
  int GetQuantificationMethod(unsigned* errors, VORTScriptCommand* command);
  int GetOrderingHeuristic(unsigned* errors, VORTScriptCommand* command);
  // The result file of the command, open (its stream is GetStream()), or null after a report:
  // 10003 when it cannot be opened, 10007 when it names a file that this run has read. The
  // caller ends it with CloseOutputStream, or deletes it on an exception, which leaves the
  // earlier file as it was.
  void OpenOutputStream(unsigned* errors, VORTScriptCommand* command, QUILOutputFile*& out);
  // Makes the result file appear whole under its name and deletes it; 10006 at the command
  // when a write, the flush, the close or the renaming failed (the earlier file then stays).
  // Runs whatever the counter.
  void CloseOutputStream(unsigned* errors, VORTScriptCommand* command, QUILOutputFile* out);
  // Files read by this run (the scripts, the models, the data tables of distributions), which
  // no result may overwrite. A file that cannot be identified is not noted.
  void NoteInputFile(FILE* file);
  void NoteInputFile(const char* path);
  bool IsInputFile(const char* path) const;

  // The reset and set commands and the print words that write settings back as "set" lines
  // (VORTInterpreter_Set.cpp). A wrong number of arguments gives 11202 without location; every
  // other report comes before anything is changed.
  void ResetModel(unsigned* errors, VORTScriptCommand* command);
  void SetOption(unsigned* errors, VORTScriptCommand* command);
  void SetBDTIndex(unsigned* errors, VORTScriptCommand* command);
  void SetBDDIndex(unsigned* errors, VORTScriptCommand* command);
  void SetBDDCacheSize(unsigned* errors, VORTScriptCommand* command);
  void PrintOption(unsigned* errors, VORTScriptCommand* command);
  void PrintOptions(unsigned* errors, VORTScriptCommand* command);
  // "set randomizer-seed n;" with the seed recorded in the calculator's generator.
  void PrintRandomizerSeed(unsigned* errors, VORTScriptCommand* command);

private:
  void _DeleteMembers();
  // The declaration of that one-component name in the target model, when it is an event of an
  // accepted kind; else 10039 or 10061 at the command and null.
  VORTVariable* _LookForTargetEvent(unsigned* errors, VORTScriptCommand* command,
                                    const char* name, bool basicOnly);
  void _ExecuteIf(unsigned* errors, VORTScriptCommand* statement);
  void _ExecuteWhile(unsigned* errors, VORTScriptCommand* statement);
  // The load and print commands (VORTInterpreter_Load.cpp, VORTInterpreter_Print.cpp).
  void _LoadModel(unsigned* errors, VORTScriptCommand* command, const char* path);
  void _LoadScript(unsigned* errors, VORTScriptCommand* command, const char* path);
  void PrintSourceModel(unsigned* errors, VORTScriptCommand* command);
  void PrintTargetModel(unsigned* errors, VORTScriptCommand* command);
  void _PrintModel(unsigned* errors, VORTScriptCommand* command, VORTModel* model);
  // Deletes the target model (unless it is the source model) and clears the package entries
  // that name its variables.
  void _DeleteTargetModel();
  // The set command's "BDT-index" (target 1) and "BDD-index" (target 2).
  void _SetIndex(unsigned* errors, VORTScriptCommand* command, int target);
  // Print words (VORTInterpreter_Print.cpp): each runs after the argument count and the target
  // model were checked, makes its reports before the result file is opened, and closes it.
  void PrintNumbersOfParents(unsigned* errors, VORTScriptCommand* command);
  // The target model's declarations that accept takes, one name a line, in list order.
  void PrintVariables(unsigned* errors, VORTScriptCommand* command,
                      bool (*accept)(VORTDeclaration*));
  void PrintSystem(unsigned* errors, VORTScriptCommand* command);
  void PrintVariableTable(unsigned* errors, VORTScriptCommand* command,
                          void (VORTModelPrinter::*row)(VORTSystemVariable*, QUILFileStream*),
                          const char* header);
  void PrintHandles(unsigned* errors, VORTScriptCommand* command);
  void PrintMinimalCutsets(unsigned* errors, VORTScriptCommand* command);
  void PrintBDD(unsigned* errors, VORTScriptCommand* command);
  void PrintBDTIndices(unsigned* errors, VORTScriptCommand* command);
  void PrintBDDIndices(unsigned* errors, VORTScriptCommand* command);
  void PrintBDDTableSize(unsigned* errors, VORTScriptCommand* command);
  void PrintBDDCacheSize(unsigned* errors, VORTScriptCommand* command);
  void PrintBDDPageSize(unsigned* errors, VORTScriptCommand* command);
  void PrintBDDHashtableSize(unsigned* errors, VORTScriptCommand* command);
  void PrintBDDNumberOfNodes(unsigned* errors, VORTScriptCommand* command);
  void PrintBDDNumberOfPages(unsigned* errors, VORTScriptCommand* command);
  void PrintBDDNumberOfActiveNodes(unsigned* errors, VORTScriptCommand* command);
  void PrintBDDStatistics(unsigned* errors, VORTScriptCommand* command);
  // The command's "format" as written when it names a format that the command cannot use
  // ("tansel" and "tsv" for models): reported as 11058 at the command.
  bool _RefuseFormat(unsigned* errors, VORTScriptCommand* command, const char* format);
  // The condition's value when it is a Boolean; otherwise 11210 at the statement and false.
  bool _TestCondition(unsigned* errors, VORTScriptCommand* statement,
                      VORTScriptCommand* holder);
  void _NotImplemented(unsigned* errors, VORTScriptCommand* command);
  // Build sub-commands without a public step of their own.
  void _ExecuteBuildSystem(unsigned* errors, VORTScriptCommand* command);
  // "ZBDD-from-BDD" (filter IsNotBDD) and "ZBDD-from-BDT" (IsNotBDT).
  void _ExecuteBuildZBDD(unsigned* errors, VORTScriptCommand* command,
                         int (*filter)(void*, void*));
  void _ExecuteBuildBDTFromZBDD(unsigned* errors, VORTScriptCommand* command);
  void _BuildInflatedModel(unsigned* errors);
  // The environment option "verbose" (11300, 11302 unlocated); no value reads as false.
  bool _IsVerbose(unsigned* errors);
  // The environment's "mission-time", overridden by the command's within [0, greatest double].
  double _GetMissionTime(unsigned* errors, VORTScriptCommand* command);
  // The environment's "keep-intermediate-BDD-handles" (11300, 11302 unlocated; no value reads
  // as false), overridden by the command's.
  bool _GetKeepFlag(unsigned* errors, VORTScriptCommand* command);
  // Registers a new handle (type BDD or ZBDD) on the node, whose reference it takes.
  void _RegisterDiagram(VORTVariable* variable, const char* target, VORTBDDNode* node, int type);
  // The value of the command option, or null when absent or without value.
  QUILManagedValue* _EvaluateCommandOption(VORTScriptCommand* command, const char* name);

  VORTModel* _sourceModel;
  VORTModel* _targetModel;
  VORTModelParser* _modelParser;
  VORTModelPrinter* _modelPrinter;
  VORTChecker* _checker;
  VORTRewriter* _rewriter;
  VORTFlattener* _flattener;
  VORTOrderingManager* _orderingManager;
  VORTAnalyzer* _analyzer;
  VORTSystemBuilder* _systemBuilder;
  VORTBDDBuilder* _bddBuilder;
  VORTCalculator* _calculator;
  VORTBDTManager* _bdtManager;
  // Scripts started by load commands and still running: each one runs inside the command.
  int _loadedScriptDepth;
  // The NUL byte's token last reported: the parser may meet it again while it unwinds, and the
  // input has been told to be no text once.
  VORTToken* _reportedNulToken;
  VORTBDDManager* _bddManager;
  VORTBDTBuilder* _bdtBuilder;
  QUILManagedPrinter* _managedPrinter;
  VORTScriptParser* _scriptParser;
  VORTScriptPrinter* _scriptPrinter;
  VORTScriptEnvironment* _environment;
  VORTScriptCalculator* _scriptCalculator;
  VORTMessenger* _messenger;
  std::vector<QUILFileIdentity> _inputFiles;
};
