#pragma once

// Counts every allocation of the benchmark program that includes it (once, in its only source
// file): the global operator new is replaced.
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchalloc {
inline std::atomic<long> allocations{0};
}  // namespace benchalloc

void* operator new(std::size_t n) {
  ++benchalloc::allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
