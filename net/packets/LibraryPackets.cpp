#include "net/packets/LibraryPackets.h"

#include "app/Model.h"
#include "net/CallbackQeue.h"
#include "net/packets/JsonRead.h"
#include "net/packets/UserInfo.h"

using jsonread::ObjectOf;
using jsonread::ObjectsOf;
using jsonread::ReplaceAll;

std::string NormaliseDomain(std::string text) {
  return ReplaceAll(ReplaceAll(std::move(text), "\\/", "/"), "http:", "https:");
}

std::string RewriteHomeworkResUri(std::string text) {
  return ReplaceAll(ReplaceAll(ReplaceAll(std::move(text), "\\/", "/"), "orrinvale_class", "orrinvale_class_ogg"),
                    "http:", "https:");
}

// --- Requests.

std::string CS_QNBookInfo::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "course_id", courseId);
  return text;
}

std::string CS_QNBookSearch::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "search", searchKey);
  return text;
}

std::string CS_RegsterStudent::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "reg_code", code);
  return text;
}

std::string CS_UnRegsterStudent::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "class_seq", classID);
  return text;
}

std::string CS_HomeWorkBookInfo::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "course_id", bookId);
  AppendField(text, "unit_no", unitId);
  return text;
}

// --- Replies.

namespace {

void ReadCovers(const JSONObject& data, std::string& imgDomain, std::string& resDomain,
                std::vector<QNBookCover>& covers) {
  imgDomain = NormaliseDomain(data.GetStr("image_domain"));
  resDomain = NormaliseDomain(data.GetStr("resource_domain"));
  for (const JSONObject& row : ObjectsOf(data, "book_list")) covers.emplace_back(row, imgDomain, resDomain);
}

std::vector<std::shared_ptr<ClassData>> ReadClasses(const JSONObject& data) {
  std::vector<std::shared_ptr<ClassData>> list;
  for (const JSONObject& row : ObjectsOf(data, "class_list")) list.push_back(std::make_shared<ClassData>(row));
  return list;
}

}  // namespace

std::optional<JSONObject> SC_QNBookList::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || errCode != 0) return result;
  const JSONObject data = ObjectOf(*result, "data");
  ReadCovers(data, imgDomain, resDomain, bookCovers);
  kakaoSync = KakaoSyncData();
  if (std::optional<JSONObject> user = data.GetObject("user")) {
    kakaoSync.kakaoAuid = user->GetStr("kakao_auid");
    kakaoSync.syncType = jsonread::EnumOf<KakaoSyncType>(*user, "kakao_sync", true).value_or(KakaoSyncType::N);
  }
  return result;
}

void SC_QNBookList::OnSC_VXBookList(const std::string& text) { ResPacket::Deliver<SC_QNBookList>(text); }

std::optional<JSONObject> SC_QNBookInfo::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || errCode != 0) return result;
  const JSONObject book = ObjectOf(ObjectOf(*result, "data"), "book_info");
  BookInfo info;
  info.courseId = book.GetInt("id");
  info.name = book.GetStr("name");
  info.date = book.GetStr("mod_date");
  info.isNewNotice = book.GetStr("noticeYN") == "Y";
  info.isNewTalk = book.GetStr("talkYN") == "Y";
  for (const JSONObject& row : ObjectsOf(book, "unit")) {
    BookUnit unit;
    unit.bookId = info.courseId;
    unit.id = row.GetInt("id");
    unit.name = row.GetStr("name");
    unit.subName = row.GetStr("sub_name");
    unit.unitRate = static_cast<float>(row.GetInt("score")) / 100.0f;
    for (const JSONObject& acti : ObjectsOf(row, "activity")) unit.activitiList.emplace_back(acti);
    info.unitList.push_back(std::move(unit));
  }
  bookInfo = std::move(info);
  return result;
}

void SC_QNBookInfo::OnSC_VXBookInfo(const std::string& text) { ResPacket::Deliver<SC_QNBookInfo>(text); }

std::optional<JSONObject> SC_QNBookSearch::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || errCode != 0) return result;
  ReadCovers(ObjectOf(*result, "data"), imgDomain, resDomain, bookList);
  return result;
}

void SC_QNBookSearch::OnSC_QNBookSearch(const std::string& text) { ResPacket::Deliver<SC_QNBookSearch>(text); }

std::optional<JSONObject> SC_VXStudentInfo::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || errCode != 0) return result;
  classDatas = ReadClasses(ObjectOf(*result, "data"));
  return result;
}

void SC_VXStudentInfo::OnSC_VXStudentInfo(const std::string& text) { ResPacket::Deliver<SC_VXStudentInfo>(text); }

std::optional<JSONObject> SC_RegsterStudent::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || errCode != 0) return result;
  classDatas = ReadClasses(ObjectOf(*result, "data"));
  return result;
}

void SC_RegsterStudent::OnSC_RegsterStudent(const std::string& text) { ResPacket::Deliver<SC_RegsterStudent>(text); }

void SC_UnRegsterStudent::OnSC_UnRegsterStudent(const std::string& text) {
  ResPacket::Deliver<SC_UnRegsterStudent>(text);
}

std::optional<JSONObject> SC_GetHomeWork::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || errCode != 0) return result;
  std::vector<std::shared_ptr<HomeWork>> list;
  for (const JSONObject& row : ObjectsOf(ObjectOf(*result, "data"), "unit")) list.push_back(std::make_shared<HomeWork>(row));
  // The activity result finds its homework in the user's list, which shares these objects.
  if (Model* model = Model::instance(); model && model->userInfo()) model->userInfo()->homeWorkList = list;
  homeWorkList = std::move(list);
  return result;
}

void SC_GetHomeWork::OnSC_GetHomeWork(const std::string& text) { ResPacket::Deliver<SC_GetHomeWork>(text); }

std::optional<JSONObject> SC_HomeWorkBookInfo::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (!result || errCode != 0) return result;
  const JSONObject data = ObjectOf(*result, "data");
  bookId = data.GetInt("course_id");
  unitId = data.GetInt("unit_no");
  unitName = data.GetStr("unit_name");
  unitSubName = data.GetStr("unit_sub_name");
  type = jsonread::EnumOf<BookType>(data, "book_type").value_or(BookType::VX);
  resUri = RewriteHomeworkResUri(data.GetStr("resource_url"));
  resDate = jsonread::DateOf(data, "resource_date");
  for (const JSONObject& acti : ObjectsOf(data, "activity")) activitiList.emplace_back(acti);
  return result;
}

void SC_HomeWorkBookInfo::OnSC_HomeWorkBookInfo(const std::string& text) {
  ResPacket::Deliver<SC_HomeWorkBookInfo>(text);
}

void RegisterLibraryHandlers(CallbackQeue& q) {
  auto add = [&q](const Protocol& row, CallbackQeue::Handler handler) {
    if (!q.HasDispatch(row.name)) q.AddDispatch(row.name, std::move(handler));
  };
  add(Protocol::QN_BOOK_LIST, &SC_QNBookList::OnSC_VXBookList);
  add(Protocol::QN_BOOK_INFO, &SC_QNBookInfo::OnSC_VXBookInfo);
  add(Protocol::QN_BOOK_SEARCH, &SC_QNBookSearch::OnSC_QNBookSearch);
  add(Protocol::QN_STUDENT_INFO, &SC_VXStudentInfo::OnSC_VXStudentInfo);
  add(Protocol::REG_STUDENT, &SC_RegsterStudent::OnSC_RegsterStudent);
  add(Protocol::UN_REG_STUDENT, &SC_UnRegsterStudent::OnSC_UnRegsterStudent);
  add(Protocol::GET_HOMEWORK, &SC_GetHomeWork::OnSC_GetHomeWork);
  add(Protocol::HOMEWORK_BOOK_INFO, &SC_HomeWorkBookInfo::OnSC_HomeWorkBookInfo);
}
