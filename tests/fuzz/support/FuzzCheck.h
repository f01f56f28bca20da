#pragma once

#include <cstdio>
#include <cstdlib>

// A property of the code under test that an input broke: the run stops as a crash, so the fuzzer
// keeps the input as a reproducer.
#define FUZZ_CHECK(cond)                                                                    \
  do {                                                                                      \
    if (!(cond)) {                                                                          \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)
