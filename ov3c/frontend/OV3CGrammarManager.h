// OV3CGrammarManager: process-wide singleton through which the scanners, parsers, driver and
// model builder reach the data memory, the include pre-pass context and the loader.
#pragma once

class OV3CDataMemory;
class OV3CLoader;
class OV3CPreLoader;
class UTFileStream;

class OV3CGrammarManager {
public:
  // Creates the singleton when absent: data memory, pre-loader and loader, then binds the
  // loader to the data memory. When a part cannot be created no singleton is left.
  static void SetUp();
  // The instance or null.
  static OV3CGrammarManager* Get() { return m_GrammarManager; }
  // Destroys the data memory, the pre-loader and the loader, in that order.
  static void TearDown();

  // Parse errors of the pre-loader and of the loader go to stream (same FILE, not owned).
  void SetErrorStream(UTFileStream& stream);
  OV3CDataMemory* GetDataMemory() const { return m_DataMemory; }
  OV3CPreLoader* GetPreLoader() const { return m_PreLoader; }
  OV3CLoader* GetLoader() const { return m_Loader; }

private:
  OV3CGrammarManager();
  ~OV3CGrammarManager();
  OV3CGrammarManager(const OV3CGrammarManager&) = delete;
  OV3CGrammarManager& operator=(const OV3CGrammarManager&) = delete;

  static OV3CGrammarManager* m_GrammarManager;
  OV3CDataMemory* m_DataMemory;
  OV3CPreLoader* m_PreLoader;
  OV3CLoader* m_Loader;
};
