/*
 * Defines the sample courses in code, makes their covers, portraits and zip packages on disk, and
 * serves those files over HTTP. The constructor maps each web path to its file and then runs
 * Generate, so the files exist before a route can ask for them. Pictures and sounds are computed
 * from the course data: hashes of texts choose colours and pitches, and sentence and line times
 * set the lengths. A stamp per course, a digest of its description, lets later starts skip a
 * course whose files are still current. Requests are answered by exact lookup in the path map.
 */
#include "devserver/BookContent.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <list>
#include <numbers>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/audio/OggEncoder.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Sha256.h"
#include "engine/gui/Texture2D.h"
#include "engine/json/Value.h"
#include "engine/json/Writer.h"

namespace devserver {

namespace fs = std::filesystem;

namespace {

// Picture sizes are in pixels and rates in samples per second. A course's stamp does not cover
// these values, so changing one needs a new kGeneratorVersion before existing files are made
// again.
constexpr int kCoverWidth = 240;
constexpr int kCoverHeight = 320;
constexpr int kWordPicture = 96;
constexpr int kWordSoundRate = 8000;
constexpr int kNarrationRate = 22050;

using Bytes = std::vector<std::uint8_t>;

// This is 32-bit FNV-1a, where the multiplication is meant to wrap. It gives the same value on
// every run and platform, which std::hash does not promise, so a word keeps its colour and pitch.
// The cast to an unsigned byte makes the result independent of whether char is signed, which
// matters for non-ASCII text.
std::uint32_t Hash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (char c : text) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return h;
}

// The result is clamped and then truncated: 232 at a factor of 0.6 is 139.2 and becomes 139.
std::uint8_t Shade(std::uint8_t c, float f) {
  return static_cast<std::uint8_t>(std::clamp(static_cast<float>(c) * f, 0.0f, 255.0f));
}

// A cover: the course colour darkening downwards, a spine on the left and a light title band.
Bytes CoverPng(const SampleCourse& course) {
  engine::Texture2D texture(kCoverWidth, kCoverHeight);
  const auto [r, g, b] = course.colour;
  for (int y = 0; y < kCoverHeight; ++y) {
    // The factor runs from 1.0 at y 0 to about 0.6 at y 319.
    const float f = 1.0f - 0.4f * static_cast<float>(y) / kCoverHeight;
    for (int x = 0; x < kCoverWidth; ++x) {
      engine::Color32 c{Shade(r, f), Shade(g, f), Shade(b, f), 255};
      // The spine ignores the gradient and has half the course colour over the full height.
      if (x < 18) c = {Shade(r, 0.5f), Shade(g, 0.5f), Shade(b, 0.5f), 255};
      // The band covers x 37 to 221 and y 41 to 99, clear of the spine, which ends at x 17.
      if (y > 40 && y < 100 && x > 36 && x < kCoverWidth - 18) c = {250, 246, 236, 255};
      texture.SetPixel32(x, y, c);
    }
  }
  return texture.EncodeToPNG();
}

// A word picture: a disc in a colour of the word on a pale ground.
Bytes WordPng(const std::string& word) {
  engine::Texture2D texture(kWordPicture, kWordPicture);
  // The three low bytes of the hash become red, green and blue, so equal texts give equal
  // pictures.
  const std::uint32_t h = Hash(word);
  const engine::Color32 disc{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
                             static_cast<std::uint8_t>(h >> 16), 255};
  // With 96 pixels the centre is 47.5, between the two middle pixels, which keeps the disc
  // symmetric. Its radius is 0.38 of the width, about 36.5 pixels.
  const float centre = (kWordPicture - 1) / 2.0f;
  for (int y = 0; y < kWordPicture; ++y)
    for (int x = 0; x < kWordPicture; ++x) {
      const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
      texture.SetPixel32(x, y, d < kWordPicture * 0.38f ? disc : engine::Color32{245, 245, 240, 255});
    }
  return texture.EncodeToPNG();
}

// Tones of the given pitches one after the other, each faded in and out.
std::vector<float> Tones(const std::vector<double>& pitches, double seconds, int rate) {
  // Each pitch gets the full duration, so the total length is the number of pitches times seconds:
  // four pitches of one second at 22050 samples per second give 88200 samples. No pitches give no
  // samples.
  const auto each = static_cast<std::size_t>(seconds * rate);
  std::vector<float> samples;
  samples.reserve(each * pitches.size());
  for (double pitch : pitches)
    for (std::size_t i = 0; i < each; ++i) {
      const double t = static_cast<double>(i) / rate;
      // The volume rises over the first 0.05 seconds and falls over the last 0.05, since 0.05
      // times 20 is 1. Each tone thus starts and ends at silence and the joins do not click. The
      // factor 0.3 below keeps the peak well under full scale.
      const double fade = std::min({1.0, t * 20.0, (seconds - t) * 20.0});
      samples.push_back(static_cast<float>(0.3 * fade * std::sin(2 * std::numbers::pi * pitch * t)));
    }
  return samples;
}

// RIFF files are little-endian, so the low byte goes first whatever the machine's own order is.
void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Copies exactly four characters without the terminator, so the tag must be at least that long.
void PutTag(Bytes& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// 16-bit mono PCM in a RIFF/WAVE file.
Bytes Wav(const std::vector<float>& samples, int rate) {
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  Bytes out;
  PutTag(out, "RIFF");
  // The RIFF size counts everything after its own first 8 bytes: 4 for "WAVE", 24 for the format
  // chunk and 8 for the data chunk's header, 36 together. For 2400 samples the data is 4800 bytes
  // and this field is 4836.
  Put32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  // The length of the format fields that follow, up to the bits per sample.
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(rate));
  // Bytes per second: one channel of two bytes, so 8000 samples per second give 16000. The next
  // two fields are the bytes per sample frame and the bits per sample, and all three must agree.
  Put32(out, static_cast<std::uint32_t>(rate * 2));
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataSize);
  // Going through a signed 16-bit value keeps the two's complement bits: -0.3 becomes -9830,
  // written as 55706. Samples must lie within -1 to 1, because larger ones would wrap around to
  // the other sign.
  for (float s : samples) Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
  return out;
}

// Mono Ogg Vorbis at a low quality: the narrations only need to decode and last the right time.
Bytes Ogg(const std::vector<float>& samples, int rate, int serial) {
  return engine::EncodeOggVorbis(samples, 1, rate, 0.1f, serial);
}

// The bytes go to a temporary name first and are then renamed over the target, so a failed write
// throws and leaves an earlier file untouched. The inner block closes the stream before the
// rename.
void WriteFile(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("BookContent: cannot write " + temp.string());
  }
  fs::rename(temp, path);
}

// Builds a zip archive from named entries; a name ending in "/" is a folder entry.
class ZipWriter {
 public:
  // The archive is built under a temporary name and reaches its real one in Close. temp_ is
  // derived from path_, so path_ must stay declared first.
  explicit ZipWriter(fs::path path) : path_(std::move(path)), temp_(path_.string() + ".tmp") {
    fs::create_directories(path_.parent_path());
    int error = 0;
    // Truncating discards what an interrupted earlier run may have left under the temporary name.
    zip_ = zip_open(temp_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip_) throw std::runtime_error("BookContent: cannot create " + temp_.string() + " (libzip error " + std::to_string(error) + ")");
  }
  ~ZipWriter() {
    // Reached with an open archive when an exception skipped Close: the pending entries are
    // dropped and an existing package stays in place.
    if (zip_) zip_discard(zip_);
  }
  // A copy would share the libzip handle, and both destructors would discard it.
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // There is no overwrite flag here, so adding the same folder twice fails and throws.
  void Folder(const std::string& name) {
    if (zip_dir_add(zip_, name.c_str(), ZIP_FL_ENC_UTF_8) < 0) Fail(name);
  }
  // Pictures and Vorbis are compressed already, so they are stored.
  void File(const std::string& name, Bytes data, bool store) {
    // The data moves into the member list before libzip sees it, because the source below only
    // points at the buffer; the last argument, 0, tells libzip not to free it. A list leaves its
    // earlier elements in place as it grows.
    data_.push_back(std::move(data));
    const Bytes& held = data_.back();
    zip_source_t* source = zip_source_buffer(zip_, held.data(), held.size(), 0);
    if (!source) Fail(name);
    // Overwriting is needed because units of a course can share a word: "wheat" is in units 1 and
    // 2 of course 101 and names the same files both times. The content depends on the word's text
    // alone, so replacing it changes nothing.
    const zip_int64_t index = zip_file_add(zip_, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      // libzip takes over the source only when the entry was added; after a failure it has to be
      // freed here.
      zip_source_free(source);
      Fail(name);
    }
    if (store && zip_set_file_compression(zip_, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0) Fail(name);
  }
  void Close() {
    // This is where libzip reads the buffers and writes the archive. When it fails the handle
    // stays valid, so Fail can still read its error text and the destructor discards it.
    if (zip_close(zip_) != 0) Fail("the archive");
    // A successful close has freed the handle, so it is cleared before the rename can throw;
    // otherwise the destructor would discard it again.
    zip_ = nullptr;
    fs::rename(temp_, path_);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("BookContent: " + temp_.string() + ": cannot add " + what + ": " + zip_strerror(zip_));
  }

  fs::path path_, temp_;
  zip_t* zip_ = nullptr;
  std::list<Bytes> data_;  // libzip reads the buffers when the archive is closed
};

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A missing file and an empty one both give an empty string. Generate then sees a stamp that does
// not match, and Serve answers 404.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text is also the file name inside the package, so it must be usable as one.
SampleWord Word(const std::string& text, const std::string& meaning, std::vector<std::string> sameText = {}) {
  return {text, meaning, "images/" + text + ".png", "sounds/" + text + ".wav", std::move(sameText)};
}

// Activity ids are the unit number times ten plus the place in the list, from 1.
SampleUnit Unit(int id, std::string name, std::vector<std::string> sentences, std::vector<SampleWord> words,
                std::vector<std::pair<std::string, std::string>> activities, std::vector<std::string> translations = {}) {
  // The values are given in the order of SampleUnit's fields; the first empty braces are the
  // activities, filled below, and the last the dialogue, added by WithDialogue.
  SampleUnit unit{id, std::move(name), "sounds/unit" + std::to_string(id) + ".ogg", std::move(sentences),
                  std::move(words), {}, std::move(translations), {}};
  int n = 0;
  // The third activity of unit 4 gets id 43. A unit can hold ten at most: an eleventh in unit 1
  // would get 21, the first id of unit 2. Ids repeat between courses, so they identify an activity
  // only together with its course.
  for (auto& [type, label] : activities) unit.activities.push_back({id * 10 + ++n, type, label});
  return unit;
}

// The short units of the smaller courses: narration and the word games.
SampleUnit ShortUnit(int id, std::string name, std::vector<std::string> sentences, std::vector<SampleWord> words) {
  return Unit(id, std::move(name), std::move(sentences), std::move(words),
              {{"VXITR", "Intro Listening"}, {"VXWF", "Word Flash"}, {"VXWSM", "Word Match"}});
}

}  // namespace

// A role play whose roles enter in the order Pip, Cat, Pip, Duck; the Duck's last line has no range.
SampleUnit WithDialogue(SampleUnit unit, std::vector<SampleLine> dialogue) {
  unit.dialogue = std::move(dialogue);
  return unit;
}

// The index counts from 0 and the file name from 1: the first sentence of unit 1 has
// "images/unit1_1.png".
std::string SampleUnit::SentencePicture(std::size_t i) const {
  return "images/unit" + std::to_string(unitId) + "_" + std::to_string(i + 1) + ".png";
}

// The index is the line's place in the dialogue, counted as for the sentences: the last of unit
// 4's six lines has "sounds/rp4_6.ogg".
std::string SampleUnit::LineSound(std::size_t i) const {
  return "sounds/rp" + std::to_string(unitId) + "_" + std::to_string(i + 1) + ".ogg";
}

// The name holds no unit number, so a role that appears in several units of a course shares one
// picture.
std::string SampleUnit::RolePicture(const std::string& part) { return "images/role_" + part + ".png"; }

// Roles come in the order of their first line, without repeats: Pip, Cat, Pip, Duck, Cat, Duck
// gives Pip, Cat, Duck. A unit without a dialogue has none.
std::vector<std::string> SampleUnit::Roles() const {
  std::vector<std::string> roles;
  for (const SampleLine& line : dialogue)
    if (std::find(roles.begin(), roles.end(), line.part) == roles.end()) roles.push_back(line.part);
  return roles;
}

// The pointer goes into this unit's own list and is valid as long as the unit lives and the list
// does not change. An unknown id gives null.
const SampleActivity* SampleUnit::FindActivity(int id) const {
  for (const SampleActivity& a : activities)
    if (a.id == id) return &a;
  return nullptr;
}

// Each call builds a new list. Editing a name, sentence, word or dialogue line changes
// contents.json and so has the files made again at the next start; activities, translations and
// the words' other forms are not in it and leave the files alone.
std::vector<SampleCourse> BookContent::SampleCourses() {
  return {
      {101,
       "Pip the Busy Hen",
       "2026-01-05 09:00:00.000",
       1,
       {232, 150, 60},
       {Unit(1, "Pip Finds Wheat",
             {"Pip is a little hen.", "She lives on a farm.", "Pip finds a seed of wheat.", "Who will help me?",
              "Not I, said the cat.", "Not I, said the dog and the duck."},
             {Word("hen", "암탉", {"hens"}), Word("farm", "농장"), Word("seed", "씨앗", {"seeds"}),
              Word("wheat", "밀"), Word("help", "돕다", {"helps", "helped"}), Word("cat", "고양이", {"cats"}),
              Word("dog", "개", {"dogs"}), Word("duck", "오리", {"ducks"}), Word("little", "작은")},
             {{"VXITR", "Intro Listening"}, {"VXWF", "Word Flash"}, {"VXWSM", "Word Match"}, {"VXWC", "Word Check"}}),
        Unit(2, "Planting the Wheat", {"Pip plants the wheat.", "The rain falls.", "The sun shines on the wheat.", "It grows tall."},
             {Word("wheat", "밀"), Word("plant", "심다", {"plants"}), Word("rain", "비"), Word("sun", "해"),
              Word("tall", "키가 큰")},
             {{"VXUNS", "Unscramble"}, {"VXBFS", "Summary"}, {"VXWQ", "Quiz"}}),
        Unit(3, "Baking the Bread",
             {"Pip cuts the wheat.", "She takes it to the mill.", "The mill makes flour and more flour.",
              "Pip bakes bread in the oven."},
             {Word("cut", "자르다", {"cuts"}), Word("mill", "방앗간"), Word("flour", "밀가루"), Word("bake", "굽다", {"bakes"}),
              Word("bread", "빵"), Word("oven", "오븐")},
             {{"VXUA", "Book Audio"}, {"VXST", "Sequence Telling"}, {"VXPN", "Picture Narration"}, {"VXGF", "Gap Fill"}},
             {"핍은 밀을 벤다.", "핍은 그것을 방앗간에 가져간다.", "방앗간은 밀가루를 만들고 또 만든다.", "핍은 오븐에 빵을 굽는다."}),
        WithDialogue(Unit(4, "Everyone Wants Some",
             {"The bread smells good.", "Now everyone wants some.", "Who helped me? said Pip.",
              "Pip eats the bread with her chicks.", "They are happy."},
             {Word("smell", "냄새가 나다", {"smells"}), Word("good", "좋은"), Word("everyone", "모두"),
              Word("eat", "먹다", {"eats"}), Word("chick", "병아리", {"chicks"}), Word("friend", "친구"),
              Word("happy", "행복한")},
             {{"VXSHD", "Shadowing"}, {"VXUV", "Video"}, {"VXPB", "Story Video"}, {"VXRP", "Role Play"},
              {"VXMQ", "Quiz"}}),
             {{"Pip", "The bread smells good.", 0, 1000},
              {"Cat", "Now everyone wants some.", 0, 1200},
              {"Pip", "Who helped me?", 0, 800},
              {"Duck", "Not I.", 0, 600},
              {"Cat", "Then who will eat it?", 0, 1000},
              {"Duck", "Me, please!", 0, 0}})}},
      {102,
       "Moon Boat",
       "2026-01-12 09:00:00.000",
       2,
       {70, 110, 200},
       {ShortUnit(1, "A Boat in the Sky", {"Tom looks up at night.", "The moon is a boat.", "He wants to sail it."},
                  {Word("moon", "달"), Word("boat", "배"), Word("night", "밤")}),
        ShortUnit(2, "Sailing Home", {"The stars are bright.", "Tom waves goodbye.", "He sails home to bed."},
                  {Word("star", "별", {"stars"}), Word("wave", "손을 흔들다", {"waves"}), Word("bed", "침대")})}},
      {103,
       "The Garden Map",
       "2026-01-19 09:00:00.000",
       1,
       {80, 170, 100},
       {ShortUnit(1, "The Old Map", {"Mia finds a map.", "It shows a garden.", "Where is it?"},
                  {Word("map", "지도"), Word("garden", "정원"), Word("find", "찾다", {"finds"})}),
        Unit(2, "Seeds and Rain", {"Mia plants the seeds.", "The rain comes down.", "Flowers grow everywhere."},
             {Word("seed", "씨앗", {"seeds"}), Word("rain", "비"), Word("flower", "꽃", {"flowers"})},
             {{"VXITR", "Intro Listening"}, {"VXWF", "Word Flash"}, {"VXWSM", "Word Match"}, {"VXPB", "Garden Video"}})}},
  };
}

BookContent::BookContent(fs::path dataFolder, std::vector<SampleCourse> courses)
    : folder_(std::move(dataFolder)), courses_(std::move(courses)) {
  // This reads the member, since the parameter of nearly the same name has been moved from. The
  // keys are paths without a query, so the cover's key is built by hand instead of with CoverPath,
  // which adds a version.
  for (const SampleCourse& course : courses_) {
    files_[std::string(kRoot) + "/cover/" + std::to_string(course.courseId) + ".png"] = CoverFile(course);
    files_[PackagePath(course)] = PackageFile(course);
    for (const SampleUnit& unit : course.units)
      for (const std::string& part : unit.Roles()) files_[PortraitPath(course, part)] = PortraitFile(course, part);
  }
  // Runs in the constructor, so a file that cannot be written makes the construction throw.
  Generate();
}

const SampleCourse* BookContent::Find(std::int64_t courseId) const {
  for (const SampleCourse& course : courses_)
    if (course.courseId == courseId) return &course;
  return nullptr;
}

// The version in the query changes the address, so a client that cached the old cover fetches the
// new one: course 101 at version 3 gives "/cover/101.png?v=3" under the root.
std::string BookContent::CoverPath(const SampleCourse& course) {
  return std::string(kRoot) + "/cover/" + std::to_string(course.courseId) + ".png?v=" +
         std::to_string(course.coverVersion);
}

std::string BookContent::PackagePath(const SampleCourse& course) {
  const std::string id = std::to_string(course.courseId);
  return std::string(kRoot) + "/book/" + id + "/book" + id + ".zip";
}

std::string BookContent::PortraitPath(const SampleCourse& course, const std::string& part) {
  return std::string(kRoot) + "/portrait/" + std::to_string(course.courseId) + "/" + part + ".png";
}

// The layout on disk differs from the web paths ("portraits/101/Pip.png" against
// "portrait/101/Pip.png"); the path map filled in the constructor ties the two together.
fs::path BookContent::PortraitFile(const SampleCourse& course, const std::string& part) const {
  return folder_ / "portraits" / std::to_string(course.courseId) / (part + ".png");
}

fs::path BookContent::CoverFile(const SampleCourse& course) const {
  return folder_ / "covers" / (std::to_string(course.courseId) + ".png");
}

fs::path BookContent::PackageFile(const SampleCourse& course) const {
  const std::string id = std::to_string(course.courseId);
  return folder_ / "packages" / ("book" + id + ".zip");
}

// The text is both the package's contents.json and part of the course's stamp, so the same course
// must give the same text each time. Changing what is written here has the packages made again
// without a new generator version.
std::string BookContent::ContentsJson(const SampleCourse& course) {
  using engine::json::Value;
  Value root = Value::NewObject();
  root.Set("courseId", Value::Number(static_cast<double>(course.courseId)));
  root.Set("name", Value::Text(course.name));
  root.Set("resDate", Value::Text(course.resDate));
  Value units = Value::NewArray();
  for (const SampleUnit& unit : course.units) {
    Value u = Value::NewObject();
    u.Set("unitId", Value::Number(unit.unitId));
    u.Set("name", Value::Text(unit.name));
    u.Set("sound", Value::Text(unit.sound));
    Value sentences = Value::NewArray();
    for (std::size_t i = 0; i < unit.sentences.size(); ++i) {
      Value s = Value::NewObject();
      s.Set("text", Value::Text(unit.sentences[i]));
      // Sentence times are whole seconds and match the narration, which has one tone of a second
      // per sentence: the third runs from 2 to 3.
      s.Set("startTime", Value::Number(static_cast<double>(i)));
      s.Set("endTime", Value::Number(static_cast<double>(i + 1)));
      sentences.Add(std::move(s));
    }
    u.Set("sentences", std::move(sentences));
    Value words = Value::NewArray();
    for (const SampleWord& word : unit.words) {
      Value w = Value::NewObject();
      w.Set("text", Value::Text(word.text));
      w.Set("meaning", Value::Text(word.meaning));
      w.Set("image", Value::Text(word.image));
      w.Set("sound", Value::Text(word.sound));
      words.Add(std::move(w));
    }
    u.Set("words", std::move(words));
    Value lines = Value::NewArray();
    for (const SampleLine& line : unit.dialogue) {
      Value l = Value::NewObject();
      l.Set("part", Value::Text(line.part));
      l.Set("text", Value::Text(line.text));
      // These times are in milliseconds, unlike the sentence times above, and are written as
      // given, even for a line whose range is empty.
      l.Set("startTime", Value::Number(line.startMs));
      l.Set("endTime", Value::Number(line.endMs));
      lines.Add(std::move(l));
    }
    // A unit without a dialogue has no such key at all, rather than an empty list.
    if (!unit.dialogue.empty()) u.Set("dialogue", std::move(lines));
    units.Add(std::move(u));
  }
  root.Set("units", std::move(units));
  return engine::json::Write(root);
}

fs::path BookContent::StampFile(const SampleCourse& course) const {
  return folder_ / "stamps" / (std::to_string(course.courseId) + ".txt");
}

std::string BookContent::Stamp(const SampleCourse& course) {
  // Bump when the generator's output changes, so earlier files are made again.
  constexpr int kGeneratorVersion = 2;
  std::string description = std::to_string(kGeneratorVersion) + "\n" + ContentsJson(course) + "\n" +
                            std::to_string(course.coverVersion);
  // The colour and the cover version are not in the JSON, so they are added here; without the
  // colour, a changed one would leave the old cover in place.
  for (std::uint8_t c : course.colour) description += " " + std::to_string(c);
  const engine::Sha256::Digest d = engine::Sha256::Hash(description);
  return engine::Base64::EncodeUrl(std::span<const std::uint8_t>(d.data(), d.size()));
}

void BookContent::Generate() const {
  // A number for each Ogg stream, counted on across units and courses.
  int serial = 1;
  for (const SampleCourse& course : courses_) {
    // Made again only when a file is missing or the course's description changed since.
    const std::string stamp = Stamp(course);
    // With an error code, exists reports false for a path it cannot check instead of throwing, and
    // the course is then made again.
    std::error_code ec;
    // Stays true for a course without role plays, which has no portraits to look for.
    bool portraits = true;
    for (const SampleUnit& unit : course.units)
      for (const std::string& part : unit.Roles()) portraits = portraits && fs::exists(PortraitFile(course, part), ec);
    if (portraits && fs::exists(CoverFile(course), ec) && fs::exists(PackageFile(course), ec) &&
        ReadAll(StampFile(course)) == stamp) {
      serial += static_cast<int>(course.units.size());
      continue;
    }
    const Bytes cover = CoverPng(course);
    WriteFile(CoverFile(course), cover);

    ZipWriter zip(PackageFile(course));
    zip.File("contents.json", TextBytes(ContentsJson(course)), false);
    zip.Folder("images/");
    zip.File("images/cover.png", cover, true);
    zip.Folder("sounds/");
    for (const SampleUnit& unit : course.units) {
      std::vector<double> pitches;
      // One tone per sentence, rising by 55 Hz: six sentences run from 220 to 495 Hz and last six
      // seconds, in step with the times in contents.json.
      for (std::size_t i = 0; i < unit.sentences.size(); ++i) pitches.push_back(220.0 + 55.0 * static_cast<double>(i));
      zip.File(unit.sound, Ogg(Tones(pitches, 1.0, kNarrationRate), kNarrationRate, serial++), true);
      // The picture's file name stands in for a word here, so each sentence gets a colour from its
      // own name.
      for (std::size_t i = 0; i < unit.sentences.size(); ++i) zip.File(unit.SentencePicture(i), WordPng(unit.SentencePicture(i)), true);
      for (const SampleWord& word : unit.words) {
        zip.File(word.image, WordPng(word.text), true);
        // The hash picks a whole pitch from 300 to 699 Hz, the same for a word wherever it
        // appears.
        const double pitch = 300.0 + static_cast<double>(Hash(word.text) % 400);
        zip.File(word.sound, Wav(Tones({pitch}, 0.3, kWordSoundRate), kWordSoundRate), false);
      }
      // Each line's own sound, as long as its range (a second for a line without one); each role
      // a picture in the package and a portrait on the web.
      for (std::size_t i = 0; i < unit.dialogue.size(); ++i) {
        const SampleLine& line = unit.dialogue[i];
        // A range from 0 to 1200 gives 1.2 seconds, while the Duck's last line, from 0 to 0, gets
        // one second.
        const double seconds = line.endMs > line.startMs ? (line.endMs - line.startMs) / 1000.0 : 1.0;
        const double pitch = 330.0 + 40.0 * static_cast<double>(i);
        zip.File(unit.LineSound(i), Ogg(Tones({pitch}, seconds, kNarrationRate), kNarrationRate, serial++), true);
      }
      for (const std::string& part : unit.Roles()) {
        // The same bytes go into the package and the web portrait. A role that returns in a later
        // unit is written again with equal content.
        const Bytes picture = WordPng(part);
        zip.File(SampleUnit::RolePicture(part), picture, true);
        WriteFile(PortraitFile(course, part), picture);
      }
    }
    // The package gets its real name here, which must come before the stamp that declares the
    // course finished.
    zip.Close();
    // Last, so that files cut short by a crash are made again at the next start.
    WriteFile(StampFile(course), TextBytes(stamp));
  }
}

// Gives one route per file. The handlers capture this and their own copy of the path, so the
// object must outlive them and stay at its address.
std::vector<BookContent::Route> BookContent::Routes() const {
  std::vector<Route> routes;
  for (const auto& entry : files_) {
    const std::string path = entry.first;
    routes.push_back({path, [this, path](const httplib::Request& req, httplib::Response& res) { Serve(path, req, res); }});
  }
  return routes;
}

// Covers all files with one pattern instead of a route each. A path that fits the pattern but is
// not in the map still gets 404.
void BookContent::RegisterRoutes(httplib::Server& server) const {
  server.Get(std::string(kRoot) + "/(cover|book|portrait)/.+",
             [this](const httplib::Request& req, httplib::Response& res) { Serve(req.path, req, res); });
}

// The path must equal a key exactly, so a disk path comes from the map and is never built from the
// request.
std::optional<BookContent::File> BookContent::Lookup(std::string_view path) const {
  auto it = files_.find(std::string(path));
  if (it == files_.end()) return std::nullopt;
  // The length check comes first because the subtraction would wrap around for a shorter path. The
  // map holds only .png and .zip files, so whatever is not a picture is a package.
  const bool picture = path.size() > 4 && path.substr(path.size() - 4) == ".png";
  return File{it->second, picture ? "image/png" : "application/zip"};
}

// The file is read from disk at each request. An unknown path, a missing file and an empty one all
// leave the body empty and give the same 404.
void BookContent::Serve(const std::string& path, const httplib::Request&, httplib::Response& res) const {
  std::optional<File> file = Lookup(path);
  std::string body = file ? ReadAll(file->path) : std::string();
  if (body.empty()) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  res.status = 200;
  res.set_content(std::move(body), file->contentType);
}

}  // namespace devserver
