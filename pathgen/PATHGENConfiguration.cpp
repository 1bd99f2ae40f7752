// PATHGENConfiguration: opens the configuration file and hands it to the reader.
#include "pathgen/PATHGENConfiguration.h"

#include <filesystem>
#include <system_error>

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
  std::error_code error;
  bool directory = std::filesystem::is_directory(fileName.ToCString(), error);
  UTFileStream stream(true, directory ? UTString() : fileName);
  if (directory || !stream.GetFile()) {
    if (PATHGENMessenger* messenger = PATHGENMessenger::Get()) {
      messenger->ReportErrorLoadConfigurationFile(fileName);
    }
    return 1;
  }
  PATHGENConfigurationReader reader(*m_Calculations, fileName);
  return reader.ParseConfigurationFile(stream);
}
