// Test support for the flattener and the GTS model generation: a source read through the front
// end, flattened and generated, with the GTS text and the compiler's messages captured.
#pragma once

#include <string>

#include "gtscore/GTSModel.h"
#include "gtscore/GTSTxtPrinter.h"
#include "ov3c/compiler/OV3CGTSModelGenerator.h"
#include "ov3c/compiler/OV3CModelFlattener.h"
#include "ov3c/frontend/OV3CMessenger.h"
#include "ov3c/frontend/OV3FlatModel.h"
#include "ov3c/frontend/OV3Model.h"
#include "ov3c/frontend/OV3StructuralNode.h"
#include "tests/ov3c/OV3CModelGeneratorTestSupport.h"
#include "utility/UTString.h"
#include "utility/UTTextWriter.h"

namespace ov3cgeneratetest {

class StringWriter : public UTTextWriter {
public:
  void Write(char const& c) override { text += c; }
  void Write(UTString const& value) override { text += value.ToCString(); }
  std::string text;
};

inline std::string GenerateData(const std::string& name) {
  return std::string(OVT_TEST_DATA_DIR) + "/ov3c/generate/" + name;
}

// Read, flatten and generate, as the compile mode chains them; each stage runs only when the
// previous one succeeded. The flat and GTS models die before the factories (owned by read).
class Compilation {
public:
  Compilation() = default;
  ~Compilation() {
    delete m_GTSModel;
    delete m_FlatModel;
  }
  Compilation(const Compilation&) = delete;
  Compilation& operator=(const Compilation&) = delete;

  bool Source(const std::string& text, const char* main = "") {
    m_ReadResult = m_Read.Source(text, main);
    return Run();
  }
  bool Fixture(const std::string& name, const char* main = "") {
    m_ReadResult = m_Read.File(GenerateData(name), name, main);
    return Run();
  }

  int ReadResult() const { return m_ReadResult; }
  int FlattenResult() const { return m_FlattenResult; }
  int GenerateResult() const { return m_GenerateResult; }
  OV3FlatModel* FlatModel() const { return m_FlatModel; }
  GTSModel* Model() const { return m_GTSModel; }
  // Front-end messages, then those of flattening and generation.
  std::string Log() const { return m_Read.Log() + m_Log; }
  const std::string& Text() const { return m_Text; }

private:
  bool Run() {
    if (m_ReadResult != 0 || !m_Read.Model()) return false;
    std::string log = ov3ctest::TestFolder() + "/generate.log";
    OV3CMessenger::SetUp();
    OV3CMessenger::Get()->SetLogStream(log.c_str());
    {
      OV3CModelFlattener flattener;
      m_FlattenResult = flattener.Flatten(*m_Read.Model(), m_FlatModel);
    }
    if (m_FlatModel) {
      OV3CGTSModelGenerator generator;
      m_GenerateResult = generator.GenerateGTSModel(*m_FlatModel, m_GTSModel);
    }
    OV3CMessenger::TearDown();
    m_Log = ov3ctest::ReadFile(log);
    if (!m_GTSModel) return false;
    OV3StructuralNode* main = m_Read.Model()->GetMainElement();
    if (main) m_GTSModel->SetName(main->GetName());
    StringWriter writer;
    GTSTxtPrinter printer(false);
    m_PrintResult = printer.PrintGTSModel(*m_GTSModel, writer);
    m_Text = writer.text;
    return m_PrintResult == 0;
  }

  ov3cmodeltest::Read m_Read;
  int m_ReadResult = -1;
  int m_FlattenResult = -1;
  int m_GenerateResult = -1;
  int m_PrintResult = -1;
  OV3FlatModel* m_FlatModel = nullptr;
  GTSModel* m_GTSModel = nullptr;
  std::string m_Log;
  std::string m_Text;
};

}  // namespace ov3cgeneratetest
