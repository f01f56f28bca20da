/*
 * Implements the helpers the screens share: checking and clearing downloaded books, finding and
 * marking links, reading versions, tokens and colours, and smaller work on dates, audio, curves
 * and game objects. The public functions are static and lean on a few file-local helpers:
 * ExtraLinks rests on the character tests, and the marking functions that take a list of links run
 * through MarkAll. Text is decoded to code points where characters are compared or classified one
 * by one. UserInteract keeps state between calls, and CheckDownBook can delete a folder.
 */
#include "ui/Utils.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/AssetManager.h"
#include "app/BookStamp.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/codec/Base64.h"
#include "engine/device/Application.h"
#include "engine/gui/Input.h"
#include "engine/gui/Utf8.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "ui/Lt.h"
#include "ui/TextFormat.h"

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes from 0x80 up are left alone and the length is kept, so a position found in the lowered
// copy is valid in the original UTF-8 text.
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

// White space and word characters as the link pattern's \S and \b see them: letters, digits and
// connector marks of any script are word characters, punctuation and symbols are not.
bool IsSpace(char32_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsWord(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  // U+1680 lies in none of the ranges below, so without this test that space would come out as a
  // word character.
  if (IsSpace(c)) return false;
  if (c <= 0xBF || c == 0xD7 || c == 0xF7) return false;   // Latin-1 signs
  if (c >= 0x2000 && c <= 0x2BFF) return false;              // punctuation, arrows, symbols
  if (c >= 0x3000 && c <= 0x303F) return false;              // CJK punctuation
  if (c >= 0xFE30 && c <= 0xFE4F) return false;              // CJK compatibility forms
  if (c >= 0xFF00 && c <= 0xFF0F) return false;              // full-width signs
  if (c >= 0xFF1A && c <= 0xFF20) return false;
  if (c >= 0xFF3B && c <= 0xFF40) return c == 0xFF3F;        // full-width low line is a connector
  if (c >= 0xFF5B && c <= 0xFF65) return false;
  if (c >= 0x1F000 && c <= 0x1FAFF) return false;            // emoji and pictographs
  return true;
}

// Only text is folded, so prefix has to be lower case already. at may not exceed text.size(), or
// the unsigned subtraction would wrap and the length test would pass.
bool StartsWithNoCase(const std::u32string& text, std::size_t at, std::u32string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char32_t c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    if (c != prefix[i]) return false;
  }
  return true;
}

// Replaces each occurrence of any of the texts by wrap(text); where several match at one place
// the longest wins.
template <class Wrap>
std::string MarkAll(std::string_view text, const std::vector<std::string>& items, Wrap wrap) {
  // Empty items are dropped because they would match everywhere with a length of zero, and the
  // scan below would never advance.
  std::vector<std::string> links;
  for (const auto& l : items)
    if (!l.empty() && std::find(links.begin(), links.end(), l) == links.end()) links.push_back(l);
  std::sort(links.begin(), links.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    auto hit = std::find_if(links.begin(), links.end(), [&](const std::string& l) { return text.substr(i).starts_with(l); });
    if (hit == links.end()) {
      out += text[i++];
      continue;
    }
    out += wrap(*hit);
    i += hit->size();
  }
  return out;
}

// from_chars stops at the first foreign character and takes a minus sign, so "12a" is caught by
// the end test and "-5" by the range test. A number too large for int comes back as an error code
// and is refused too.
bool ParseWhole(std::string_view text, int& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// ---- book packages ----

bool Utils::CheckDownBook(const std::filesystem::path& packagePath, const engine::DateTime& resDate) {
  if (packagePath.empty()) return false;
  const std::filesystem::path folder = packagePath.parent_path();
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
  // The stamp written when unpacking finished says when the book was made; a folder without one
  // holds no complete book.
  // A book being downloaded or unpacked is not there yet, and its folder is the downloader's.
  if (AssetManager::IsFilling(folder)) return false;
  // A stamp equal to resDate is still current. An older stamp and a missing one both fall through
  // to the removal, so the filling test has to come first or a folder in use would be deleted.
  if (auto madeAt = BookStamp::MadeAt(folder); madeAt && *madeAt >= resDate) return true;
  std::filesystem::remove_all(folder, ec);
  if (ec) {
    // Offering the download again would only fail in the same folder.
    engine::Debug::LogWarning("Book folder \"" + folder.string() + "\" not removed: " + ec.message());
    return true;
  }
  return false;
}

// ---- texts ----

bool Utils::IsAvailableEmailAddress(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                    c == '.' || c == '@';
    if (!ok) return false;
  }
  if (text.front() == '.' || text.front() == '@') return false;
  const std::size_t at = text.rfind('@');
  if (at == std::string_view::npos || at == 0) return false;
  const std::size_t dot = text.rfind('.');
  return dot != std::string_view::npos && dot > at && dot + 1 < text.size();
}

float Utils::WordCheck(std::string_view sour, std::string_view dest) {
  if (sour == dest) return 1.0f;
  const std::u32string a = engine::Utf8::Decode(sour);
  const std::u32string b = engine::Utf8::Decode(dest);
  if (a.empty()) return 0.0f;
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t same = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] == b[i]) ++same;
  // Dividing by sour's length makes the argument order matter: "cats" against "cat" gives 3/4, the
  // reverse 3/3. Matching is by position, so "cat" against "xcat" gives 0, as the extra character
  // shifts the rest.
  return static_cast<float>(same) / static_cast<float>(a.size());
}

std::vector<std::string> Utils::ExtraLinks(std::string_view text) {
  static constexpr std::u32string_view kPrefixes[] = {U"https://", U"http://", U"www."};
  const std::u32string s = engine::Utf8::Decode(text);
  // True where a word character meets a non-word one. Both ends of the text count as non-word, so
  // a link may start at 0 or end at s.size().
  auto boundary = [&](std::size_t p) {
    const bool before = p > 0 && IsWord(s[p - 1]);
    const bool after = p < s.size() && IsWord(s[p]);
    return before != after;
  };
  std::vector<std::string> links;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t prefix = 0;
    if (boundary(i)) {
      for (auto p : kPrefixes)
        if (StartsWithNoCase(s, i, p)) {
          prefix = p.size();
          break;
        }
    }
    if (prefix == 0) {
      ++i;
      continue;
    }
    // The run of non-space characters after the prefix, then back to the last word boundary.
    std::size_t runEnd = i + prefix;
    while (runEnd < s.size() && !IsSpace(s[runEnd])) ++runEnd;
    std::size_t end = runEnd;
    while (end > i + prefix && !boundary(end)) --end;
    if (end == i + prefix) {
      ++i;
      continue;
    }
    links.push_back(engine::Utf8::Encode(std::u32string_view(s).substr(i, end - i)));
    i = end;
  }
  return links;
}

// Forms are placed first and the output is written afterwards, so positions refer to the untouched
// sentence. Only a form's first occurrence is tried; if that is taken, later ones are not
// searched. Earlier words win: with "ice cream" placed at 0 with length 9, "cream" at 4 overlaps
// and is left out.
std::string Utils::AddTMPLink(std::string_view sentence, const std::vector<LinkWord>& words) {
  struct Placed {
    std::size_t pos;
    std::size_t length;
    int id;
    std::string form;
  };
  const std::string lower = AsciiLower(sentence);
  std::vector<Placed> placed;
  for (const LinkWord& word : words) {
    for (const std::string& form : word.forms) {
      if (form.empty()) continue;
      const std::size_t pos = lower.find(AsciiLower(form));
      if (pos == std::string::npos) continue;
      const bool taken = std::any_of(placed.begin(), placed.end(), [&](const Placed& p) {
        return pos < p.pos + p.length && p.pos < pos + form.size();
      });
      if (taken) continue;
      placed.push_back({pos, form.size(), word.id, form});
    }
  }
  // The loop below copies the gaps between neighbouring forms, which needs ascending positions.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.pos < b.pos; });
  std::string out;
  std::size_t from = 0;
  for (const Placed& p : placed) {
    out.append(sentence.substr(from, p.pos - from));
    out += "<u><link=" + std::to_string(p.id) + ">" + p.form + "</link></u>";
    from = p.pos + p.length;
  }
  out.append(sentence.substr(from));
  return out;
}

std::string Utils::AddTMPLink(std::string_view text, const std::vector<std::string>& links) {
  return MarkAll(text, links, [](const std::string& l) { return "<link><u>" + l + "</u></link>"; });
}

std::string Utils::ChangeHyperLinkColor(std::string_view text, const std::vector<std::string>& links) {
  return MarkAll(text, links, [](const std::string& l) { return "<color=#338EFC>" + l + "</color>"; });
}

std::string Utils::MakeSpaceStr(std::string_view text) {
  std::string out;
  for (char32_t c : engine::Utf8::Decode(text)) out += c == U' ' ? ' ' : '_';
  return out;
}

std::vector<std::string> Utils::AutoCheckParams(std::string_view key, std::string_view text,
                                                std::vector<std::string> params) {
  return TextFormat::AutoCheckParams(key, text, std::move(params));
}

std::string Utils::ConvertToSecondSimpleStr(double seconds) {
  // Fractions are cut off, so 75.9 shows as "1:15". NaN fails the comparison and counts as 0.
  const long long total = seconds > 0 ? static_cast<long long>(seconds) : 0;
  char buffer[48];
  if (total < 3600)
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", total / 60, total % 60);
  else
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", total / 3600, total % 3600 / 60, total % 60);
  return buffer;
}

int Utils::GetMarketVersion(std::string_view version) {
  if (version.empty()) {
    engine::Debug::LogError("ClientVersion is Empty");
    return 0;
  }
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t dot = version.find('.', from);
    parts.push_back(version.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  int a = 0, b = 0, c = 0;
  const bool numbers = parts.size() == 3 && ParseWhole(parts[0], a) && ParseWhole(parts[1], b) && ParseWhole(parts[2], c);
  // "1.2.3" becomes 10000 + 200 + 3 = 10203. The sum is formed in long long so that a large first
  // number reaches the limit test below instead of overflowing int; -1 marks a text that did not
  // parse.
  const long long value = numbers ? a * 10000LL + b * 100LL + c : -1;
  if (value < 0 || value > std::numeric_limits<int>::max()) {
    engine::Debug::LogError("ClientVersion is not three numbers: " + std::string(version));
    return 0;
  }
  return static_cast<int>(value);
}

engine::DateTime Utils::ParseDateTimeDefaultFormat(std::string_view text) {
  return engine::DateTime::ParseExact(text, engine::DateTime::DefaultFormat);
}

bool Utils::IsToday(const engine::DateTime& before, const engine::DateTime& after) {
  const engine::DateTime today = engine::DateTime::Today();
  return before <= today && today < after;
}

bool Utils::UserInteract() {
  if (engine::Application::isMobilePlatform()) return engine::Input::GetMouseButton(0);
  if (engine::Input::GetMouseButtonDown(0)) return true;
  // The mouse's motion in this frame: its position against the one seen in an earlier frame.
  static engine::Vector3 seen;
  static std::uint64_t seenFrame = 0;
  static bool moved = false;
  const std::uint64_t frame = engine::Engine::Find() ? engine::Engine::Find()->frameCount() : 0;
  // Only the first call to get here in a frame compares positions; later ones return the stored
  // answer. Comparing again would measure against the position just stored and lose the motion.
  if (frame != seenFrame) {
    const engine::Vector3 now = engine::Input::mousePosition();
    moved = now.x != seen.x || now.y != seen.y;
    seen = now;
    seenFrame = frame;
  }
  return moved;
}

// Too few parts give an empty text, but a payload that cannot be decoded throws, so callers have
// to handle both outcomes.
std::string Utils::DecodeJWT(std::string_view token) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t dot = token.find('.', from);
    parts.push_back(token.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
    if (dot == std::string_view::npos) break;
    from = dot + 1;
  }
  if (parts.size() < 3) return "";
  auto decoded = engine::Base64::DecodeUrl(parts[1]);
  if (!decoded) throw std::invalid_argument("DecodeJWT: the payload is not base64url");
  return std::string(decoded->begin(), decoded->end());
}

engine::Color Utils::ParseHtmlStringToColor(std::string_view text) {
  struct Named {
    std::string_view name;
    std::uint32_t rgb;
  };
  static constexpr Named kNames[] = {
      {"red", 0xFF0000},     {"cyan", 0x00FFFF},   {"blue", 0x0000FF},  {"darkblue", 0x0000A0}, {"lightblue", 0xADD8E6},
      {"purple", 0x800080},  {"yellow", 0xFFFF00}, {"lime", 0x00FF00},  {"fuchsia", 0xFF00FF},  {"white", 0xFFFFFF},
      {"silver", 0xC0C0C0},  {"grey", 0x808080},   {"gray", 0x808080},  {"black", 0x000000},    {"orange", 0xFFA500},
      {"brown", 0xA52A2A},   {"maroon", 0x800000}, {"green", 0x008000}, {"olive", 0x808000},    {"navy", 0x000080},
      {"teal", 0x008080},    {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
  };
  constexpr engine::Color kNone{0, 0, 0, 0};
  if (text.empty()) return kNone;
  if (text.front() != '#') {
    const std::string lower = AsciiLower(text);
    for (const Named& n : kNames) {
      if (n.name == lower)
        return {((n.rgb >> 16) & 0xFF) / 255.0f, ((n.rgb >> 8) & 0xFF) / 255.0f, (n.rgb & 0xFF) / 255.0f, 1};
    }
    return kNone;
  }
  const std::string_view hex = text.substr(1);
  if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return kNone;
  std::array<float, 4> channel{0, 0, 0, 1};
  const bool shortForm = hex.size() <= 4;
  const std::size_t count = shortForm ? hex.size() : hex.size() / 2;
  for (std::size_t i = 0; i < count; ++i) {
    int value = 0;
    if (shortForm) {
      const int d = HexDigit(hex[i]);
      if (d < 0) return kNone;
      // Repeats the digit, as 16 * d + d: F becomes 255 and 8 becomes 136, the same as FF and 88.
      value = d * 17;
    } else {
      const int hi = HexDigit(hex[2 * i]);
      const int lo = HexDigit(hex[2 * i + 1]);
      if (hi < 0 || lo < 0) return kNone;
      value = hi * 16 + lo;
    }
    channel[i] = static_cast<float>(value) / 255.0f;
  }
  return {channel[0], channel[1], channel[2], channel[3]};
}

std::shared_ptr<engine::AudioClip> Utils::AudioClipCombine(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
  std::vector<float> samples;
  for (const auto& clip : clips) {
    if (!clip) continue;
    // Samples are joined as they are, without resampling or mixing channels, so the clips need to
    // be mono at 44100 Hz already to match the format given to the result.
    std::vector<float> data(static_cast<std::size_t>(clip->samples()) * static_cast<std::size_t>(clip->channels()));
    clip->GetData(data, 0);
    samples.insert(samples.end(), data.begin(), data.end());
  }
  if (samples.empty()) return nullptr;
  return engine::AudioClip::FromSamples("com", std::move(samples), 1, 44100);
}

// ---- less used ----

std::string Utils::ConverToTimeString(engine::TimeSpan span) {
  const long long minutes = static_cast<long long>(span.TotalMinutes());
  if (minutes <= 0) return Lt::text("TEXT_SEC", span.Seconds());
  return Lt::text("TEXT_MIN_SEC", minutes, span.Seconds());
}

std::string Utils::GetMD5Hash(std::span<const std::uint8_t> bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
    throw std::runtime_error("MD5 digest failed");
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // The high half goes first, so byte 0x3A gives "3A"; MD5's 16 bytes make 32 characters.
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0xF];
  }
  return out;
}

int Utils::CheckResDate(const engine::DateTime& a, const engine::DateTime& b) { return a < b ? -1 : (b < a ? 1 : 0); }

bool Utils::isAlphabet(char32_t ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
}

bool Utils::IsToday(const engine::DateTime& date) {
  const engine::DateTime today = engine::DateTime::Today();
  return date.Year() == today.Year() && date.DayOfYear() == today.DayOfYear();
}

engine::Vector3 Utils::ComputeBezier(int level, float t, const std::vector<engine::Vector3>& points) {
  // level is cut to the number of points there are; a level of zero or below, or an empty list,
  // gives the default vector.
  const std::size_t n = std::min(points.size(), level > 0 ? static_cast<std::size_t>(level) : std::size_t{0});
  if (n == 0) return {};
  std::vector<engine::Vector3> p(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n));
  // Each pass turns k + 1 points into the k points between neighbours, until one is left: x values
  // 0, 4, 2 at t = 0.5 become 2, 3 and then 2.5. One array is enough because i ascends, so p[i +
  // 1] still holds the previous pass's value.
  for (std::size_t k = n - 1; k > 0; --k)
    for (std::size_t i = 0; i < k; ++i) p[i] = BezierCurve(t, p[i], p[i + 1]);
  return p[0];
}

engine::Vector3 Utils::BezierCurve(float t, engine::Vector3 p0, engine::Vector3 p1) {
  return {p0.x + (p1.x - p0.x) * t, p0.y + (p1.y - p0.y) * t, p0.z + (p1.z - p0.z) * t};
}

std::string Utils::GetHierarchyPath(const engine::GameObject* object) {
  std::vector<const engine::GameObject*> chain;
  // Collected from the object upwards and then read backwards, so the root comes first; a null
  // object gives an empty path.
  for (const engine::GameObject* g = object; g; g = g->parent()) chain.push_back(g);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += (*it)->name + "/";
  return out;
}

void Utils::DestroyObjectOf(engine::Component* c) {
  // The whole game object goes, not just the component. Null and no longer alive components are
  // skipped, but c must still point to an existing component, since IsAlive is called on it.
  if (c && c->IsAlive()) engine::Destroy(c->gameObject());
}

float Utils::GetMicWav(const engine::AudioSource& audio) {
  std::array<float, 256> samples{};
  audio.GetOutputData(samples, 0);
  float sum = 0;
  for (float s : samples) sum += std::fabs(s);
  return sum / static_cast<float>(samples.size());
}

float Utils::GetAveragedVolume(const engine::AudioSource& audio) {
  // The result varies only for means between 0.01 and 0.013: 0.012 gives 1.2, while silence gives
  // 1 and anything louder 1.3.
  return std::clamp(GetMicWav(audio) * 100.0f, 1.0f, 1.3f);
}

std::string Utils::Trim(std::string_view text) {
  // isspace is undefined for most negative values, which UTF-8 bytes can take where char is
  // signed, hence the cast.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool Utils::IsWebAddress(std::string_view url) {
  std::string lower(url.substr(0, 8));
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
}

// The address test comes first so that other schemes, such as "file:", do not reach OpenURL, whose
// own answer is returned otherwise.
bool Utils::OpenWebPage(std::string_view url) {
  if (!IsWebAddress(url)) {
    engine::Debug::LogWarning("Utils: not opening a page that is no web address");
    return false;
  }
  return engine::Application::OpenURL(url);
}
