/*
 * Checks the activity packets from end to end: a signed-in app sends requests through its own
 * connection to the development backend, and the parsed replies are compared with the files in the
 * course packages. A table maps each entry type to a request builder and a collector that turns
 * the reply into file names. Collectors report missing content as a bracketed pseudo name, which
 * then fails the same file check as a missing picture. The second test sends results in a fixed
 * order, because the later counts and best scores depend on the earlier sends. Requests go out one
 * at a time, each waiting for its reply.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/ScreenLoading.h"
#include "devserver/BookContent.h"
#include "engine/codec/ZipExtractor.h"
#include "engine/testing/Files.h"
#include "lobby/HomeWork.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/packets/ActivityPackets.h"
#include "net/packets/LibraryPackets.h"
#include "tests/e2e/GuestLobbyTest.h"

using engine::LogType;

namespace {

namespace fs = std::filesystem;

using Files = std::vector<std::string>;

// The name is added even when empty: folder / "" is no regular file, so a sentence without a
// picture fails the check.
void AddSentenceFiles(Files& files, const ActSentence& s) { files.push_back(s.imgName); }
// A word may lack a picture, but its sound is required: an empty sound name is still added and
// fails the file check.
void AddWordFiles(Files& files, const ActiWord& w) {
  if (!w.imgName.empty()) files.push_back(w.imgName);
  files.push_back(w.soundName);
}

// How to ask for one kind of entry and which package files its reply names.
struct Fetch {
  // The ids go in the order course, unit, entry; all three are ints, so swapped arguments would
  // compile unnoticed.
  std::function<std::shared_ptr<ReqPacket>(int course, int unit, int acti)> make;
  // Takes the reply as its base type; each collector casts it down, and a reply of another type
  // counts as empty content.
  std::function<Files(const std::shared_ptr<ResPacket>&)> files;
};

// Builds the request factory for packets whose constructor takes course, unit and entry id. Role
// play takes only two of them and has its own lambda in the table.
template <class Req>
std::function<std::shared_ptr<ReqPacket>(int, int, int)> Make() {
  return [](int c, int u, int a) { return std::make_shared<Req>(c, u, a); };
}

template <class Rep>
Files WordFiles(const std::shared_ptr<ResPacket>& reply) {
  Files files;
  auto r = std::dynamic_pointer_cast<Rep>(reply);
  // The marker stands in for a file name, so a wrong reply type, an absent list and an empty list
  // all fail with readable text instead of passing with nothing to check.
  if (!r || !r->items || r->items->empty()) return {"<no words>"};
  for (const ActiWord& w : *r->items) AddWordFiles(files, w);
  return files;
}

template <class Rep>
Files LnRFiles(const std::shared_ptr<ResPacket>& reply) {
  // Serves the replies whose sentences carry their own words: the reply's one sound comes first,
  // then each sentence's picture followed by its words' files.
  auto r = std::dynamic_pointer_cast<Rep>(reply);
  if (!r || !r->sentenceList || r->sentenceList->empty()) return {"<no sentences>"};
  Files files{r->soundName};
  for (const ASWord& s : *r->sentenceList) {
    AddSentenceFiles(files, s);
    for (const ActiWord& w : s.words) AddWordFiles(files, w);
  }
  return files;
}

// The sound and the sentence pictures of a reply whose sentences lie in `list`.
template <class Rep, class S, std::optional<std::vector<S>> Rep::*list>
Files SentenceFiles(const std::shared_ptr<ResPacket>& reply) {
  auto r = std::dynamic_pointer_cast<Rep>(reply);
  // `list` is a pointer to member, so one body serves replies that name the field differently,
  // such as audioList and sentenceList. The optional is tested before the vector inside it is
  // touched.
  if (!r || !((*r).*list) || ((*r).*list)->empty()) return {"<no sentences>"};
  Files files{r->soundName};
  for (const S& s : *((*r).*list)) AddSentenceFiles(files, s);
  return files;
}

const std::map<std::string, Fetch>& Fetches() {
  // Built on the first call and shared afterwards. Keys are the folded kinds, so a caller has to
  // map aliases such as VXWM to VXWSM before looking one up.
  static const std::map<std::string, Fetch> table{
      {"VXWF", {Make<CS_WordFlashInfo>(), WordFiles<SC_WordFlashInfo>}},
      {"VXWSM", {Make<CS_WordMathInfo>(), WordFiles<SC_WordMatchInfo>}},
      {"VXWC", {Make<CS_WordCheck>(), WordFiles<SC_WordCheck>}},
      {"VXUNS",
       {Make<CS_UnscrambleInfo>(),
        [](const std::shared_ptr<ResPacket>& p) {
          auto r = std::dynamic_pointer_cast<SC_UnscrambleInfo>(p);
          if (!r || !r->dataList || r->dataList->empty()) return Files{"<no sentences>"};
          Files files;
          for (const UnscrambleData& d : *r->dataList) files.push_back(d.soundName);
          return files;
        }}},
      {"VXBFS",
       {Make<CS_SummaryInfo>(),
        [](const std::shared_ptr<ResPacket>& p) {
          auto r = std::dynamic_pointer_cast<SC_SummaryInfo>(p);
          // This reply names no files, so its content is checked here: at least two answers and a
          // sentence holding a run of seven underscores. One answer, or a sentence without the
          // gap, gives the marker.
          if (!r || !r->anwserList || r->anwserList->size() < 2 || r->sentence.find("_______") == std::string::npos)
            return Files{"<no blanks>"};
          return Files{};
        }}},
      {"VXWQ",
       {Make<CS_BookQuizInfo>(),
        [](const std::shared_ptr<ResPacket>& p) {
          auto r = std::dynamic_pointer_cast<SC_BookQuizInfo>(p);
          if (!r || !r->quizList || r->quizList->empty()) return Files{"<no questions>"};
          Files files;
          for (const BookQuizData& q : *r->quizList) {
            // A question's answer may have a picture, a sound, both or neither; only the names
            // given are checked. For the examples below, only pictures are gathered.
            for (const std::string& f : {q.answer.imgName, q.answer.soundName})
              if (!f.empty()) files.push_back(f);
            for (const BookQuizAnswer& e : q.examples)
              if (!e.imgName.empty()) files.push_back(e.imgName);
          }
          return files;
        }}},
      {"VXUA", {Make<CS_BookAudioInfo>(), SentenceFiles<SC_BookAudioInfo, ActSentence, &SC_BookAudioInfo::audioList>}},
      {"VXST",
       {Make<CS_SequenceTellingInfo>(),
        SentenceFiles<SC_SequenceTellingInfo, ActSentence, &SC_SequenceTellingInfo::sentenceList>}},
      {"VXPN",
       {Make<CS_PictureNarrationInfo>(),
        [](const std::shared_ptr<ResPacket>& p) {
          auto r = std::dynamic_pointer_cast<SC_PictureNarrationInfo>(p);
          if (!r || !r->sentenceList || r->sentenceList->empty()) return Files{"<no sentences>"};
          Files files{r->soundName};
          for (const ASTranslation& s : *r->sentenceList) {
            AddSentenceFiles(files, s);
            // Added beside the real names, so one untranslated sentence fails the entry while its
            // picture is still checked.
            if (s.translation.empty()) files.push_back("<no translation>");
          }
          return files;
        }}},
      {"VXGF", {Make<CS_GapFilInfo>(), LnRFiles<SC_GapFilInfo>}},
      {"VXITR", {Make<CS_BookIntroInfo>(), LnRFiles<SC_BookIntroInfo>}},
      {"VXSHD", {Make<CS_ShadowingInfo>(), LnRFiles<SC_ShadowingInfo>}},
      {"VXUV",
       {Make<CS_BookVideoInfo>(),
        [](const std::shared_ptr<ResPacket>& p) {
          auto r = std::dynamic_pointer_cast<SC_BookVideoInfo>(p);
          if (!r || !r->videoList || r->videoList->empty()) return Files{"<no videos>"};
          // An empty list means nothing to look up in the package; having at least one video is
          // the whole check.
          return Files{};
        }}},
      {"VXRP",
       {[](int c, int u, int) { return std::make_shared<CS_RolePlaying>(c, u); },
        [](const std::shared_ptr<ResPacket>& p) {
          auto r = std::dynamic_pointer_cast<SC_RolePlaying>(p);
          // Here the list is a plain vector, not an optional, so only emptiness needs testing.
          if (!r || r->actorList.empty()) return Files{"<no lines>"};
          Files files;
          for (const RPActor& a : r->actorList) {
            files.push_back(a.imgName);
            files.push_back(a.soundName);
          }
          return files;
        }}},
  };
  return table;
}

// A learner's app against the development backend asks for the content of every activity of
// every sample unit and sends results.
class ActivityContentFlowTest : public apptest::GuestLobbyTest {
 protected:
  // Sends the request and waits for its reply; null when no reply came.
  std::shared_ptr<ResPacket> Ask(std::shared_ptr<ReqPacket> packet, bool* isError = nullptr) {
    // The waiter is held by a Ref that can turn null while frames run, so it is tested inside the
    // wait and again after it. The wait ends when the waiter is gone, stops waiting or holds a
    // reply.
    engine::Ref<PacketWaiter> waiter = GSConn::instance()->Send(std::move(packet));
    if (!waiter || !StepUntilReal([&] { return !waiter || !waiter->bWait || waiter->resPacket; })) return nullptr;
    if (!waiter) return nullptr;
    // Written only once the waiter has finished; on the early returns the caller's starting value
    // stays, so callers choose one that makes their check fail.
    if (isError) *isError = waiter->isError();
    return waiter->GetPacket<ResPacket>();
  }
  // The result as a screen sends it.
  static std::shared_ptr<CS_BookActiResult> ResultOf(int course, int unit, int acti, BookActiType type, int score,
                                                     int hwId = 0) {
    auto packet = std::make_shared<CS_BookActiResult>();
    packet->courseId = course;
    packet->unitId = unit;
    packet->actiId = acti;
    packet->actiType = type;
    packet->score = score;
    packet->hwId = hwId;
    // The second homework id goes along only with a homework result; with hwId 0 both stay 0, as
    // for ordinary play.
    packet->chwId = hwId ? 9001 : 0;
    return packet;
  }
  // Expects the request to be refused with an alert, and closes the alert.
  void ExpectRefused(std::shared_ptr<ReqPacket> packet, const char* label) {
    bool isError = false;
    // The reply itself is ignored. Since isError starts as false, a request that gets no reply
    // fails the expectation too.
    Ask(std::move(packet), &isError);
    EXPECT_TRUE(isError) << label;
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its next
    // step.
    ASSERT_TRUE(StepUntilReal([] { return AlertShown(); })) << label;
    ASSERT_TRUE(TapAlertYes()) << label;
    // Waits until the alert has gone, so that it cannot be mistaken for the alert of the next
    // refused request.
    StepUntilReal([] { return !AlertShown(); });
  }
};

// The result with its study points changed on the way.
class TamperedResult : public CS_BookActiResult {
 public:
  // Changes the serialized text and leaves the score field as it was: score 50 is sent with
  // study_point=70. The text must contain the field with the score's value, or replace would throw
  // on the failed search.
  std::string Serialize() override {
    std::string text = CS_BookActiResult::Serialize();
    const std::string from = "&study_point=" + std::to_string(score);
    text.replace(text.find(from), from.size(), "&study_point=" + std::to_string(score + 20));
    return text;
  }
};

// Walks every entry of every sample course, asks for its content and looks up each file the reply
// names in that course's unpacked package.
TEST_F(ActivityContentFlowTest, EveryEntryParsesAndNamesOnlyPackagedFiles) {
  ASSERT_TRUE(SignInAsGuest());
  engine::testing::TempFolder unpacked("quendle-activity-packages");
  std::set<std::string> seen;
  for (const devserver::SampleCourse& course : server->books()->courses()) {
    // Each course gets its own folder, so a file that exists only in another course's package
    // cannot satisfy the check.
    const fs::path folder = unpacked.path() / std::to_string(course.courseId);
    ASSERT_TRUE(engine::ZipExtractor::ExtractAll(server->books()->PackageFile(course), folder));
    for (const devserver::SampleUnit& unit : course.units) {
      bool rolePlayAsked = false;
      for (const devserver::SampleActivity& entry : unit.activities) {
        std::string kind = entry.type;
        // Aliases share a request and reply with another kind. Only the lookup key changes; `seen`
        // and the label keep the listed type.
        if (kind == "VXWM") kind = "VXWSM";
        if (kind == "VXMQ") kind = "VXWQ";
        if (kind == "VXPB" || kind == "VXUS") kind = "VXUV";
        // A role play request names only course and unit, so one per unit is enough. exchange
        // gives false for the first such entry and true for later ones; other kinds stop at the
        // first test and leave the flag alone.
        if (kind == "VXRP" && std::exchange(rolePlayAsked, true)) continue;
        const std::string label = std::to_string(course.courseId) + "/" + std::to_string(unit.unitId) + "/" +
                                  std::to_string(entry.id) + " " + entry.type;
        auto fetch = Fetches().find(kind);
        ASSERT_NE(fetch, Fetches().end()) << label;
        seen.insert(entry.type);
        // Taken just before the request, so a parse warning is charged to the entry that caused
        // it.
        const int warnings = log_->Count(LogType::Warning);
        bool isError = true;
        auto reply = Ask(fetch->second.make(static_cast<int>(course.courseId), unit.unitId, entry.id), &isError);
        ASSERT_TRUE(reply) << label;
        EXPECT_FALSE(isError) << label << ": " << reply->errMsg;
        EXPECT_EQ(log_->Count(LogType::Warning), warnings) << label << " parses without a warning";
        for (const std::string& file : fetch->second.files(reply))
          EXPECT_TRUE(fs::is_regular_file(folder / file)) << label << ": " << file;
      }
    }
  }
  // Without this, a type missing from the sample books would go unchecked and the test would still
  // pass.
  for (const char* type : {"VXUV", "VXPB", "VXITR", "VXWF", "VXSHD", "VXPN", "VXGF", "VXST", "VXUNS", "VXWSM", "VXWQ",
                           "VXMQ", "VXBFS", "VXUA", "VXRP", "VXWC"})
    EXPECT_TRUE(seen.count(type)) << type;
  // All requests must have given back the loading screen: a count above zero means one took it
  // without releasing it.
  EXPECT_EQ(log_->Count(LogType::Error), 0);
  EXPECT_FALSE(OverlayUp());
  EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 0);
}

// Follows one entry's results through the reply, the book page data and the homework list. The
// order matters: the final count relies on exactly three accepted sends.
TEST_F(ActivityContentFlowTest, ResultsAreRecordedCheckedAndShownAsBests) {
  // A member: guests cannot join the class whose homework this sends results for.
  server->accounts().AddEmailAccount("reader@example.com", "reader-pass1");
  ASSERT_TRUE(SignInAsMember("reader@example.com", "reader-pass1"));
  // Course 101, unit 1: 11 intro, 12 word flash, 13 word match listed as VXWSM, 14 word check.
  bool isError = true;
  auto reply = std::dynamic_pointer_cast<SC_BookActiResult>(Ask(ResultOf(101, 1, 13, BookActiType::VXWSM, 70), &isError));
  ASSERT_TRUE(reply);
  EXPECT_FALSE(isError);
  // The reply carries both types: the folded one, VXWM, and the one the entry is listed under,
  // VXWSM.
  EXPECT_EQ(reply->type, BookActiType::VXWM);
  EXPECT_EQ(reply->realType, BookActiType::VXWSM);
  EXPECT_EQ(reply->actiId, 13);
  EXPECT_EQ(reply->score, 70);
  EXPECT_EQ(reply->bestScore, 70);
  // A lower second score is accepted and recorded, but the best stays 70.
  reply = std::dynamic_pointer_cast<SC_BookActiResult>(Ask(ResultOf(101, 1, 13, BookActiType::VXWSM, 40)));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->score, 40);
  EXPECT_EQ(reply->bestScore, 70);

  auto book = std::dynamic_pointer_cast<SC_QNBookInfo>(Ask(std::make_shared<CS_QNBookInfo>(101)));
  ASSERT_TRUE(book && book->bookInfo);
  const BookUnit& unit = book->bookInfo->unitList.at(0);
  // The size is asserted first because index 2, the entry with id 13, is read next.
  ASSERT_EQ(unit.activitiList.size(), 4u);
  EXPECT_EQ(unit.activitiList[2].score, 70);
  EXPECT_EQ(unit.activitiList[2].type, BookActiType::VXWM);
  // 70 / 4 is 17.5 percent, and the expected rate is 0.17, so the half percent is dropped rather
  // than rounded up.
  EXPECT_FLOAT_EQ(unit.unitRate, 0.17f) << "70 over four entries";

  // Its 90 would beat the best of 70 if it were accepted.
  ExpectRefused(ResultOf(101, 1, 13, BookActiType::VXWM, 90), "the folded type instead of the listed one");
  auto tampered = std::make_shared<TamperedResult>();
  tampered->courseId = 101;
  tampered->unitId = 1;
  tampered->actiId = 12;
  tampered->actiType = BookActiType::VXWF;
  tampered->score = 50;
  ExpectRefused(tampered, "study points other than the score");

  // A class member's homework of today is the first unit of the first book; another book's unit
  // is refused.
  ASSERT_TRUE(Ask(std::make_shared<CS_RegsterStudent>("QN-START")));
  // The same homework id is accepted just below for course 101, so the book is what gets this one
  // refused.
  ExpectRefused(ResultOf(102, 1, 12, BookActiType::VXWF, 80, 901), "another book's homework id");
  ASSERT_TRUE(Ask(ResultOf(101, 1, 12, BookActiType::VXWF, 80, 901), &isError));
  EXPECT_FALSE(isError);
  auto homework = std::dynamic_pointer_cast<SC_GetHomeWork>(Ask(std::make_shared<CS_GetHomeWork>()));
  ASSERT_TRUE(homework && homework->homeWorkList && homework->homeWorkList->size() == 3);
  ASSERT_EQ(homework->homeWorkList->front()->hwId, 901);
  std::map<int, std::string> status;
  // Keyed by entry id, so the comparison does not depend on item order. Entry 12, just sent with
  // 80, reads S2, while 11, which got no result, reads S0.
  for (const HomeWorkItem& item : homework->homeWorkList->front()->itemList) status[item.actiId] = item.status;
  EXPECT_EQ(status, (std::map<int, std::string>{{11, "S0"}, {12, "S2"}}));

  const auto recorded = server->backend().results().List();
  // The three are the scores 70 and 40 for entry 13 and the homework's 80; the homework result,
  // sent last, is at the back.
  ASSERT_EQ(recorded.size(), 3u) << "the refused ones are not kept";
  EXPECT_EQ(recorded.back().homeworkId, 901);
  EXPECT_FALSE(AlertShown());
  EXPECT_FALSE(OverlayUp());
  EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 0);
}

}  // namespace
