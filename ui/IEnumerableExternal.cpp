/*
 * Keeps one random generator, created and seeded on the first call.
 */
#include "ui/IEnumerableExternal.h"

std::mt19937& IEnumerableExternal::Random() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
