// VORTEntry: the body of VORT_EvalScript: memory manager, locale, interpreter and the
// handling of the one exception of the engine.
#include "vort/script/VORTEntry.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

#include "quil/extensions/QUILException.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "vort/script/VORTInterpreter.h"

namespace {

// Numbers are read and written in the "C" form ("%g", atof) whatever the host's LC_NUMERIC:
// the thread's locale is switched for the call and the host's is put back afterwards.
class CLocaleScope {
public:
  CLocaleScope() : _c(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))), _host(nullptr) {
    if (_c != static_cast<locale_t>(0)) _host = uselocale(_c);
  }
  ~CLocaleScope() {
    if (_c == static_cast<locale_t>(0)) return;
    uselocale(_host);
    freelocale(_c);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
  locale_t _c;
  locale_t _host;
};

}  // namespace

int VORTEntry::EvalScript(const char* path) {
  CLocaleScope locale;
  QUILMemoryManager::Start();
  unsigned errors = 0;
  int result = 0;
  VORTInterpreter* interpreter = nullptr;
  try {
    interpreter = new VORTInterpreter();
    interpreter->EvalScript(&errors, path);
    delete interpreter;
    interpreter = nullptr;
    QUILMemoryManager::Stop();
    result = errors > 2147483647u ? 2147483647 : static_cast<int>(errors);
  } catch (const QUILException& exception) {
    // The interpreter is taken apart all the same: a long-lived host must not leak per call.
    delete interpreter;
    std::fputs(exception.code == QUILException::MEMORY_OVERFLOW ? "VORT ran out of memory\n"
                                                                : "VORT internal error\n",
               stderr);
    std::fflush(stderr);
    std::fflush(stdout);
    result = 1;
  }
  if (QUILMemoryManager::HasNegativeBalance()) {
    std::fputs("VORT internal error\n", stderr);
    std::fflush(stderr);
    std::fflush(stdout);
    result = 1;
  }
  return result;
}
