/*
 * Writes the activity requests as text and turns the reply texts into typed lists for the activity
 * screens. A request starts from ReqPacket::Serialize and appends its own fields. A reply first
 * goes through ResPacket::Deserialize, which must run before the outcome is judged, and only then
 * are its records read out of "data". The parsed object is returned even when the reply failed, so
 * callers tell failure by the reply's error state or by a list left absent.
 * RegisterActivityHandlers ties each protocol row's name to the static handler that passes the raw
 * text to ResPacket::Deliver with the matching reply type.
 */
#include "net/packets/ActivityPackets.h"

#include <cctype>

#include "net/CallbackQeue.h"
#include "net/NetContext.h"
#include "net/packets/JsonRead.h"
#include "ui/stringExternal.h"

using jsonread::ObjectOf;
using jsonread::ObjectsOf;

namespace {

// "data" of a reply whose code is the main host's success; none for a failed reply.
std::optional<JSONObject> MainHostData(ResPacket& reply, const std::optional<JSONObject>& result) {
  // Needs errCode as ResPacket::Deserialize left it, so callers pass the result of that call made
  // on the same reply. With none returned, the caller skips its whole reading block and its
  // members keep the values they had.
  if (!result || reply.errCode != 0) return std::nullopt;
  return ObjectOf(*result, "data");
}

// T must be constructible from a JSONObject, one record per row in the order received. The vector
// is returned even when it has no rows, so an optional list assigned from it is present but empty
// after a successful reply, and absent only if no success was read.
template <class T>
std::vector<T> RecordsOf(const JSONObject& data, std::string_view key) {
  std::vector<T> list;
  for (const JSONObject& row : ObjectsOf(data, key)) list.emplace_back(row);
  return list;
}

// For arrays of plain strings, where RecordsOf needs objects. A missing array gives an empty
// vector, not a failure.
std::vector<std::string> TextsOf(const JSONObject& data, std::string_view key) {
  std::vector<std::string> texts;
  std::optional<JSONArray> array = data.GetArray(key);
  if (!array) return texts;
  for (std::size_t i = 0; i < array->Length(); ++i) texts.push_back((*array)[i].GetStr());
  return texts;
}

// As sentences and words are compared.
std::string Comparable(std::string_view text) {
  std::string out = stringExternal::ReplacePeriod(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which the bytes of non-ASCII text have where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// An empty form would be found in every sentence; it names no word.
bool Occurs(const std::string& sentence, std::string_view form) {
  // Only the form is normalised here; the sentence must already have gone through Comparable,
  // which lets the caller do that once for many forms. The match ignores word boundaries: "cat" is
  // found in "concatenate".
  const std::string needle = Comparable(form);
  return !needle.empty() && sentence.find(needle) != std::string::npos;
}

}  // namespace

// ---- Content requests.

std::string CS_ActivityInfo::Serialize() {
  // Overwrites whatever the caller put in langCode, so setting the member before sending has no
  // effect.
  langCode = NetContext::State().systemLan();
  std::string text = ReqPacket::Serialize();
  AppendField(text, "course_id", courseId);
  AppendField(text, "unit_no", unitId);
  AppendField(text, "activity_id", actiId);
  AppendField(text, "lang_code", langCode);
  return text;
}

std::string CS_RolePlaying::Serialize() {
  // Same late read of the language as in CS_ActivityInfo. The member id goes out under
  // "course_id", the key the other content requests use for courseId.
  langCode = NetContext::State().systemLan();
  std::string text = ReqPacket::Serialize();
  AppendField(text, "course_id", id);
  AppendField(text, "unit_no", unitId);
  AppendField(text, "lang_code", langCode);
  return text;
}

// ---- Content replies.

std::optional<JSONObject> ActiWordListReply::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = MainHostData(*this, result)) {
    playType = data->GetStr("play_type");
    // One reading serves the flash, match and check replies, which differ only in protocol row and
    // handler.
    items = RecordsOf<ActiWord>(*data, "word_list");
  }
  return result;
}

void SC_WordFlashInfo::OnSC_WordFlashInfo(const std::string& text) { ResPacket::Deliver<SC_WordFlashInfo>(text); }
void SC_WordMatchInfo::OnSC_WordMatchInfo(const std::string& text) { ResPacket::Deliver<SC_WordMatchInfo>(text); }
void SC_WordCheck::OnSC_WordCheck(const std::string& text) { ResPacket::Deliver<SC_WordCheck>(text); }

std::optional<JSONObject> SC_UnscrambleInfo::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = MainHostData(*this, result)) {
    // Every sentence plays from the unit's one sound file, in the package's sound format.
    const std::string sound = jsonread::ReplaceAll(data->GetStr("sound_url"), "mp3", "ogg");
    std::vector<UnscrambleData> list = RecordsOf<UnscrambleData>(*data, "sentence");
    // The rows carry no sound of their own here, so the shared name is copied into each before the
    // list is published in dataList.
    for (UnscrambleData& d : list) d.soundName = sound;
    dataList = std::move(list);
    modDate = data->GetStr("mod_date");
  }
  return result;
}

void SC_UnscrambleInfo::OnSC_UnscrambleInfo(const std::string& text) { ResPacket::Deliver<SC_UnscrambleInfo>(text); }

std::optional<JSONObject> SC_BookQuizInfo::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = MainHostData(*this, result)) {
    std::vector<BookQuizData> list;
    for (const JSONObject& row : ObjectsOf(*data, "quiz")) {
      BookQuizData quiz;
      quiz.id = row.GetInt("no");
      quiz.question = row.GetStr("question");
      // The right answer is an object of its own with text, image and sound, whereas the choices
      // below take only text and image.
      const JSONObject answer = ObjectOf(row, "answer");
      quiz.answer.text = answer.GetStr("text");
      quiz.answer.imgName = answer.GetStr("image_file");
      quiz.answer.soundName = answer.GetStr("sound_file");
      for (const JSONObject& item : ObjectsOf(row, "item")) {
        BookQuizAnswer choice;
        choice.text = item.GetStr("text");
        choice.imgName = item.GetStr("image_file");
        // A choice with neither text nor image has nothing to show and is dropped. Of four items
        // with the third blank, three remain and the fourth moves to index 2, so an index into
        // examples is not always the server's item position.
        if (choice.text.empty() && choice.imgName.empty()) continue;
        quiz.examples.push_back(std::move(choice));
      }
      list.push_back(std::move(quiz));
    }
    quizList = std::move(list);
    modDate = data->GetStr("mod_date");
  }
  return result;
}

void SC_BookQuizInfo::OnSC_BookQuizInfo(const std::string& text) { ResPacket::Deliver<SC_BookQuizInfo>(text); }

std::optional<JSONObject> SC_SummaryInfo::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = MainHostData(*this, result)) {
    sentence = data->GetStr("script");
    modDate = data->GetStr("mod_date");
    anwserList = TextsOf(*data, "answer");
  }
  return result;
}

void SC_SummaryInfo::OnSC_SummaryInfo(const std::string& text) { ResPacket::Deliver<SC_SummaryInfo>(text); }

namespace {
// Book audio and listen-and-repeat read the same sound, date and sentences.
template <class Reply>
std::optional<JSONObject> ReadSoundAndSentences(Reply& reply, std::string_view text) {
  // The qualified call bypasses virtual dispatch. A plain reply.Deserialize would enter the
  // override that called this function and recurse without end.
  std::optional<JSONObject> result = reply.ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = MainHostData(reply, result)) {
    // The sound name is kept as received, without the mp3 to ogg change made for the unscramble
    // reply.
    reply.soundName = data->GetStr("sound_url");
    reply.modDate = data->GetStr("mod_date");
    reply.audioList = RecordsOf<ActSentence>(*data, "sentence");
  }
  return result;
}
}  // namespace

std::optional<JSONObject> SC_BookAudioInfo::Deserialize(std::string_view text) { return ReadSoundAndSentences(*this, text); }
std::optional<JSONObject> SC_LNRInfo::Deserialize(std::string_view text) { return ReadSoundAndSentences(*this, text); }
void SC_LNRInfo::OnSC_LNRInfo(const std::string& text) { ResPacket::Deliver<SC_LNRInfo>(text); }

void SC_BookAudioInfo::OnSC_BookAudioInfo(const std::string& text) { ResPacket::Deliver<SC_BookAudioInfo>(text); }

std::optional<JSONObject> SC_BookVideoInfo::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = MainHostData(*this, result)) videoList = RecordsOf<BookVideo>(*data, "video_list");
  return result;
}

void SC_BookVideoInfo::OnSC_BookVideoInfo(const std::string& text) { ResPacket::Deliver<SC_BookVideoInfo>(text); }

std::optional<JSONObject> SC_SequenceTellingInfo::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = MainHostData(*this, result)) {
    soundName = data->GetStr("sound_url");
    sentenceList = RecordsOf<ActSentence>(*data, "sentence");
  }
  return result;
}

void SC_SequenceTellingInfo::OnSC_SequenceTellingInfo(const std::string& text) {
  ResPacket::Deliver<SC_SequenceTellingInfo>(text);
}

std::optional<JSONObject> SC_PictureNarrationInfo::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = MainHostData(*this, result)) {
    // The sound is under "sound_file" here, while sequence telling reads "sound_url"; the two keys
    // are not interchangeable.
    soundName = data->GetStr("sound_file");
    sentenceList = RecordsOf<ASTranslation>(*data, "sentence");
  }
  return result;
}

void SC_PictureNarrationInfo::OnSC_GuessSentence(const std::string& text) {
  ResPacket::Deliver<SC_PictureNarrationInfo>(text);
}

std::vector<ASWord> LinkSentenceWords(const JSONObject& data) {
  const std::vector<ActiWord> rows = RecordsOf<ActiWord>(data, "words");
  std::vector<ASWord> sentences;
  for (const JSONObject& row : ObjectsOf(data, "sentence")) {
    ASWord& sentence = sentences.emplace_back(row);
    // Makes the matches below the only content of words, whatever constructing the sentence from
    // its row put there.
    sentence.words.clear();
    const std::string s = Comparable(sentence.text);
    for (const ActiWord& word : rows) {
      bool found = Occurs(s, word.text);
      // Stops at the first form that occurs, so a row is added at most once per sentence however
      // many of its forms match.
      for (std::size_t i = 0; !found && i < word.sameWords.size(); ++i) found = Occurs(s, word.sameWords[i]);
      if (found) sentence.words.push_back(word);
    }
  }
  return sentences;
}

std::optional<JSONObject> ASWordListReply::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = MainHostData(*this, result)) {
    soundName = data->GetStr("sound_file");
    sentenceList = LinkSentenceWords(*data);
  }
  return result;
}

void SC_GapFilInfo::OnSC_NewWordsInSentenceInfo(const std::string& text) { ResPacket::Deliver<SC_GapFilInfo>(text); }
void SC_BookIntroInfo::OnSC_BookIntroInfo(const std::string& text) { ResPacket::Deliver<SC_BookIntroInfo>(text); }
void SC_ShadowingInfo::OnSC_ShadowingInfo(const std::string& text) { ResPacket::Deliver<SC_ShadowingInfo>(text); }

std::optional<JSONObject> SC_RolePlaying::Deserialize(std::string_view text) {
  // actorList is a plain vector that the loop appends to, so it is emptied first; otherwise
  // reading a second reply into the same object would keep the old lines, and a failed one would
  // leave them standing.
  actorList.clear();
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  // The second host marks success with its own code; the error flag has judged it.
  if (!result || isError) return result;
  // Here "data" is itself the array of lines, not an object holding lists, which is another reason
  // MainHostData does not fit. Elements that are not objects are skipped.
  std::optional<JSONArray> lines = result->GetArray("data");
  if (!lines) return result;
  for (std::size_t i = 0; i < lines->Length(); ++i)
    if (std::optional<JSONObject> line = (*lines)[i].Obj()) actorList.emplace_back(*line);
  return result;
}

void SC_RolePlaying::OnSC_RolePlaying(const std::string& text) { ResPacket::Deliver<SC_RolePlaying>(text); }

// ---- The result of one run.

std::string CS_BookActiResult::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "class_hw_id", chwId);
  // Outside a homework the literal text "null" is sent in place of the number: hwId 0 gives
  // "null", hwId 15 gives 15. The class homework id above has no such case and goes out as 0.
  if (hwId != 0)
    AppendField(text, "homework_id", hwId);
  else
    AppendField(text, "homework_id", "null");
  AppendField(text, "course_id", courseId);
  AppendField(text, "unit_no", unitId);
  AppendField(text, "activity_id", actiId);
  AppendField(text, "activity_type", NCore::EnumToString(actiType));
  AppendField(text, "score", score);
  AppendField(text, "study_point", score);  // the study points are the score
  AppendField(text, "rec_file", recFile);
  return text;
}

std::optional<JSONObject> SC_BookActiResult::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = MainHostData(*this, result)) {
    actiId = data->GetInt("activity_id");
    // A missing or unknown type name falls back to VXLSN instead of failing the reply. realType
    // has to be set before the next line, which folds it into type.
    realType = jsonread::EnumOf<BookActiType>(*data, "activity_type").value_or(BookActiType::VXLSN);
    type = BookActiInfo::Fold(realType);
    score = data->GetInt("current_record");
    bestScore = data->GetInt("best_record");
  }
  return result;
}

void SC_BookActiResult::OnSC_BookActiResult(const std::string& text) { ResPacket::Deliver<SC_BookActiResult>(text); }

void RegisterActivityHandlers(CallbackQeue& q) {
  // The check before adding makes a repeated call harmless and lets a handler registered earlier
  // for the same name win. The lambda holds q by reference but does not outlive this call.
  auto add = [&q](const Protocol& row, CallbackQeue::Handler handler) {
    if (!q.HasDispatch(row.name)) q.AddDispatch(row.name, std::move(handler));
  };
  add(Protocol::BOOK_ACTI_RESULT, &SC_BookActiResult::OnSC_BookActiResult);
  add(Protocol::WORD_FLASH, &SC_WordFlashInfo::OnSC_WordFlashInfo);
  add(Protocol::WORD_MATCH, &SC_WordMatchInfo::OnSC_WordMatchInfo);
  add(Protocol::WORD_CHECK, &SC_WordCheck::OnSC_WordCheck);
  add(Protocol::UNSCRAMBLE, &SC_UnscrambleInfo::OnSC_UnscrambleInfo);
  add(Protocol::SUMMARY, &SC_SummaryInfo::OnSC_SummaryInfo);
  add(Protocol::BOOK_QUIZ, &SC_BookQuizInfo::OnSC_BookQuizInfo);
  add(Protocol::BOOK_AUDIO, &SC_BookAudioInfo::OnSC_BookAudioInfo);
  add(Protocol::BOOK_VIDEO, &SC_BookVideoInfo::OnSC_BookVideoInfo);
  add(Protocol::LISTEN_REPEAT, &SC_LNRInfo::OnSC_LNRInfo);
  add(Protocol::SEQUENCE_TELLING, &SC_SequenceTellingInfo::OnSC_SequenceTellingInfo);
  // This handler and the gap fill one below have names that differ from their reply types; the
  // protocol row is what decides which replies reach them.
  add(Protocol::PICTURE_NARRATION, &SC_PictureNarrationInfo::OnSC_GuessSentence);
  add(Protocol::GAP_FIL, &SC_GapFilInfo::OnSC_NewWordsInSentenceInfo);
  add(Protocol::BOOK_INTRO, &SC_BookIntroInfo::OnSC_BookIntroInfo);
  add(Protocol::SHADOWING, &SC_ShadowingInfo::OnSC_ShadowingInfo);
  add(Protocol::ROLE_PLAYING, &SC_RolePlaying::OnSC_RolePlaying);
}
