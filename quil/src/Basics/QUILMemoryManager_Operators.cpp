// The global allocation operators of the QUIL programs: every allocation is a zero-filled cell
// of QUILMemoryManager, so objects may rely on being zeroed at birth.
#include "quil/src/Basics/QUILMemoryManager.h"

#include <new>

// A plain new-expression constructs its object without looking at the address, so exhaustion
// cannot come back as null there: it raises std::bad_alloc after the manager's report. The
// nothrow forms give null.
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

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return QUILMemoryManager::NewCell(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return QUILMemoryManager::NewCell(size);
}

void operator delete(void* cell) noexcept { QUILMemoryManager::DeleteCell(cell); }

void operator delete[](void* cell) noexcept { QUILMemoryManager::DeleteCell(cell); }

void operator delete(void* cell, std::size_t) noexcept { QUILMemoryManager::DeleteCell(cell); }

void operator delete[](void* cell, std::size_t) noexcept { QUILMemoryManager::DeleteCell(cell); }

void operator delete(void* cell, const std::nothrow_t&) noexcept {
  QUILMemoryManager::DeleteCell(cell);
}

void operator delete[](void* cell, const std::nothrow_t&) noexcept {
  QUILMemoryManager::DeleteCell(cell);
}
