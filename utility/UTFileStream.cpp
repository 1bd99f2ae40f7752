// UTFileStream: a C FILE with push-back, line count and escape-processed writing. Copies share
// the FILE; only the stream that opened it closes it.
#include "utility/UTFileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

const int kDefaultDigits = 6;

// The longest part of an output's name kept in its temporary name ".<name>.XXXXXX", well
// within the 255 bytes of a name.
const std::string::size_type kTemporaryBaseLength = 200;

bool IsStandardStream(FILE* file) { return file == stdin || file == stdout || file == stderr; }

// The text of one printf conversion, however long it turns out.
UTString Formatted(char const* format, ...) __attribute__((format(printf, 1, 2)));

UTString Formatted(char const* format, ...) {
  char small[64];
  va_list args;
  va_start(args, format);
  int needed = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (needed < 0) {
    return UTString();
  }
  if (needed < static_cast<int>(sizeof small)) {
    return UTString(static_cast<char const*>(small));
  }
  char* large = new char[needed + 1]();
  va_start(args, format);
  std::vsnprintf(large, static_cast<std::size_t>(needed) + 1, format, args);
  va_end(args);
  UTString text(static_cast<char const*>(large));
  delete[] large;
  return text;
}

// The permission bits a file created now gets: 0666 without the process's umask.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// 0, or the errno value that refuses writing a regular file: one that the caller may not write
// (access), or that no one may write, since the superuser passes access() whatever the mode says
// and a result its owner protected must stay as it is for every program.
int WriteRefusal(char const* path, struct stat const& status) {
  if (!S_ISREG(status.st_mode)) return 0;
  if ((status.st_mode & 0222) == 0) return EACCES;
  return access(path, W_OK) == 0 ? 0 : errno;
}

}  // namespace

UTFileStream* UTFileStream::firstUnfinished = nullptr;

UTFileStream::UTFileStream(bool input, UTString const& path)
    : file(nullptr), owned(false), input(input), lineNumber(0),
      significantDigits(kDefaultDigits), error(0), uncaughtAtOpen(0) {
  Open(input, path);
}

UTFileStream::UTFileStream(Progressive, UTString const& path)
    : file(nullptr), owned(false), input(false), lineNumber(0),
      significantDigits(kDefaultDigits), error(0), uncaughtAtOpen(std::uncaught_exceptions()) {
  struct stat status;
  if (path.IsEmpty()) {
    error = ENOENT;
  } else if (path.Contains('\0')) {
    error = EINVAL;
  } else if (stat(path.ToCString(), &status) == 0) {
    error = WriteRefusal(path.ToCString(), status);
  }
  if (error == 0) {
    file = std::fopen(path.ToCString(), "wb");
    if (file == nullptr) error = errno;
  }
  owned = file != nullptr;
}

UTFileStream::UTFileStream(bool input, FILE* file)
    : file(file), owned(false), input(input), lineNumber(0), significantDigits(kDefaultDigits),
      error(0), uncaughtAtOpen(0) {}

UTFileStream::UTFileStream(UTFileStream const& other)
    : file(other.file), owned(false), input(other.input), lineNumber(other.lineNumber),
      significantDigits(other.significantDigits), error(0), uncaughtAtOpen(0) {}

UTFileStream& UTFileStream::operator=(UTFileStream const& other) {
  if (this != &other) {
    Bind(other);
  }
  return *this;
}

UTFileStream::~UTFileStream() {
  if (owned) {
    // A stream left by an exception holds a result cut short: it must not replace the file.
    if (std::uncaught_exceptions() > uncaughtAtOpen) {
      Discard();
    } else {
      Close();
    }
  }
}

void UTFileStream::Bind(UTFileStream const& other) {
  FILE* shared = other.file;  // read first: closing our file must not lose the other's
  if (owned && file != nullptr && file != shared) {
    Close();
  }
  // When this stream opened the very FILE it now shares, it keeps owning it.
  owned = owned && file == shared && file != nullptr;
  if (!owned) {
    if (!temporaryPath.IsEmpty()) Unlink();
    temporaryPath = UTString();
    finalPath = UTString();
  }
  file = shared;
  input = other.input;
  lineNumber = other.lineNumber;
  significantDigits = other.significantDigits;
}

bool UTFileStream::Set(UTFileStream const& other) {
  if (this != &other) {
    Bind(other);
    pushBack = other.pushBack;
  }
  return true;
}

void UTFileStream::Open(bool in, UTString const& path) {
  input = in;
  file = nullptr;
  error = 0;
  temporaryPath = UTString();
  finalPath = UTString();
  uncaughtAtOpen = std::uncaught_exceptions();
  if (path.IsEmpty()) {
    error = ENOENT;
  } else if (path.Contains('\0')) {
    // The system would read the name only up to its NUL byte: another file.
    error = EINVAL;
  } else if (in) {
    file = std::fopen(path.ToCString(), "r");
    if (file == nullptr) error = errno;
  } else {
    OpenOutput(path);
  }
  owned = file != nullptr;
}

// The temporary file is "<folder>/.<name>.XXXXXX", so the final rename stays within one file
// system; a long name is cut to its first kTemporaryBaseLength bytes so that the temporary name
// stays within the length of a name. A symbolic link is followed, so that the file it leads to
// is replaced, not the link. When no temporary file can be made beside the target, the open
// fails with the reason: written in place, a killed run would leave a file cut short.
void UTFileStream::OpenOutput(UTString const& path) {
  std::string target = path.ToCString();
  struct stat status;
  if (lstat(target.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    char* real = realpath(target.c_str(), nullptr);
    if (real != nullptr) {
      target = real;
      std::free(real);
    }
  }
  bool exists = stat(target.c_str(), &status) == 0;
  if (exists) error = WriteRefusal(target.c_str(), status);
  if (error != 0) return;
  std::string::size_type slash = target.rfind('/');
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if ((!exists || S_ISREG(status.st_mode)) && !name.empty()) {
    std::string folder =
        slash == std::string::npos ? std::string("./") : target.substr(0, slash + 1);
    std::string temporary =
        folder + "." + name.substr(0, kTemporaryBaseLength) + ".XXXXXX";
    int descriptor = mkstemp(&temporary[0]);
    if (descriptor < 0) {
      error = errno;
      return;
    }
    fchmod(descriptor, exists ? (status.st_mode & 07777) : NewFileMode());
    file = fdopen(descriptor, "wb");
    if (file != nullptr) {
      temporaryPath = UTString(temporary.c_str());
      finalPath = UTString(target.c_str());
      Link();
      return;
    }
    error = errno;
    close(descriptor);
    unlink(temporary.c_str());
    return;
  }
  file = std::fopen(path.ToCString(), "wb");
  if (file == nullptr) error = errno;
}

void UTFileStream::Link() {
  previousUnfinished = nullptr;
  nextUnfinished = firstUnfinished;
  if (firstUnfinished != nullptr) firstUnfinished->previousUnfinished = this;
  firstUnfinished = this;
}

void UTFileStream::Unlink() {
  if (previousUnfinished != nullptr) {
    previousUnfinished->nextUnfinished = nextUnfinished;
  } else if (firstUnfinished == this) {
    firstUnfinished = nextUnfinished;
  }
  if (nextUnfinished != nullptr) nextUnfinished->previousUnfinished = previousUnfinished;
  previousUnfinished = nullptr;
  nextUnfinished = nullptr;
}

void UTFileStream::RemoveUnfinished() {
  for (UTFileStream* stream = firstUnfinished; stream != nullptr; stream = stream->nextUnfinished) {
    unlink(stream->temporaryPath.ToCString());
  }
}

void UTFileStream::Fail(int value) {
  if (error == 0) error = value != 0 ? value : EIO;
}

bool UTFileStream::HasFailed() const { return error != 0; }

int UTFileStream::GetError() const { return error; }

UTString UTFileStream::GetErrorText() const { return ErrorText(error); }

UTString UTFileStream::ErrorText(int value) { return UTString(std::strerror(value)); }

FILE* UTFileStream::OpenForReading(UTString const& path, int& failure) {
  failure = 0;
  if (path.IsEmpty()) {
    failure = ENOENT;
    return nullptr;
  }
  if (path.Contains('\0')) {
    failure = EINVAL;
    return nullptr;
  }
  FILE* opened = std::fopen(path.ToCString(), "r");
  if (opened == nullptr) {
    failure = errno;
    return nullptr;
  }
  struct stat status;
  if (fstat(fileno(opened), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(opened);
    failure = EISDIR;
    return nullptr;
  }
  return opened;
}

bool UTFileStream::IsSameFile(UTString const& path, FILE* open) {
  struct stat named;
  struct stat opened;
  return open != nullptr && !path.IsEmpty() && stat(path.ToCString(), &named) == 0 &&
         fstat(fileno(open), &opened) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}

bool UTFileStream::SetFile(bool in, UTString const& path) {
  if (owned) {
    Close();
  }
  lineNumber = 0;
  significantDigits = kDefaultDigits;
  pushBack = UTString();
  Open(in, path);
  return file != nullptr;
}

bool UTFileStream::SetFile(bool in, FILE* newFile) {
  if (owned) {
    Close();
  }
  input = in;
  file = newFile;
  owned = false;
  error = 0;
  lineNumber = 0;
  significantDigits = kDefaultDigits;
  pushBack = UTString();
  return true;
}

FILE* UTFileStream::GetFile() const { return file; }

bool UTFileStream::CanRead() const { return file != nullptr && input; }

bool UTFileStream::CanWrite() const { return file != nullptr && !input; }

int UTFileStream::GetChar() {
  if (!CanRead()) {
    return -1;
  }
  int c;
  if (!pushBack.IsEmpty()) {
    c = static_cast<unsigned char>(pushBack.PopChar());
  } else {
    c = std::fgetc(file);
  }
  if (std::feof(file)) {
    return -1;
  }
  if (c == '\n') {
    ++lineNumber;
  }
  return c;
}

void UTFileStream::UnGetChar(char c) {
  if (!CanRead()) {
    return;
  }
  pushBack.Append(c);
  if (c == '\n') {
    --lineNumber;
  }
}

bool UTFileStream::IsAtEnd() {
  if (!CanRead()) {
    return true;
  }
  int c = GetChar();
  if (c == -1) {
    return true;
  }
  UnGetChar(static_cast<char>(c));
  return false;
}

int UTFileStream::GetLineNumber() const { return lineNumber; }

void UTFileStream::ResetLineNumber() { lineNumber = 0; }

// The programs are single-threaded, so the stream's lock is not taken for every character.
void UTFileStream::Put(char c) {
  if (CanWrite()) {
    putc_unlocked(static_cast<unsigned char>(c), file);
  }
}

// perf: most runs are a tag, a name or some blanks; the buffer macro costs less than a call to
// fwrite for so few characters.
void UTFileStream::WriteRaw(char const* text, int length) {
  if (!CanWrite() || length <= 0) {
    return;
  }
  if (length <= 16) {
    for (int i = 0; i < length; ++i) {
      putc_unlocked(static_cast<unsigned char>(text[i]), file);
    }
    return;
  }
  fwrite_unlocked(text, 1, static_cast<std::size_t>(length), file);
}

// Backslash escapes: \" \\ \n \t are translated; any other backslash pair is written as it is,
// and a backslash ending the text is written alone. Runs without a backslash go out in one call.
void UTFileStream::WriteEscaped(char const* text) {
  if (!CanWrite() || text == nullptr) {
    return;
  }
  char const* p = text;
  for (;;) {
    std::size_t run = std::strcspn(p, "\\");
    if (run > 0) {
      fwrite_unlocked(p, 1, run, file);
      p += run;
    }
    if (*p == '\0') {
      return;
    }
    char next = p[1];
    switch (next) {
      case '"':
        putc_unlocked('"', file);
        break;
      case '\\':
        putc_unlocked('\\', file);
        break;
      case 'n':
        putc_unlocked('\n', file);
        break;
      case 't':
        putc_unlocked('\t', file);
        break;
      case '\0':
        putc_unlocked('\\', file);
        return;
      default:
        putc_unlocked('\\', file);
        putc_unlocked(static_cast<unsigned char>(next), file);
        break;
    }
    p += 2;
  }
}

void UTFileStream::Put(char const* text) { WriteEscaped(text); }

void UTFileStream::Put(UTString const& text) { WriteEscaped(text.ToCString()); }

void UTFileStream::Put(int value) {
  if (CanWrite()) {
    WriteEscaped(Formatted("%d", value).ToCString());
  }
}

void UTFileStream::Put(long value) {
  if (CanWrite()) {
    WriteEscaped(Formatted("%ld", value).ToCString());
  }
}

void UTFileStream::Put(float value) { Put(static_cast<double>(value)); }

// "%.*g" is the "%.<digits>g" conversion; a negative digit count falls back to the default 6
// instead of producing an invalid format.
void UTFileStream::Put(double value) {
  if (CanWrite()) {
    WriteEscaped(Formatted("%.*g", significantDigits, value).ToCString());
  }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void UTFileStream::Put(char const* format, float value) {
  Put(format, static_cast<double>(value));
}

void UTFileStream::Put(char const* format, double value) {
  if (CanWrite() && format != nullptr) {
    WriteEscaped(Formatted(format, value).ToCString());
  }
}
#pragma GCC diagnostic pop

void UTFileStream::Putln() {
  if (CanWrite()) {
    std::fputc('\n', file);
  }
  Flush();
}

void UTFileStream::Putln(char c) {
  Put(c);
  Putln();
}

void UTFileStream::Putln(char const* text) {
  Put(text);
  Putln();
}

void UTFileStream::Putln(UTString const& text) {
  Put(text);
  Putln();
}

void UTFileStream::Putln(int value) {
  Put(value);
  Putln();
}

void UTFileStream::Putln(long value) {
  Put(value);
  Putln();
}

void UTFileStream::Putln(float value) {
  Put(value);
  Putln();
}

void UTFileStream::Putln(double value) {
  Put(value);
  Putln();
}

void UTFileStream::Putln(char const* format, float value) {
  Put(format, value);
  Putln();
}

void UTFileStream::Putln(char const* format, double value) {
  Put(format, value);
  Putln();
}

void UTFileStream::Flush() {
  if (file == nullptr) {
    return;
  }
  if (std::fflush(file) != 0) {
    Fail(errno);
  } else if (!input && std::ferror(file)) {
    Fail(EIO);
  }
}

void UTFileStream::Close() {
  if (file == nullptr) {
    return;
  }
  if (owned && !input) {
    Commit();
    return;
  }
  Flush();
  if (owned && !IsStandardStream(file)) {
    std::fclose(file);
  }
  file = nullptr;
  owned = false;
  lineNumber = 0;
}

bool UTFileStream::Commit() {
  if (file == nullptr) {
    if (error == 0) Fail(EBADF);
    return false;
  }
  Flush();
  if (!owned || input) {
    return error == 0;
  }
  if (!IsStandardStream(file) && std::fclose(file) != 0) {
    Fail(errno);
  }
  file = nullptr;
  owned = false;
  lineNumber = 0;
  if (!temporaryPath.IsEmpty()) {
    if (error == 0 && std::rename(temporaryPath.ToCString(), finalPath.ToCString()) != 0) {
      Fail(errno);
    }
    if (error != 0) {
      unlink(temporaryPath.ToCString());
    }
    Unlink();
    temporaryPath = UTString();
    finalPath = UTString();
  }
  return error == 0;
}

void UTFileStream::Discard() {
  if (file == nullptr) {
    return;
  }
  if (owned && !IsStandardStream(file)) {
    std::fclose(file);
    if (!temporaryPath.IsEmpty()) {
      unlink(temporaryPath.ToCString());
      Unlink();
    }
  }
  temporaryPath = UTString();
  finalPath = UTString();
  file = nullptr;
  owned = false;
  lineNumber = 0;
}

int UTFileStream::GetSignificantDigitNumber() const { return significantDigits; }

void UTFileStream::SetSignificantDigitNumber(int digits) { significantDigits = digits; }
