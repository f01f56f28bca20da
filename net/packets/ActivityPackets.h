#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "book/ActSentence.h"
#include "book/ActiWord.h"
#include "book/BookInfo.h"
#include "book/BookQuizData.h"
#include "book/BookVideo.h"
#include "book/RPActor.h"
#include "book/UnscrambleData.h"
#include "net/Protocol.h"
#include "net/ReqPacket.h"
#include "net/ResPacket.h"

class CallbackQeue;

// The activity calls: the content an activity screen opens with, and the result it sends when
// it ends.

// ---- The result of one run.

class CS_BookActiResult : public ReqPacket {
 public:
  std::int32_t chwId = 0;  // 0 outside a homework
  std::int32_t hwId = 0;   // 0 outside a homework
  std::int32_t courseId = 0;
  std::int32_t unitId = 0;
  std::int32_t actiId = 0;
  BookActiType actiType = BookActiType::VXLSN;  // the entry's type as the server sent it
  std::int32_t score = 0;
  std::string recFile;

  CS_BookActiResult() : ReqPacket(Protocol::BOOK_ACTI_RESULT) {}
  std::string Serialize() override;
};

class SC_BookActiResult : public ResPacket {
 public:
  SC_BookActiResult() : ResPacket(Protocol::BOOK_ACTI_RESULT) {}
  explicit SC_BookActiResult(std::string_view text) : ResPacket(Protocol::BOOK_ACTI_RESULT) { Deserialize(text); }

  std::int32_t actiId = 0;
  BookActiType type = BookActiType::VXLSN;      // folded
  BookActiType realType = BookActiType::VXLSN;  // as received
  std::int32_t score = 0;                       // this run
  std::int32_t bestScore = 0;

  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_BookActiResult(const std::string& text);
};

// ---- The content an activity screen opens with.

// The common request: the activity of a unit of a book, and the text language, read when the
// request is written so that a language switch reaches the next fetch.
class CS_ActivityInfo : public ReqPacket {
 public:
  std::int32_t courseId = 0;
  std::int32_t unitId = 0;
  std::int32_t actiId = 0;
  std::string langCode;

  explicit CS_ActivityInfo(const Protocol& row) : ReqPacket(row) {}
  CS_ActivityInfo(const Protocol& row, std::int32_t courseId, std::int32_t unitId, std::int32_t actiId)
      : ReqPacket(row), courseId(courseId), unitId(unitId), actiId(actiId) {}
  std::string Serialize() override;
};

#define QN_ACTIVITY_REQUEST(Name, Row)                                                                 \
  class Name : public CS_ActivityInfo {                                                                \
   public:                                                                                             \
    Name() : CS_ActivityInfo(Protocol::Row) {}                                                         \
    Name(std::int32_t courseId, std::int32_t unitId, std::int32_t actiId)                              \
        : CS_ActivityInfo(Protocol::Row, courseId, unitId, actiId) {}                                  \
  }

QN_ACTIVITY_REQUEST(CS_WordFlashInfo, WORD_FLASH);
QN_ACTIVITY_REQUEST(CS_WordMathInfo, WORD_MATCH);
QN_ACTIVITY_REQUEST(CS_WordCheck, WORD_CHECK);
QN_ACTIVITY_REQUEST(CS_UnscrambleInfo, UNSCRAMBLE);
QN_ACTIVITY_REQUEST(CS_SummaryInfo, SUMMARY);
QN_ACTIVITY_REQUEST(CS_BookQuizInfo, BOOK_QUIZ);
QN_ACTIVITY_REQUEST(CS_BookAudioInfo, BOOK_AUDIO);
QN_ACTIVITY_REQUEST(CS_BookVideoInfo, BOOK_VIDEO);
QN_ACTIVITY_REQUEST(CS_SequenceTellingInfo, SEQUENCE_TELLING);
QN_ACTIVITY_REQUEST(CS_PictureNarrationInfo, PICTURE_NARRATION);
QN_ACTIVITY_REQUEST(CS_GapFilInfo, GAP_FIL);
QN_ACTIVITY_REQUEST(CS_BookIntroInfo, BOOK_INTRO);
QN_ACTIVITY_REQUEST(CS_ShadowingInfo, SHADOWING);
QN_ACTIVITY_REQUEST(CS_LNRInfo, LISTEN_REPEAT);  // no screen sends it

#undef QN_ACTIVITY_REQUEST

// The role play's dialogue, on the second API host; it names no activity.
class CS_RolePlaying : public ReqPacket {
 public:
  std::int32_t id = 0;  // the course number
  std::int32_t unitId = 0;
  std::string langCode;

  CS_RolePlaying() : ReqPacket(Protocol::ROLE_PLAYING) {}
  CS_RolePlaying(std::int32_t id, std::int32_t unitId) : ReqPacket(Protocol::ROLE_PLAYING), id(id), unitId(unitId) {}
  std::string Serialize() override;
};

// Replies. A reply that failed leaves its lists absent and its texts empty.

// The word list of the three word activities.
class ActiWordListReply : public ResPacket {
 public:
  using ResPacket::ResPacket;
  std::string playType;
  std::optional<std::vector<ActiWord>> items;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
};

class SC_WordFlashInfo : public ActiWordListReply {
 public:
  SC_WordFlashInfo() : ActiWordListReply(Protocol::WORD_FLASH) {}
  explicit SC_WordFlashInfo(std::string_view text) : SC_WordFlashInfo() { Deserialize(text); }
  static void OnSC_WordFlashInfo(const std::string& text);
};

class SC_WordMatchInfo : public ActiWordListReply {
 public:
  SC_WordMatchInfo() : ActiWordListReply(Protocol::WORD_MATCH) {}
  explicit SC_WordMatchInfo(std::string_view text) : SC_WordMatchInfo() { Deserialize(text); }
  static void OnSC_WordMatchInfo(const std::string& text);
};

class SC_WordCheck : public ActiWordListReply {
 public:
  SC_WordCheck() : ActiWordListReply(Protocol::WORD_CHECK) {}
  explicit SC_WordCheck(std::string_view text) : SC_WordCheck() { Deserialize(text); }
  static void OnSC_WordCheck(const std::string& text);
};

class SC_UnscrambleInfo : public ResPacket {
 public:
  SC_UnscrambleInfo() : ResPacket(Protocol::UNSCRAMBLE) {}
  explicit SC_UnscrambleInfo(std::string_view text) : SC_UnscrambleInfo() { Deserialize(text); }
  std::optional<std::vector<UnscrambleData>> dataList;
  std::string modDate;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_UnscrambleInfo(const std::string& text);
};

class SC_BookQuizInfo : public ResPacket {
 public:
  SC_BookQuizInfo() : ResPacket(Protocol::BOOK_QUIZ) {}
  explicit SC_BookQuizInfo(std::string_view text) : SC_BookQuizInfo() { Deserialize(text); }
  std::optional<std::vector<BookQuizData>> quizList;
  std::string modDate;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_BookQuizInfo(const std::string& text);
};

class SC_SummaryInfo : public ResPacket {
 public:
  SC_SummaryInfo() : ResPacket(Protocol::SUMMARY) {}
  explicit SC_SummaryInfo(std::string_view text) : SC_SummaryInfo() { Deserialize(text); }
  std::string sentence;
  std::string modDate;
  std::optional<std::vector<std::string>> anwserList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_SummaryInfo(const std::string& text);
};

class SC_BookAudioInfo : public ResPacket {
 public:
  SC_BookAudioInfo() : ResPacket(Protocol::BOOK_AUDIO) {}
  explicit SC_BookAudioInfo(std::string_view text) : SC_BookAudioInfo() { Deserialize(text); }
  std::string soundName;
  std::string modDate;
  std::optional<std::vector<ActSentence>> audioList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_BookAudioInfo(const std::string& text);
};

// The listen-and-repeat row, which no screen opens.
class SC_LNRInfo : public ResPacket {
 public:
  SC_LNRInfo() : ResPacket(Protocol::LISTEN_REPEAT) {}
  explicit SC_LNRInfo(std::string_view text) : SC_LNRInfo() { Deserialize(text); }
  std::string soundName;
  std::string modDate;
  std::optional<std::vector<ActSentence>> audioList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_LNRInfo(const std::string& text);
};

class SC_BookVideoInfo : public ResPacket {
 public:
  SC_BookVideoInfo() : ResPacket(Protocol::BOOK_VIDEO) {}
  explicit SC_BookVideoInfo(std::string_view text) : SC_BookVideoInfo() { Deserialize(text); }
  std::optional<std::vector<BookVideo>> videoList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_BookVideoInfo(const std::string& text);
};

class SC_SequenceTellingInfo : public ResPacket {
 public:
  SC_SequenceTellingInfo() : ResPacket(Protocol::SEQUENCE_TELLING) {}
  explicit SC_SequenceTellingInfo(std::string_view text) : SC_SequenceTellingInfo() { Deserialize(text); }
  std::string soundName;
  std::optional<std::vector<ActSentence>> sentenceList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_SequenceTellingInfo(const std::string& text);
};

class SC_PictureNarrationInfo : public ResPacket {
 public:
  SC_PictureNarrationInfo() : ResPacket(Protocol::PICTURE_NARRATION) {}
  explicit SC_PictureNarrationInfo(std::string_view text) : SC_PictureNarrationInfo() { Deserialize(text); }
  std::string soundName;
  std::optional<std::vector<ASTranslation>> sentenceList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GuessSentence(const std::string& text);
};

// The sentences with their words, shared by gap fill, intro and shadowing.
class ASWordListReply : public ResPacket {
 public:
  using ResPacket::ResPacket;
  std::string soundName;
  std::optional<std::vector<ASWord>> sentenceList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
};

class SC_GapFilInfo : public ASWordListReply {
 public:
  SC_GapFilInfo() : ASWordListReply(Protocol::GAP_FIL) {}
  explicit SC_GapFilInfo(std::string_view text) : SC_GapFilInfo() { Deserialize(text); }
  static void OnSC_NewWordsInSentenceInfo(const std::string& text);
};

class SC_BookIntroInfo : public ASWordListReply {
 public:
  SC_BookIntroInfo() : ASWordListReply(Protocol::BOOK_INTRO) {}
  explicit SC_BookIntroInfo(std::string_view text) : SC_BookIntroInfo() { Deserialize(text); }
  std::string modDate;  // never filled
  static void OnSC_BookIntroInfo(const std::string& text);
};

class SC_ShadowingInfo : public ASWordListReply {
 public:
  SC_ShadowingInfo() : ASWordListReply(Protocol::SHADOWING) {}
  explicit SC_ShadowingInfo(std::string_view text) : SC_ShadowingInfo() { Deserialize(text); }
  static void OnSC_ShadowingInfo(const std::string& text);
};

class SC_RolePlaying : public ResPacket {
 public:
  SC_RolePlaying() : ResPacket(Protocol::ROLE_PLAYING) {}
  explicit SC_RolePlaying(std::string_view text) : SC_RolePlaying() { Deserialize(text); }
  std::vector<RPActor> actorList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_RolePlaying(const std::string& text);
};

// Each sentence with the word rows that occur in it, in word-row order: a row's text, or else
// the first of its other forms that does, found as a plain substring of the sentence, both
// compared without punctuation and in lower case.
std::vector<ASWord> LinkSentenceWords(const JSONObject& data);

// Registers the activity reply handlers; a name that already has one is left as it is.
void RegisterActivityHandlers(CallbackQeue& q);
