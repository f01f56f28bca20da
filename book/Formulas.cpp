/*
 * Averages page scores over the page count: 100 and 50 over 4 pages give 37.
 */
#include "book/Formulas.h"

#include <cstdint>

int Formulas::CalcDefaultActivityScore(const std::map<int, int>& scores, int max) {
  if (max <= 0) return 0;
  // 64 bits wide, so that adding up int scores does not overflow.
  std::int64_t sum = 0;
  for (const auto& [page, score] : scores) sum += score;
  return static_cast<int>(sum / max);
}
