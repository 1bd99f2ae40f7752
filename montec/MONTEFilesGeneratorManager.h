// MONTEFilesGeneratorManager: creates the two generated files in the output folder and the
// generator that writes them; Finish keeps them or leaves the earlier files as they were.
#pragma once

#include "utility/UTString.h"

class GTSModel;
class MONTEDataMemory;
class MONTEGenerator;
class UTFileStream;

class MONTEFilesGeneratorManager {
public:
  explicit MONTEFilesGeneratorManager(UTString const& folder);
  // Drops files that Finish did not keep; the generator is the caller's.
  ~MONTEFilesGeneratorManager();

  // The path of a generated file: the folder as given, "/", the name.
  UTString GetPath(char const* name) const;
  // Creates (or empties) "STOModel.hpp", then "STOModel.cpp": 0, or 1 after the folder error.
  int CreateFiles();
  // A new generator on the two files, owned by the caller; null before CreateFiles succeeded.
  MONTEGenerator* CreateGTSGenerator(MONTEDataMemory& memory, GTSModel* model);
  // keep: gives the written files their names, header first; 0, or 1 after reporting a file
  // that could not be written whole (the source is then dropped too). Otherwise drops both.
  int Finish(bool keep);

private:
  MONTEFilesGeneratorManager(MONTEFilesGeneratorManager const&) = delete;
  MONTEFilesGeneratorManager& operator=(MONTEFilesGeneratorManager const&) = delete;

  MONTEGenerator* m_Generator;
  UTString m_Folder;
  UTFileStream* m_Header;
  UTFileStream* m_Source;
};
