// UTMemoryManager: zero-filled raw cells, released with free.
#include "utility/UTMemoryManager.h"

#include <cstdlib>

void* UTMemoryManager::NewCell(unsigned long long size) {
  return std::calloc(size == 0 ? 1 : static_cast<std::size_t>(size), 1);
}

void UTMemoryManager::DeleteCell(void* cell) {
  if (cell != nullptr) {
    std::free(cell);
  }
}
