#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "book/BookInfo.h"
#include "net/Protocol.h"
#include "net/ReqPacket.h"
#include "net/ResPacket.h"

class CallbackQeue;

// The activity calls: the content an activity screen opens with, and the result it sends when
// it ends.

// ---- The result of one run.

class CS_BookActiResult : public ReqPacket {
 public:
  std::int32_t chwId = 0;  // 0 outside a homework
  std::int32_t hwId = 0;   // 0 outside a homework
  std::int32_t courseId = 0;
  std::int32_t unitId = 0;
  std::int32_t actiId = 0;
  BookActiType actiType = BookActiType::VXLSN;  // the entry's type as the server sent it
  std::int32_t score = 0;
  std::string recFile;

  CS_BookActiResult() : ReqPacket(Protocol::BOOK_ACTI_RESULT) {}
  std::string Serialize() override;
};

class SC_BookActiResult : public ResPacket {
 public:
  SC_BookActiResult() : ResPacket(Protocol::BOOK_ACTI_RESULT) {}
  explicit SC_BookActiResult(std::string_view text) : ResPacket(Protocol::BOOK_ACTI_RESULT) { Deserialize(text); }

  std::int32_t actiId = 0;
  BookActiType type = BookActiType::VXLSN;      // folded
  BookActiType realType = BookActiType::VXLSN;  // as received
  std::int32_t score = 0;                       // this run
  std::int32_t bestScore = 0;

  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_BookActiResult(const std::string& text);
};

// Registers the activity reply handlers; a name that already has one is left as it is.
void RegisterActivityHandlers(CallbackQeue& q);
