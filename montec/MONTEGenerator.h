// MONTEGenerator: owns the writers of the two generated files and lends the section writers the
// data memory, the model, the configuration, the generated names and the memory-policy test.
// Its lifetime bounds the identifier renamer's.
#pragma once

#include "utility/UTStreamWriter.h"

class GTSModel;
class GTSParameter;
class GTSTransition;
class GTSVariable;
class MONTEConfiguration;
class MONTEDataMemory;
class MONTEIndicator;
class UTFileStream;
class UTString;

class MONTEGenerator {
public:
  // The streams stay owned by the caller; sets up the identifier renamer on the data memory.
  MONTEGenerator(UTFileStream& header, UTFileStream& source, MONTEDataMemory& memory,
                 GTSModel* model);
  // Tears the identifier renamer down.
  ~MONTEGenerator();

  MONTEDataMemory& GetDataMemory() { return m_Memory; }
  GTSModel* GetModel() const { return m_Model; }
  UTStreamWriter& GetHeaderWriter() { return m_Header; }
  UTStreamWriter& GetSourceWriter() { return m_Source; }
  MONTEConfiguration* GetConfiguration() const { return m_Configuration; }
  // Not owned.
  void SetConfiguration(MONTEConfiguration* configuration) { m_Configuration = configuration; }

  // Forwarded to the identifier renamer; the names belong to it.
  int GetParameterCPPName(GTSParameter& parameter, UTString*& name);
  UTString* GetVariableCPPName(GTSVariable* variable);
  UTString* GetObserverCPPName(MONTEIndicator* indicator);
  // The transition's slot in the model's transition array (-1 when it holds no such
  // transition) keys its name.
  UTString* GetTransitionCPPName(GTSTransition* transition);

  // Writes both files: the frame's sections, the model part, the interface part, the footer.
  // The result of the last step run; a failure leaves the text written so far and the footer.
  int CreateAllFiles();
  void PrintHeaders();
  void PrintFunctionsCreationBegin();
  void PrintFunctionsCreationEnd();
  void PrintFooters();

  // True when the transition's event has a "policy" attribute holding the string constant
  // "MEMORY": its firing keeps the remaining delay when cancelled.
  bool IsTransitionPolicyMemory(GTSTransition* transition);

private:
  MONTEGenerator(MONTEGenerator const&) = delete;
  MONTEGenerator& operator=(MONTEGenerator const&) = delete;

  MONTEDataMemory& m_Memory;
  GTSModel* m_Model;
  UTStreamWriter m_Header;
  UTStreamWriter m_Source;
  MONTEConfiguration* m_Configuration;
};
