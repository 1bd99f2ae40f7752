// Test support for the syntax side of the front end: a grammar manager per test with its file
// lists, sources written to a per-test folder, captured parse errors and compact tree shapes.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "ov3c/frontend/OV3CGrammarManager.h"
#include "ov3c/frontend/OV3CLoader.h"
#include "ov3c/frontend/OV3CPreLoader.h"
#include "ov3c/frontend/UTASTFactory.h"
#include "ov3c/frontend/UTASTNode.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTString.h"

namespace ov3ctest {

inline std::string ReadAll(FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  return text;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A folder of its own for each test, so that tests may run side by side.
inline std::string TestFolder() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string folder = std::string(OVT_BINARY_DIR) + "/ov3c_syntax_tests/" +
                       info->test_suite_name() + "." + info->name();
  std::filesystem::create_directories(folder);
  return folder;
}

inline std::string WriteSource(const std::string& name, const std::string& text) {
  std::string path = TestFolder() + "/" + name;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  return path;
}

inline std::string DataFile(const std::string& name) {
  return std::string(OVT_TEST_DATA_DIR) + "/ov3c/" + name;
}

inline std::string ListText(UTList* list) {
  std::string text;
  for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    if (!text.empty()) text += ",";
    UTString* item = static_cast<UTString*>(cell->GetItem());
    text += item ? item->ToCString() : "<null>";
  }
  return text;
}

// Shape of a subtree: code, then the children in parentheses, as in 6(85(90) 12(...)).
inline std::string Shape(UTASTNode* node) {
  if (!node) return "";
  std::string text = std::to_string(node->GetCode());
  if (!node->GetFirstChild()) return text;
  text += "(";
  for (UTASTNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child != node->GetFirstChild()) text += " ";
    text += Shape(child);
  }
  return text + ")";
}

inline std::string Text(UTASTNode* node) {
  return node && node->GetText() ? node->GetText()->ToCString() : "<none>";
}

// One front end: the grammar manager with the driver's four lists and parse errors captured
// in a temporary file.
class FrontEnd {
public:
  FrontEnd()
      : m_Folders(new UTList()), m_ToPreParse(new UTList()), m_Opened(new UTList()),
        m_ToParse(new UTList()), m_ErrorFile(std::tmpfile()),
        m_ErrorStream(false, m_ErrorFile) {
    OV3CGrammarManager::SetUp();
    OV3CGrammarManager::Get()->SetErrorStream(m_ErrorStream);
    OV3CPreLoader* pre = PreLoader();
    pre->SetListOfIncludeFolders(m_Folders);
    pre->SetListOfPreParsedFileNames(m_Opened);
    pre->SetListOfFileNamesToPreParse(m_ToPreParse);
    pre->SetListOfFileNamesToParse(m_ToParse);
  }
  ~FrontEnd() {
    OV3CGrammarManager::TearDown();
    m_Folders->DeleteWithItems(UTString::Free);
    m_ToPreParse->DeleteWithItems(UTString::Free);
    m_Opened->DeleteWithItems(UTString::Free);
    m_ToParse->DeleteWithItems(UTString::Free);
    std::fclose(m_ErrorFile);
  }
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  OV3CLoader* Loader() { return OV3CGrammarManager::Get()->GetLoader(); }
  OV3CPreLoader* PreLoader() { return OV3CGrammarManager::Get()->GetPreLoader(); }
  UTList* Folders() { return m_Folders; }
  UTList* Opened() { return m_Opened; }
  UTList* ToParse() { return m_ToParse; }

  void AddFolder(const std::string& folder) { PreLoader()->AddIncludeFolderPath(folder.c_str()); }

  // The main parse alone over the given files, in that order.
  int Parse(std::initializer_list<std::string> files) {
    for (const std::string& file : files) m_ToParse->InsertItemLast(new UTString(file.c_str()));
    return RunParse();
  }

  // The include pre-pass over the given files, its parse list then handed to the main parse
  // when the pre-pass succeeds, as the driver does.
  int PreParse(std::initializer_list<std::string> files) {
    for (const std::string& file : files) PreLoader()->AddFileNameToPreParse(file.c_str());
    for (UTListCell* cell = m_ToPreParse->GetNthCell(1); cell; cell = cell->GetNextCell())
      m_ToParse->InsertItemLast(new UTString(*static_cast<UTString*>(cell->GetItem())));
    return PreLoader()->ParseInputFiles();
  }

  int RunParse() {
    Loader()->SetListOfIncludeFolders(m_Folders);
    Loader()->SetListOfParsedFileNames(m_Opened);
    Loader()->SetListOfFileNames(m_ToParse);
    return Loader()->ParseInputFiles();
  }

  UTASTNode* Root() { return Loader()->GetASTFactory()->GetRootNode(); }
  std::string Errors() { return ReadAll(m_ErrorFile); }

  std::string Dump() {
    FILE* file = std::tmpfile();
    UTFileStream stream(false, file);
    Loader()->PrintAST(stream, "    ");
    std::string text = ReadAll(file);
    std::fclose(file);
    return text;
  }

private:
  UTList* m_Folders;
  UTList* m_ToPreParse;
  UTList* m_Opened;
  UTList* m_ToParse;
  FILE* m_ErrorFile;
  UTFileStream m_ErrorStream;
};

}  // namespace ov3ctest
