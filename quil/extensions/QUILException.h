// QUILException: the one exception of the engine's build of the library, raised when memory runs
// out or a null pointer is released through the library; nothing else in the engine throws.
#pragma once

#include <exception>

// Header-only so that the memory manager of the core can raise it without a link dependency on
// the extensions. Handlers catch it by reference and read `code`; the message stays empty.
class QUILException : public std::exception {
public:
  enum Code { MEMORY_OVERFLOW = 0, NULL_POINTER_DELETION = 1, INTERNAL_ERROR = 2 };

  explicit QUILException(int code) noexcept : code(code) {}
  QUILException(const QUILException& other) noexcept = default;
  QUILException& operator=(const QUILException& other) noexcept = default;
  ~QUILException() override = default;

  int GetCode() const { return code; }

  // Throws a copy of the static instance of the code; a code outside 0..2 is an internal error.
  [[noreturn]] static void Raise(int code);
  // The re-raise of a caught exception by a component: code 0 stays 0, any other becomes 2.
  [[noreturn]] static void RaiseAgain(const QUILException& caught);

  static const QUILException memoryOverflow;
  static const QUILException nullPointerDeletion;
  static const QUILException internalError;

  int code;
};

inline const QUILException QUILException::memoryOverflow(QUILException::MEMORY_OVERFLOW);
inline const QUILException QUILException::nullPointerDeletion(
    QUILException::NULL_POINTER_DELETION);
inline const QUILException QUILException::internalError(QUILException::INTERNAL_ERROR);

inline void QUILException::Raise(int code) {
  switch (code) {
  case MEMORY_OVERFLOW: throw QUILException(memoryOverflow);
  case NULL_POINTER_DELETION: throw QUILException(nullPointerDeletion);
  default: throw QUILException(internalError);
  }
}

inline void QUILException::RaiseAgain(const QUILException& caught) {
  Raise(caught.code == MEMORY_OVERFLOW ? MEMORY_OVERFLOW : INTERNAL_ERROR);
}
