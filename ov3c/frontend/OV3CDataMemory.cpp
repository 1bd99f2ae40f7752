// OV3CDataMemory: declaration nodes, name trees and flags gathered by the parse and its pre-pass.
#include "ov3c/frontend/OV3CDataMemory.h"

#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTString.h"

namespace {

// Holds what the parse gathers for later steps in two forms: lists of syntax-tree nodes by kind,
// and name trees sharing this one comparator. Ownership splits the trees into two groups. The
// first eight hold private copies of strings, while the parameter and variable trees, like the
// lists, only point into the syntax tree. The destructor depends on that split, so a new container
// must be released according to its group.
int (*const kByName)(void*, void*) = static_cast<int (*)(void*, void*)>(&UTString::Compare);

}  // namespace

OV3CDataMemory::OV3CDataMemory()
    : m_PathIdentifiers(new UTList()), m_ExternParameters(new UTList()),
      m_Domains(new UTList()), m_Functions(new UTList()), m_Operators(new UTList()),
      m_Records(new UTList()), m_Classes(new UTList()), m_Blocks(new UTList()),
      m_ExternParameterNames(new UTAVLTree(kByName)), m_DomainNames(new UTAVLTree(kByName)),
      m_DomainValues(new UTAVLTree(kByName)), m_FunctionNames(new UTAVLTree(kByName)),
      m_OperatorNames(new UTAVLTree(kByName)), m_RecordNames(new UTAVLTree(kByName)),
      m_ClassNames(new UTAVLTree(kByName)), m_BlockNames(new UTAVLTree(kByName)),
      m_ParameterNames(new UTAVLTree(kByName)), m_VariableNames(new UTAVLTree(kByName)),
      m_HasClones(false), m_HasEmbeds(false), m_ExpansionFlag(false),
      m_HasSymbolVariable(false) {}

OV3CDataMemory::~OV3CDataMemory() {
  m_ExternParameterNames->DeleteWithItems(UTString::Free);
  m_DomainNames->DeleteWithItems(UTString::Free);
  m_DomainValues->DeleteWithItems(UTString::Free);
  m_FunctionNames->DeleteWithItems(UTString::Free);
  m_OperatorNames->DeleteWithItems(UTString::Free);
  m_RecordNames->DeleteWithItems(UTString::Free);
  m_ClassNames->DeleteWithItems(UTString::Free);
  m_BlockNames->DeleteWithItems(UTString::Free);
  // These two trees are deleted without their items, since the strings still belong to name nodes.
  delete m_ParameterNames;
  delete m_VariableNames;
  delete m_PathIdentifiers;
  delete m_ExternParameters;
  delete m_Domains;
  delete m_Functions;
  delete m_Operators;
  delete m_Records;
  delete m_Classes;
  delete m_Blocks;
}
