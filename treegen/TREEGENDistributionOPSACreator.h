// TREEGENDistributionOPSACreator: the Open-PSA term of an event's delay, written as the
// probability that the event has fired by the mission time t (<system-mission-time/>):
// exponential(l) -> exponential(l, t); Weibull(a, b) -> Weibull(a, b, 0, t); constant(p) -> p;
// Dirac(d) and a plain expression d -> ite(geq(t, d), 1, 0); uniform(a, b) ->
// max(0, min(1, (t - a) / (b - a))). An empirical delay, another name, a wrong number of
// arguments or an argument without form has no Open-PSA form: result 1 and no term.
#pragma once

#include "gtscore/GTSDistributionVisitor.h"

class GTSDistribution;
class UTAVLTree;
class UTXMLTerm;

class TREEGENDistributionOPSACreator : public GTSDistributionVisitor {
public:
  explicit TREEGENDistributionOPSACreator(int depth);
  ~TREEGENDistributionOPSACreator() override;

  // 0 and a new term owned by the caller, or 1 and null; the parameters of a successful term
  // are added to the set (null accepted).
  int UploadDistribution(GTSDistribution& distribution, UTXMLTerm*& term,
                         UTAVLTree* usedParameters);

  int VisitStandardDistribution(GTSStandardDistribution& distribution) override;
  int VisitEmpiricalDistribution(GTSEmpiricalDistribution& distribution) override;
  int VisitExpression(GTSExpression& expression) override;

private:
  // The term of an argument, or null; its parameters go to the pending set.
  UTXMLTerm* _Argument(GTSExpression* expression);
  // ite(geq(t, d), 1, 0).
  UTXMLTerm* _Step(UTXMLTerm* date);

  int _depth;
  UTXMLTerm* _term;
  UTAVLTree* _parameters;
};
