#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/DateTime.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Math.h"
#include "net/Address.h"
#include "ui/IEnumerableExternal.h"

namespace engine {
class AudioClip;
class AudioSource;
class Component;
class GameObject;
}  // namespace engine

// Shared functions of the screens: the downloaded-book test, texts with links and masks, the
// e-mail check, word similarity, time and date texts, and a few list helpers.
class Utils {
 public:
  // --- Book packages.

  // Whether a book is on the device and current: the folder of its package
  // (Address::GetVexmoorPath) exists and was created no earlier than resDate. An outdated folder
  // is deleted with everything in it (a failure to delete throws
  // std::filesystem::filesystem_error) and the answer is false, so the book is downloaded again.
  template <class BookTypeT>
  static bool CheckDownBook(BookTypeT bookType, std::string_view resUri, const engine::DateTime& resDate,
                            std::int64_t bookId) {
    return CheckDownBook(std::filesystem::path(Address::GetVexmoorPath(bookType, resUri, bookId)), resDate);
  }
  // A shelf cover: true at once when it has no package; otherwise the test above for its folder.
  template <class Cover>
    requires requires(const Cover& c) {
      c.hasFile;
      c.resDate;
      Address::GetVexmoorPath(c);
    }
  static bool CheckDownBook(const Cover& cover) {
    if (!cover.hasFile) return true;
    const std::filesystem::path package(Address::GetVexmoorPath(cover));
    engine::Debug::Log("File Path : " + package.parent_path().string());
    return CheckDownBook(package, cover.resDate);
  }
  // The same test for the local path of a package. An empty path (a package name that is not a
  // plain file name) is never on the device.
  static bool CheckDownBook(const std::filesystem::path& packagePath, const engine::DateTime& resDate);

  // --- Texts.

  // The sign-up form's e-mail check (ASCII letters, digits, "-", "_", "." and "@" only; starts
  // with a letter, digit, "-" or "_"; an "@" after the first character; a "." after the last
  // "@" that does not end the text).
  static bool IsAvailableEmailAddress(std::string_view text);
  // 1 for equal texts; otherwise the share of sour's characters that match dest at the same
  // position. 0 for an empty sour.
  static float WordCheck(std::string_view sour, std::string_view dest);
  // The web links of a text ("http://", "https://" or "www." up to the last letter or digit
  // before white space), in order.
  static std::vector<std::string> ExtraLinks(std::string_view text);

  // A word that a sentence may link: its id and the written forms to look for.
  struct LinkWord {
    int id = 0;
    std::vector<std::string> forms;
  };
  // The sentence with the first occurrence of each word form (found regardless of ASCII case)
  // turned into "<u><link=id>form</link></u>". A form that starts where another was placed, or
  // overlaps one, is left out.
  static std::string AddTMPLink(std::string_view sentence, const std::vector<LinkWord>& words);
  // The same for a sentence record with its words (a text and words with an id and sameWords).
  template <class Sentence>
    requires requires(const Sentence& s) {
      s.text;
      s.words.begin()->id;
      s.words.begin()->sameWords;
    }
  static std::string AddTMPLink(const Sentence& sentence) {
    std::vector<LinkWord> words;
    for (const auto& w : sentence.words) words.push_back({static_cast<int>(w.id), {w.sameWords.begin(), w.sameWords.end()}});
    return AddTMPLink(sentence.text, words);
  }
  // Every occurrence of each link marked as "<link><u>link</u></link>" (the longest link wins
  // where links overlap).
  static std::string AddTMPLink(std::string_view text, const std::vector<std::string>& links);
  // Every occurrence of each link coloured "<color=#338EFC>link</color>".
  static std::string ChangeHyperLinkColor(std::string_view text, const std::vector<std::string>& links);
  // Each space kept, every other character "_".
  static std::string MakeSpaceStr(std::string_view text);
  // The parameters padded with "[# Param #]" for each placeholder of text they do not fill.
  static std::vector<std::string> AutoCheckParams(std::string_view key, std::string_view text,
                                                  std::vector<std::string> params);
  // "m:ss" under an hour, "h:mm:ss" from an hour on; whole seconds, negative counts as 0.
  static std::string ConvertToSecondSimpleStr(double seconds);
  // "a.b.c" as a × 10000 + b × 100 + c; 0 with an error for anything else.
  static int GetMarketVersion(std::string_view version);
  // "yyyy-MM-dd HH:mm:ss.FFF"; throws engine::FormatError.
  static engine::DateTime ParseDateTimeDefaultFormat(std::string_view text);
  // before <= today (midnight) < after.
  static bool IsToday(const engine::DateTime& before, const engine::DateTime& after);
  // A touch on a phone; elsewhere the main mouse button going down or the mouse moving.
  static bool UserInteract();
  // The payload (middle part) of a signed token as text; empty for fewer than three parts.
  // Throws std::invalid_argument when the payload is not base64url.
  static std::string DecodeJWT(std::string_view token);
  // "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name; transparent black otherwise.
  static engine::Color ParseHtmlStringToColor(std::string_view text);
  // The samples of the clips one after another, as one mono 44100 Hz clip named "com"; null
  // when there are no samples.
  static std::shared_ptr<engine::AudioClip> AudioClipCombine(const std::vector<std::shared_ptr<engine::AudioClip>>& clips);

  // --- Less used.

  // The mean absolute value of the audio source's latest 256 output samples (first channel).
  static float GetMicWav(const engine::AudioSource& audio);
  // GetMicWav × 100, clamped to 1 … 1.3: a scale that swells with the sound.
  static float GetAveragedVolume(const engine::AudioSource& audio);

  // "TEXT_SEC" with the seconds under a minute, else "TEXT_MIN_SEC" with minutes and seconds.
  static std::string ConverToTimeString(engine::TimeSpan span);
  // Upper-case hexadecimal MD5.
  static std::string GetMD5Hash(std::span<const std::uint8_t> bytes);
  // -1, 0 or 1 as a is earlier than, equal to or later than b.
  static int CheckResDate(const engine::DateTime& a, const engine::DateTime& b);
  // An ASCII letter, digit, "-" or "_".
  static bool isAlphabet(char32_t ch);
  // Same year and day of the year as today.
  static bool IsToday(const engine::DateTime& date);
  // A point of the Bézier curve of the points at t, by repeated linear interpolation (level is
  // the number of points used, from the first).
  static engine::Vector3 ComputeBezier(int level, float t, const std::vector<engine::Vector3>& points);
  static engine::Vector3 BezierCurve(float t, engine::Vector3 p0, engine::Vector3 p1);
  // The names from the root to the object, each followed by "/".
  static std::string GetHierarchyPath(const engine::GameObject* object);
  // Destroys the object of each component and empties the list.
  template <class T>
  static void DestroyComponents(std::vector<T*>& list) {
    for (T* c : list) DestroyObjectOf(c);
    list.clear();
  }
  // A random item; throws std::out_of_range for an empty list.
  template <class T>
  static const T& pickRandom(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("pickRandom of an empty list");
    std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
    return list[pick(IEnumerableExternal::Random())];
  }
  // count distinct items in random order (all of them when there are fewer).
  template <class T>
  static std::vector<T> pickRandomList(const std::vector<T>& list, std::size_t count) {
    std::vector<T> out = IEnumerableExternal::Shuffle(list);
    if (out.size() > count) out.resize(count);
    return out;
  }
  template <class T>
  static std::vector<T> shuffle(const std::vector<T>& list) {
    return IEnumerableExternal::Shuffle(list);
  }

  // --- Typed texts.

  // The text without leading and trailing white space.
  static std::string Trim(std::string_view text);
  // Whether an address is an http(s) one (the scheme in any case).
  static bool IsWebAddress(std::string_view url);
  // Opens a web page in the browser; anything but an http(s) address is refused with a warning.
  static bool OpenWebPage(std::string_view url);

 private:
  static void DestroyObjectOf(engine::Component* c);
};
