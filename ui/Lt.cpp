/*
 * Answers text lookups from one shared table, or from PrevLt while `_loadPrevText` is set. Load
 * picks the table from the cached file or the download and hands it to SetTextData, which clears
 * that flag. Get then reads the key's entry, fills in parameters and, for Korean, runs the
 * particle translator. KoOriText and EnOriText read the table directly, so they give an empty text
 * while it has no entry for the key.
 */
#include "ui/Lt.h"

#include <cctype>

#include "engine/runtime/DateTime.h"
#include "engine/runtime/Debug.h"
#include "engine/storage/AtomicFile.h"
#include "engine/web/WebRequest.h"
#include "ui/JosaTranslator.h"
#include "ui/PrevLt.h"
#include "ui/TextFormat.h"

bool Lt::_loadPrevText = true;
std::function<std::string()> Lt::languageSource;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// A language table is a few hundred kilobytes; anything far larger is not one.
constexpr std::size_t kMaxCacheBytes = 64u << 20;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Percent-encodes what may not stand in a query as it is (the version holds a space).
std::string QueryEscape(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == ':') {
      out += ch;
    } else {
      out += '%';
      // High four bits first, then the low four: a space is 0x20, so it becomes "%20".
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

Lt& Lt::instance() {
  static Lt lt;
  return lt;
}

TextProcessor& Lt::Processor() {
  // Built on the first call and never deleted, so it stays usable while other statics are
  // destroyed at exit.
  static TextProcessor* processor = [] {
    auto* p = new TextProcessor();
    p->Add(std::make_shared<JosaTranslator>());
    return p;
  }();
  return *processor;
}

// Get compares the code with "KO" exactly, so a source that gives "ko" must be upper-cased to have
// its particles chosen.
std::string Lt::CurrentLanguage() { return Upper(languageSource ? languageSource() : std::string("EN")); }

std::string Lt::Translate(std::string_view text) { return Processor().Translate(text); }

std::string Lt::Get(std::string_view key, std::string_view langCode, const std::vector<std::string>& params) {
  try {
    if (_loadPrevText) return PrevLt::Get(key, langCode, params);
    std::string text;
    // A missing entry, a missing column and an empty text all leave `text` empty and end in the
    // warning below.
    if (auto entry = instance().textData.GetObject(key)) text = entry->GetStr(langCode);
    if (!text.empty()) {
      if (!params.empty()) text = TextFormat::Format(text, TextFormat::AutoCheckParams(key, text, params));
      // Runs after the parameters are filled, because the inserted word decides the particle: 서울
      // before (을,를) ends in a consonant and gives 서울을.
      if (langCode == "KO") text = Translate(text);
      return text;
    }
    engine::Debug::LogWarning("'Lt' undefined string property. text_id: [ " + std::string(key) + " ]");
    return "[ " + std::string(key) + " ]";
  } catch (const std::exception&) {
    throw LtError("Lt Error: " + std::string(key));
  }
}

std::string Lt::KoOriText(std::string_view key) {
  auto entry = instance().textData.GetObject(key);
  return entry ? entry->GetStr("KO") : std::string();
}

std::string Lt::EnOriText(std::string_view key) {
  auto entry = instance().textData.GetObject(key);
  return entry ? entry->GetStr("EN") : std::string();
}

void Lt::SetTextData(JSONObject table) {
  instance().textData = std::move(table);
  _loadPrevText = false;
}

void Lt::Reset() {
  // Assigns a new object instead of emptying the old one, so other handles to the old table keep
  // their entries.
  instance().textData = JSONObject();
  _loadPrevText = true;
}

std::string Lt::CachePath(const std::string& gameDataFolder) { return gameDataFolder + "/language.json"; }

std::string Lt::DownloadUrl(std::string_view cdnBase, std::string_view version) {
  return std::string(cdnBase) + "/language.json?" + QueryEscape(version);
}

std::optional<JSONObject> Lt::ParseTable(std::string_view text, std::string* error) {
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  return JSONObject::Parse(text, error);
}

bool Lt::MakeLanguageJson(const std::string& gameDataFolder, std::string_view json) {
  std::string data(kBom);
  data += json;
  std::string error;
  if (engine::AtomicFile::Write(CachePath(gameDataFolder), data, 0600, &error)) return true;
  engine::Debug::LogWarning("Lt: the language table cannot be cached (" + error + ")");
  return false;
}

engine::Routine Lt::Load(LtSource source) {
  const std::string path = CachePath(source.gameDataFolder);
  std::optional<JSONObject> cached;
  engine::AtomicFile::ReadResult file = engine::AtomicFile::Read(path, kMaxCacheBytes);
  if (file.status == engine::AtomicFile::ReadStatus::Ok) {
    std::string error;
    cached = ParseTable(file.data, &error);
    if (!cached) engine::Debug::LogWarning("Lt: the cached language table does not read (" + error + ")");
  } else if (file.status != engine::AtomicFile::ReadStatus::Missing) {
    engine::Debug::LogWarning("Lt: the cached language table cannot be read (" + file.error + ")");
  }

  if (cached) {
    engine::DateTime cachedVer, currentVer;
    // Both versions must parse as dates; otherwise the cached copy is only the fallback for a
    // failed download.
    if (engine::DateTime::TryParse(cached->GetStr("ver"), cachedVer) &&
        engine::DateTime::TryParse(source.version, currentVer) && cachedVer >= currentVer) {
      SetTextData(*cached);
      co_return;
    }
  }

  engine::WebRequest request = engine::WebRequest::Get(DownloadUrl(source.cdnBase, source.version));
  request.Send();
  // The request is a local of the coroutine, so it outlives the wait and the reference stays
  // valid.
  co_await engine::Until([&request] { return request.isDone(); });

  std::optional<JSONObject> downloaded;
  if (request.result() == engine::WebResult::Success) {
    std::string error;
    downloaded = ParseTable(request.text(), &error);
    if (!downloaded) engine::Debug::LogWarning("Lt: the downloaded language table does not read (" + error + ")");
  } else {
    engine::Debug::LogWarning("Lt: the language table did not download (" + request.error() + ")");
  }

  if (!downloaded) {
    if (cached)
      SetTextData(*cached);
    else
      _loadPrevText = true;
    co_return;
  }
  // Stamped before the table is written out, since the next Load compares this "ver" with the
  // announced version.
  downloaded->SetStr("ver", source.version);
  // The result is ignored: a failed write only leaves the cache as it was, and the download is
  // still installed.
  MakeLanguageJson(source.gameDataFolder, downloaded->ToString());
  SetTextData(*downloaded);
}
