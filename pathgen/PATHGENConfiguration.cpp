// PATHGENConfiguration: opens the configuration file and hands it to the reader.
#include "pathgen/PATHGENConfiguration.h"

#include <cerrno>
#include <cstdio>

#include "pathgen/PATHGENCalculationData.h"
#include "pathgen/PATHGENConfigurationReader.h"
#include "pathgen/PATHGENMessenger.h"
#include "utility/UTFileStream.h"
#include "utility/UTList.h"
#include "utility/UTString.h"

PATHGENConfiguration::PATHGENConfiguration() : m_Calculations(new UTList()) {}

PATHGENConfiguration::~PATHGENConfiguration() {
  m_Calculations->DeleteWithItems(PATHGENCalculationData::Free);
}

int PATHGENConfiguration::LoadConfiguration(UTString const& fileName) {
  // A directory opens, then reads as an empty file: it is a file that cannot be read.
  int error = 0;
  FILE* file = UTFileStream::OpenForReading(fileName, error);
  if (!file) {
    if (PATHGENMessenger* messenger = PATHGENMessenger::Get()) {
      if (error != ENOENT) messenger->ReportErrorReadFile(fileName, UTFileStream::ErrorText(error));
      messenger->ReportErrorLoadConfigurationFile(fileName);
    }
    return 1;
  }
  UTFileStream stream(true, file);
  struct Closer {
    FILE* file;
    ~Closer() { std::fclose(file); }
  } closer{file};
  PATHGENConfigurationReader reader(*m_Calculations, fileName);
  return reader.ParseConfigurationFile(stream);
}
