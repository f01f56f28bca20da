/*
 * Fills a book cover from one JSON row, undoing escaped slashes in the paths and putting the given
 * domains in front.
 */
#include "lobby/QNBookCover.h"

#include "net/packets/JsonRead.h"

using jsonread::ReplaceAll;

QNBookCover::QNBookCover(const JSONObject& json, const std::string& imgDomain, const std::string& resDomain) {
  courseId = json.GetInt("no");
  name = ReplaceAll(json.GetStr("name"), "\\", "");
  imgUri = imgDomain + ReplaceAll(json.GetStr("image_url"), "\\/", "/");
  const std::string resource = json.GetStr("resource_url");
  resUri = resDomain + ReplaceAll(ReplaceAll(resource, "\\/", "/"), "orrinvale_class", "orrinvale_class_ogg");
  resDate = jsonread::DateOf(json, "resource_date");
  // Tested on the raw field, because resUri is never empty when the domain is set: with no
  // resource it is just the domain.
  hasFile = !resource.empty();
  showStudyTalk = json.GetStr("studyTalk") == "Y";
}
