/*
 * Builds the reading service's covers, levels and grades from JSON rows, tidying addresses and
 * colours on the way in. A grade's levels are built beforehand by the caller and handed over.
 * Saved shortcuts are looked up by key and come back as copies.
 */
#include "lobby/FNBookCover.h"

#include "net/packets/JsonRead.h"

using jsonread::ReplaceAll;

namespace {
// Turns an escaped slash into a plain one, so "a\/b" becomes "a/b".
std::string Unescaped(std::string uri) { return ReplaceAll(std::move(uri), "\\/", "/"); }
}  // namespace

FNBookCover::FNBookCover(const JSONObject& json)
    : seq(json.GetInt("seq")),
      courseId(json.GetInt("course_id")),
      unitId(json.GetInt("unit_no")),
      name(json.GetStr("it_name")),
      playTime(json.GetInt("playtime")),
      videoId(json.GetStr("video_id")),
      videoUri(Unescaped(json.GetStr("video_url"))),
      imgUri(Unescaped(json.GetStr("image_url"))),
      resDate(jsonread::DateOf(json, "resource_date")) {
  // The it_name value wins; name is read only when that came out empty.
  if (name.empty()) name = json.GetStr("name");
  if (json.ContainsKey("type")) videoType = jsonread::EnumOf<ContentType>(json, "type", true).value_or(ContentType::YOUTUBE);
  // An address already starting with "https:" keeps its scheme, because "http:" with its colon
  // does not occur in it.
  resUri = ReplaceAll(ReplaceAll(Unescaped(json.GetStr("resource_url")), "orrinvale_class", "orrinvale_class_ogg"),
                      "http:", "https:");
}

FNBookLevel::FNBookLevel(const JSONObject& json)
    : id(json.GetInt("disp_no")), name(json.GetStr("name")), order(json.GetInt("sort_no")) {}

// A menu_color of "0x12AB34" is stored as "#12AB34".
FNGrade::FNGrade(const JSONObject& json, std::vector<FNBookLevel> levels)
    : id(json.GetInt("disp_no")),
      name(json.GetStr("name")),
      order(json.GetInt("sort_no")),
      lexileLv(json.GetStr("lexile_lv")),
      arLv(json.GetStr("ar_lv")),
      color(ReplaceAll(json.GetStr("menu_color"), "0x", "#")),
      modDate(json.GetStr("mod_date")),
      levelList(std::move(levels)) {}

std::optional<BookShortCut> FNSaveData::Find(std::int32_t key) const {
  auto it = contents.find(key);
  if (it == contents.end()) return std::nullopt;
  return it->second;
}
