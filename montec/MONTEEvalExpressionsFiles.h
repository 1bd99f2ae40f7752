// MONTEEvalExpressionsFiles: the C++ text of each parameter of an event's delay or expectation,
// through an event distribution printer with the selector each one needs.
#pragma once

class GTSDistribution;
class MONTEDataMemory;
class UTStreamWriter;

class MONTEEvalExpressionsFiles {
public:
  // Each: 1 for a null distribution, else the printer's result.
  static int createEventExpectation(UTStreamWriter& writer, MONTEDataMemory const& memory,
                                    GTSDistribution* distribution);
  static int createEventDelayExponentialParameter(UTStreamWriter& writer,
                                                  MONTEDataMemory const& memory,
                                                  GTSDistribution* distribution);
  static int createEventDelayConstantParameter(UTStreamWriter& writer,
                                               MONTEDataMemory const& memory,
                                               GTSDistribution* distribution);
  static int createEventDelayExpression(UTStreamWriter& writer, MONTEDataMemory const& memory,
                                        GTSDistribution* distribution);
  static int createEventDelayUniformFirstParameter(UTStreamWriter& writer,
                                                   MONTEDataMemory const& memory,
                                                   GTSDistribution* distribution);
  static int createEventDelayUniformSecondParameter(UTStreamWriter& writer,
                                                    MONTEDataMemory const& memory,
                                                    GTSDistribution* distribution);
  // The first argument when `first` is true, else the second.
  static int createEventDelayWeibullParameters(UTStreamWriter& writer,
                                               MONTEDataMemory const& memory,
                                               GTSDistribution* distribution, bool first);

private:
  static int Print(UTStreamWriter& writer, MONTEDataMemory const& memory,
                   GTSDistribution* distribution, int selector);
};
