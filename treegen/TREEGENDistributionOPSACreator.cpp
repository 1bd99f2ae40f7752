// TREEGENDistributionOPSACreator: the Open-PSA term of an event's delay.
#include "treegen/TREEGENDistributionOPSACreator.h"

#include <vector>

#include "gtscore/GTSDistribution.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSStandardDistribution.h"
#include "gtscore/GTSTypedElement.h"
#include "treegen/TREEGENExpressionOPSACreator.h"
#include "utility/UTAVLTree.h"
#include "utility/UTList.h"
#include "utility/UTListCursor.h"
#include "utility/UTXMLTerm.h"

namespace {

// Builds an XML formula for a delay by double dispatch: the upload method calls the distribution's
// Accept, the matching visit method leaves its result in a shared term field, and the upload hands
// that term to the caller. Arguments are translated by separate expression creators, which report
// their parameters into a set that exists only during the upload. The visit methods therefore rely
// on the upload having set that field first. On failure both the term and the gathered parameters
// are dropped.
UTXMLTerm* Node(const char* tag) { return new UTXMLTerm(UTXMLTerm::Node, UTString(tag)); }

UTXMLTerm* Node(const char* tag, UTXMLTerm* first, UTXMLTerm* second) {
  UTXMLTerm* term = Node(tag);
  term->AddChild(first);
  term->AddChild(second);
  return term;
}

UTXMLTerm* Float(const char* value) {
  UTXMLTerm* term = Node("float");
  term->AddAttribute(UTString("value"), UTString(value));
  return term;
}

UTXMLTerm* MissionTime() { return Node("system-mission-time"); }

}  // namespace

TREEGENDistributionOPSACreator::TREEGENDistributionOPSACreator(int depth)
    : _depth(depth), _term(nullptr), _parameters(nullptr) {}

TREEGENDistributionOPSACreator::~TREEGENDistributionOPSACreator() {}

int TREEGENDistributionOPSACreator::UploadDistribution(GTSDistribution& distribution,
                                                       UTXMLTerm*& term,
                                                       UTAVLTree* usedParameters) {
  // Parameters gather here first, so a delay that fails on its second argument leaves nothing of
  // its first in the caller's set.
  UTAVLTree pending(GTSTypedElement::CompareByName);
  _parameters = &pending;
  _term = nullptr;
  int result = distribution.Accept(*this);
  _parameters = nullptr;
  if (result != 0 || _term == nullptr) {
    UTXMLTerm::Free(_term);
    _term = nullptr;
    term = nullptr;
    return 1;
  }
  term = _term;
  _term = nullptr;
  TREEGENExpressionOPSACreator::AddParameters(pending, usedParameters);
  return 0;
}

UTXMLTerm* TREEGENDistributionOPSACreator::_Argument(GTSExpression* expression) {
  if (expression == nullptr) return nullptr;
  // A new creator per argument starts with no checked parameters. Its result code can be ignored
  // because a failure also sets the term to null.
  TREEGENExpressionOPSACreator creator(_depth);
  UTXMLTerm* term = nullptr;
  creator.UploadOPSAExpression(*expression, term, _parameters);
  return term;
}

UTXMLTerm* TREEGENDistributionOPSACreator::_Step(UTXMLTerm* date) {
  // The date ends up inside the new term, so the caller must not free it afterwards. With d = 5, a
  // mission time of 7 gives 1 and one of 3 gives 0.
  UTXMLTerm* term = Node("ite", Node("geq", MissionTime(), date), Float("1.0"));
  term->AddChild(Float("0.0"));
  return term;
}

int TREEGENDistributionOPSACreator::VisitStandardDistribution(
    GTSStandardDistribution& distribution) {
  std::vector<GTSExpression*> arguments;
  if (distribution.GetArguments() != nullptr) {
    UTListCursor cursor(distribution.GetArguments());
    for (cursor.ResetOnFirstItem(); !cursor.IsAfterLastItem(); cursor.Increment()) {
      arguments.push_back(static_cast<GTSExpression*>(cursor.GetItem()));
    }
  }
  const UTString& name = distribution.GetName();
  // Names are compared exactly as spelled here. Zero marks an unknown name, so a known name with
  // the wrong number of arguments and an unknown one are both refused before any term is built.
  size_t expected = name.Equals(UTString("exponential")) || name.Equals(UTString("constant")) ||
                            name.Equals(UTString("Dirac"))
                        ? 1
                        : (name.Equals(UTString("Weibull")) || name.Equals(UTString("uniform"))
                               ? 2
                               : 0);
  if (expected == 0 || arguments.size() != expected) return 1;
  std::vector<UTXMLTerm*> terms;
  for (GTSExpression* argument : arguments) {
    UTXMLTerm* term = _Argument(argument);
    if (term == nullptr) {
      // Terms of earlier arguments have no parent yet and must be freed here, since the upload
      // method frees only what is in _term.
      for (UTXMLTerm* t : terms) UTXMLTerm::Free(t);
      return 1;
    }
    terms.push_back(term);
  }
  if (name.Equals(UTString("exponential"))) {
    _term = Node("exponential", terms[0], MissionTime());
  } else if (name.Equals(UTString("constant"))) {
    _term = terms[0];
  } else if (name.Equals(UTString("Dirac"))) {
    _term = _Step(terms[0]);
  } else if (name.Equals(UTString("Weibull"))) {
    // Scale, shape, location 0, time.
    _term = Node("Weibull", terms[0], terms[1]);
    _term->AddChild(Float("0.0"));
    _term->AddChild(MissionTime());
  } else {
    // uniform(a, b): the lower bound is needed twice.
    UTXMLTerm* lower = _Argument(arguments[0]);
    UTXMLTerm* rise = Node("sub", MissionTime(), terms[0]);
    UTXMLTerm* width = Node("sub", terms[1], lower);
    UTXMLTerm* ratio = Node("div", rise, width);
    // For uniform(2, 6), time 3 gives (3 - 2) / (6 - 2) = 0.25. Time 1 gives -0.25, raised to 0,
    // and time 10 gives 2, cut to 1.
    _term = Node("max", Float("0.0"), Node("min", Float("1.0"), ratio));
  }
  return 0;
}

int TREEGENDistributionOPSACreator::VisitEmpiricalDistribution(GTSEmpiricalDistribution&) {
  return 1;
}

int TREEGENDistributionOPSACreator::VisitExpression(GTSExpression& expression) {
  // A plain expression is a fixed delay, as the engine reads it.
  UTXMLTerm* date = _Argument(&expression);
  if (date == nullptr) return 1;
  _term = _Step(date);
  return 0;
}
