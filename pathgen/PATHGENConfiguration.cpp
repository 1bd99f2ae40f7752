// PATHGENConfiguration: opens the configuration file and hands it to the reader.
#include "pathgen/PATHGENConfiguration.h"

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
  UTFileStream stream(true, fileName);
  if (!stream.GetFile()) {
    if (PATHGENMessenger* messenger = PATHGENMessenger::Get()) {
      messenger->ReportErrorLoadConfigurationFile(fileName);
    }
    return 1;
  }
  PATHGENConfigurationReader reader(*m_Calculations, fileName);
  return reader.ParseConfigurationFile(stream);
}
