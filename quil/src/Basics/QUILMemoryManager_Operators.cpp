// The global allocation operators of the QUIL programs: every allocation is a zero-filled cell
// of QUILMemoryManager, so objects may rely on being zeroed at birth.
#include "quil/src/Basics/QUILMemoryManager.h"

#include <new>

#if QUIL_ENGINE_BUILD
#include "quil/extensions/QUILException.h"
#endif

// A plain new-expression constructs its object without looking at the address, so exhaustion
// cannot come back as null there: it raises std::bad_alloc after the manager's report (engine
// build: the manager itself raises QUILException). The nothrow forms give null in both builds,
// since the standard library relies on them not throwing.
void* operator new(std::size_t size) {
  void* cell = QUILMemoryManager::NewCell(size);
  if (cell == nullptr) throw std::bad_alloc();
  return cell;
}

void* operator new[](std::size_t size) {
  void* cell = QUILMemoryManager::NewCell(size);
  if (cell == nullptr) throw std::bad_alloc();
  return cell;
}

namespace {

void* NewCellOrNull(std::size_t size) noexcept {
#if QUIL_ENGINE_BUILD
  try {
    return QUILMemoryManager::NewCell(size);
  } catch (const QUILException&) {
    return nullptr;
  }
#else
  return QUILMemoryManager::NewCell(size);
#endif
}

// A release operator cannot throw (the process would terminate), and the language itself
// deletes null pointers: in the engine build a null release through the operators does
// nothing; the library's own release functions raise instead.
void ReleaseCell(void* cell) noexcept {
#if QUIL_ENGINE_BUILD
  if (cell == nullptr) return;
#endif
  QUILMemoryManager::DeleteCell(cell);
}

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return NewCellOrNull(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return NewCellOrNull(size);
}

void operator delete(void* cell) noexcept { ReleaseCell(cell); }

void operator delete[](void* cell) noexcept { ReleaseCell(cell); }

void operator delete(void* cell, std::size_t) noexcept { ReleaseCell(cell); }

void operator delete[](void* cell, std::size_t) noexcept { ReleaseCell(cell); }

void operator delete(void* cell, const std::nothrow_t&) noexcept { ReleaseCell(cell); }

void operator delete[](void* cell, const std::nothrow_t&) noexcept { ReleaseCell(cell); }
