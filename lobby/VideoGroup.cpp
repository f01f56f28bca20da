/*
 * Fills pick and series rows from a JSON reply, field by field, with no check that a key is
 * present.
 */
#include "lobby/VideoGroup.h"

#include "app/Settings.h"
#include "net/packets/JsonRead.h"

PipkinPick::PipkinPick(const JSONObject& json) {
  const std::string site = Settings::Get("host.web.service");
  id = json.GetInt("content_seq");
  title = json.GetStr("title");
  productGuide = json.GetStr("product_guide");
  // Joined without a separator, so the reply's path has to bring its own leading slash.
  thumbnail = site + json.GetStr("thumbnail_url");
  thumbnailH = site + json.GetStr("thumbnail_h_url");
  showTitle = json.GetStr("title_view_yn") == "Y";
  isNew = json.GetStr("is_new") == "Y";
  isHot = json.GetStr("is_hot") == "Y";
}

SeriesData::SeriesData(const JSONObject& json) : productSeq(json.GetInt("product_seq")), videoId(json.GetStr("video_id")) {
  id = json.GetInt("content_seq");
  title = json.GetStr("title");
  productGuide = json.GetStr("product_guide");
  thumbnail = json.GetStr("thumbnail_url");
  // An absent key keeps the default YOUTUBE, and a value that gives no member falls back to it
  // too.
  if (json.ContainsKey("content_type"))
    type = jsonread::EnumOf<ContentType>(json, "content_type", true).value_or(ContentType::YOUTUBE);
}
