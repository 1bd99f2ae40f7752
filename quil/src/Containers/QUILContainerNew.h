// QUILContainerNew: allocation of containers, cursors, cells and nodes under the memory policy
// of the build, shared by the container sources.
#pragma once

#include <new>
#include <utility>

// guardlint's build: a failed allocation gives null and the caller drops the operation, leaving
// the container as it was. The engine build allocates with the plain operator, which raises
// QUILException instead of giving null.
template <class T, class... Arguments> T* QUILContainerNew(Arguments&&... arguments) {
#if QUIL_ENGINE_BUILD
  return new T(std::forward<Arguments>(arguments)...);
#else
  return new (std::nothrow) T(std::forward<Arguments>(arguments)...);
#endif
}

// A zero-filled block of n item slots under the same policy (not reported; the caller does).
inline void** QUILContainerNewSlots(int n) {
#if QUIL_ENGINE_BUILD
  return new void*[n]();
#else
  return new (std::nothrow) void*[n]();
#endif
}
