// QUILOutputFile: a result file that appears whole or not at all: written into a temporary file
// beside its final name and renamed over it once every write, the flush and the close succeeded.
#pragma once

#include <cstdio>

class QUILFileStream;

// Device and inode of a file: two names stand for one file when both agree.
struct QUILFileIdentity {
  unsigned long long device;
  unsigned long long inode;
};

// Counted as "QUILOutputFile". Special files (devices, FIFOs, sockets, and the names under /dev
// and /proc, which may stand for a standard stream) cannot be renamed over: they are written in
// place, their writes checked all the same. A regular file whose folder does not let a temporary
// file be made beside it is refused in replace mode and appended to in place in append mode.
// In append mode the earlier content of a regular file is copied into the temporary file first,
// so that it stays whole whatever happens to the run. A write-protected file (no write
// permission for the caller, or none at all, also for the superuser) is refused.
// A temporary file is named ".<final name>.XXXXXX" (six random characters); a killed
// run may leave one behind, never a truncated file under the final name.
class QUILOutputFile {
public:
  enum Mode { REPLACE = 0, APPEND = 1 };

  // The path is copied; null is accepted and never opens.
  QUILOutputFile(const char* path, Mode mode);
  // Abandons a file still open: the temporary file is removed and the final one left as it was.
  ~QUILOutputFile();
  QUILOutputFile(const QUILOutputFile&) = delete;
  QUILOutputFile& operator=(const QUILOutputFile&) = delete;

  // False when the file cannot be opened or is write-protected (EACCES): nothing is then written
  // or changed, and errno tells why. A second call on an open file does nothing and gives true.
  bool Open();
  // The file being written, or null when not open.
  FILE* GetFile() const { return _file; }
  // An output stream over the file, owned by this object and deleted by Commit or Abandon; null
  // when not open.
  QUILFileStream* GetStream();
  const char* GetPath() const { return _path; }
  bool IsWrittenInPlace() const { return _inPlace; }
  // Flushes, checks that no write failed, closes and renames the temporary file over the final
  // name. False on any failure (or when not open): the temporary file is removed and the final
  // file keeps its earlier content; a special file keeps what it took.
  bool Commit();
  // Closes and removes the temporary file; the final file keeps its earlier content.
  void Abandon();

  // The identity of the file that the path names (links followed); false when there is none.
  static bool GetIdentity(const char* path, QUILFileIdentity* identity);
  static bool GetIdentity(FILE* file, QUILFileIdentity* identity);
  // True when the two paths name one file: the same file when both exist, else the same name
  // once the folders are resolved ("./a" and "a"). Null paths name no file.
  static bool NameSameFile(const char* a, const char* b);

private:
  enum Outcome { OPENED, NO_TEMPORARY, FAILED };

  bool _OpenInPlace();
  // NO_TEMPORARY when no temporary file can be made beside the final one or the earlier content
  // cannot be read (errno tells why): the caller may then append in place.
  int _OpenTemporary(const char* finalPath, bool exists, unsigned mode);
  bool _CopyEarlierContent(const char* finalPath);
  void _Close();

  char* _path;
  Mode _mode;
  FILE* _file;
  QUILFileStream* _stream;
  // The name the temporary file takes on commit (links resolved); null when written in place.
  char* _finalPath;
  char* _temporaryPath;
  bool _inPlace;
};
