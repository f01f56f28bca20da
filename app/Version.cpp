#include "app/Version.h"

#include <charconv>
#include <cstdio>

#include "ui/JSONObject.h"
#include "ui/Utils.h"

int Version::Part(int index) {
  std::string_view rest = client;
  for (int i = 0; i < index; ++i) {
    std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return 0;
    rest.remove_prefix(dot + 1);
  }
  int value = 0;
  std::from_chars(rest.data(), rest.data() + rest.size(), value);
  return value;
}

int Version::major() { return Part(0); }
int Version::minor() { return Part(1); }
int Version::build() { return Part(2); }

std::int64_t Version::bundle() {
  char text[64];
  std::snprintf(text, sizeof text, "%d%02d%02d%02d", major(), minor(), build(), devel);
  std::int64_t value = 0;
  std::from_chars(text, text + std::char_traits<char>::length(text), value);
  return value;
}

std::string Version::bundleStr() {
  return std::to_string(major()) + "." + std::to_string(minor()) + "." + std::to_string(build()) + "." +
         std::to_string(devel);
}

UpdateType Version::ParseUpdateType(std::string_view text) {
  std::optional<UpdateType> parsed = NCore::ParseEnum<UpdateType>(text);
  if (parsed && NCore::IsDefined(*parsed)) return *parsed;
  return UpdateType::B;
}

std::optional<VersionData> Version::FindUpdate(std::string_view versionInfo, bool* listOk) {
  if (listOk) *listOk = false;
  std::optional<JSONObject> info = JSONObject::Parse(versionInfo);
  if (!info) return std::nullopt;
  // A missing key reads as an empty list; here it means the check cannot be made.
  const engine::json::Value* listValue = info->GetValue("version_list");
  if (!listValue || !listValue->IsArray()) return std::nullopt;
  std::optional<JSONArray> list = info->GetArray("version_list");
  if (!list) return std::nullopt;
  if (listOk) *listOk = true;

  const int current = Utils::GetMarketVersion(client);
  for (JSONValue entry : *list) {
    std::optional<JSONObject> row = entry.Obj();
    if (!row) continue;
    VersionData data;
    data.ver = row->GetStr("ver");
    const JSONValue type = row->Get("update_type");
    data.type = type.kind() == engine::json::Kind::Number
                    ? ParseUpdateType(engine::json::FormatNumber(type.Number()))
                    : ParseUpdateType(type.GetStr());
    data.bundle = Utils::GetMarketVersion(data.ver);
    if (data.bundle > current) return data;
  }
  return std::nullopt;
}
