// MONTEFilesGeneratorManager: the generated files, opened for writing in binary mode; they
// replace the earlier files of the folder only together with a successful generation.
#include "montec/MONTEFilesGeneratorManager.h"

#include <initializer_list>

#include "montec/MONTECMessenger.h"
#include "montec/MONTEGenerator.h"
#include "utility/UTFileStream.h"

// Manages the header and source streams of one generation. CreateFiles opens both,
// CreateGTSGenerator hands them to a new generator, and Finish commits or discards them once
// writing is over; the destructor discards and deletes what it holds. The streams belong to the
// manager, so the generator must not write after the manager is gone.
MONTEFilesGeneratorManager::MONTEFilesGeneratorManager(UTString const& folder)
    : m_Generator(nullptr), m_Folder(folder), m_Header(nullptr), m_Source(nullptr) {}

// Files not kept by Finish are unfinished: the earlier ones stay.
MONTEFilesGeneratorManager::~MONTEFilesGeneratorManager() {
  // Either pointer may be null, as when CreateFiles was not called or stopped at the header.
  for (UTFileStream* stream : {m_Header, m_Source}) {
    if (stream) stream->Discard();
    delete stream;
  }
}

int MONTEFilesGeneratorManager::Finish(bool keep) {
  int result = 0;
  // Both arrays share one index, so their order must match.
  char const* names[] = {"STOModel.hpp", "STOModel.cpp"};
  UTFileStream* streams[] = {m_Header, m_Source};
  for (int i = 0; i < 2; ++i) {
    UTFileStream* stream = streams[i];
    if (!stream || !stream->GetFile()) continue;
    // Once the header has failed, result is 1 and the source is discarded too, so no new source is
    // put beside an old header.
    if (!keep || result != 0) {
      stream->Discard();
    } else if (!stream->Commit()) {
      if (MONTECMessenger::Get())
        MONTECMessenger::Get()->ReportErrorToWriteFile(GetPath(names[i]), stream->GetErrorText());
      result = 1;
    }
  }
  return result;
}

UTString MONTEFilesGeneratorManager::GetPath(char const* name) const {
  UTString path(m_Folder);
  path.Append("/");
  path.Append(name);
  return path;
}

int MONTEFilesGeneratorManager::CreateFiles() {
  // Stored before the check, so the destructor also deletes a stream that failed to open.
  m_Header = new UTFileStream(false, GetPath("STOModel.hpp"));
  if (!m_Header->GetFile()) {
    if (MONTECMessenger::Get())
      MONTECMessenger::Get()->ReportErrorToCreateFile(m_Folder, m_Header->GetErrorText());
    return 1;
  }
  m_Source = new UTFileStream(false, GetPath("STOModel.cpp"));
  if (!m_Source->GetFile()) {
    if (MONTECMessenger::Get())
      MONTECMessenger::Get()->ReportErrorToCreateFile(m_Folder, m_Source->GetErrorText());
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
