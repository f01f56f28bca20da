/*
 * Checks what the activity packets send and what they make of the server's answers. Requests are
 * built from numbers and compared as form text; replies are built straight from JSON text and
 * inspected field by field, so nothing here goes over a network. Each test first makes a
 * ScopedNet, whose state supplies the user id and language that requests write and which records
 * the alerts and delivered replies. The last test leaves the direct constructors and goes through
 * a static handler instead, which is how a reply's text becomes a delivered packet.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/EngineTest.h"
#include "net/CallbackQeue.h"
#include "net/packets/ActivityPackets.h"
#include "tests/net/NetTestSupport.h"

using engine::LogType;

namespace {

// Wraps a complete JSON value as the data of a reply with code 0. The two closing braces end the
// result object and the outer object, so the argument must be balanced on its own.
std::string Ok(const std::string& data) { return R"({"result":{"code":0,"message":"","data":)" + data + "}}"; }

class ActivityPacketsTest : public engine::testing::EngineTest {};

// Reduces the linked words to their texts in stored order, so one vector comparison catches a
// missing link, a doubled link and a wrong order.
std::vector<std::string> WordTexts(const ASWord& sentence) {
  std::vector<std::string> texts;
  for (const ActiWord& w : sentence.words) texts.push_back(w.text);
  return texts;
}

// Each request is made with the same three different numbers, 3, 2 and 14, so a single expected
// text serves them all and two swapped arguments would show.
TEST_F(ActivityPacketsTest, ContentRequestsWriteCourseUnitActivityAndLanguage) {
  net_test::ScopedNet net;
  net.SignIn("u7");
  net.state.language = "cn";
  struct Case {
    // A function rather than a packet, so that construction happens inside the loop, once per
    // case.
    std::function<std::shared_ptr<ReqPacket>()> make;
    // The protocol name is also the key under which the reply's handler is looked up in
    // EveryContentReplyHasItsHandler, so the two spellings must agree.
    const char* name;
    const char* path;
  } cases[] = {
      {[] { return std::make_shared<CS_WordFlashInfo>(3, 2, 14); }, "WORD_FLASH", "vexmoor/word_flash"},
      {[] { return std::make_shared<CS_WordMathInfo>(3, 2, 14); }, "WORD_MATCH", "vexmoor/word_match"},
      {[] { return std::make_shared<CS_WordCheck>(3, 2, 14); }, "WORD_CHECK", "vexmoor/word_check"},
      {[] { return std::make_shared<CS_UnscrambleInfo>(3, 2, 14); }, "UNSCRAMBLE", "vexmoor/unscramble"},
      {[] { return std::make_shared<CS_SummaryInfo>(3, 2, 14); }, "SUMMARY", "vexmoor/summary"},
      {[] { return std::make_shared<CS_BookQuizInfo>(3, 2, 14); }, "BOOK_QUIZ", "vexmoor/quiz"},
      {[] { return std::make_shared<CS_BookAudioInfo>(3, 2, 14); }, "BOOK_AUDIO", "vexmoor/audio"},
      {[] { return std::make_shared<CS_BookVideoInfo>(3, 2, 14); }, "BOOK_VIDEO", "quendle/video"},
      {[] { return std::make_shared<CS_SequenceTellingInfo>(3, 2, 14); }, "SEQUENCE_TELLING", "quendle/sequence_telling"},
      {[] { return std::make_shared<CS_PictureNarrationInfo>(3, 2, 14); }, "PICTURE_NARRATION",
       "quendle/picture_narration"},
      {[] { return std::make_shared<CS_GapFilInfo>(3, 2, 14); }, "GAP_FIL", "quendle/gap_fill"},
      {[] { return std::make_shared<CS_BookIntroInfo>(3, 2, 14); }, "BOOK_INTRO", "quendle/intro"},
      {[] { return std::make_shared<CS_ShadowingInfo>(3, 2, 14); }, "SHADOWING", "quendle/shadowing_contents"},
  };
  for (const Case& c : cases) {
    std::shared_ptr<ReqPacket> packet = c.make();
    EXPECT_EQ(packet->Serialize(), "user_id=u7&course_id=3&unit_no=2&activity_id=14&lang_code=cn") << c.name;
    // Stops the test before the next two lines dereference a null protocol.
    ASSERT_TRUE(packet->protocol) << c.name;
    EXPECT_EQ(packet->protocol->name, c.name);
    EXPECT_EQ(packet->protocol->packetId, c.path);
  }

  // The language is read when the request is written, not when it is made.
  CS_ShadowingInfo later(3, 2, 14);
  // Made while the language is still "cn", like the packet before it, so "tw" in its text below
  // shows that it follows the same rule.
  CS_RolePlaying role(3, 2);
  net.state.language = "tw";
  EXPECT_EQ(later.Serialize(), "user_id=u7&course_id=3&unit_no=2&activity_id=14&lang_code=tw");
  // This check has to come after Serialize: the packet was made under "cn", and its field now
  // holds the language that was written.
  EXPECT_EQ(later.langCode, "tw");
  // The role play names no activity and goes to the second host.
  EXPECT_EQ(role.Serialize(), "user_id=u7&course_id=3&unit_no=2&lang_code=tw");
  EXPECT_EQ(role.protocol->uriType, UriType::Asp);
}

// A word is linked to a sentence when its text or one of its same_text forms occurs there,
// ignoring case, and at most once per sentence. In "Two mice and two mouses ran." the word mouse
// is found through "mice", and run through "ran", which gives two links.
TEST_F(ActivityPacketsTest, WordsAreLinkedToTheSentencesTheyOccurIn) {
  net_test::ScopedNet net;
  SC_GapFilInfo reply(Ok(R"({"sound_file":"u1/gf.mp3",
    "words":[{"id":1,"text":"cat"},{"id":2,"text":"Dog"},{"id":3,"text":"mouse","same_text":["","mice","mouses"]},
             {"id":4,"text":"run","same_text":["ran"]},{"id":5,"text":""}],
    "sentence":[{"id":1,"text":"The [{cat}] can catch a fish.","start_time":0,"end_time":1000},
                {"id":2,"text":"The dog's bone!","start_time":1000,"end_time":2000},
                {"id":3,"text":"Two mice and two mouses ran.","start_time":2000,"end_time":3000},
                {"id":4,"text":"Nothing here.","start_time":3000,"end_time":4000}]})"));
  ASSERT_FALSE(reply.isError);
  EXPECT_EQ(reply.soundName, "u1/gf.mp3");
  // The list can be absent, not just empty, so it is tested before it is dereferenced.
  ASSERT_TRUE(reply.sentenceList);
  const std::vector<ASWord>& s = *reply.sentenceList;
  ASSERT_EQ(s.size(), 4u);
  const std::vector<std::vector<std::string>> expected = {
      {"cat"},                // "catch" holds "cat" too; one link only
      {"Dog"},                // case and the apostrophe ignored
      {"mouse", "run"},       // the second form, once, though the third occurs too; "ran" for run
      {},                     // no word; an empty word text matches nothing
  };
  for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(WordTexts(s[i]), expected[i]) << i;
  // The empty first form is dropped and the other two keep their order. Kept, an empty form would
  // be a search text with nothing in it.
  EXPECT_EQ(s[2].words[0].sameWords, (std::vector<std::string>{"mice", "mouses"}));
  // Times arrive in milliseconds and are held in seconds: 1000 becomes 1.0, and the duration is
  // the end less the start, 2.0 - 1.0 = 1.0.
  EXPECT_FLOAT_EQ(s[1].startTime, 1.0f);
  EXPECT_FLOAT_EQ(s[1].duration, 1.0f);
  // Linking leaves the sentence as it was sent, with the marks around cat still in the text.
  EXPECT_EQ(s[0].text, "The [{cat}] can catch a fish.");

  // A word in two sentences is linked to both, in word-row order within each.
  SC_ShadowingInfo shadow(Ok(R"({"words":[{"text":"sun"},{"text":"hot"}],
    "sentence":[{"text":"Hot sun."},{"text":"The sun is hot."}]})"));
  ASSERT_TRUE(shadow.sentenceList);
  // "Hot sun." names hot first, yet sun leads, because the order comes from the word rows and not
  // from the position in the sentence.
  EXPECT_EQ(WordTexts((*shadow.sentenceList)[0]), (std::vector<std::string>{"sun", "hot"}));
  EXPECT_EQ(WordTexts((*shadow.sentenceList)[1]), (std::vector<std::string>{"sun", "hot"}));
}

// Reads one reply of several kinds, with rows chosen so that a field taken from the wrong key, or
// a wrong unit, gives a different value.
TEST_F(ActivityPacketsTest, RepliesReadTheirContent) {
  net_test::ScopedNet net;

  SC_UnscrambleInfo uns(Ok(R"({"sound_url":"mp3/u1/unscramble.mp3","mod_date":"2024-01-01",
    "sentence":[{"script":"I / like / red apples","chunk":["I","like","red apples"],"start_time":1500,"end_time":4250},
                {"script":"We/go","chunk":["We","go"],"start_time":4250,"end_time":6000}]})"));
  ASSERT_TRUE(uns.dataList);
  ASSERT_EQ(uns.dataList->size(), 2u);
  // The sound is sent once for the whole reply but stored on each row. Both the folder and the
  // extension change: "mp3/u1/unscramble.mp3" becomes "ogg/u1/unscramble.ogg".
  for (const UnscrambleData& d : *uns.dataList) EXPECT_EQ(d.soundName, "ogg/u1/unscramble.ogg");
  // Taking out a slash leaves the blank on either side of it, hence two spaces between the parts.
  EXPECT_EQ((*uns.dataList)[0].text, "I  like  red apples");
  EXPECT_EQ((*uns.dataList)[0].chunk, (std::vector<std::string>{"I", "like", "red apples"}));
  EXPECT_FLOAT_EQ((*uns.dataList)[0].startTime, 1.5f);
  EXPECT_FLOAT_EQ((*uns.dataList)[0].endTime, 4.25f);
  EXPECT_EQ(uns.modDate, "2024-01-01");

  SC_BookQuizInfo quiz(Ok(R"({"mod_date":"m","quiz":[{"no":1,"question":"Who?",
    "answer":{"text":"Tom","image_file":"q1.png","sound_file":"q1.mp3"},
    "item":[{"text":"Tom","image_file":"a.png","sound_file":"x.mp3"},{"text":"","image_file":""},{"text":"","image_file":"b.png"}]}]})"));
  ASSERT_TRUE(quiz.quizList);
  ASSERT_EQ(quiz.quizList->size(), 1u);
  const BookQuizData& q = (*quiz.quizList)[0];
  EXPECT_EQ(q.id, 1);
  EXPECT_EQ(q.answer.soundName, "q1.mp3");
  EXPECT_EQ(q.answer.imgName, "q1.png");
  ASSERT_EQ(q.examples.size(), 2u);  // the empty choice is dropped; the picture-only one stays
  // The row does carry "x.mp3", but a choice does not take it over; only the answer above has its
  // sound read.
  EXPECT_EQ(q.examples[0].soundName, "");
  EXPECT_EQ(q.examples[1].imgName, "b.png");

  SC_SummaryInfo sum(Ok(R"({"script":"A _______ sat on a _______.","answer":["cat","cat"]})"));
  EXPECT_EQ(sum.sentence, "A _______ sat on a _______.");
  // The same answer twice stays twice, one for each gap in the script. Removing duplicates would
  // leave the second gap without an answer.
  EXPECT_EQ(sum.anwserList, (std::vector<std::string>{"cat", "cat"}));

  SC_BookAudioInfo audio(Ok(R"({"sound_url":"u1/book.mp3","sentence":[
    {"id":7,"text":"Hi.","start_time":1500,"end_time":4250,"image_url":"p1.png"}]})"));
  ASSERT_TRUE(audio.audioList);
  EXPECT_EQ(audio.soundName, "u1/book.mp3");  // only unscramble rewrites its sound name
  EXPECT_FLOAT_EQ((*audio.audioList)[0].startTime, 1.5f);
  EXPECT_FLOAT_EQ((*audio.audioList)[0].endTime, 4.25f);
  EXPECT_EQ((*audio.audioList)[0].imgName, "p1.png");

  SC_PictureNarrationInfo pn(Ok(R"({"sound_file":"u1/pn.mp3","sentence":[{"text":"A cat.","translation":"고양이."}]})"));
  ASSERT_TRUE(pn.sentenceList);
  // Korean text must come through the parser unchanged.
  EXPECT_EQ((*pn.sentenceList)[0].translation, "고양이.");

  // The three rows give the content type as a known name in lower case, as an unknown name and as
  // a number. The last two also lack most fields, which must not drop them from the list.
  SC_BookVideoInfo video(Ok(R"({"video_list":[{"content_seq":9,"video_id":"123","activity_id":4,"content_type":"youtube",
    "videoUrl":"https://v/1","content_length":120,"play_time":120,"play_length":30,"mod_date":"d"},
    {"content_seq":10,"content_type":"FLASH"},{"content_seq":11,"content_type":3}]})"));
  ASSERT_TRUE(video.videoList);
  ASSERT_EQ(video.videoList->size(), 3u);
  const BookVideo& v = (*video.videoList)[0];
  EXPECT_EQ(v.type, ContentType::YOUTUBE);
  EXPECT_EQ(v.videoUri, "https://v/1");
  // The value comes from play_length, 30, and not from play_time, 120. The video still counts as
  // complete on the next line, so completion does not depend on this 30 reaching the content
  // length.
  EXPECT_EQ(v.lastPlayTime, 30);
  EXPECT_TRUE(v.isComple());
  EXPECT_EQ((*video.videoList)[1].type, ContentType::VIMEO);  // an unknown host, with a warning
  EXPECT_EQ((*video.videoList)[2].type, ContentType::MP4);
  // No reply read so far may have logged an error; the unknown type above is allowed a warning
  // only.
  EXPECT_EQ(log_->Count(LogType::Error), 0);

  SC_WordCheck words(Ok(R"({"play_type":"A","word_list":[{"id":1,"text":"hen","type":"n","mean_text":"암탉",
    "example":"A hen.","example_mean":"암탉.","image_file":"hen.png","media_file":"hen.mp3","mod_date":"d",
    "same_text":["hens",""]}]})"));
  ASSERT_TRUE(words.items);
  const ActiWord& w = (*words.items)[0];
  EXPECT_EQ(words.playType, "A");
  // The row's "type" key fills group, and its "media_file" fills soundName below.
  EXPECT_EQ(w.group, "n");
  EXPECT_EQ(w.exampleMean, "암탉.");
  EXPECT_EQ(w.soundName, "hen.mp3");
  EXPECT_EQ(w.sameWords, std::vector<std::string>{"hens"});
}

// These replies succeed with code 1000, where the other activity replies use 0. Their rows lie
// directly in the data array, and their times are millisecond numbers written as strings.
TEST_F(ActivityPacketsTest, RolePlayIsJudgedByTheSecondHostsCode) {
  net_test::ScopedNet net;
  SC_RolePlaying ok(R"({"result":{"code":1000,"message":"","data":[
    {"idx":1,"part":"Tom","text":"Hi!","startTime":"1000","endTime":"3000","soundFile":"rp.mp3"},
    {"idx":2,"part":"Ann","text":"Hello.","startTime":"3000","endTime":"soon"}]}})");
  EXPECT_FALSE(ok.isError);
  ASSERT_EQ(ok.actorList.size(), 2u);
  EXPECT_FLOAT_EQ(ok.actorList[0].startTime, 1.0f);
  EXPECT_FLOAT_EQ(ok.actorList[0].endTime, 3.0f);
  EXPECT_EQ(ok.actorList[1].actorName, "Ann");
  // A time that cannot be read becomes 0 and its row is kept. The bad text goes to the plain log,
  // so one faulty row raises no error.
  EXPECT_FLOAT_EQ(ok.actorList[1].endTime, 0.0f);  // not a number
  EXPECT_TRUE(log_->Contains("soon", LogType::Log));
  EXPECT_EQ(log_->Count(LogType::Error), 0);

  // The refused reply carries a row on purpose: the empty list then shows that the rows were
  // skipped, not that there were none.
  SC_RolePlaying refused(R"({"result":{"code":3000,"message":"Closed today","data":[{"idx":1}]}})");
  EXPECT_TRUE(refused.isError);
  EXPECT_TRUE(refused.actorList.empty());
  // Guards the call to back(), which is undefined on an empty container.
  ASSERT_FALSE(net.ui.alerts.empty());
  EXPECT_NE(net.ui.alerts.back().text.find("Closed today"), std::string::npos);

  // A main-host reply that failed leaves its lists absent.
  SC_GapFilInfo failed(R"({"result":{"code":2,"message":"","data":{"sentence":[{}]}}})");
  EXPECT_TRUE(failed.isError);
  // The data does hold a sentence row, so a parser that ignored the code would produce a list
  // here. Callers must therefore test the pointer before use, unlike actorList, which is simply
  // empty after a failure.
  EXPECT_FALSE(failed.sentenceList);
}

TEST_F(ActivityPacketsTest, EveryContentReplyHasItsHandler) {
  net_test::ScopedNet net;
  CallbackQeue q;
  RegisterActivityHandlers(q);
  for (const char* name : {"WORD_FLASH", "WORD_MATCH", "WORD_CHECK", "UNSCRAMBLE", "SUMMARY", "BOOK_QUIZ", "BOOK_AUDIO",
                           "BOOK_VIDEO", "SEQUENCE_TELLING", "PICTURE_NARRATION", "GAP_FIL", "BOOK_INTRO", "SHADOWING",
                           "ROLE_PLAYING"})
    EXPECT_TRUE(q.HasDispatch(name)) << name;
  // The handler takes the raw reply text, builds the packet and has delivered it by the time it
  // returns, so the result can be checked at once.
  SC_BookIntroInfo::OnSC_BookIntroInfo(Ok(R"({"sound_file":"i.mp3","sentence":[{"text":"x"}]})"));
  ASSERT_EQ(net.received.size(), 1u);
  // The cast gives null if the handler built some other reply class.
  auto intro = std::dynamic_pointer_cast<SC_BookIntroInfo>(net.received[0]);
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->soundName, "i.mp3");
}

}  // namespace
