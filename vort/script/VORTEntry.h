// VORTEntry: one call of the engine on a script file, behind the library's export.
#pragma once

// Calls must not overlap: the memory manager's balance and tracing are process-wide and reset
// by every call, which also runs under the "C" numeric locale of its thread.
class VORTEntry {
public:
  // Runs the script file at path in a new interpreter and returns the number of errors
  // reported; 1 when memory runs out ("VORT ran out of memory") or the engine meets an internal
  // fault ("VORT internal error"), both written on standard error.
  static int EvalScript(const char* path);
};
