#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An answer or a choice of the book quiz; choices carry no sound.
class BookQuizAnswer {
 public:
  std::string text;
  std::string imgName;
  std::string soundName;
};

// One question of the book quiz; the quiz reply fills it.
class BookQuizData {
 public:
  std::int32_t id = 0;
  std::string question;
  BookQuizAnswer answer;
  std::vector<BookQuizAnswer> examples;
};
