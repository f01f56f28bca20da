/*
 * Answers the app's calls for a unit's learning content and records the results it sends back,
 * working from a list of sample courses held in memory. Handle routes a request by API and call
 * name to Content, RolePlay or SaveResult, which each find the unit with FindUnit and check its
 * entries before building a reply. The text builders share Tokens, SplitToken and IsFormOf, so
 * example sentences, blanks and gaps agree on what counts as a unit word. SaveResult also updates
 * the stored play positions, and RowsOf gives it the same video rows that Content lists.
 */
#include "devserver/ActivityCalls.h"

#include "devserver/VideoWatch.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>

#include "devserver/ResultCodes.h"
#include "engine/json/Json.h"

namespace devserver {

namespace {

using engine::json::Value;

Value Num(double n) { return Value::Number(n); }
Value Str(std::string_view s) { return Value::Text(s); }

// The same run stands for each blanked word, so its width says nothing about the length of the
// answer.
constexpr std::string_view kBlank = "_______";
// Handle and SecondCalls both use this constant, so the name that is listed and the name that is
// answered cannot drift apart.
constexpr std::string_view kRolePlayCall = "Quendle/SelectSubtypeContents/vxlp";

// A refusal carries a code and a message but no data. The caller picks the code, because the two
// APIs have separate sets of codes.
CallReply Fail(int code, std::string_view message) { return Envelope(code, message).Reply(); }

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed: std::tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// The words of a sentence with the punctuation that follows each.
std::vector<std::string> Tokens(const std::string& sentence) {
  std::vector<std::string> tokens;
  // Splits at spaces and nothing else, so punctuation stays attached to its word. The end > at
  // test drops the empty pieces that a leading space or two spaces in a row would give.
  std::size_t at = 0;
  while (at < sentence.size()) {
    std::size_t end = sentence.find(' ', at);
    if (end == std::string::npos) end = sentence.size();
    if (end > at) tokens.push_back(sentence.substr(at, end - at));
    at = end + 1;
  }
  return tokens;
}

// The letters of a token and what follows them ("wheat." -> "wheat", ".").
std::pair<std::string, std::string> SplitToken(const std::string& token) {
  // Walks back from the end to the last letter, so only trailing characters are split off. "don't"
  // stays whole, an opening quote stays with the letters, and a token with no letter at all, such
  // as "12", gives an empty first part and "12" as the rest.
  std::size_t end = token.size();
  while (end > 0 && !IsLetter(token[end - 1])) --end;
  return {token.substr(0, end), token.substr(end)};
}

// Whether a token is a form of the word: the word itself or the word with an ending.
bool IsFormOf(const std::string& letters, const SampleWord& word) {
  const std::string l = Lower(letters);
  // rfind with position 0 tests for a prefix without searching further: "bake" accepts "Bakes" and
  // "baked". Forms that do not begin with the word, such as "ran" for "run", match only when
  // sameText lists them, and there the whole form has to be equal.
  if (l.rfind(Lower(word.text), 0) == 0) return true;
  return std::any_of(word.sameText.begin(), word.sameText.end(), [&](const std::string& f) { return Lower(f) == l; });
}

// Whether a token's letters are a form of one of the unit's words.
bool IsUnitWord(const SampleUnit& unit, const std::string& letters) {
  // Tokens without letters, such as a lone dash or a number, are ruled out before any word is
  // compared.
  return !letters.empty() &&
         std::any_of(unit.words.begin(), unit.words.end(), [&letters](const SampleWord& w) { return IsFormOf(letters, w); });
}

std::string Joined(const std::vector<std::string>& parts, std::string_view glue) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The glue goes only between parts: one part comes back unchanged and an empty list gives an
    // empty string.
    if (i) out += glue;
    out += parts[i];
  }
  return out;
}

// A timed sentence of the narration: sentence i spans i to i+1 seconds.
Value TimedSentence(const SampleUnit& unit, std::size_t i, const std::string& text) {
  Value s = Value::NewObject();
  // Ids count from 1 while the index counts from 0, and times are in milliseconds: index 2 gives
  // id 3, from 2000 to 3000.
  s.Set("id", Num(static_cast<double>(i + 1)));
  s.Set("text", Str(text));
  s.Set("start_time", Num(static_cast<double>(i) * 1000));
  s.Set("end_time", Num(static_cast<double>(i + 1) * 1000));
  s.Set("image_url", Str(unit.SentencePicture(i)));
  return s;
}

// The first sentence that holds a form of the word, and its index; none when none does.
std::optional<std::size_t> SentenceWith(const SampleUnit& unit, const SampleWord& word) {
  // Sentences are tried in text order and the search stops at the first hit, so a word used in
  // several sentences has the earliest as its example.
  for (std::size_t i = 0; i < unit.sentences.size(); ++i)
    for (const std::string& token : Tokens(unit.sentences[i]))
      if (IsFormOf(SplitToken(token).first, word)) return i;
  return std::nullopt;
}

// The index must be below unit.words.size(); it is not checked here. WordRows keeps to that range.
Value WordRow(const SampleCourse& course, const SampleUnit& unit, std::size_t index) {
  const SampleWord& word = unit.words[index];
  const std::optional<std::size_t> example = SentenceWith(unit, word);
  Value w = Value::NewObject();
  w.Set("id", Num(static_cast<double>(index + 1)));
  w.Set("text", Str(word.text));
  w.Set("type", Str("word"));
  w.Set("mean_text", Str(word.meaning));
  w.Set("example", Str(example ? unit.sentences[*example] : ""));
  // There may be fewer translations than sentences, so the index is checked against the
  // translations on its own. An example without a translation is sent with an empty text rather
  // than left out.
  w.Set("example_mean", Str(example && *example < unit.translations.size() ? unit.translations[*example] : ""));
  w.Set("image_file", Str(word.image));
  w.Set("media_file", Str(word.sound));
  w.Set("mod_date", Str(course.resDate));
  // The written forms of the word, its own first: the sentence links are made from them.
  Value same = Value::NewArray();
  same.Add(Str(word.text));
  for (const std::string& form : word.sameText) same.Add(Str(form));
  w.Set("same_text", std::move(same));
  return w;
}

// Rows keep the order of unit.words, which makes a row's id the word's position in the unit.
Value WordRows(const SampleCourse& course, const SampleUnit& unit) {
  Value rows = Value::NewArray();
  for (std::size_t i = 0; i < unit.words.size(); ++i) rows.Add(WordRow(course, unit, i));
  return rows;
}

Value WordList(const SampleCourse& course, const SampleUnit& unit) {
  Value data = Value::NewObject();
  data.Set("play_type", Str("A"));
  data.Set("word_list", WordRows(course, unit));
  return data;
}

// Each sentence in up to three pieces, "/" between them in the script.
Value Unscramble(const SampleCourse& course, const SampleUnit& unit) {
  Value sentences = Value::NewArray();
  for (std::size_t i = 0; i < unit.sentences.size(); ++i) {
    const std::vector<std::string> tokens = Tokens(unit.sentences[i]);
    // A sentence of one or two words gets only that many pieces, so no piece is ever empty. A
    // sentence without words gets none, and its script is empty.
    const std::size_t pieces = std::min<std::size_t>(3, tokens.size());
    std::vector<std::string> chunks;
    for (std::size_t p = 0, at = 0; p < pieces; ++p) {
      // Shares what is left among the pieces still to come, so the sizes differ by at most one and
      // the last piece takes the remainder. Seven tokens in three pieces: 7/3 = 2, then 5/2 = 2,
      // then 3/1 = 3.
      const std::size_t take = (tokens.size() - at) / (pieces - p);
      chunks.push_back(Joined(std::vector<std::string>(tokens.begin() + static_cast<std::ptrdiff_t>(at),
                                                        tokens.begin() + static_cast<std::ptrdiff_t>(at + take)),
                              " "));
      at += take;
    }
    Value s = Value::NewObject();
    // The glue has its space before the slash and none after it, giving "The baker /makes fresh
    // /bread every day" for seven tokens.
    s.Set("script", Str(Joined(chunks, " /")));
    Value chunk = Value::NewArray();
    for (const std::string& c : chunks) chunk.Add(Str(c));
    s.Set("chunk", std::move(chunk));
    s.Set("start_time", Num(static_cast<double>(i) * 1000));
    s.Set("end_time", Num(static_cast<double>(i + 1) * 1000));
    sentences.Add(std::move(s));
  }
  // The service names the narration in its old format; the app plays the package's Ogg file.
  std::string sound = unit.sound;
  // The last four characters are replaced by position, so the sound name has to end in a dot and a
  // three-letter extension. The change is made on a copy; unit.sound keeps its own format for the
  // other calls.
  sound.replace(sound.size() - 4, 4, ".mp3");
  Value data = Value::NewObject();
  data.Set("sound_url", Str(sound));
  data.Set("sentence", std::move(sentences));
  data.Set("mod_date", Str(course.resDate));
  return data;
}

// Three questions on the unit's first words with 2, 3 and 4 choices; the first answer carries
// the word's picture and sound, the last question one empty choice.
Value Quiz(const SampleCourse& course, const SampleUnit& unit) {
  Value quiz = Value::NewArray();
  const std::size_t n = unit.words.size();
  // A unit with fewer than three words gets one question per word, and an empty unit gets an empty
  // quiz.
  for (std::size_t q = 0; q < 3 && q < n; ++q) {
    const SampleWord& word = unit.words[q];
    Value answer = Value::NewObject();
    answer.Set("text", Str(word.text));
    answer.Set("image_file", Str(q == 0 ? word.image : ""));
    answer.Set("sound_file", Str(q == 0 ? word.sound : ""));
    Value items = Value::NewArray();
    // Choices start at the asked word and wrap round the list, so the right answer is the first
    // item of each question. With five words, question 3 offers words 3, 4, 5 and 1. The c < n
    // limit keeps a short unit from offering the same word twice: with two words, question 2 has
    // two choices instead of three.
    for (std::size_t c = 0; c < q + 2 && c < n; ++c) {
      Value item = Value::NewObject();
      item.Set("text", Str(unit.words[(q + c) % n].text));
      item.Set("image_file", Str(""));
      items.Add(std::move(item));
    }
    // This comes on top of the four words, so the third question can have five items. It needs a
    // third word in the unit, since q does not reach 2 otherwise.
    if (q == 2) {
      Value empty = Value::NewObject();
      empty.Set("text", Str(""));
      empty.Set("image_file", Str(""));
      items.Add(std::move(empty));
    }
    Value row = Value::NewObject();
    row.Set("no", Num(static_cast<double>(q + 1)));
    row.Set("question", Str("Which word means \"" + word.meaning + "\"?"));
    row.Set("answer", std::move(answer));
    row.Set("item", std::move(items));
    quiz.Add(std::move(row));
  }
  Value data = Value::NewObject();
  data.Set("quiz", std::move(quiz));
  data.Set("mod_date", Str(course.resDate));
  return data;
}

// The narration as one text with every form of the unit's words left blank; the answers are the
// blanked words in text order, so a unit whose word comes twice has two equal answers.
Value Summary(const SampleCourse& course, const SampleUnit& unit) {
  std::vector<std::string> out;
  Value answers = Value::NewArray();
  for (const std::string& sentence : unit.sentences) {
    std::vector<std::string> tokens = Tokens(sentence);
    for (std::string& token : tokens) {
      const auto [letters, rest] = SplitToken(token);
      if (IsUnitWord(unit, letters)) {
        // The answer keeps the spelling and case of the text, not the word's base form. With the
        // words "bake" and "bread", "Ann bakes bread." gives the answers "bakes" and "bread".
        answers.Add(Str(letters));
        // Only the letters are replaced, so punctuation stays in the script after the blank.
        // SplitToken returned copies, so writing to the token does not disturb letters or rest.
        token = std::string(kBlank) + rest;
      }
    }
    out.push_back(Joined(tokens, " "));
  }
  Value data = Value::NewObject();
  data.Set("script", Str(Joined(out, " ")));
  data.Set("mod_date", Str(course.resDate));
  data.Set("answer", std::move(answers));
  return data;
}

Value Sentences(const SampleUnit& unit) {
  Value list = Value::NewArray();
  for (std::size_t i = 0; i < unit.sentences.size(); ++i) list.Add(TimedSentence(unit, i, unit.sentences[i]));
  return list;
}

// Unlike Unscramble, this sends the sound name as the unit holds it.
Value BookAudio(const SampleCourse& course, const SampleUnit& unit) {
  Value data = Value::NewObject();
  data.Set("sound_url", Str(unit.sound));
  data.Set("mod_date", Str(course.resDate));
  data.Set("sentence", Sentences(unit));
  return data;
}

Value SequenceTelling(const SampleUnit& unit) {
  Value data = Value::NewObject();
  data.Set("sound_url", Str(unit.sound));
  data.Set("sentence", Sentences(unit));
  return data;
}

Value PictureNarration(const SampleUnit& unit) {
  Value list = Value::NewArray();
  for (std::size_t i = 0; i < unit.sentences.size(); ++i) {
    Value s = TimedSentence(unit, i, unit.sentences[i]);
    // Guards against a unit with fewer translations than sentences; the sentences beyond them get
    // an empty text.
    s.Set("translation", Str(i < unit.translations.size() ? unit.translations[i] : ""));
    list.Add(std::move(s));
  }
  Value data = Value::NewObject();
  data.Set("sound_file", Str(unit.sound));
  data.Set("sentence", std::move(list));
  return data;
}

// A sentence with its unit words marked as gaps to speak, "[{" and "}]" around each: words that
// follow each other with no punctuation between them make one gap ("[{bakes bread}]"), and a
// word that comes twice is marked both times.
std::string MarkGaps(const SampleUnit& unit, const std::string& sentence) {
  const std::vector<std::string> tokens = Tokens(sentence);
  std::vector<std::string> out;
  // True while a gap started by an earlier token is still waiting for its closing mark.
  bool open = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto [letters, rest] = SplitToken(tokens[i]);
    if (!IsUnitWord(unit, letters)) {
      out.push_back(tokens[i]);
      // No gap can be open here: the token before looked ahead and closed its gap when it saw that
      // this one is no unit word.
      continue;
    }
    std::string token = open ? letters : "[{" + letters;
    // A gap runs on only when nothing follows the letters and the next token is a unit word too.
    // With "bake" and "bread", "Tom bakes bread." becomes "Tom [{bakes bread}].", while "bread,
    // bread" becomes two gaps, "[{bread}], [{bread}]", because the comma ends the first.
    const bool goesOn = rest.empty() && i + 1 < tokens.size() && IsUnitWord(unit, SplitToken(tokens[i + 1]).first);
    open = goesOn;
    // The closing mark goes before the punctuation, which keeps the punctuation out of the text to
    // be spoken.
    if (!goesOn) token += "}]" + rest;
    out.push_back(std::move(token));
  }
  return Joined(out, " ");
}

// The sentences with their words; for gap fill with the gaps marked.
Value SentencesWithWords(const SampleCourse& course, const SampleUnit& unit, bool gaps) {
  Value list = Value::NewArray();
  for (std::size_t i = 0; i < unit.sentences.size(); ++i)
    list.Add(TimedSentence(unit, i, gaps ? MarkGaps(unit, unit.sentences[i]) : unit.sentences[i]));
  Value data = Value::NewObject();
  data.Set("sound_file", Str(unit.sound));
  data.Set("words", WordRows(course, unit));
  data.Set("sentence", std::move(list));
  return data;
}

// The call's content for one entry.
Value ContentOf(std::string_view call, const SampleCourse& course, const SampleUnit& unit) {
  // The three word calls share one reply, so they differ only in the entry types TypesOf accepts
  // for them.
  if (call == "vexmoor/word_flash" || call == "vexmoor/word_match" || call == "vexmoor/word_check")
    return WordList(course, unit);
  if (call == "vexmoor/unscramble") return Unscramble(course, unit);
  if (call == "vexmoor/summary") return Summary(course, unit);
  if (call == "vexmoor/quiz") return Quiz(course, unit);
  if (call == "vexmoor/audio") return BookAudio(course, unit);
  if (call == "quendle/sequence_telling") return SequenceTelling(unit);
  if (call == "quendle/picture_narration") return PictureNarration(unit);
  if (call == "quendle/gap_fill") return SentencesWithWords(course, unit, true);
  // This is also where a call name without a branch of its own ends up, so a call added to TypesOf
  // needs a branch above unless this form suits it. The video call never gets here, since Content
  // builds its reply itself.
  return SentencesWithWords(course, unit, false);  // intro and shadowing
}

// The comparison is exact: upper-case codes and an empty one are refused. The code is only
// checked; no builder here takes it, so the content is the same in each language.
bool KnownLanguage(std::string_view code) { return code == "ko" || code == "en" || code == "cn" || code == "tw"; }

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own struct, so calls in other threads cannot overwrite it, as
  // they could the shared one of std::localtime. The text is 19 characters long and fits the
  // buffer with its terminator.
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

// The courses are moved in and owned here; the Entry pointers handed out by FindUnit point into
// them. The result store is kept by address, so it has to outlive this object.
ActivityCalls::ActivityCalls(std::vector<SampleCourse> courses, ResultStore& results, const Library& library)
    : courses_(std::move(courses)), results_(&results), library_(library) {}

std::vector<std::string> ActivityCalls::TypesOf(std::string_view call) {
  // Handle takes an empty list to mean that the name is no content call, so each name in this
  // table needs at least one type. The transparent comparator std::less<> lets find take the
  // string_view without building a string first.
  static const std::map<std::string, std::vector<std::string>, std::less<>> types{
      {"vexmoor/word_flash", {"VXWF"}},
      {"vexmoor/word_match", {"VXWM", "VXWSM"}},
      {"vexmoor/word_check", {"VXWC"}},
      {"vexmoor/unscramble", {"VXUNS"}},
      {"vexmoor/summary", {"VXBFS"}},
      {"vexmoor/quiz", {"VXMQ", "VXWQ"}},
      {"vexmoor/audio", {"VXUA"}},
      {"quendle/video", {"VXUV", "VXUS", "VXPB"}},
      {"quendle/sequence_telling", {"VXST"}},
      {"quendle/picture_narration", {"VXPN"}},
      {"quendle/gap_fill", {"VXGF"}},
      {"quendle/intro", {"VXITR"}},
      {"quendle/shadowing_contents", {"VXSHD"}},
  };
  auto it = types.find(call);
  return it == types.end() ? std::vector<std::string>{} : it->second;
}

const std::vector<std::string>& ActivityCalls::MainCalls() {
  // These are the names in the TypesOf table and the call that saves results. Nothing ties the two
  // lists together, so a call added to one has to be added to the other.
  static const std::vector<std::string> calls{
      "vexmoor/word_flash",       "vexmoor/word_match",        "vexmoor/word_check", "vexmoor/unscramble",
      "vexmoor/summary",          "vexmoor/quiz",              "vexmoor/audio",      "quendle/video",
      "quendle/sequence_telling", "quendle/picture_narration", "quendle/gap_fill",   "quendle/intro",
      "quendle/shadowing_contents", "quendle/save_result"};
  return calls;
}

const std::vector<std::string>& ActivityCalls::SecondCalls() {
  static const std::vector<std::string> calls{std::string(kRolePlayCall)};
  return calls;
}

// No value means that the call is not one of these, which differs from a refusal: a known call
// with bad fields still gets a reply with an error code.
std::optional<CallReply> ActivityCalls::Handle(const CallRequest& request) {
  // The two APIs have separate names: a main API call sent to the second API finds no match here,
  // and the other way round.
  if (request.secondApi) {
    if (request.call == kRolePlayCall) return RolePlay(request);
    return std::nullopt;
  }
  if (request.call == "quendle/save_result") return SaveResult(request);
  if (!TypesOf(request.call).empty()) return Content(request);
  return std::nullopt;
}

namespace {

// The pointers refer to the list of courses that was searched, so an Entry is valid only while
// that list exists unchanged.
struct Entry {
  const SampleCourse* course = nullptr;
  const SampleUnit* unit = nullptr;
  const SampleActivity* activity = nullptr;  // null when the call names none
};

// The course and unit the form names; an error text when it names none.
std::optional<Entry> FindUnit(const std::vector<SampleCourse>& courses, const FormFields& f, std::string& why) {
  // The text in why is set only on failure, and it tells a missing or unreadable number apart from
  // a unit that does not exist. Callers pass it on as the message of their refusal.
  const auto courseId = f.GetNumber("course_id");
  const auto unitNo = f.GetNumber("unit_no");
  if (!courseId || !unitNo) {
    why = "course_id and unit_no are numbers";
    return std::nullopt;
  }
  for (const SampleCourse& course : courses) {
    if (course.courseId != *courseId) continue;
    for (const SampleUnit& unit : course.units)
      if (unit.unitId == *unitNo) return Entry{&course, &unit, nullptr};
  }
  why = "no such unit";
  return std::nullopt;
}

}  // namespace

CallReply ActivityCalls::Content(const CallRequest& request) const {
  if (!KnownLanguage(request.fields.Get("lang_code"))) return Fail(codes::PARAM_ERROR, "lang_code is ko, en, cn or tw");
  std::string why;
  std::optional<Entry> entry = FindUnit(courses_, request.fields, why);
  if (!entry) return Fail(codes::PARAM_ERROR, why);
  const auto actiId = request.fields.GetNumber("activity_id");
  const SampleActivity* activity = actiId ? entry->unit->FindActivity(static_cast<int>(*actiId)) : nullptr;
  const std::vector<std::string> types = TypesOf(request.call);
  // Both conditions matter: the entry has to belong to this unit, and its type has to be one that
  // the call serves. An entry of type VXWC sent to vexmoor/word_flash is refused even though the
  // unit has it.
  if (!activity || std::find(types.begin(), types.end(), activity->type) == types.end())
    return Fail(codes::PARAM_ERROR, "activity_id is no entry of this unit for this call");

  if (request.call != "quendle/video")
    return Envelope(codes::SUCCESS).Data(ContentOf(request.call, *entry->course, *entry->unit)).Reply();

  // The lecture entry has two videos, the others one, all on the video host; what was watched
  // comes from the watching logs and the results.
  const std::string user = request.fields.Get("user_id");
  Value videos = Value::NewArray();
  for (const VideoRow& row : RowsOf(*entry->course, *entry->unit, *activity, request.origin)) {
    // Without a store or a user id the row carries the values of a freshly made VideoWatch, so the
    // videos can still be listed.
    const VideoWatch watch = store_ && !user.empty() ? VideoWatch::Read(*store_, user, row.contentSeq) : VideoWatch{};
    Value v = Value::NewObject();
    v.Set("content_seq", Num(row.contentSeq));
    v.Set("video_id", Str(row.videoId));
    v.Set("activity_id", Num(activity->id));
    v.Set("content_type", Num(row.contentType));
    v.Set("videoUrl", Str(row.url));
    v.Set("content_length", Num(row.length));
    v.Set("play_time", Num(watch.playTime));
    v.Set("play_length", Num(watch.playLength));
    v.Set("mod_date", Str(entry->course->resDate));
    videos.Add(std::move(v));
  }
  Value data = Value::NewObject();
  data.Set("video_list", std::move(videos));
  return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
}

// The unit's dialogue, each line with its own sound and its role's portrait on the web; the
// second host answers with its own codes and times as texts.
CallReply ActivityCalls::RolePlay(const CallRequest& request) const {
  if (!KnownLanguage(request.fields.Get("lang_code")))
    return Fail(codes::V2_PARAMETERERROR, "lang_code is ko, en, cn or tw");
  std::string why;
  std::optional<Entry> entry = FindUnit(courses_, request.fields, why);
  if (!entry) return Fail(codes::V2_PARAMETERERROR, why);
  const auto& acts = entry->unit->activities;
  // The form's activity_id is not read here: the call is about the whole unit, and one entry of
  // type VXRP is enough to allow it.
  if (std::none_of(acts.begin(), acts.end(), [](const SampleActivity& a) { return a.type == "VXRP"; }))
    return Fail(codes::V2_PARAMETERERROR, "this unit has no role play");
  Value lines = Value::NewArray();
  const std::vector<SampleLine>& dialogue = entry->unit->dialogue;
  for (std::size_t i = 0; i < dialogue.size(); ++i) {
    const SampleLine& l = dialogue[i];
    Value line = Value::NewObject();
    line.Set("idx", Num(static_cast<double>(i + 1)));
    line.Set("part", Str(l.part));
    line.Set("text", Str(l.text));
    // Times go out as decimal text here, while the main API's sentences carry them as numbers.
    line.Set("startTime", Str(std::to_string(l.startMs)));
    line.Set("endTime", Str(std::to_string(l.endMs)));
    line.Set("imageName", Str(SampleUnit::RolePicture(l.part)));
    line.Set("soundFile", Str(entry->unit->LineSound(i)));
    line.Set("modifyDate", Str(entry->course->resDate));
    line.Set("partImageName", Str(request.origin + BookContent::PortraitPath(*entry->course, l.part)));
    lines.Add(std::move(line));
  }
  // The data is the array of lines itself, not an object with a named list as in the main API's
  // replies.
  return Envelope(codes::V2_SUCCESS).Data(std::move(lines)).Reply();
}

std::vector<const HostedVideo*> ActivityCalls::VideosOf(std::string_view activityType) {
  const auto& samples = VideoHost::Samples();
  // The entries are picked by position, so the host's sample list needs at least three and their
  // order matters. The pointers lead into that list, which has to outlive them.
  if (activityType == "VXUV") return {&samples[1], &samples[2]};
  return {&samples[0]};
}

const ActivityCalls::WebVideo& ActivityCalls::WebSample() {
  // Made once and then shared, so the returned reference stays valid for later callers.
  static const WebVideo sample{103, 2, 9101, 95, "youku/9101.html"};
  return sample;
}

std::vector<ActivityCalls::VideoRow> ActivityCalls::RowsOf(const SampleCourse& course, const SampleUnit& unit,
                                                           const SampleActivity& activity, const std::string& origin) {
  const WebVideo& web = WebSample();
  // All three have to match for the web page to replace the hosted video. Its row has an empty
  // video id and content type 4, where hosted rows have their id and type 0.
  if (course.courseId == web.courseId && unit.unitId == web.unitId && activity.type == "VXPB")
    return {{web.contentSeq, "", 4, origin + "/web/" + web.page, web.seconds}};
  std::vector<VideoRow> rows;
  for (const HostedVideo* hosted : VideosOf(activity.type)) {
    const std::string id = std::to_string(hosted->videoId);
    rows.push_back({hosted->contentSeq, id, 0, origin + std::string(VideoHost::kApiPrefix) + "videos/" + id, VideoLength(*hosted)});
  }
  return rows;
}

CallReply ActivityCalls::SaveResult(const CallRequest& request) {
  const FormFields& f = request.fields;
  // The learner is the one the access token names; a form naming another is refused.
  std::string user = f.Get("user_id");
  // The claim wins over the form: an empty user_id is filled in from it, and one that differs ends
  // the call before anything is looked up.
  if (const Value* no = request.claims.Find("no"); no && no->IsString()) {
    if (!user.empty() && user != no->StoredText()) return Fail(codes::PARAM_ERROR, "user_id is not the signed-in user");
    user = std::string(no->StoredText());
  }
  if (user.empty()) return Fail(codes::PARAM_ERROR, "no user");

  std::string why;
  std::optional<Entry> entry = FindUnit(courses_, f, why);
  if (!entry) return Fail(codes::PARAM_ERROR, why);
  const auto actiId = f.GetNumber("activity_id");
  const SampleActivity* activity = actiId ? entry->unit->FindActivity(static_cast<int>(*actiId)) : nullptr;
  if (!activity) return Fail(codes::PARAM_ERROR, "activity_id is no entry of this unit");
  const std::string type = f.Get("activity_type");
  // The type in the form has to repeat the type of the entry that activity_id found, so a result
  // cannot be filed under another kind of activity.
  if (type != activity->type) return Fail(codes::PARAM_ERROR, "activity_type is not the entry's type");
  const auto score = f.GetNumber("score");
  // The upper limit keeps a large score within the range of int for the cast below.
  if (!score || *score > 1000000) return Fail(codes::PARAM_ERROR, "score is a whole number");
  // The two are compared as texts, so they have to be written alike: "10" and "010" do not match.
  if (f.Get("study_point") != f.Get("score")) return Fail(codes::PARAM_ERROR, "study_point is not the score");

  ActivityResult result;
  result.userId = user;
  result.courseId = entry->course->courseId;
  result.unitId = entry->unit->unitId;
  result.actiId = activity->id;
  result.activityType = type;
  result.score = static_cast<int>(*score);
  result.received = NowText();
  const std::string homework = f.Get("homework_id");
  // The text "null" counts as no homework, the same as an empty field; the result then keeps its
  // default homework fields.
  if (!homework.empty() && homework != "null") {
    const auto hwId = f.GetNumber("homework_id");
    const std::vector<SampleHomework> mine = library_.Homeworks(user);
    auto it = std::find_if(mine.begin(), mine.end(), [&](const SampleHomework& h) {
      // A homework_id that is no number leaves hwId empty, so nothing matches and the call is
      // refused. Course and unit are compared too, so the user's homework for another unit does
      // not count.
      return hwId && h.homeworkId == *hwId && h.courseId == result.courseId && h.unitId == result.unitId;
    });
    if (it == mine.end()) return Fail(codes::PARAM_ERROR, "homework_id is not the user's homework of this unit");
    result.homeworkId = it->homeworkId;
    result.classHomeworkId = it->classHomeworkId;
  }
  // Each refusal comes before this step, so a refused call leaves neither a result nor a play
  // position behind.
  results_->Add(result);
  if (store_) {
    const auto videoTypes = TypesOf("quendle/video");
    if (std::find(videoTypes.begin(), videoTypes.end(), type) != videoTypes.end()) {
      // A single video left before its end is where the next visit offers to go on; any other
      // result starts the next visit from the beginning.
      const auto shown = RowsOf(*entry->course, *entry->unit, *activity, {});
      for (const VideoRow& v : shown) {
        // For a video the score is compared with the length, so it stands for the position
        // reached: in a video of length 60, a score of 40 is kept as 40, and a score of 60 sets it
        // back to 0. An entry with two videos has one score for both, which cannot tell where
        // either stopped, so both get 0.
        const bool stopped = shown.size() == 1 && result.score < v.length;
        VideoWatch::SetPlayLength(*store_, user, v.contentSeq, stopped ? result.score : 0);
      }
    }
  }

  Value data = Value::NewObject();
  data.Set("activity_id", Num(activity->id));
  data.Set("activity_type", Str(type));
  data.Set("current_record", Num(result.score));
  // Read after the new result was added, so the best record can already be this one. The score
  // itself is used when the store has no best to give.
  data.Set("best_record", Num(results_->Best(user, result.courseId, result.unitId, activity->id).value_or(result.score)));
  return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
}

}  // namespace devserver
