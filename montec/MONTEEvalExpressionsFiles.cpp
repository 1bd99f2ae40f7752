// MONTEEvalExpressionsFiles: the argument selectors of the delay parameters.
#include "montec/MONTEEvalExpressionsFiles.h"

#include "montec/MONTEEventDistributionPrinter.h"

// Turns each delay parameter into text by choosing which argument of the distribution to print.
// The public methods differ only in the selector they hand to Print, which builds a new event
// distribution printer for each call, so no selector carries over from one parameter to the next.
// The selector must be set before PrintDistribution, because the printer reads it during the
// visit.
int MONTEEvalExpressionsFiles::Print(UTStreamWriter& writer, MONTEDataMemory const& memory,
                                     GTSDistribution* distribution, int selector) {
  if (!distribution) return 1;
  MONTEEventDistributionPrinter printer(memory);
  printer.setEventDelay2Parameters(selector);
  return printer.PrintDistribution(*distribution, writer);
}

int MONTEEvalExpressionsFiles::createEventExpectation(UTStreamWriter& writer,
                                                      MONTEDataMemory const& memory,
                                                      GTSDistribution* distribution) {
  return Print(writer, memory, distribution, 0);
}

// Selector 0 prints the first argument of a standard distribution; a plain expression is printed
// whole.
int MONTEEvalExpressionsFiles::createEventDelayExponentialParameter(
    UTStreamWriter& writer, MONTEDataMemory const& memory, GTSDistribution* distribution) {
  return Print(writer, memory, distribution, 0);
}

int MONTEEvalExpressionsFiles::createEventDelayConstantParameter(
    UTStreamWriter& writer, MONTEDataMemory const& memory, GTSDistribution* distribution) {
  return Print(writer, memory, distribution, 0);
}

int MONTEEvalExpressionsFiles::createEventDelayExpression(UTStreamWriter& writer,
                                                          MONTEDataMemory const& memory,
                                                          GTSDistribution* distribution) {
  return Print(writer, memory, distribution, 0);
}

// For uniform(2, 5), selector 1 picks the argument 2 and the next method, with selector 2, picks
// 5.
int MONTEEvalExpressionsFiles::createEventDelayUniformFirstParameter(
    UTStreamWriter& writer, MONTEDataMemory const& memory, GTSDistribution* distribution) {
  return Print(writer, memory, distribution, 1);
}

int MONTEEvalExpressionsFiles::createEventDelayUniformSecondParameter(
    UTStreamWriter& writer, MONTEDataMemory const& memory, GTSDistribution* distribution) {
  return Print(writer, memory, distribution, 2);
}

// Both parameters share this method, so the caller makes two calls, one with `first` true and one
// with it false.
int MONTEEvalExpressionsFiles::createEventDelayWeibullParameters(UTStreamWriter& writer,
                                                                 MONTEDataMemory const& memory,
                                                                 GTSDistribution* distribution,
                                                                 bool first) {
  return Print(writer, memory, distribution, first ? 1 : 2);
}
