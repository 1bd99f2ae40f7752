// PATHGENConfiguration: the calculations of a pathgen configuration file, in file order.
#pragma once

class UTList;
class UTString;

class PATHGENConfiguration {
public:
  PATHGENConfiguration();
  // Frees the calculations.
  ~PATHGENConfiguration();

  // 0, or 1 when the file cannot be opened or read (reported through the messenger, when one
  // exists). Calculations read before a failure stay in the list.
  int LoadConfiguration(UTString const& fileName);
  // PATHGENCalculationData items, owned by the configuration.
  UTList& GetCalculations() { return *m_Calculations; }

private:
  PATHGENConfiguration(PATHGENConfiguration const&) = delete;
  PATHGENConfiguration& operator=(PATHGENConfiguration const&) = delete;

  UTList* m_Calculations;
};
