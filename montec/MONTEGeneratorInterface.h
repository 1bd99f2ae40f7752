// MONTEGeneratorInterface: writes the interface part of the generated files: the free functions
// through which the simulation runtime reaches the model: symbol and event mappings,
// initialisation, deletion, re-initialisation, end of simulation, reset, observation at the
// chosen date and results.
#pragma once

#include <functional>

#include "utility/UTList.h"

class GTSExpression;
class GTSModel;
class MONTEConfiguration;
class MONTEDataMemory;
class MONTEGenerator;
class MONTEIndicator;
class MONTEObserver;
class UTAVLTree;
class UTStreamWriter;

class MONTEGeneratorInterface {
public:
  // The generator's configuration must be set before.
  explicit MONTEGeneratorInterface(MONTEGenerator* generator);
  // The two lists go, not their items (the renamer's strings).
  ~MONTEGeneratorInterface();

  // Each returns a result code; 0, 3 and 5 count as success.
  int PrintSymbolMapping();
  int PrintEventMapping();
  int PrintInitModel();
  int PrintInitModelParameters();
  int PrintInitModelVariables();
  int PrintInitModelObservers();

  int PrintDeleteModel();
  int PrintDeleteParameters();
  int PrintDeleteVariables();
  int PrintDeleteIndicators();
  int PrintReInitModel();
  int PrintCloseSimulation();
  // 1 when the initial values cannot be computed (reported).
  int PrintReset();
  int PrintObserveAtDate();
  // After PrintInitModel, which fills the indicator lists.
  int PrintPrintResults();
  int PrintPrintIndicatorMetaData(UTAVLTree& observers);
  int PrintPrintIndicatorResults();

private:
  MONTEGeneratorInterface(MONTEGeneratorInterface const&) = delete;
  MONTEGeneratorInterface& operator=(MONTEGeneratorInterface const&) = delete;

  // Calls visit for each indicator of the observers that are not empty, in name order, while
  // the result (the last visit's) is good; a missing observer or indicator ends it with 1.
  int WalkIndicators(UTAVLTree& observers,
                     std::function<int(MONTEObserver&, MONTEIndicator&)> const& visit);
  // The observer's expression behind an indicator, written as C++; 0 when there is none.
  int PrintObserverExpression(MONTEIndicator& indicator);

  MONTEGenerator* m_Generator;
  GTSModel* m_Model;
  MONTEDataMemory& m_Memory;
  UTStreamWriter& m_Header;
  UTStreamWriter& m_Source;
  MONTEConfiguration* m_Configuration;
  UTList m_Indicators;
  UTList m_QuantileIndicators;
};
