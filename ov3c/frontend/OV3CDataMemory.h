// OV3CDataMemory: what the parse learns about a model before any model object exists: the
// declaration nodes by kind, the declared-name trees and four flags for the later steps.
#pragma once

class UTAVLTree;
class UTList;

class OV3CDataMemory {
public:
  // Empty lists and trees (ordered by UTString::Compare, duplicates kept); flags false.
  OV3CDataMemory();
  // Frees the strings of the eight owned-copy trees, then every tree and list; the texts of
  // the parameter-name and variable-name trees belong to the syntax tree.
  ~OV3CDataMemory();
  OV3CDataMemory(const OV3CDataMemory&) = delete;
  OV3CDataMemory& operator=(const OV3CDataMemory&) = delete;

  // Lists of UTASTNode*, owning nothing.
  UTList* GetPathIdentifierList() const { return m_PathIdentifiers; }
  UTList* GetExternParameterList() const { return m_ExternParameters; }
  UTList* GetDomainList() const { return m_Domains; }
  UTList* GetFunctionList() const { return m_Functions; }
  UTList* GetOperatorList() const { return m_Operators; }
  UTList* GetRecordList() const { return m_Records; }
  UTList* GetClassList() const { return m_Classes; }
  UTList* GetBlockList() const { return m_Blocks; }

  // Trees of UTString*: owned copies.
  UTAVLTree* GetExternParameterNames() const { return m_ExternParameterNames; }
  UTAVLTree* GetDomainNames() const { return m_DomainNames; }
  UTAVLTree* GetDomainValues() const { return m_DomainValues; }
  UTAVLTree* GetFunctionNames() const { return m_FunctionNames; }
  UTAVLTree* GetOperatorNames() const { return m_OperatorNames; }
  UTAVLTree* GetRecordNames() const { return m_RecordNames; }
  UTAVLTree* GetClassNames() const { return m_ClassNames; }
  UTAVLTree* GetBlockNames() const { return m_BlockNames; }
  // Trees of UTString* owned by the syntax tree (the name nodes' texts).
  UTAVLTree* GetParameterNames() const { return m_ParameterNames; }
  UTAVLTree* GetVariableNames() const { return m_VariableNames; }

  // Set when the model builder builds a clones declaration.
  bool GetHasClones() const { return m_HasClones; }
  void SetHasClones(bool value) { m_HasClones = value; }
  // Set when the model builder builds an embeds declaration.
  bool GetHasEmbeds() const { return m_HasEmbeds; }
  void SetHasEmbeds(bool value) { m_HasEmbeds = value; }
  // Read by instance expansion; no step of the front end sets it.
  bool GetExpansionFlag() const { return m_ExpansionFlag; }
  void SetExpansionFlag(bool value) { m_ExpansionFlag = value; }
  // Set when the model builder builds a variable of type Symbol.
  bool GetHasSymbolVariable() const { return m_HasSymbolVariable; }
  void SetHasSymbolVariable(bool value) { m_HasSymbolVariable = value; }

private:
  UTList* m_PathIdentifiers;
  UTList* m_ExternParameters;
  UTList* m_Domains;
  UTList* m_Functions;
  UTList* m_Operators;
  UTList* m_Records;
  UTList* m_Classes;
  UTList* m_Blocks;
  UTAVLTree* m_ExternParameterNames;
  UTAVLTree* m_DomainNames;
  UTAVLTree* m_DomainValues;
  UTAVLTree* m_FunctionNames;
  UTAVLTree* m_OperatorNames;
  UTAVLTree* m_RecordNames;
  UTAVLTree* m_ClassNames;
  UTAVLTree* m_BlockNames;
  UTAVLTree* m_ParameterNames;
  UTAVLTree* m_VariableNames;
  bool m_HasClones;
  bool m_HasEmbeds;
  bool m_ExpansionFlag;
  bool m_HasSymbolVariable;
};
