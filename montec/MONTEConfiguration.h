// MONTEConfiguration: which statistics the generated simulation collects about each observer
// of the model, read from an "ov3ccp" XML file or built from the built-in default tree.
#pragma once

#include "utility/UTAVLTree.h"
#include "utility/UTString.h"

class GTSModel;
class MONTEIndicator;
class MONTEObserver;
class UTFileStream;
class UTXMLTerm;

class MONTEConfiguration {
public:
  explicit MONTEConfiguration(GTSModel* model);
  // Frees the observers with their indicators.
  ~MONTEConfiguration();

  // MONTEObserver items ordered by name.
  UTAVLTree& GetObservers() { return m_Observers; }
  UTString const& GetFileName() const { return m_FileName; }
  void SetFileName(UTString const& name) { m_FileName = name; }
  GTSModel* GetModel() const { return m_Model; }

  // Both loaders: 0 on success; 1 on a stream without file or without "ov3ccp" root (no
  // configuration is created), without observer tree or on an unknown "observer-type"; 4 on a
  // configuration error, reported through MONTECMessenger. The configuration, once created, is
  // the caller's even on failure.
  static int LoadConfiguration(MONTEConfiguration*& configuration, GTSModel* model,
                               UTFileStream& file);
  static int LoadDefaultConfiguration(MONTEConfiguration*& configuration, GTSModel* model);

  // One configuration observer per observer of the model, in name order; 1 without observer
  // tree.
  int StoreObservers();
  int ParseXML(UTXMLTerm* root);
  int ParseCalculation(UTXMLTerm* calculation);
  int ParseCalculationDefault(UTXMLTerm* calculation);
  int ParseIndicator(UTXMLTerm* element, MONTEIndicator* indicator);
  int ParseQuantiles(UTXMLTerm* element, MONTEIndicator* indicator);
  // Refuses, after reading, what the generated code could not express: an indicator without
  // operator, an operator that does not fit the observer's kind, a value that is no value of the
  // observer, a confidence level outside (0, 1). 0, or 4 after the report of the first one.
  int CheckIndicators();

private:
  MONTEConfiguration(MONTEConfiguration const&) = delete;
  MONTEConfiguration& operator=(MONTEConfiguration const&) = delete;

  static int LoadFromRoot(MONTEConfiguration*& configuration, GTSModel* model, UTXMLTerm& root);
  // The children of a calculation, for the observer or default given.
  int ParseCalculationChildren(UTXMLTerm& calculation, MONTEObserver& observer, bool isDefault);
  int CheckIndicator(MONTEObserver& observer, MONTEIndicator& indicator);
  bool IsSymbolOfModel(MONTEObserver& observer, UTString const& text) const;

  UTString m_FileName;
  UTAVLTree m_Observers;
  GTSModel* m_Model;
};
