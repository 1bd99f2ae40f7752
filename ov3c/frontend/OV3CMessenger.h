// OV3CMessenger: the compiler's single writer of diagnostics, progress lines and identity texts,
// on standard output until a log file is named. It keeps no error count: failure travels in
// the result codes. Every report writes one whole message and does not flush (PrintError does).
#pragma once

#include <cstdio>

#include "utility/UTFileStream.h"
#include "utility/UTStreamWriter.h"

class UTString;
class UTTextWriter;

class OV3CMessenger {
public:
  // Creates the instance when absent.
  static void SetUp();
  // The instance, null before SetUp and after TearDown.
  static OV3CMessenger* Get() { return m_Messenger; }
  // Deletes the instance (closing a log file) and forgets it.
  static void TearDown();

  // Empty path: 0, output unchanged. Otherwise opens the file ("wb"); on failure reports on the
  // current output and returns 1, output staying on standard output. Messages held so far go
  // first into the log, or to standard output when it cannot be opened.
  int SetLogStream(const UTString& path);
  // Keeps the messages in memory until SetLogStream or ReleaseHeldMessages: a log that may name
  // an included file can be opened only once the includes are known. 0, or 2 without memory.
  int HoldMessages();
  // Writes the held messages to standard output and goes back to it; nothing when none is held.
  void ReleaseHeldMessages();
  // Gives a log file its final name and goes back to standard output: 0, or 1 when a write to
  // the log failed, reported on standard output (the log cannot hold it).
  int CloseLogStream();
  // The log stream when one is open, else the standard-output stream.
  UTFileStream& GetStream();
  UTTextWriter& GetWriter();
  // While muted, every report and text is dropped rather than written (a step that may run a
  // second time to report); unmuting goes back to the log or standard output.
  void SetMuted(bool muted);
  // Written as it stands (no escape processing).
  void Write(const UTString& text);
  void Flush();

  // Location heads: "Error in File \"f\" at line n:\n\t", or "Error:\n\t" when line is -1 or
  // the file is empty; warnings alike.
  void ReportErrorFileLineDeclaration(const UTString& file, int line);
  void ReportWarningFileLineDeclaration(const UTString& file, int line);

  // Messages without a head.
  void ReportErrorMissingHiddenEvent();
  void ReportErrorHideUndeclaredEvent(const UTString& name);
  void ReportErrorFlatAlreadyDeclaredVariable(const UTString& name);
  void ReportErrorFlatAlreadyDeclaredParameter(const UTString& name);
  void ReportErrorFlatAlreadyDeclaredObserver(const UTString& name);
  void ReportErrorFlatAlreadyDeclaredEvent(const UTString& name);
  void ReportErrorLoopsInDeclaration(const UTString& kind, const UTString& name);
  void ReportNoTransitions(const UTString& event);
  void ReportErrorUndeclaredRecord(const UTString& name);

  // Duplicate declarations: the new location, then the one already held.
  void ReportErrorVariableSeveralDeclaration(const UTString& name, const UTString& file1,
                                             int line1, const UTString& file2, int line2);
  void RepportErrorElementsWithSameName(const UTString& name, const UTString& file1, int line1,
                                        const UTString& file2, int line2);
  void ReportErrorConstantDeclaredTwice(const UTString& name, const UTString& file1, int line1,
                                        const UTString& file2, int line2);
  void ReportErrorOperatorDeclaredTwice(const UTString& name, const UTString& file1, int line1,
                                        const UTString& file2, int line2);
  void ReportErrorRecordDeclaredTwice(const UTString& name, const UTString& file1, int line1,
                                      const UTString& file2, int line2);
  void ReportErrorClassDeclaredTwice(const UTString& name, const UTString& file1, int line1,
                                     const UTString& file2, int line2);
  void ReportErrorBlockDeclaredTwice(const UTString& name, const UTString& file1, int line1,
                                     const UTString& file2, int line2);
  void ReportErrorDomainDeclaredTwice(const UTString& name, const UTString& file1, int line1,
                                      const UTString& file2, int line2);
  void ReportErrorFunctionDeclaredTwice(const UTString& name, const UTString& file1, int line1,
                                        const UTString& file2, int line2);

  // Located errors: the error head for file and line, then the text.
  void ReportErrorAttributeDistributionCreation(const UTString& attribute, const UTString& file,
                                                int line);
  void ReportUndefinedType(const UTString& element, const UTString& type, const UTString& file,
                           int line);
  void ReportErrorExpressionNamesTheName(const UTString& element, const UTString& file,
                                         int line);
  void ReportErrorAttributeExpressionNamesTheName(const UTString& element,
                                                  const UTString& attribute,
                                                  const UTString& file, int line);
  void ReportErrorUnknownType(const UTString& type, const UTString& file, int line);
  void ReportErrorUndeclaredElement(const UTString& name, const UTString& file, int line);
  void ReportErrorUndeclaredElementToClone(const UTString& name, const UTString& file, int line);
  void ReportErrorUndeclaredAttributeToClone(const UTString& name, const UTString& file,
                                             int line);
  void ReportUndeclaredElement(const UTString& kind, const UTString& name, const UTString& file,
                               int line);
  void ReportErrorUndeclaredEmbeds(const UTString& name, const UTString& file, int line);
  void ReportErrorWrongUseVirtualEmbeds(const UTString& name, const UTString& file, int line);
  void ReportErrorRecursiveClassExtends(const UTString& className, const UTString& file,
                                        int line);
  void ReportErrorRecursiveClassUse(const UTString& name, const UTString& className,
                                    const UTString& file, int line);
  void ReportErrorNotInitOrResetVariable(const UTString& variable, const UTString& file,
                                         int line);
  void ReportErrorIsInitAndResetVariable(const UTString& variable, const UTString& file,
                                         int line);
  void ReportErrorIsSeveralInitVariable(const UTString& variable, const UTString& file,
                                        int line);
  void ReportErrorIsSeveralResetVariable(const UTString& variable, const UTString& file,
                                         int line);
  void ReportErrorUndefinedExtendedClass(const UTString& className, const UTString& container,
                                         const UTString& file, int line);
  void ReportErrorFunctionCallRecursive(const UTString& name, const UTString& file, int line);
  void ReportErrorFunctionCallUndefined(const UTString& name, const UTString& file, int line);
  void ReportErrorFunctionCallArgumentNumber(const UTString& name, const UTString& file,
                                             int line);
  void ReportErrorOperatorCallArgumentNumber(const UTString& name, const UTString& file,
                                             int line);
  void ReportErrorAttributeLitteralValue(const UTString& file, int line);
  void ReportErrorAttributeUsedForVirtual(const UTString& file, int line);
  void ReportErrorUnknownDelay(const UTString& name, const UTString& file, int line);
  void ReportErrorEventWithUndefinedFunctionDelay(const UTString& event,
                                                  const UTString& function,
                                                  const UTString& file, int line);
  void ReportErrorEventWithWrongArgumentNumberFunctionDelay(const UTString& event,
                                                            const UTString& function,
                                                            const UTString& file, int line);
  void ReportParameterForbiddenReference(const UTString& name, const UTString& file, int line);
  void ReportErrorUndefinedVariableConsistency(const UTString& name, const UTString& file,
                                               int line);
  void ReportErrorVariableActionConsistency(const UTString& name, const UTString& file,
                                            int line);
  void ReportErrorVariableAssertionConsistency(const UTString& name, const UTString& file,
                                               int line);
  // The text goes out unchanged; the raiser ends it with a line feed.
  void ReportGenericError(const char* text, const UTString& file, int line);
  void ReportErrorTypeVirtualVariable(const UTString& file, int line);

  // Errors with the bare head. PrintError: the text, then " \"datum\"" when datum is not null,
  // then ".\n"; flushes. With a reason (a file that cannot be opened), ": reason" comes before
  // the period.
  void PrintError(const char* text, const char* datum);
  void PrintError(const char* text, const char* datum, const UTString& reason);
  // "Error:\n\tUnable to create log file \"path\": reason.\n".
  void PrintErrorLogFileCreation(const UTString& path, const UTString& reason);
  void ReportNoRootNode();
  void PrintErrorMemoryAllocation();
  void ReportErrorFileToWrite(const UTString& path);
  // "Error:\n\tunable to write the file \"path\": reason.\n", flushed.
  void ReportErrorFileWrite(const UTString& path, const UTString& reason);

  // Located warnings.
  void ReportWarningDomainSymbolDeclaredTwice(const UTString& symbol, const UTString& domain,
                                              const UTString& file, int line);
  void ReportWarningOperatorCallUndefined(const UTString& name, const UTString& file, int line);
  // The same text as an error: a call that no context knows.
  void ReportErrorOperatorCallUndefined(const UTString& name, const UTString& file, int line);
  void ReportWarningEventWithoutDelay(const UTString& event, const UTString& file, int line);
  void ReportWarningEventWithConstantExpressionDelay(const UTString& event,
                                                     const UTString& file, int line);
  void ReportWarningMainClassWithBlock(const UTString& name, const UTString& file, int line);
  void ReportWarningValueSetToConstant(const UTString& name, const UTString& file, int line);
  void ReportGenericWarning(const char* text, const UTString& file, int line);
  void ReportWarningEventWithNotRealConstantValueDelay(const UTString& event,
                                                       const UTString& file, int line);
  // Bare warning head.
  void ReportWarningModelWithoutMainElement();

private:
  OV3CMessenger();
  ~OV3CMessenger();
  OV3CMessenger(const OV3CMessenger&) = delete;
  OV3CMessenger& operator=(const OV3CMessenger&) = delete;

  void Text(const char* text);
  void Text(const UTString& text);
  // The text between double-quote characters.
  void Quoted(const UTString& text);
  void Number(int value);
  void Duplicate(const char* lead, const UTString& name, const UTString& file1, int line1,
                 const UTString& file2, int line2);
  void Located(const UTString& file, int line, const char* before, const UTString& name,
               const char* after);

  static OV3CMessenger* m_Messenger;
  UTFileStream m_StandardStream;
  UTStreamWriter m_StandardWriter;
  UTFileStream* m_LogStream;
  UTString m_LogPath;
  UTStreamWriter* m_LogWriter;
  UTTextWriter* m_Writer;
  // Writes the held text into target (unless null) and frees the memory stream and its wrapper.
  void EndHold(FILE* target);
  // The memory stream of held messages (m_LogStream wraps it meanwhile) and its text; null when
  // nothing is held.
  FILE* m_HeldFile;
  char* m_HeldText;
  size_t m_HeldSize;
};
