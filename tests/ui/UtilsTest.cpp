/*
 * Pins the behaviour of the general helpers: text and link handling, versions, dates, tokens,
 * colours, clips, small maths, objects, input and the check for a downloaded book. The pure
 * helpers run as plain tests, mostly from tables of input and expected result. Those that need a
 * log, a clock, objects, input or files run on an engine fixture. The book tests share a folder
 * under the test's data directory and walk it through its states: absent, unfinished, current,
 * outdated and impossible to remove.
 */
#include "ui/Utils.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/BookStamp.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/codec/Base64.h"
#include "engine/device/Application.h"
#include "engine/gui/Image.h"
#include "engine/gui/Input.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Files.h"
#include "ui/ColorExternal.h"
#include "ui/ImageExternal.h"
#include "ui/Vector2External.h"
#include "ui/Vector3External.h"
#include "ui/stringExternal.h"

namespace {

using engine::DateTime;

class UtilsTest : public engine::testing::EngineTest {};

TEST(UtilsText, EmailCheck) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The rejected entries pin the edges: a dot at either end, an empty name, spaces and letters
  // outside ASCII all fail. The domain needs a dot of its own, so "kid.name@examplekr" fails
  // although the name has one.
  const std::vector<Case> cases = {
      {"kid@example.kr", true},
      {"-kid_1.name@mail.example.co", true},
      {"a@b@c.de", true},  // the last "@" counts
      {"kid@example.kr.", false},
      {".kid@example.kr", false},
      {"@example.kr", false},
      {"kid @example.kr", false},
      {"kid@example.kr ", false},
      {"kid@examplekr", false},
      {"kid.name@examplekr", false},
      {"키드@example.kr", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Utils::IsAvailableEmailAddress(c.text), c.ok) << c.text;
}

TEST(UtilsText, WordSimilarityCountsEqualPositionsOverTheFirstText) {
  struct Case {
    const char* sour;
    const char* dest;
    float score;
  };
  // The divisor is the length of the first text, so the order of arguments matters: "abc" against
  // "abcdef" is 3/3, the reverse 3/6. An empty first text has no length to divide by and scores 1
  // against another empty text, otherwise 0.
  const std::vector<Case> cases = {
      {"apple", "apply", 0.8f}, {"abc", "abcdef", 1.0f}, {"abcdef", "abc", 0.5f}, {"same", "same", 1.0f},
      {"", "", 1.0f},           {"", "a", 0.0f},         {"사과", "사람", 0.5f},  {"cat", "dog", 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Utils::WordCheck(c.sour, c.dest), c.score) << c.sour << " / " << c.dest;
}

TEST(UtilsText, WebLinksEndAtTheirLastLetterOrDigit) {
  struct Case {
    const char* text;
    std::vector<std::string> links;
  };
  // Closing punctuation such as ".", ")" and "," stays out of the link. A scheme in the middle of
  // a word ("nohttp") starts no link, and neither does one with nothing directly after it.
  const std::vector<Case> cases = {
      {"see www.example.com.", {"www.example.com"}},
      {"go to http://a.b/c?d=1 now", {"http://a.b/c?d=1"}},
      {"(HTTPS://X.Y/Z)", {"HTTPS://X.Y/Z"}},
      {"two: https://a.io and www.b.kr, ok", {"https://a.io", "www.b.kr"}},
      {"링크 https://예시.한국/경로 끝", {"https://예시.한국/경로"}},
      {"nohttp://x.com", {}},
      {"http:// x", {}},
      {"plain text", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Utils::ExtraLinks(c.text), c.links) << c.text;
}

TEST(UtilsText, WordLinksInASentence) {
  // AddTMPLink takes these local types as they are, so it depends on the member names id,
  // sameWords, text and words.
  struct Word {
    int id;
    std::vector<std::string> sameWords;
  };
  struct Sentence {
    std::string text;
    std::vector<Word> words;
  };
  const Sentence sentence{"The Apple and the apples fell down.",
                          {{3, {"apple", "APPLE"}},  // the second starts where the first was placed
                           {5, {"fell"}},
                           {7, {"pear"}},            // not in the sentence
                           {9, {"le and"}}}};        // overlaps the placed "Apple"
  // Matching ignores case, but the text placed is the entry's spelling, which turns "Apple" into
  // "apple". One occurrence per spelling is marked, so "apples" stays plain.
  EXPECT_EQ(Utils::AddTMPLink(sentence),
            "The <u><link=3>apple</link></u> and the apples <u><link=5>fell</link></u> down.");
  // The element type is spelled out because an empty list alone would not tell which overload is
  // meant.
  EXPECT_EQ(Utils::AddTMPLink("no words", std::vector<Utils::LinkWord>{}), "no words");
}

TEST(UtilsText, MarkingAndColouringLinks) {
  // One link is the beginning of another and is also listed twice. Neither may lead to nested or
  // doubled marks: the longer address has to stay in one piece.
  const std::vector<std::string> links = {"www.a.com", "www.a.com/b", "www.a.com"};
  EXPECT_EQ(Utils::AddTMPLink("visit www.a.com or www.a.com/b", links),
            "visit <link><u>www.a.com</u></link> or <link><u>www.a.com/b</u></link>");
  EXPECT_EQ(Utils::ChangeHyperLinkColor("at www.a.com!", links), "at <color=#338EFC>www.a.com</color>!");
  EXPECT_EQ(Utils::AddTMPLink("nothing here", links), "nothing here");
}

TEST(UtilsText, MaskKeepsSpacesAndTheLengthInCharacters) {
  EXPECT_EQ(Utils::MakeSpaceStr("a bc"), "_ __");
  // Each Korean character takes three bytes in UTF-8 but gives one underscore.
  EXPECT_EQ(Utils::MakeSpaceStr("사과 나무"), "__ __");
  EXPECT_EQ(Utils::MakeSpaceStr(""), "");
}

TEST(UtilsText, ReplacePeriodDropsPunctuationAndLineBreaks) {
  // Both "\r\n" and "\n" vanish without leaving a space, so "it" and "yes" run together, while a
  // lone "\r" is kept.
  EXPECT_EQ(stringExternal::ReplacePeriod("Hi, Tom! Isn't it.\r\nyes?\nno\rmore"), "Hi Tom Isnt ityesno\rmore");
}

TEST(UtilsText, SecondsAsClockText) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Hours appear from 3600 seconds on, and minutes are then padded to two digits: 3725 is 1 h, 2
  // min, 5 s. Fractions are cut, not rounded, and negative values count as 0.
  for (const Case& c : std::vector<Case>{{75, "1:15"}, {3725, "1:02:05"}, {0, "0:00"}, {59.9, "0:59"}, {3600, "1:00:00"}, {-3, "0:00"}})
    EXPECT_EQ(Utils::ConvertToSecondSimpleStr(c.seconds), c.text) << c.seconds;
}

TEST_F(UtilsTest, MarketVersionOfThreeNumbers) {
  // Each number weighs 100 times the next: 2.10.5 is 2 * 10000 + 10 * 100 + 5 = 21005.
  EXPECT_EQ(Utils::GetMarketVersion("1.2.3"), 10203);
  EXPECT_EQ(Utils::GetMarketVersion("2.10.5"), 21005);
  // Wrong counts of numbers, non-digits and negatives all give 0. The last entry is well formed
  // but too large: 999999 * 10000 does not fit in 32 bits.
  for (const char* bad : {"", "1.2", "1.2.3.4", "1.x.3", "1.-2.3", "999999.0.0"}) {
    SCOPED_TRACE(bad);
    // Cleared for each input, so that the single error counted below belongs to this input.
    log_->Clear();
    EXPECT_EQ(Utils::GetMarketVersion(bad), 0);
    engine::Debug::Flush();
    EXPECT_EQ(log_->Count(engine::LogType::Error), 1);
  }
  // The log was cleared in every round, so this looks at the message for the last input, the one
  // that is too large.
  EXPECT_TRUE(log_->Contains("ClientVersion", engine::LogType::Error));
}

TEST_F(UtilsTest, DatesAndToday) {
  // The fraction is part of a second, so ".5" means 500 milliseconds.
  EXPECT_EQ(Utils::ParseDateTimeDefaultFormat("2026-03-04 05:06:07.5"), DateTime(2026, 3, 4, 5, 6, 7, 500));
  EXPECT_EQ(Utils::ParseDateTimeDefaultFormat("2026-03-04 05:06:07"), DateTime(2026, 3, 4, 5, 6, 7));
  EXPECT_THROW(Utils::ParseDateTimeDefaultFormat("2026/03/04"), engine::FormatError);

  // The test clock reads 2026-12-26 10:00 local time.
  EXPECT_TRUE(Utils::IsToday(DateTime(2026, 12, 26), DateTime(2026, 12, 27)));
  // With two dates, the midnight that began today is compared, not the current time. An end one
  // second after midnight therefore still includes today, though the clock reads 10:00.
  EXPECT_TRUE(Utils::IsToday(DateTime(2026, 12, 1), DateTime(2026, 12, 26, 0, 0, 1)));
  // For the same reason a start one second after midnight is already too late.
  EXPECT_FALSE(Utils::IsToday(DateTime(2026, 12, 26, 0, 0, 1), DateTime(2026, 12, 27)));
  // The end is exclusive: a range that ends at today's midnight does not contain today, whereas
  // one that starts there does.
  EXPECT_FALSE(Utils::IsToday(DateTime(2026, 12, 25), DateTime(2026, 12, 26)));
  // With one date, the calendar day decides and the time of day is ignored; the year counts too,
  // as the next line shows.
  EXPECT_TRUE(Utils::IsToday(DateTime(2026, 12, 26, 23, 59)));
  EXPECT_FALSE(Utils::IsToday(DateTime(2025, 12, 26)));
  // The sign tells how the first date lies to the second: -1 earlier, 0 equal, 1 later.
  EXPECT_EQ(Utils::CheckResDate(DateTime(2026, 1, 1), DateTime(2026, 1, 2)), -1);
  EXPECT_EQ(Utils::CheckResDate(DateTime(2026, 1, 2), DateTime(2026, 1, 2)), 0);
  EXPECT_EQ(Utils::CheckResDate(DateTime(2026, 1, 3), DateTime(2026, 1, 2)), 1);
}

TEST(UtilsText, TokenPayload) {
  const std::string payload = R"({"sub":"kid","email":"k@e.kr"})";
  // The payload is the middle of three parts separated by dots, in the URL form of Base64.
  const std::string token = "eyJhbGciOiJIUzI1NiJ9." + engine::Base64::EncodeUrl(payload) + ".c2ln";
  EXPECT_EQ(Utils::DecodeJWT(token), payload);
  // A wrong number of parts gives an empty string, but a middle part that cannot be decoded
  // throws, so callers have two kinds of failure to handle.
  EXPECT_EQ(Utils::DecodeJWT("only.two"), "");
  EXPECT_THROW(Utils::DecodeJWT("a.!!.c"), std::invalid_argument);
}

TEST(UtilsText, HtmlColours) {
  struct Case {
    const char* text;
    engine::Color color;
  };
  // The short form doubles each digit: "#f80" reads as FF 88 00, and 0x88 is 136. With eight
  // digits the last pair is alpha. Names may be written in either case. Text that cannot be read
  // gives all zeros, which is transparent and so differs from opaque black.
  const std::vector<Case> cases = {
      {"#FF8000", {1, 128 / 255.0f, 0, 1}},
      {"#f80", {1, 136 / 255.0f, 0, 1}},
      {"#11223344", {17 / 255.0f, 34 / 255.0f, 51 / 255.0f, 68 / 255.0f}},
      {"red", {1, 0, 0, 1}},
      {"Navy", {0, 0, 128 / 255.0f, 1}},
      {"#12345", {0, 0, 0, 0}},
      {"#GG0000", {0, 0, 0, 0}},
      {"nonsense", {0, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const engine::Color got = Utils::ParseHtmlStringToColor(c.text);
    EXPECT_NEAR(got.r, c.color.r, 1e-6) << c.text;
    EXPECT_NEAR(got.g, c.color.g, 1e-6) << c.text;
    EXPECT_NEAR(got.b, c.color.b, 1e-6) << c.text;
    EXPECT_NEAR(got.a, c.color.a, 1e-6) << c.text;
  }
}

TEST(UtilsText, CombinedClipHoldsEveryClipsSamplesInOrder) {
  auto a = engine::AudioClip::FromSamples("a", std::vector<float>(100, 0.25f), 1, 16000);
  auto b = engine::AudioClip::FromSamples("b", std::vector<float>(50, -0.5f), 1, 16000);
  // The null entry in the middle is skipped and does not end the list.
  auto combined = Utils::AudioClipCombine({a, nullptr, b});
  ASSERT_NE(combined, nullptr);
  EXPECT_EQ(combined->name(), "com");
  EXPECT_EQ(combined->channels(), 1);
  EXPECT_EQ(combined->frequency(), 44100);
  ASSERT_EQ(combined->samples(), 150);
  std::vector<float> data(150);
  combined->GetData(data, 0);
  // Index 99 is the last sample of the first clip and 100 the first of the second. Both values are
  // exact as floats, so they can be compared without a tolerance.
  EXPECT_EQ(data[99], 0.25f);
  EXPECT_EQ(data[100], -0.5f);
  // With no clip to combine the result is null, not an empty clip.
  EXPECT_EQ(Utils::AudioClipCombine({nullptr}), nullptr);
  EXPECT_EQ(Utils::AudioClipCombine({}), nullptr);
}

TEST(UtilsText, SmallHelpers) {
  const std::string abc = "abc";
  // The digest of the bytes comes back as upper-case hex without separators.
  EXPECT_EQ(Utils::GetMD5Hash({reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()}),
            "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_TRUE(Utils::isAlphabet(U'z'));
  EXPECT_TRUE(Utils::isAlphabet(U'_'));
  EXPECT_FALSE(Utils::isAlphabet(U'.'));
  EXPECT_FALSE(Utils::isAlphabet(U'가'));

  // Three points make a quadratic curve with weights 0.25, 0.5 and 0.25 at the middle: x = 0.5 * 1
  // + 0.25 * 2 = 1 and y = 0.5 * 2 = 1.
  const engine::Vector3 mid = Utils::ComputeBezier(3, 0.5f, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
  EXPECT_FLOAT_EQ(mid.x, 1);
  EXPECT_FLOAT_EQ(mid.y, 1);

  EXPECT_EQ(Vector2External::ChangeY({1, 2}, 5), (engine::Vector2{1, 5}));
  // The Op helpers add to a component, while the Change helpers replace it and leave the others
  // alone.
  EXPECT_EQ(Vector2External::OpXY({1, 2}, 1, 1), (engine::Vector2{2, 3}));
  EXPECT_EQ(Vector2External::MulY({1, 2}, 3), (engine::Vector2{1, 6}));
  EXPECT_EQ(Vector3External::ChangeXY({1, 2, 3}, 7, 8), (engine::Vector3{7, 8, 3}));
  EXPECT_EQ(Vector3External::OpX({1, 2, 3}, 1), (engine::Vector3{2, 2, 3}));
  EXPECT_EQ(ColorExternal::ChangeA({0.1f, 0.2f, 0.3f, 1}, 0.5f), (engine::Color{0.1f, 0.2f, 0.3f, 0.5f}));

  const std::vector<int> items = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int> shuffled = IEnumerableExternal::Shuffle(items);
  // The shuffled order is random, so the test sorts it back and checks that no item was lost or
  // doubled.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, items);
  const std::vector<int> three = Utils::pickRandomList(items, 3);
  EXPECT_EQ(three.size(), 3u);
  // A set drops repeats, so a size of 3 proves that three different items were picked.
  EXPECT_EQ(std::set<int>(three.begin(), three.end()).size(), 3u);
}

TEST_F(UtilsTest, ObjectsAndImages) {
  auto* root = engine::GameObject::Create("Canvas");
  auto* panel = engine::GameObject::Create("panel", root);
  auto* button = engine::GameObject::Create("btn", panel);
  // The path runs from the root down to the object and ends with a slash.
  EXPECT_EQ(Utils::GetHierarchyPath(button), "Canvas/panel/btn/");

  auto* image = button->AddComponent<engine::Image>();
  ImageExternal::SetActive(image, false);
  EXPECT_FALSE(button->activeSelf());
  // A null image has to be accepted without a crash.
  ImageExternal::SetActive(nullptr, true);

  std::vector<engine::Image*> list = {image};
  // The list is emptied at once, and the objects that carry the components go too, not just the
  // components: the panel has no child left after the next frame.
  Utils::DestroyComponents(list);
  EXPECT_TRUE(list.empty());
  StepFrames(1);
  EXPECT_EQ(panel->childCount(), 0u);
}

TEST_F(UtilsTest, UserInteractionThroughInput) {
  StepFrames(2);
  EXPECT_FALSE(Utils::UserInteract());
  engine::Input::QueuePointerMove({10, 10});
  StepFrames(1);
  // A mere move counts as interaction, but for the one frame in which it arrives.
  EXPECT_TRUE(Utils::UserInteract());
  StepFrames(1);
  EXPECT_FALSE(Utils::UserInteract());
  engine::Input::QueuePointerDown({10, 10});
  StepFrames(1);
  EXPECT_TRUE(Utils::UserInteract());
  engine::Input::QueuePointerUp({10, 10});
  // The first frame takes in the release and the second has no input left.
  StepFrames(2);
  EXPECT_FALSE(Utils::UserInteract());

  // On a phone: true for as long as a finger is down.
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  engine::Input::QueuePointerDown({20, 20}, engine::PointerButton::Left, 0);
  // No new event arrives in the later frames; the finger that is still down is what keeps the
  // answer true.
  StepFrames(3);
  EXPECT_TRUE(Utils::UserInteract());
  engine::Input::QueuePointerUp({20, 20}, engine::PointerButton::Left, 0);
  StepFrames(1);
  EXPECT_FALSE(Utils::UserInteract());
}

// Book folders: BookData/<id>/<package file>; the folder's creation time against the book's date.
class CheckDownBookTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The address is shared by the whole program, which is why TearDown resets it.
    Address::bookdataDir = (dataDir() / "BookData").string();
    // The folder is named after the course id, so 12 has to match the id passed in the tests and
    // the default in Cover.
    folder_ = dataDir() / "BookData" / "12";
  }
  void TearDown() override {
    Address::Reset();
    EngineTest::TearDown();
  }
  // CheckDownBook accepts these fixture types, so it relies on their member and enumerator names
  // and not on one fixed class.
  enum class BookType { Library, Homework };
  struct Cover {
    std::int64_t courseId = 12;
    std::string resUri = "https://cdn.example.com/books/book12.zip";
    DateTime resDate;
    bool hasFile = true;
  };
  std::filesystem::path folder_;
  const std::string resUri_ = "https://cdn.example.com/books/book12.zip";
};

TEST_F(CheckDownBookTest, ACurrentFolderCountsAndAnOutdatedOneIsDeleted) {
  EXPECT_FALSE(Utils::CheckDownBook(BookType::Homework, resUri_, DateTime(2000, 1, 1), 12));

  // The folder now has content but no stamp, and the stamp is what marks unpacking as complete.
  std::filesystem::create_directories(folder_);
  engine::testing::WriteBytes((folder_ / "line.ogg").string(), "x");
  EXPECT_FALSE(Utils::CheckDownBook(BookType::Homework, resUri_, DateTime(2000, 1, 1), 12))
      << "a folder whose unpacking never finished holds no book";
  // Created again in case the check above removed the unfinished folder; if it is still there,
  // this does nothing.
  std::filesystem::create_directories(folder_);
  engine::testing::WriteBytes((folder_ / "line.ogg").string(), "x");
  ASSERT_TRUE(BookStamp::Write(folder_, BookStamp{DateTime(2026, 12, 1), DateTime(2026, 12, 1)}));
  // The stamp of December 2026 is later than the book's date in 2000, so the folder is current and
  // its files stay.
  EXPECT_TRUE(Utils::CheckDownBook(BookType::Homework, resUri_, DateTime(2000, 1, 1), 12));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "line.ogg"));
  // Another book's folder is not this one.
  EXPECT_FALSE(Utils::CheckDownBook(BookType::Homework, resUri_, DateTime(2000, 1, 1), 13));

  // A book date in the year 9000 makes the same stamp outdated, so the folder is deleted and the
  // book has to be fetched again.
  EXPECT_FALSE(Utils::CheckDownBook(BookType::Library, resUri_, DateTime(9000, 1, 1), 12));
  EXPECT_FALSE(std::filesystem::exists(folder_));
  // Deleting stops at the book's own folder; the directory that holds all books remains.
  EXPECT_TRUE(std::filesystem::exists(folder_.parent_path()));
}

// Makes a file undeletable while it lives: immutable for a user who may remove anything,
// otherwise its folder read-only.
class Undeletable {
 public:
  explicit Undeletable(const std::filesystem::path& file) : file_(file) {
    // Removing a file needs write permission on its folder, which root is not held to. Root
    // therefore needs the immutable flag instead.
    if (::geteuid() != 0) {
      std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
      ok_ = true;
      return;
    }
    fd_ = ::open(file.c_str(), O_RDONLY);
    int flags = 0;
    // The present flags are read first so that setting one keeps the rest. A file system without
    // such flags fails here and leaves ok_ false.
    if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      ok_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
  }
  ~Undeletable() {
    // An open descriptor tells that the flag was used, otherwise the folder's permissions are put
    // back. Without this the test's files could not be cleared away. If setting the flag had
    // failed, clearing it changes nothing.
    if (fd_ >= 0) {
      int flags = 0;
      if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
      }
      ::close(fd_);
    } else if (ok_) {
      std::filesystem::permissions(file_.parent_path(), std::filesystem::perms::owner_all);
    }
  }
  // Has to be checked after construction: when false, the file can still be removed and a test
  // built on it would prove nothing.
  bool ok() const { return ok_; }

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  bool ok_ = false;
};

TEST_F(CheckDownBookTest, AnOutdatedBookThatCannotBeRemovedIsReportedAndStillCounts) {
  std::filesystem::create_directories(folder_ / "sounds");
  engine::testing::WriteBytes((folder_ / "sounds" / "line.ogg").string(), "x");
  ASSERT_TRUE(BookStamp::Write(folder_, BookStamp{DateTime(2026, 1, 1), DateTime(2026, 1, 1)}));
  {
    // The inner block limits the protection: when it ends, the destructor makes the file removable
    // again for the second check.
    Undeletable stuck(folder_ / "sounds" / "line.ogg");
    if (!stuck.ok()) GTEST_SKIP() << "this file system cannot keep a file from being removed";
    // The stamp of January is older than the book's date in June, so removal is tried. It fails,
    // and the book that is still there is reported as present.
    EXPECT_TRUE(Utils::CheckDownBook(BookType::Library, resUri_, DateTime(2026, 6, 1), 12));
    EXPECT_TRUE(log_->Contains("not removed", engine::LogType::Warning));
  }
  // The same call now succeeds in removing the folder, so the answer turns to false.
  EXPECT_FALSE(Utils::CheckDownBook(BookType::Library, resUri_, DateTime(2026, 6, 1), 12));
  EXPECT_FALSE(std::filesystem::exists(folder_));
}

TEST_F(CheckDownBookTest, APackageNameThatIsNoPlainFileNameIsNeverOnTheDevice) {
  std::filesystem::create_directories(folder_);
  // The last part of this address is "..", which as a path would lead out of the book's folder. It
  // is refused, and the existing folder is left alone.
  EXPECT_FALSE(Utils::CheckDownBook(BookType::Library, "https://cdn.example.com/books/..", DateTime(2000, 1, 1), 12));
  EXPECT_TRUE(std::filesystem::exists(folder_));
}

TEST_F(CheckDownBookTest, ACoverWithoutAPackageIsAlwaysDownloaded) {
  Cover cover;
  cover.hasFile = false;
  cover.resDate = DateTime(9000, 1, 1);
  // No folder exists and the date lies far ahead, so the answer can come from hasFile alone: there
  // is nothing to download.
  EXPECT_TRUE(Utils::CheckDownBook(cover));

  cover.hasFile = true;
  cover.resDate = DateTime(2000, 1, 1);
  // With a package the disk decides again; the missing folder gives false and its path is logged.
  EXPECT_FALSE(Utils::CheckDownBook(cover));
  engine::Debug::Flush();
  EXPECT_TRUE(log_->Contains("File Path : " + folder_.string()));
  std::filesystem::create_directories(folder_);
  ASSERT_TRUE(BookStamp::Write(folder_, BookStamp{DateTime(2026, 12, 1), DateTime(2026, 12, 1)}));
  EXPECT_TRUE(Utils::CheckDownBook(cover));
}

}  // namespace
