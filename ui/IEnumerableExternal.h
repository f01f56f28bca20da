#pragma once

#include <algorithm>
#include <random>
#include <vector>

// List helpers.
class IEnumerableExternal {
 public:
  // A new list of the same items in random order.
  template <class T>
  static std::vector<T> Shuffle(const std::vector<T>& list) {
    std::vector<T> out(list);
    std::shuffle(out.begin(), out.end(), Random());
    return out;
  }

  // The app's shared source of randomness (main thread), seeded once per run.
  static std::mt19937& Random();
};
