// GTSProgramInformation: shared option texts of the GTS programs.
#include "gtscore/GTSProgramInformation.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "gtscore/OV3CLInterface.h"
#include "utility/UTFileStream.h"
#include "utility/UTInterface.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

namespace {
// Program texts go out as they stand: UTFileStream::Put would process backslash escapes.
void Write(UTFileStream& out, UTString const& text) {
  UTStreamWriter writer(out);
  writer.Write(text);
  out.Flush();
}
}  // namespace

void GTSProgramInformation::PrintPresentation(UTFileStream& out, UTString const& displayName,
                                              UTString const& description) {
  UTString text(displayName);
  text.Append(": ");
  text.Append(description);
  Write(out, text);
}

void GTSProgramInformation::PrintVersion(UTFileStream& out, UTString const& version,
                                         UTString const& buildStamp) {
  UTString text("Version ");
  text.Append(version);
  text.Append(" (r");
  text.Append(buildStamp);
  text.Append(")\n");
  Write(out, text);
}

void GTSProgramInformation::PrintInformation(UTFileStream& out, UTString const& displayName,
                                             UTString const& description,
                                             UTString const& version,
                                             UTString const& buildStamp) {
  PrintPresentation(out, displayName, description);
  PrintVersion(out, version, buildStamp);
  Write(out, UTString("Used Libraries:\n - "));
  UTInterface::PrintInformation(out);
  Write(out, UTString(" - "));
  OV3CLInterface::PrintInformation(out);
  out.Flush();
}

void GTSProgramInformation::PrintWhere(UTFileStream& out, UTString const& invocationName) {
  UTString text(invocationName);
  text.Append("\n");
  Write(out, text);
}

int GTSProgramInformation::ToExitStatus(int result) {
  switch (result) {
    case 0:
    case 3:
    case 5:
      return 0;
    case 1:
    case 4:
      return 1;
    case 2:
      return 2;
    default:
      return 3;
  }
}

int GTSProgramInformation::FinishStandardOutput(int status) {
  errno = 0;
  int flushed = std::fflush(stdout);
  int error = flushed != 0 && errno != 0 ? errno : EIO;
  if (flushed == 0 && !std::ferror(stdout)) return status;
  // An earlier flush failed and left only the stream's error flag: the next write says why.
  if (flushed == 0 && std::fputc('\n', stdout) != EOF && std::fflush(stdout) != 0 && errno != 0)
    error = errno;
  std::fprintf(stderr, "Error: unable to write the standard output: %s.\n", std::strerror(error));
  std::fflush(stderr);
  return status == 0 ? 1 : status;
}

void GTSProgramInformation::ExitOnExhaustedMemory() {
  UTFileStream::RemoveUnfinished();
  std::fflush(stdout);
  std::fputs("Error: memory exhausted.\n", stderr);
  std::fflush(stderr);
  std::_Exit(2);
}

bool GTSProgramInformation::IsSameFile(UTString const& a, UTString const& b) {
  if (a.IsEmpty() || b.IsEmpty()) return false;
  std::error_code error;
  return std::filesystem::equivalent(a.ToCString(), b.ToCString(), error) && !error;
}

bool GTSProgramInformation::ReadLimit(char const* text, long long& limit) {
  if (!text || *text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  long long read = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || read < 1) return false;
  limit = read;
  return true;
}

bool GTSProgramInformation::IsSameOutput(UTString const& a, UTString const& b) {
  // Names are compared by what they lead to, wherever they are written (/proc/self/cwd/X is X):
  // only a special file (a device, a FIFO, a socket) takes both outputs.
  if (a.IsEmpty() || b.IsEmpty()) return false;
  std::error_code error;
  std::filesystem::file_status first = std::filesystem::status(a.ToCString(), error);
  std::filesystem::file_status second = std::filesystem::status(b.ToCString(), error);
  bool firstExists = std::filesystem::exists(first);
  bool secondExists = std::filesystem::exists(second);
  if (firstExists || secondExists) {
    return firstExists && secondExists && std::filesystem::is_regular_file(first) &&
           IsSameFile(a, b);
  }
  // Neither exists yet: one name once the folders are resolved. A name in a folder that does not
  // exist names no file: its output fails on its own.
  std::filesystem::path resolved[2];
  UTString const* names[] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    std::filesystem::path absolute = std::filesystem::absolute(names[i]->ToCString(), error);
    if (error) return false;
    resolved[i] = std::filesystem::canonical(absolute.parent_path(), error) / absolute.filename();
    if (error) return false;
  }
  return resolved[0] == resolved[1];
}

UTString const* GTSProgramInformation::FindOutputNamedTwice(UTString const* const* names,
                                                            int count) {
  for (int later = 1; later < count; ++later) {
    for (int earlier = 0; earlier < later; ++earlier) {
      if (IsSameOutput(*names[earlier], *names[later])) return names[later];
    }
  }
  return nullptr;
}
