#pragma once

#include <map>

// Scores of an activity run.
class Formulas {
 public:
  // The sum of the page scores divided by the page count, truncated; pages not scored count as
  // 0. 0 without pages.
  static int CalcDefaultActivityScore(const std::map<int, int>& scores, int max);
  static int CalcWordFlash() { return 0; }
};
