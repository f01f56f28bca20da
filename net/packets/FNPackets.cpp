/*
 * Builds the FN requests and reads menus, levels and book covers from their replies. Each
 * Deserialize lets the base class parse first, fills its fields only when SuccessData yields the
 * "data" object, and returns the base result. Image addresses read here have their escaped slashes
 * undone before they are stored. The handlers at the end pair raw reply text with its reply type
 * through ResPacket::Deliver.
 */
#include "net/packets/FNPackets.h"

#include "net/packets/ReplyRead.h"

using jsonread::ReplaceAll;
using replyread::SuccessData;

namespace {
// Turns each \/ into a plain slash, so a\/b.png becomes a/b.png.
std::string Unescaped(std::string uri) { return ReplaceAll(std::move(uri), "\\/", "/"); }

std::string WithCourse(ReqPacket& packet, std::int32_t courseId) {
  // The qualified name turns off virtual dispatch. A plain packet.Serialize() would run the
  // CS_BookLike or CS_BookLikeDelete override, which calls this function again without end.
  std::string text = packet.ReqPacket::Serialize();
  ReqPacket::AppendField(text, "course_id", courseId);
  return text;
}
}  // namespace

std::string CS_BookLike::Serialize() { return WithCourse(*this, courseId); }
std::string CS_BookLikeDelete::Serialize() { return WithCourse(*this, courseId); }

std::optional<JSONObject> SC_FNMain::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = SuccessData(*this, result)) {
    for (const JSONObject& row : jsonread::ObjectsOf(*data, "menu")) {
      FNMenu menu;
      menu.id = row.GetInt("disp_no");
      menu.type = row.GetStr("disp_type");
      menu.name = row.GetStr("name");
      menu.text = row.GetStr("text");
      // Unescaping must come first: the folder pattern has plain slashes and would not match a
      // path whose slashes are still escaped. Paths without that folder are only unescaped.
      menu.imgUri = ReplaceAll(Unescaped(row.GetStr("image_url")), "/orrinvale/", "/orrinvale_unity/");
      menuList.push_back(std::move(menu));
    }
  }
  return result;
}

std::string CS_FNLevelList::Serialize() {
  std::string text = ReqPacket::Serialize();
  // The same key under which the main menu's rows deliver their id.
  AppendField(text, "disp_no", id);
  AppendField(text, "user_level", level);
  return text;
}

std::optional<JSONObject> SC_FNLevelList::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = SuccessData(*this, result)) {
    level = data->GetInt("user_level");
    infoImgUri = Unescaped(data->GetStr("info_img_url"));
    // Every grade is built from its own row plus the levels nested under that row's "level", so
    // levels of different grades never mix.
    for (const JSONObject& row : jsonread::ObjectsOf(*data, "grade"))
      gradeList.emplace_back(row, replyread::RecordsOf<FNBookLevel>(row, "level"));
  }
  return result;
}

std::string CS_FNBookList::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "disp_no", id);
  return text;
}

std::optional<JSONObject> FNCoverListReply::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = SuccessData(*this, result)) {
    bookList = replyread::RecordsOf<FNBookCover>(*data, "content");
    // Iterates by reference so that the change reaches the stored covers. EBOOK becomes VIMEO, and
    // other types stay as they were read.
    for (FNBookCover& cover : bookList)
      if (cover.videoType == ContentType::EBOOK) cover.videoType = ContentType::VIMEO;
  }
  return result;
}

std::string CS_FNBookLikeList::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "book_type", "FN");
  return text;
}

std::string CS_FNBrandInfo::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "disp_no", id);
  return text;
}

std::optional<JSONObject> SC_FNBrandInfo::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  // Here the levels lie directly under "data", not inside grade rows as in SC_FNLevelList.
  if (std::optional<JSONObject> data = SuccessData(*this, result)) levelList = replyread::RecordsOf<FNBookLevel>(*data, "level");
  return result;
}

void SC_BookLike::OnSC_BookLike(const std::string& text) { ResPacket::Deliver<SC_BookLike>(text); }
void SC_BookLikeDelete::OnSC_BookLikeDelete(const std::string& text) { ResPacket::Deliver<SC_BookLikeDelete>(text); }
void SC_FNMain::OnSC_FNMain(const std::string& text) { ResPacket::Deliver<SC_FNMain>(text); }
void SC_FNLevelList::OnSC_FNLevelList(const std::string& text) { ResPacket::Deliver<SC_FNLevelList>(text); }
void SC_FNBookList::OnSC_FNBookList(const std::string& text) { ResPacket::Deliver<SC_FNBookList>(text); }
void SC_FNRecent::OnSC_FNRecent(const std::string& text) { ResPacket::Deliver<SC_FNRecent>(text); }
void SC_FNBookInfo::OnSC_FNBookInfo(const std::string& text) { ResPacket::Deliver<SC_FNBookInfo>(text); }
void SC_FNBookLikeList::OnSC_FNBookLikeList(const std::string& text) { ResPacket::Deliver<SC_FNBookLikeList>(text); }
void SC_FNBrandInfo::OnSC_FNBrandInfo(const std::string& text) { ResPacket::Deliver<SC_FNBrandInfo>(text); }
