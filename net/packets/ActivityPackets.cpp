#include "net/packets/ActivityPackets.h"

#include "net/CallbackQeue.h"
#include "net/packets/JsonRead.h"

using jsonread::ObjectOf;

// ---- The result of one run.

std::string CS_BookActiResult::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "class_hw_id", chwId);
  if (hwId != 0)
    AppendField(text, "homework_id", hwId);
  else
    AppendField(text, "homework_id", "null");
  AppendField(text, "course_id", courseId);
  AppendField(text, "unit_no", unitId);
  AppendField(text, "activity_id", actiId);
  AppendField(text, "activity_type", NCore::EnumToString(actiType));
  AppendField(text, "score", score);
  AppendField(text, "study_point", score);  // the study points are the score
  AppendField(text, "rec_file", recFile);
  return text;
}

std::optional<JSONObject> SC_BookActiResult::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || errCode != 0) return result;
  const JSONObject data = ObjectOf(*result, "data");
  actiId = data.GetInt("activity_id");
  realType = jsonread::EnumOf<BookActiType>(data, "activity_type").value_or(BookActiType::VXLSN);
  type = BookActiInfo::Fold(realType);
  score = data.GetInt("current_record");
  bestScore = data.GetInt("best_record");
  return result;
}

void SC_BookActiResult::OnSC_BookActiResult(const std::string& text) { ResPacket::Deliver<SC_BookActiResult>(text); }

void RegisterActivityHandlers(CallbackQeue& q) {
  auto add = [&q](const Protocol& row, CallbackQeue::Handler handler) {
    if (!q.HasDispatch(row.name)) q.AddDispatch(row.name, std::move(handler));
  };
  add(Protocol::BOOK_ACTI_RESULT, &SC_BookActiResult::OnSC_BookActiResult);
}
