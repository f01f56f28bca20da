/*
 * Builds the form text of a request: an optional user prefix, then encoded fields. Request types
 * that want the prefix call Serialize first and append their own fields to its result. The other
 * overloads end in the text version of AppendField, so encoding happens in one place; keys are
 * written as given.
 */
#include "net/ReqPacket.h"

#include "engine/json/Writer.h"
#include "net/FormText.h"
#include "net/NetContext.h"

FormSection FormSection::Field(std::string name, std::string value) {
  FormSection s;
  s.name = std::move(name);
  s.value = std::move(value);
  return s;
}

FormSection FormSection::File(std::string name, std::string fileName, std::string contentType,
                              std::vector<std::uint8_t> bytes) {
  FormSection s;
  s.name = std::move(name);
  s.isFile = true;
  s.fileName = std::move(fileName);
  s.contentType = std::move(contentType);
  s.bytes = std::move(bytes);
  return s;
}

// Without a signed-in user the uid field is left out altogether, not sent empty.
std::string ReqPacket::Serialize() {
  std::string text;
  const INetState& state = NetContext::State();
  if (const NetUser* user = state.user()) AppendFirstField(text, "user_id", user->uid);
  if (auto avatar = state.avatar()) AppendField(text, "c_id", avatar->id);
  return text;
}

std::optional<JSONObject> ReqPacket::Deserialize(std::string_view text) { return JSONObject::Parse(text); }

void ReqPacket::AppendField(std::string& text, std::string_view key, std::string_view value) {
  text += '&';
  text += key;
  text += '=';
  text += FormText::Encode(value);
}

void ReqPacket::AppendField(std::string& text, std::string_view key, double value) {
  // The formatted number lives until this statement ends, so the view stays valid while it is
  // encoded.
  AppendField(text, key, std::string_view(engine::json::FormatNumber(value)));
}

void ReqPacket::AppendFirstField(std::string& text, std::string_view key, std::string_view value) {
  text += key;
  text += '=';
  text += FormText::Encode(value);
}
