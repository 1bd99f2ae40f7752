// VORTScriptPrinter: writes script variables and options back in the script language, as
// "set option" lines that a later script can load, and fixes the text form of script values.
#pragma once

#include "quil/src/XML/QUILXMLPrinter.h"

class QUILManagedValue;
class QUILStream;
class VORTInterpreter;
class VORTScriptEnvironment;
class VORTScriptVariable;

// The error counter is neither read nor changed. Texts go through the stream's escapes.
// Counted as "VORTScriptPrinter".
class VORTScriptPrinter : public QUILXMLPrinter {
public:
  VORTScriptPrinter(VORTInterpreter* interpreter, const char* integerFormat,
                    const char* realFormat);
  ~VORTScriptPrinter() override;
  VORTScriptPrinter(const VORTScriptPrinter&) = delete;
  VORTScriptPrinter& operator=(const VORTScriptPrinter&) = delete;

  // Every variable of the environment by name, then those of the enclosing environments.
  void PrintOptions(unsigned* errors, VORTScriptEnvironment* environment, QUILStream* out);
  // "set option ", name, " ", value, ";", a line feed, then a flush.
  void PrintOption(unsigned* errors, VORTScriptVariable* variable, QUILStream* out);
  // The value by its type; maps, arrays and matrices write nothing.
  void PrintValue(unsigned* errors, QUILManagedValue* value, QUILStream* out);

private:
  VORTInterpreter* _interpreter;
  char* _integerFormat;
  char* _realFormat;
};
