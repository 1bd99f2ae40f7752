// QUILOutputFile: result files written whole or not at all, through a temporary file renamed
// over the final name, and the identity tests that keep an output from landing on an input.
#include "quil/src/Basics/QUILOutputFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "quil/src/Basics/QUILFileStream.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"

namespace {

const char* const kClassName = "QUILOutputFile";

// Names under these folders may stand for a standard stream or a device whatever stat says of
// them (/dev/stdout redirected into a regular file): renaming over them would move the file away
// from the stream that writes it.
bool IsSystemName(const char* path) {
  return std::strncmp(path, "/dev/", 5) == 0 || std::strncmp(path, "/proc/", 6) == 0;
}

// The process's file-creation mask, read without changing it: umask() would change it for a
// moment under the other threads of a host that loads the engine.
unsigned CreationMask() {
  unsigned mask = 022;
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return mask;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    unsigned value;
    if (std::sscanf(line, "Umask: %o", &value) == 1) {
      mask = value;
      break;
    }
  }
  std::fclose(status);
  return mask;
}

// The folder part of a path, "." when it has none; a new raw string.
char* FolderOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return QUILRawString::Copy(".");
  if (slash == path) return QUILRawString::Copy("/");
  char* folder = QUILRawString::New(static_cast<int>(slash - path) + 1);
  if (folder != nullptr) std::memcpy(folder, path, static_cast<size_t>(slash - path));
  return folder;
}

// Owners of the texts held across a step that may raise on exhausted memory (the engine build):
// each frees its text when the scope ends, by return or by exception.
struct MallocText {
  char* text;
  ~MallocText() { free(text); }
};

struct RawText {
  char* text;
  ~RawText() {
    if (text != nullptr) QUILRawString::Delete(text);
  }
};

const char* BaseOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

// The path with its folder resolved (links, "." and ".."), for a file that need not exist; a new
// raw string, null when the folder does not exist either.
char* ResolvedName(const char* path) {
  MallocText resolved{nullptr};
  {
    RawText folder{FolderOf(path)};
    if (folder.text == nullptr) return nullptr;
    resolved.text = realpath(folder.text, nullptr);
  }
  if (resolved.text == nullptr) return nullptr;
  return QUILRawString::Append(resolved.text, "/", BaseOf(path));
}

}  // namespace

QUILOutputFile::QUILOutputFile(const char* path, Mode mode)
    : _path(QUILRawString::Copy(path)), _mode(mode), _file(nullptr), _stream(nullptr),
      _finalPath(nullptr), _temporaryPath(nullptr), _inPlace(false) {
  QUILMemoryManager::TraceNew(this, kClassName);
}

QUILOutputFile::~QUILOutputFile() {
  QUILMemoryManager::TraceDelete(this, kClassName);
  Abandon();
  if (_path != nullptr) QUILRawString::Delete(_path);
}

bool QUILOutputFile::Open() {
  if (_file != nullptr) return true;
  if (_path == nullptr || _path[0] == '\0') {
    errno = ENOENT;
    return false;
  }
  struct stat status;
  const bool exists = stat(_path, &status) == 0;
  if (IsSystemName(_path) || (exists && !S_ISREG(status.st_mode))) return _OpenInPlace();
  // A result that the caller may not write, or that no one may write (the superuser passes
  // access() whatever the mode says), stays as it is: the rename would go round its protection.
  if (exists && ((status.st_mode & 0222) == 0 || access(_path, W_OK) != 0)) {
    if ((status.st_mode & 0222) == 0) errno = EACCES;
    return false;
  }
  // A link is followed: the file it names is replaced, the link kept.
  const MallocText finalPath{exists ? realpath(_path, nullptr) : nullptr};
  const unsigned mode =
      exists ? static_cast<unsigned>(status.st_mode & 07777) : (0666u & ~CreationMask());
  const int outcome =
      _OpenTemporary(finalPath.text != nullptr ? finalPath.text : _path, exists, mode);
  if (outcome == OPENED) return true;
  if (outcome == FAILED) return false;
  // Replaced in place, the earlier result would be lost to a killed or failed run: refused with
  // the reason. An append leaves the earlier content as it was whatever happens to the run, so
  // a folder that refuses a new file, or an earlier file that cannot be read, is appended to in
  // place, the writes checked all the same.
  if (_mode == REPLACE) return false;
  return _OpenInPlace();
}

bool QUILOutputFile::_OpenInPlace() {
  _inPlace = true;
  _file = std::fopen(_path, _mode == APPEND ? "a" : "w");
  return _file != nullptr;
}

int QUILOutputFile::_OpenTemporary(const char* finalPath, bool exists, unsigned mode) {
  char* temporary = nullptr;
  {
    const RawText folder{FolderOf(finalPath)};
    if (folder.text == nullptr) return FAILED;
    // The base is shortened so that the temporary name stays within the length of a name.
    char base[201];
    std::snprintf(base, sizeof base, "%s", BaseOf(finalPath));
    const RawText pattern{QUILRawString::Append(folder.text, "/.", base)};
    if (pattern.text == nullptr) return FAILED;
    temporary = QUILRawString::Append(pattern.text, ".XXXXXX");
  }
  if (temporary == nullptr) return FAILED;
  const int descriptor = mkstemp(temporary);
  if (descriptor < 0) {
    const int reason = errno;
    QUILRawString::Delete(temporary);
    errno = reason;
    return NO_TEMPORARY;
  }
  // The result keeps the permissions of the file it replaces; a new one gets those that a plain
  // creation would give.
  (void)fchmod(descriptor, static_cast<mode_t>(mode));
  FILE* file = fdopen(descriptor, "w");
  if (file == nullptr) {
    close(descriptor);
    unlink(temporary);
    QUILRawString::Delete(temporary);
    return FAILED;
  }
  _file = file;
  _temporaryPath = temporary;
  _finalPath = QUILRawString::Copy(finalPath);
  if (_finalPath == nullptr) {
    Abandon();
    return FAILED;
  }
  if (_mode == APPEND && exists && !_CopyEarlierContent(finalPath)) {
    const int reason = errno;
    Abandon();
    errno = reason;
    // A copy that failed on the temporary side (a full disk) would fail in place too.
    return reason == EACCES || reason == EPERM ? NO_TEMPORARY : FAILED;
  }
  return OPENED;
}

// False with errno EACCES or EPERM when the earlier file cannot be read, any other errno when
// the copy failed.
bool QUILOutputFile::_CopyEarlierContent(const char* finalPath) {
  FILE* earlier = std::fopen(finalPath, "rb");
  if (earlier == nullptr) return false;
  char buffer[65536];
  bool copied = true;
  for (;;) {
    const size_t read = std::fread(buffer, 1, sizeof buffer, earlier);
    if (read > 0 && std::fwrite(buffer, 1, read, _file) != read) {
      copied = false;
      break;
    }
    if (read < sizeof buffer) {
      if (std::ferror(earlier)) {
        copied = false;
        errno = EIO;
      }
      break;
    }
  }
  std::fclose(earlier);
  if (!copied && (errno == EACCES || errno == EPERM)) errno = EIO;
  return copied;
}

QUILFileStream* QUILOutputFile::GetStream() {
  if (_file == nullptr) return nullptr;
  if (_stream == nullptr) _stream = new QUILFileStream(false, _file);
  return _stream;
}

void QUILOutputFile::_Close() {
  if (_stream != nullptr) {
    // The stream forgets the file first: closing it is this object's task.
    _stream->SetFile(nullptr);
    delete _stream;
    _stream = nullptr;
  }
}

bool QUILOutputFile::Commit() {
  if (_file == nullptr) return false;
  _Close();
  bool written = std::fflush(_file) == 0;
  if (std::ferror(_file)) written = false;
  if (std::fclose(_file) != 0) written = false;
  _file = nullptr;
  if (_temporaryPath == nullptr) return written;
  if (written && std::rename(_temporaryPath, _finalPath) != 0) written = false;
  if (!written) {
    const int reason = errno;
    unlink(_temporaryPath);
    errno = reason;
  }
  QUILRawString::Delete(_temporaryPath);
  _temporaryPath = nullptr;
  QUILRawString::Delete(_finalPath);
  _finalPath = nullptr;
  return written;
}

void QUILOutputFile::Abandon() {
  _Close();
  if (_file != nullptr) {
    std::fclose(_file);
    _file = nullptr;
  }
  if (_temporaryPath != nullptr) {
    unlink(_temporaryPath);
    QUILRawString::Delete(_temporaryPath);
    _temporaryPath = nullptr;
  }
  if (_finalPath != nullptr) {
    QUILRawString::Delete(_finalPath);
    _finalPath = nullptr;
  }
  _inPlace = false;
}

bool QUILOutputFile::GetIdentity(const char* path, QUILFileIdentity* identity) {
  struct stat status;
  if (path == nullptr || stat(path, &status) != 0) return false;
  identity->device = static_cast<unsigned long long>(status.st_dev);
  identity->inode = static_cast<unsigned long long>(status.st_ino);
  return true;
}

bool QUILOutputFile::GetIdentity(FILE* file, QUILFileIdentity* identity) {
  struct stat status;
  if (file == nullptr || fstat(fileno(file), &status) != 0) return false;
  identity->device = static_cast<unsigned long long>(status.st_dev);
  identity->inode = static_cast<unsigned long long>(status.st_ino);
  return true;
}

bool QUILOutputFile::NameSameFile(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return false;
  if (std::strcmp(a, b) == 0) return true;
  QUILFileIdentity first = {0, 0};
  QUILFileIdentity second = {0, 0};
  const bool firstExists = GetIdentity(a, &first);
  const bool secondExists = GetIdentity(b, &second);
  if (firstExists || secondExists) {
    return firstExists && secondExists && first.device == second.device &&
           first.inode == second.inode;
  }
  char* resolvedA = ResolvedName(a);
  char* resolvedB = ResolvedName(b);
  const bool same = resolvedA != nullptr && resolvedB != nullptr &&
                    std::strcmp(resolvedA, resolvedB) == 0;
  if (resolvedA != nullptr) QUILRawString::Delete(resolvedA);
  if (resolvedB != nullptr) QUILRawString::Delete(resolvedB);
  return same;
}
