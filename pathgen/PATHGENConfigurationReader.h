// PATHGENConfigurationReader: reads the XML configuration of pathgen (root "ov3seqgen") into
// calculation records. Each failure is reported through the messenger with the file name and
// stops the reading at once.
#pragma once

#include "utility/UTString.h"

class PATHGENCalculationData;
class PATHGENObserverProperty;
class UTFileStream;
class UTList;
class UTXMLTerm;

class PATHGENConfigurationReader {
public:
  // calculations (not owned) receives the PATHGENCalculationData read; fileName is used in
  // the messages.
  PATHGENConfigurationReader(UTList& calculations, UTString const& fileName);

  // 0 or 1.
  int ParseConfigurationFile(UTFileStream& stream);

  // One operation per element; each returns 0 or 1.
  int ParseRootTerm(UTXMLTerm& root);
  int ParseCalculationTerm(UTXMLTerm& term);
  int ParsePrefixTerm(UTXMLTerm& term, PATHGENCalculationData& calculation);
  int ParsePrefixScriptTerm(UTXMLTerm& term, PATHGENCalculationData& calculation);
  int ParsePrefixSequenceTerm(UTXMLTerm& term, PATHGENCalculationData& calculation);
  int ParsePrefixEventTerm(UTXMLTerm& term, UTList& events);
  int ParsePropertyTerm(UTXMLTerm& term, PATHGENCalculationData& calculation);
  int ParsePropertyTargetTerm(UTXMLTerm& term, PATHGENObserverProperty*& target);
  int ParsePropertyConstraintTerm(UTXMLTerm& term, UTList& constraints, int& maxLength);
  int ParseAlwaysConstraintTerm(UTXMLTerm& term, UTList& constraints);
  int ParseNeverConstraintTerm(UTXMLTerm& term, UTList& constraints);
  int ParseMaxLengthConstraintTerm(UTXMLTerm& term, int& maxLength);
  int ParseSequencesTerm(UTXMLTerm& term, PATHGENCalculationData& calculation);
  int ParseFilterTerm(UTXMLTerm& term, PATHGENCalculationData& calculation);
  int ParseResultsTerm(UTXMLTerm& term, PATHGENCalculationData& calculation);

private:
  int ParseObserverConstraint(UTXMLTerm& term, UTList& constraints, int type);
  int NotWellFormedForProperty();

  UTList& m_Calculations;
  UTString m_FileName;
};
