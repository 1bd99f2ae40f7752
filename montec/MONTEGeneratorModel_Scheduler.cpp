// MONTEGeneratorModel: one scheduling function per transition: when the guard holds and no firing
// is pending, a delay is drawn from the event's distribution and a firing scheduled; when it no
// longer holds, the pending firing is cancelled (memory-policy transitions keep the time left).
#include "montec/MONTEGeneratorModel.h"

#include "gtscore/GTSAttribute.h"
#include "gtscore/GTSDistributionPoint.h"
#include "gtscore/GTSEmpiricalDistribution.h"
#include "gtscore/GTSEvent.h"
#include "gtscore/GTSExpression.h"
#include "gtscore/GTSModel.h"
#include "gtscore/GTSTransition.h"
#include "montec/MONTECMessenger.h"
#include "montec/MONTEEvalExpressionsFiles.h"
#include "montec/MONTEEventDelayType.h"
#include "montec/MONTEExpressionPrinter.h"
#include "montec/MONTEGenerator.h"
#include "montec/MONTEItems.h"
#include "utility/UTArray.h"
#include "utility/UTStreamWriter.h"
#include "utility/UTString.h"

namespace {
char const* const kUniform = "double( XLV5OHYY3->operator()() ) / double( XLV5OHYY3->max() )";
} // namespace

int MONTEGeneratorModel::PrintTransitionsScheduler() {
  UTArray* transitions = m_Model->GetTransitions();
  if (!transitions)
    return 0;
  int result = 0;
  for (int slot = 0; slot < transitions->GetSize(); ++slot) {
    GTSTransition* transition = static_cast<GTSTransition*>(transitions->GetCell(slot));
    // Every function is printed, and the first failure is kept for the caller.
    int printed = transition ? PrintTransitionScheduler(*transition) : 0;
    if (MONTEIsGood(result))
      result = printed;
  }
  m_Header.Write("\n");
  m_Source.Write("\n");
  return result;
}

int MONTEGeneratorModel::PrintTransitionScheduler(GTSTransition& transition) {
  UTString* name = m_Generator->GetTransitionCPPName(&transition);
  bool memory = m_Generator->IsTransitionPolicyMemory(&transition);
  int result = 0;

  // 1. Heads, 2. guard, 3. the enabling branch.
  m_Header.Write("void S9MC8M382");
  m_Header.Write(*name);
  m_Header.Write("( void );\n");
  m_Source.Write("void S9MC8M382");
  m_Source.Write(*name);
  m_Source.Write("( void )\n{\n\tbool AM50ZKJ1Y2NQ( ");
  if (transition.GetGuard()) {
    MONTEExpressionPrinter printer(m_Memory, 0);
    result = printer.PrintExpression(*transition.GetGuard(), m_Source);
  }
  m_Source.Write(" );\n\tif (AM50ZKJ1Y2NQ && WKATLGJQ");
  m_Source.Write(*name);
  m_Source.Write(" == nullptr) {\n");

  int delayResult = PrintDelay(transition, *name, memory);
  if (!MONTEIsGood(delayResult) || MONTEIsGood(result))
    result = delayResult;

  // 8. Closing of the enabling branch, 9. the cancelling branch.
  if (memory)
    m_Source.Write("\t\t}\n");
  m_Source.Write("\t}\n\tif ( !AM50ZKJ1Y2NQ && WKATLGJQ");
  m_Source.Write(*name);
  m_Source.Write(" != nullptr ) {\n");
  if (memory) {
    m_Source.Write("\t\tY4ZZNF0R515YJ");
    m_Source.Write(*name);
    m_Source.Write(" = WKATLGJQ");
    m_Source.Write(*name);
    m_Source.Write("->U7DMQLUSYCS - HA5W6VFET1->SFXGG5P7CBF->IM54Q6ZI5RLAN;\n");
  }
  m_Source.Write("\t\tWKATLGJQ");
  m_Source.Write(*name);
  m_Source.Write("->Y5G49WVGAPO5T(&WKATLGJQ");
  m_Source.Write(*name);
  m_Source.Write(");\n\t\tWKATLGJQ");
  m_Source.Write(*name);
  m_Source.Write(" = nullptr;\n\t}\n}\n");
  return result;
}

// Steps 4 to 7 of a scheduling function. A printer's failure is passed on; the first one wins
// over later successes so that the caller stops the generation.
int MONTEGeneratorModel::PrintDelay(GTSTransition& transition, UTString const& name,
                                    bool memory) {
  UTStreamWriter& out = m_Source;
  int result = 0;
  auto keep = [&result](int printed) {
    if (MONTEIsGood(result))
      result = printed;
  };
  UTString pending = UTString("&WKATLGJQ");
  pending.Append(name);
  UTString fire = UTString("TVWXHB0XL4OY");
  fire.Append(name);
  GTSEvent* event = transition.GetEvent();
  UTAVLTree* attributes = event ? event->GetAttributes() : nullptr;

  // 4. No attribute: scheduled at once.
  if (!attributes || attributes->IsEmpty()) {
    out.Write("\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( 0.0 , ");
    out.Write(pending);
    out.Write(" , ");
    out.Write(fire);
    out.Write(" ,  1.0  );\n");
    return result;
  }

  // 5. The delay and the expectation; the last attribute of a name wins.
  GTSDistribution* delay = nullptr;
  GTSDistribution* expectation = nullptr;
  bool hasDelay = false;
  int type = 0;
  for (void* item : MONTEItems(attributes)) {
    GTSAttribute* attribute = static_cast<GTSAttribute*>(item);
    if (!attribute)
      continue;
    if (attribute->GetName().Equals(UTString("delay")) && attribute->GetDistribution()) {
      MONTEEventDelayType classifier;
      keep(classifier.searchDelayType(*attribute->GetDistribution()));
      type = classifier.getDelayType();
      if (type < 1 || type > 6)
        type = 0;
      delay = attribute->GetDistribution();
      hasDelay = true;
    } else if (attribute->GetName().Equals(UTString("expectation"))) {
      // An expectation without distribution counts as absent.
      expectation = attribute->GetDistribution();
    }
  }
  // A delay of no known form would leave the transition enabled and never scheduled.
  if (hasDelay && type == 0) {
    if (MONTECMessenger::Get())
      MONTECMessenger::Get()->ReportErrorWithDatum("unknown delay distribution of the event",
                                                   event->GetName());
    return 1;
  }
  auto writeExpectation = [&]() {
    if (expectation)
      keep(MONTEEvalExpressionsFiles::createEventExpectation(out, m_Memory, expectation));
    else
      out.Write(" 1.0 ");
  };
  // ", &pending, fire, EXP );\n" after the delay argument.
  auto tail = [&](char const* separator) {
    out.Write(separator);
    out.Write(pending);
    out.Write(separator);
    out.Write(fire);
    out.Write(separator);
    writeExpectation();
    out.Write(" );\n");
  };

  // 6. Memory policy: a remembered delay first.
  if (memory) {
    out.Write("\t\tif (Y4ZZNF0R515YJ");
    out.Write(name);
    out.Write(" >= 0.0) { \n\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW(Y4ZZNF0R515YJ");
    out.Write(name);
    tail(", ");
    out.Write("\n\t\t} else {\n");
  }

  // 7. The delay by its form.
  if (!hasDelay) {
    out.Write("//::NO DELAY ??::\n");
    out.Write("\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( 0.0");
    tail(" , ");
    return result;
  }
  switch (type) {
  case 1: { // empirical: inverse of the piecewise-linear cumulative curve from (0, 0)
    out.Write("\t\tdouble theDelay = -1.0;\n \t\tdouble previous_time = 0.0;\n "
              "\t\tdouble previous_step = 0.0;\n \t\tdouble aRandomValue = ");
    out.Write(kUniform);
    out.Write(";\n ");
    GTSEmpiricalDistribution* empirical = dynamic_cast<GTSEmpiricalDistribution*>(delay);
    for (void* item : MONTEItems(empirical ? empirical->GetPoints() : nullptr)) {
      GTSDistributionPoint* point = static_cast<GTSDistributionPoint*>(item);
      if (!point || !point->GetCoordinates())
        continue;
      std::vector<void*> coordinates = MONTEItems(point->GetCoordinates());
      if (coordinates.size() < 2 || !coordinates[0] || !coordinates[1]) {
        keep(1);
        continue;
      }
      GTSExpression& time = *static_cast<GTSExpression*>(coordinates[0]);
      GTSExpression& step = *static_cast<GTSExpression*>(coordinates[1]);
      // Coordinates are C++ expressions: a parameter is its object's value, not its model name.
      auto print = [&](GTSExpression& expression) {
        MONTEExpressionPrinter printer(m_Memory, 0);
        keep(printer.PrintExpression(expression, out));
      };
      out.Write("\tif (theDelay < 0 && aRandomValue < ");
      print(step);
      out.Write(") {\n\t\ttheDelay = ((aRandomValue - previous_step) / (");
      print(step);
      out.Write(" - previous_step )) * ( ");
      print(time);
      out.Write(" - previous_time) + previous_time;\n\t} else {\n\t\tprevious_time = ");
      print(time);
      out.Write(";\n\t\tprevious_step = ");
      print(step);
      out.Write(";\n \t}\n ");
    }
    out.Write("\tif (theDelay < 0) {\n\t\tHA5W6VFET1->SFXGG5P7CBF->SSNS9ZELYHG7( ");
    out.Write(pending);
    out.Write(", ");
    out.Write(fire);
    out.Write(");\n\t} else {\n\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( theDelay");
    tail(", ");
    out.Write("\t}\n");
    break;
  }
  case 2: // exponential
    out.Write("\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( ( - ( 1.0 / double(");
    keep(MONTEEvalExpressionsFiles::createEventDelayExponentialParameter(out, m_Memory, delay));
    out.Write(")) * std::log( 1 - ");
    out.Write(kUniform);
    out.Write(" ) )");
    tail(", ");
    break;
  case 3: // Dirac or a plain expression
    out.Write("\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( double(");
    keep(MONTEEvalExpressionsFiles::createEventDelayExpression(out, m_Memory, delay));
    out.Write(")");
    tail(", ");
    break;
  case 4: // Weibull; the exponent in reals, since the shape is often an integer constant
    out.Write("\t\tdouble theDelay = ");
    keep(MONTEEvalExpressionsFiles::createEventDelayWeibullParameters(out, m_Memory, delay, true));
    out.Write(" * std::pow( -std::log( ");
    out.Write(kUniform);
    out.Write(" ) , 1.0 / double( ");
    keep(MONTEEvalExpressionsFiles::createEventDelayWeibullParameters(out, m_Memory, delay, false));
    out.Write(" ) );\n\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( theDelay");
    tail(" , ");
    break;
  case 5: // constant: fires at once with that probability, else never
    out.Write("\t\tif ( ( 1 - ");
    out.Write(kUniform);
    out.Write(" ) <= ");
    keep(MONTEEvalExpressionsFiles::createEventDelayConstantParameter(out, m_Memory, delay));
    out.Write(" )\n\t\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( double( 0 )");
    tail(" , ");
    out.Write("\t\telse\n\t\t\tHA5W6VFET1->SFXGG5P7CBF->SSNS9ZELYHG7( ");
    out.Write(pending);
    out.Write(", ");
    out.Write(fire);
    out.Write(");\n");
    break;
  case 6: // uniform
    out.Write("\t\tdouble theDelay = ");
    keep(MONTEEvalExpressionsFiles::createEventDelayUniformFirstParameter(out, m_Memory, delay));
    out.Write(" + ( ");
    keep(MONTEEvalExpressionsFiles::createEventDelayUniformSecondParameter(out, m_Memory, delay));
    out.Write(" - ");
    keep(MONTEEvalExpressionsFiles::createEventDelayUniformFirstParameter(out, m_Memory, delay));
    out.Write(" ) * ( ");
    out.Write(kUniform);
    out.Write(" );\n\t\tHA5W6VFET1->SFXGG5P7CBF->V2ORMGW5RW( theDelay");
    tail(" , ");
    break;
  }
  return result;
}
