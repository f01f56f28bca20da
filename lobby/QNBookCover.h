#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/DateTime.h"
#include "ui/JSONObject.h"

// A book on the shelf as the book list and the book search deliver it.
class QNBookCover {
 public:
  std::int32_t courseId = 0;
  std::string name;
  std::string imgUri;
  std::string resUri;
  engine::DateTime resDate;
  bool hasFile = false;
  bool showStudyTalk = false;

  QNBookCover() = default;
  // One row of "book_list" with the reply's (already normalised) image and resource domains.
  QNBookCover(const JSONObject& json, const std::string& imgDomain, const std::string& resDomain);
};
