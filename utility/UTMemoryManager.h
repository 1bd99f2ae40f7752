// UTMemoryManager: zero-filled raw cells for code that allocates without a type.
#pragma once

class UTMemoryManager {
public:
  // calloc(size, 1).
  static void* NewCell(unsigned long long size);
  // free; null is ignored.
  static void DeleteCell(void* cell);
};
