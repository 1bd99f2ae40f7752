// OV3CGrammarManager: owner of the front end's parse contexts and name tables.
#include "ov3c/frontend/OV3CGrammarManager.h"

#include "ov3c/frontend/OV3CDataMemory.h"
#include "ov3c/frontend/OV3CLoader.h"
#include "ov3c/frontend/OV3CPreLoader.h"

// Creates, hands out and destroys the single set of parse objects. SetUp has to run before Get
// gives an instance, and a second SetUp changes nothing until TearDown has run.
OV3CGrammarManager* OV3CGrammarManager::m_GrammarManager = nullptr;

OV3CGrammarManager::OV3CGrammarManager()
    : m_DataMemory(nullptr), m_PreLoader(nullptr), m_Loader(nullptr) {}

OV3CGrammarManager::~OV3CGrammarManager() {
  // The data memory goes first, while the syntax tree its lists point into still exists in the
  // loader.
  delete m_DataMemory;
  delete m_PreLoader;
  delete m_Loader;
}

void OV3CGrammarManager::SetUp() {
  if (m_GrammarManager) return;
  OV3CGrammarManager* manager = new OV3CGrammarManager();
  if (!manager) return;
  manager->m_DataMemory = new OV3CDataMemory();
  manager->m_PreLoader = new OV3CPreLoader();
  manager->m_Loader = new OV3CLoader();
  if (!manager->m_DataMemory || !manager->m_PreLoader || !manager->m_Loader) {
    delete manager;
    return;
  }
  manager->m_Loader->SetDataMemory(manager->m_DataMemory);
  // Published last, so Get never returns a manager whose parts are incomplete or unbound.
  m_GrammarManager = manager;
}

void OV3CGrammarManager::TearDown() {
  delete m_GrammarManager;
  m_GrammarManager = nullptr;
}

void OV3CGrammarManager::SetErrorStream(UTFileStream& stream) {
  if (m_PreLoader) m_PreLoader->SetErrorStream(stream);
  if (m_Loader) m_Loader->SetErrorStream(stream);
}
