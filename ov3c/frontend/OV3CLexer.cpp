// OV3CLexer: the Orvane scanner bound to the loader of the grammar manager.
#include "ov3c/frontend/OV3CLexer.h"

#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CLoader.h"
#include "ov3c/frontend/OV3CScanner.h"

namespace {

// Forwards the scanner's needs to the loader, looked up at every use as the scanner keeps no
// pointer of its own.
class LoaderHost : public OV3CScannerHost {
public:
  explicit LoaderHost(OV3CLoader& loader) : m_Loader(loader) {}
  void IncrementLineNumber() override { m_Loader.IncrementLineNumber(); }
  void ClearBuffer() override { m_Loader.ClearLexerBuffer(); }
  void AppendToBuffer(const char* text) override { m_Loader.AppendToLexerBuffer(text); }
  void AppendToBuffer(char c) override { m_Loader.AppendToLexerBuffer(c); }
  const char* GetBufferText() override { return m_Loader.GetLexerBuffer().ToCString(); }
  void RaiseParseError(const char* message) override { m_Loader.RaiseParseError(message); }
  FILE* OpenNextFile() override { return m_Loader.OpenNextFile(); }

private:
  OV3CLoader& m_Loader;
};

OV3CScanner& Scanner() {
  static OV3CScanner scanner(false);
  return scanner;
}

}  // namespace

int OV3CLexer_lex(const char** value) {
  *value = nullptr;
  OV3CGrammarManager* manager = OV3CGrammarManager::Get();
  if (!manager || !manager->GetLoader()) return 0;
  LoaderHost host(*manager->GetLoader());
  return Scanner().Lex(value, host);
}

void OV3CLexer_restart(FILE* file) { Scanner().Restart(file); }

int OV3CLexer_wrap() { return 1; }

void OV3CLexer_reset() { Scanner().Reset(); }

bool OV3CLexer_stopped() { return Scanner().IsStopped(); }
