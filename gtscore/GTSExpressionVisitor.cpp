// GTSExpressionVisitor: abstract visitor of expressions.
#include "gtscore/GTSExpressionVisitor.h"

GTSExpressionVisitor::~GTSExpressionVisitor() {}
