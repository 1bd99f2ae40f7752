// MONTEFilesGeneratorManager: the generated files, opened for writing in binary mode.
#include "montec/MONTEFilesGeneratorManager.h"

#include "montec/MONTECMessenger.h"
#include "montec/MONTEGenerator.h"
#include "utility/UTFileStream.h"

MONTEFilesGeneratorManager::MONTEFilesGeneratorManager(UTString const& folder)
    : m_Generator(nullptr), m_Folder(folder), m_Header(nullptr), m_Source(nullptr) {}

MONTEFilesGeneratorManager::~MONTEFilesGeneratorManager() {
  delete m_Header;
  delete m_Source;
}

UTString MONTEFilesGeneratorManager::GetPath(char const* name) const {
  UTString path(m_Folder);
  path.Append("/");
  path.Append(name);
  return path;
}

int MONTEFilesGeneratorManager::CreateFiles() {
  m_Header = new UTFileStream(false, GetPath("STOModel.hpp"));
  if (!m_Header->GetFile()) {
    if (MONTECMessenger::Get())
      MONTECMessenger::Get()->ReportErrorToCreateFile(m_Folder);
    return 1;
  }
  m_Source = new UTFileStream(false, GetPath("STOModel.cpp"));
  if (!m_Source->GetFile()) {
    if (MONTECMessenger::Get())
      MONTECMessenger::Get()->ReportErrorToCreateFile(m_Folder);
    return 1;
  }
  return 0;
}

MONTEGenerator* MONTEFilesGeneratorManager::CreateGTSGenerator(MONTEDataMemory& memory,
                                                               GTSModel* model) {
  if (!m_Header || !m_Source || !m_Header->GetFile() || !m_Source->GetFile())
    return nullptr;
  m_Generator = new MONTEGenerator(*m_Header, *m_Source, memory, model);
  return m_Generator;
}
