// GTSDistributionCloner: distribution copies for the model cloner.
#include "gtscore/GTSDistributionCloner.h"

#include "gtscore/GTSConstant.h"
#include "gtscore/GTSDistributionPoint.h"
#include "gtscore/GTSEmpiricalDistribution.h"
#include "gtscore/GTSExpressionCloner.h"
#include "gtscore/GTSResultCode.h"
#include "gtscore/GTSStandardDistribution.h"
#include "utility/UTList.h"
#include "utility/UTListCell.h"

// Copies a distribution by double dispatch: CloneDistribution calls Accept, which calls back the
// visit method for the actual kind, and that method leaves its result in m_Copy. The visit methods
// build the whole copy first and set m_Copy last, so a failure leaves it null. The finished copy
// belongs to the caller; the cloner never frees it.
GTSDistributionCloner::GTSDistributionCloner() : m_Copy(nullptr) {}

GTSDistributionCloner::~GTSDistributionCloner() { m_Copy = nullptr; }

int GTSDistributionCloner::CloneDistribution(GTSDistribution& distribution,
                                             GTSDistribution*& copy) {
  // Clears the result of an earlier call, so one cloner can serve several distributions in turn.
  m_Copy = nullptr;
  int result = distribution.Accept(*this);
  if (GTSResultCode::IsSuccess(result)) copy = m_Copy;
  return result;
}

int GTSDistributionCloner::VisitExpression(GTSExpression& expression) {
  // Expressions have their own visitor family, so a second cloner does the work; its result fits
  // m_Copy because an expression is also a distribution.
  GTSExpressionCloner cloner;
  GTSExpression* copy = nullptr;
  int result = cloner.CloneExpression(expression, copy);
  if (GTSResultCode::IsSuccess(result)) m_Copy = copy;
  return result;
}

int GTSDistributionCloner::VisitStandardDistribution(GTSStandardDistribution& distribution) {
  UTList* arguments = distribution.GetArguments();
  if (!arguments) return 1;
  UTList* copies = new UTList();
  for (UTListCell* cell = arguments->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSExpression* argument = static_cast<GTSExpression*>(cell->GetItem());
    GTSExpression* copy = nullptr;
    GTSExpressionCloner cloner;
    int result = argument ? cloner.CloneExpression(*argument, copy) : 1;
    if (!GTSResultCode::IsSuccess(result)) {
      // Frees the list together with the arguments copied so far; nothing else refers to them yet.
      copies->DeleteWithItems(GTSExpression::Free);
      return result;
    }
    if (copy) copies->InsertItemLast(copy);
  }
  m_Copy = new GTSStandardDistribution(distribution.GetName(), copies);
  return 0;
}

int GTSDistributionCloner::VisitEmpiricalDistribution(GTSEmpiricalDistribution& distribution) {
  UTList* points = distribution.GetPoints();
  if (!points) return 1;
  UTList* copies = new UTList();
  for (UTListCell* cell = points->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    GTSDistributionPoint* point = static_cast<GTSDistributionPoint*>(cell->GetItem());
    GTSDistributionPoint* copy = nullptr;
    // On success the point copy is always set, so it is inserted below without a null test.
    int result = point ? CloneDistributionPoint(*point, copy) : 1;
    if (!GTSResultCode::IsSuccess(result)) {
      // If the second of three points fails, the first copy is freed here with its coordinates,
      // the third is not visited, and the caller's pointer stays as it was.
      copies->DeleteWithItems(GTSDistributionPoint::Free);
      return result;
    }
    copies->InsertItemLast(copy);
  }
  m_Copy = new GTSEmpiricalDistribution(copies);
  return 0;
}

int GTSDistributionCloner::CloneDistributionPoint(GTSDistributionPoint& point,
                                                  GTSDistributionPoint*& copy) {
  UTList* coordinates = point.GetCoordinates();
  if (!coordinates) return 1;
  UTList* copies = new UTList();
  for (UTListCell* cell = coordinates->GetNthCell(1); cell; cell = cell->GetNextCell()) {
    // Every builder makes constants here; anything else cannot be copied as a value.
    GTSConstant* coordinate =
        dynamic_cast<GTSConstant*>(static_cast<GTSExpression*>(cell->GetItem()));
    // The cast also yields null for an empty cell, so this test covers both a missing coordinate
    // and one of another kind.
    if (!coordinate) {
      copies->DeleteWithItems(GTSExpression::Free);
      return 1;
    }
    copies->InsertItemLast(new GTSConstant(coordinate->GetConstant()));
  }
  copy = new GTSDistributionPoint(copies);
  return 0;
}
