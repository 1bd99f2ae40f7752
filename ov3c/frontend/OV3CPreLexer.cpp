// OV3CPreLexer: the include pre-pass scanner bound to the pre-loader of the grammar manager.
#include "ov3c/frontend/OV3CPreLexer.h"

#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CPreLoader.h"
#include "ov3c/frontend/OV3CScanner.h"

namespace {

// Supplies the include pre-pass with tokens by passing each request to one shared scanner. Every
// lex call looks up the pre-loader and wraps it in this adapter, through which the scanner counts
// lines, collects literal text, reports errors and asks for the next queued file. Reset and
// restart come before the first token of a run.
class PreLoaderHost : public OV3CScannerHost {
public:
  explicit PreLoaderHost(OV3CPreLoader& preloader) : m_PreLoader(preloader) {}
  void IncrementLineNumber() override { m_PreLoader.IncrementLineNumber(); }
  void ClearBuffer() override { m_PreLoader.ClearPreLexerBuffer(); }
  void AppendToBuffer(const char* text) override { m_PreLoader.AppendToPreLexerBuffer(text); }
  void AppendToBuffer(char c) override { m_PreLoader.AppendToPreLexerBuffer(c); }
  const char* GetBufferText() override { return m_PreLoader.GetPreLexerBuffer().ToCString(); }
  void RaiseParseError(const char* message) override { m_PreLoader.RaiseParseError(message); }
  FILE* OpenNextFile() override { return m_PreLoader.OpenNextFile(); }

private:
  OV3CPreLoader& m_PreLoader;
};

OV3CScanner& Scanner() {
  static OV3CScanner scanner(true);
  return scanner;
}

}  // namespace

int OV3CPreLexer_lex(const char** value) {
  *value = nullptr;
  OV3CGrammarManager* manager = OV3CGrammarManager::Get();
  // Without a manager or pre-loader the caller sees a plain end of input, with value already null.
  if (!manager || !manager->GetPreLoader()) return 0;
  PreLoaderHost host(*manager->GetPreLoader());
  return Scanner().Lex(value, host);
}

void OV3CPreLexer_restart(FILE* file) { Scanner().Restart(file); }

void OV3CPreLexer_reset() { Scanner().Reset(); }

bool OV3CPreLexer_stopped() { return Scanner().IsStopped(); }
