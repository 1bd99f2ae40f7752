// OV3CPreLoader: queue handling, file lookup and located errors of the include pre-pass.
#include "ov3c/frontend/OV3CPreLoader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ov3c/frontend/OV3CPreLexer.h"
#include "ov3c/frontend/OV3CPreParser.h"
#include "ov3c/frontend/UTASTFactory.h"
#include "ov3c/frontend/UTASTNode.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"
#include "utility/UTStreamWriter.h"

namespace {

// Runs the include pre-pass over a queue of file names. ParseInputFiles opens the first file and
// starts the parser; each include found goes through AddFileNameToParse, which puts the name on
// the parse list and the queue, and OpenNextFile takes it off again when the scanner needs more
// input. The four lists are borrowed, while the current file, its name and the tree factory belong
// to the object. Failures are written to the error stream and kept in two flags, which feed the
// result of ParseInputFiles.
void WriteRaw(UTFileStream& stream, const char* text) {
  for (; *text; ++text) stream.Put(*text);
}

bool ListHolds(UTList* list, const UTString& name) {
  if (!list) return false;
  for (UTListCell* cell = list->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    UTString* item = static_cast<UTString*>(cell->GetItem());
    if (item && item->Equals(name)) return true;
  }
  return false;
}

UTString StripFileName(const char* name) {
  UTString result;
  for (; *name; ++name) {
    if (*name != '"' && *name != '<' && *name != '>') result.Append(*name);
  }
  return result;
}

}  // namespace

FILE* OV3CPreLoader::OpenForReading(const char* path, int& reason) {
  FILE* file = std::fopen(path, "r");
  int found = 0;
  if (!file) {
    found = errno;
  } else {
    // A directory can be opened for reading on POSIX systems, so the open handle is checked as
    // well. The reason is taken before fclose, which may change errno.
    struct stat status;
    if (fstat(fileno(file), &status) != 0) found = errno;
    else if (S_ISDIR(status.st_mode)) found = EISDIR;
    if (found == 0) return file;
    std::fclose(file);
  }
  if (found == 0) found = EIO;
  // For example, ENOENT followed by EACCES gives EACCES, and a further ENOENT leaves that in
  // place.
  if (reason == 0 || (reason == ENOENT && found != ENOENT)) reason = found;
  return nullptr;
}

OV3CPreLoader::OV3CPreLoader()
    : m_LiteralBuffer(), m_ErrorStream(false, stderr), m_IncludeFolders(nullptr),
      m_PreParsedFileNames(nullptr), m_FileNamesToParse(nullptr),
      m_FileNamesToPreParse(nullptr), m_CurrentFile(nullptr), m_CurrentFileName(nullptr),
      m_LineNumber(0), m_Factory(new UTASTFactory()), m_OpenError(false), m_ParseError(false) {}

OV3CPreLoader::~OV3CPreLoader() {
  CloseCurrentFile();
  delete m_CurrentFileName;
  delete m_Factory;
}

void OV3CPreLoader::SetErrorStream(UTFileStream& stream) { m_ErrorStream = stream; }

const char* OV3CPreLoader::GetCurrentFileName() const {
  return m_CurrentFileName ? m_CurrentFileName->ToCString() : "";
}

void OV3CPreLoader::AppendToPreLexerBuffer(const char* text) {
  if (text) m_LiteralBuffer.Append(text);
}

void OV3CPreLoader::AppendToPreLexerBuffer(char c) { m_LiteralBuffer.Append(c); }

void OV3CPreLoader::ClearPreLexerBuffer() { m_LiteralBuffer.Clear(); }

void OV3CPreLoader::CloseCurrentFile() {
  if (m_CurrentFile) std::fclose(m_CurrentFile);
  m_CurrentFile = nullptr;
}

int OV3CPreLoader::AddIncludeFolderPath(const UTString& folder) {
  if (!m_IncludeFolders) return 2;
  UTString* path = new UTString(folder);
  // The emptiness test comes first so that the index is never -1. The closing "/" lets
  // OpenNextFile join folder and name by plain appending.
  if (path->IsEmpty() || path->GetChar(path->GetLength() - 1) != '/') path->Append('/');
  m_IncludeFolders->InsertItemLast(path);
  return 0;
}

int OV3CPreLoader::AddFileNameToPreParse(const UTString& name) {
  if (!m_FileNamesToPreParse) return 2;
  UTString stripped = StripFileName(name.ToCString());
  // This looks only at names still waiting. A name already taken off the queue can be queued
  // again, and OpenNextFile then skips it by the list of pre-parsed names.
  if (!ListHolds(m_FileNamesToPreParse, stripped))
    m_FileNamesToPreParse->InsertItemLast(new UTString(stripped));
  return 0;
}

int OV3CPreLoader::AddFileNameToParse(UTASTNode* node) {
  if (!node || !node->GetText()) return 1;
  return AddFileNameToParse(node->GetText()->ToCString());
}

int OV3CPreLoader::AddFileNameToParse(const char* name) {
  if (!name) return 1;
  if (!m_FileNamesToParse) return 2;
  UTString stripped = StripFileName(name);
  if (ListHolds(m_FileNamesToParse, stripped)) return 0;
  // With "main" on the list, an include of "a" gives a, main, and an include of "b" found in "a"
  // gives b, a, main. The early return above also ends include cycles, because a name on the parse
  // list is not queued again.
  m_FileNamesToParse->InsertItemFirst(new UTString(stripped));
  return AddFileNameToPreParse(stripped);
}

int OV3CPreLoader::AddPreParsedFileName(const UTString& name) {
  if (m_PreParsedFileNames) m_PreParsedFileNames->InsertItemLast(new UTString(name));
  return 0;
}

FILE* OV3CPreLoader::OpenNextFile() {
  // A loop rather than a call per skipped name: a long queue of files already scanned must not
  // deepen the stack.
  for (;;) {
    // Null means the end of the queue or a failure, and only the open-error flag tells them apart.
    // At the end the last file stays open, with its name and line kept for messages, until
    // ParseInputFiles closes it.
    if (!m_FileNamesToPreParse || m_FileNamesToPreParse->IsEmpty()) return nullptr;
    m_LineNumber = 1;
    delete m_CurrentFileName;
    m_CurrentFileName = static_cast<UTString*>(m_FileNamesToPreParse->RemoveFirstItem());
    if (!m_CurrentFileName) {
      WriteRaw(m_ErrorStream, "PreParse error: unable to open a file\n");
      m_ErrorStream.Flush();
      CloseCurrentFile();
      m_OpenError = true;
      return nullptr;
    }
    if (ListHolds(m_PreParsedFileNames, *m_CurrentFileName)) {
      delete m_CurrentFileName;
      m_CurrentFileName = nullptr;
      continue;
    }
    int reason = 0;
    FILE* file = OpenForReading(m_CurrentFileName->ToCString(), reason);
    if (file) {
      CloseCurrentFile();
      m_CurrentFile = file;
      AddPreParsedFileName(*m_CurrentFileName);
      return file;
    }
    bool done = false;
    if (m_IncludeFolders) {
      for (UTListCell* cell = m_IncludeFolders->GetNthCell(1); cell && !done && !file;
           cell = cell->GetNextCell()) {
        UTString* folder = static_cast<UTString*>(cell->GetItem());
        if (!folder) continue;
        UTString path(*folder);
        path.Append(*m_CurrentFileName);
        // The file was scanned earlier under this folder, so the search stops and the name is
        // dropped without an error. If "inc/a" is on the list, a second "a" that is not found as
        // written ends here.
        if (ListHolds(m_PreParsedFileNames, path)) {
          done = true;
          break;
        }
        file = OpenForReading(path.ToCString(), reason);
        if (file) AddPreParsedFileName(path);
      }
    }
    if (file) {
      CloseCurrentFile();
      m_CurrentFile = file;
      return file;
    }
    if (done) {
      delete m_CurrentFileName;
      m_CurrentFileName = nullptr;
      continue;
    }
    WriteRaw(m_ErrorStream, "PreParse error: unable to open file \"");
    WriteRaw(m_ErrorStream, m_CurrentFileName->ToCString());
    WriteRaw(m_ErrorStream, "\": ");
    WriteRaw(m_ErrorStream, std::strerror(reason));
    WriteRaw(m_ErrorStream, "\n");
    m_ErrorStream.Flush();
    CloseCurrentFile();
    m_OpenError = true;
    return nullptr;
  }
}

int OV3CPreLoader::ParseInputFiles() {
  if (!m_Factory) return 2;
  OV3CPreLexer_reset();
  FILE* file = OpenNextFile();
  if (!file) return 1;
  OV3CPreLexer_restart(file);
  int result = OV3CPreParser_parse(this);
  CloseCurrentFile();
  // The scanner is static and outlives this run, so it is detached from the handle just closed.
  OV3CPreLexer_restart(nullptr);
  // The parser returns 0 even after a syntax error or an include that could not be opened, so the
  // flags decide. Nothing here clears them: once set, they make later calls return 1 too.
  return (result != 0 || m_OpenError || m_ParseError) ? 1 : 0;
}

void OV3CPreLoader::RaiseParseError(const char* message) {
  m_ParseError = true;
  char line[32];
  std::snprintf(line, sizeof line, "%d", m_LineNumber);
  WriteRaw(m_ErrorStream, "PreParse error in file \"");
  WriteRaw(m_ErrorStream, GetCurrentFileName());
  WriteRaw(m_ErrorStream, "\" at line ");
  WriteRaw(m_ErrorStream, line);
  WriteRaw(m_ErrorStream, ": ");
  WriteRaw(m_ErrorStream, message ? message : "");
  WriteRaw(m_ErrorStream, "\n");
  m_ErrorStream.Flush();
}

void OV3CPreLoader::PrintAST(UTFileStream& stream, const UTString& indentation) {
  if (!m_Factory || !m_Factory->GetRootNode()) return;
  UTStreamWriter writer(stream);
  UTASTNode* root = m_Factory->GetRootNode();
  UTASTNode* node = root;
  int depth = 0;
  // Walks the tree without recursion: first child, else next sibling, else up until an ancestor
  // has one; arriving back at the root ends it. A model with one include prints model, include and
  // string at depths 0, 1 and 2.
  while (node) {
    PrintIndentation(writer, indentation, depth);
    if (node->GetCode() == 0) {
      writer.Write(UTString("model"));
    } else if (node->GetCode() == 1) {
      writer.Write(UTString("include"));
    } else if (node->GetCode() == 2) {
      writer.Write(UTString("string \""));
      if (node->GetText()) writer.Write(*node->GetText());
      writer.Write('"');
    }
    writer.Write('\n');
    if (node->GetFirstChild()) {
      node = node->GetFirstChild();
      ++depth;
      continue;
    }
    while (node != root && !node->GetNextSibling()) {
      node = node->GetParent();
      --depth;
    }
    if (node == root) break;
    node = node->GetNextSibling();
  }
  stream.Flush();
}

void OV3CPreLoader::PrintIndentation(UTTextWriter& writer, const UTString& text, int count) {
  for (int i = 0; i < count; ++i) writer.Write(text);
}

int OV3CPreLoader::NormalizeFileNameToParse(UTString* name) {
  if (!name) return 1;
  // In-place folders must go first: in "a/./../b" the next step would take "." for the folder that
  // ".." cancels and give "a/b" instead of "b".
  RemoveInPlaceFoldersFromFileNameToParse(name);
  return RemoveFolderLoopsFromFileNameToParse(name);
}

int OV3CPreLoader::RemoveInPlaceFoldersFromFileNameToParse(UTString* name) {
  if (!name) return 1;
  // Overlapping occurrences ("/././") need several passes.
  while (name->Replace(UTString("/./"), UTString("/")) > 0) {
  }
  return 0;
}

// Each "folder/.." pair is dropped; a ".." with no folder before it (a leading one, or one
// after the root of an absolute name) stays as written.
int OV3CPreLoader::RemoveFolderLoopsFromFileNameToParse(UTString* name) {
  if (!name) return 1;
  const char* text = name->ToCString();
  UTList segments;
  UTString current;
  // The end of the text closes the last segment just as "/" does. For "a/b/../c" the list grows to
  // a, b, loses b at "..", then takes c, giving "a/c".
  for (const char* p = text;; ++p) {
    if (*p == '/' || *p == '\0') {
      UTString* segment = new UTString(current);
      UTString* top = static_cast<UTString*>(segments.GetLastItem());
      bool isUp = segment->Equals(UTString(".."));
      // An empty top segment comes from the root of an absolute name or a doubled slash, and is no
      // folder that ".." could cancel: "/../a" stays as it is.
      if (isUp && top && !top->IsEmpty() && !top->Equals(UTString(".."))) {
        delete static_cast<UTString*>(segments.RemoveLastItem());
        delete segment;
      } else {
        segments.InsertItemLast(segment);
      }
      current.Clear();
      if (*p == '\0') break;
    } else {
      current.Append(*p);
    }
  }
  UTString result;
  // A flag is used rather than a test for an empty result: in "/a" the first segment is empty, yet
  // its "/" must still be written.
  bool first = true;
  for (UTListCell* cell = segments.GetNthCell(1); cell; cell = cell->GetNextCell()) {
    if (!first) result.Append('/');
    result.Append(*static_cast<UTString*>(cell->GetItem()));
    first = false;
  }
  segments.DeleteItems(UTString::Free);
  *name = result;
  return 0;
}
