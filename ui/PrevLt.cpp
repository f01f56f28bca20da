/*
 * Keeps the parsed rows and a loaded flag in file-wide state shared by the static methods. A
 * lookup made before any load reads and parses the resource, then searches the rows in order. A
 * failed load also sets the flag, with no rows, so lookups then end at the bracketed key.
 */
#include "ui/PrevLt.h"

#include "engine/runtime/Debug.h"
#include "engine/scene/Resources.h"
#include "ui/Lt.h"
#include "ui/TextFormat.h"

namespace {

std::vector<PrevLtData> gRows;
bool gLoaded = false;

}  // namespace

std::optional<std::string> PrevLt::ReadResource() { return engine::Resources::LoadText("PrevLt"); }

bool PrevLt::Load() {
  std::optional<std::string> text = ReadResource();
  if (!text) {
    gRows.clear();
    gLoaded = true;  // asked once; a missing resource does not get read again on every lookup
    return false;
  }
  std::string error;
  if (LoadFrom(*text, &error)) return true;
  engine::Debug::LogWarning("PrevLt: the fallback texts do not read (" + error + ")");
  gRows.clear();
  gLoaded = true;
  return false;
}

bool PrevLt::LoadFrom(std::string_view json, std::string* error) {
  auto table = Lt::ParseTable(json, error);
  if (!table) return false;
  auto rows = table->GetArray("rows");
  if (!rows || !table->ContainsKey("rows")) {
    if (error) *error = "no \"rows\" list";
    return false;
  }
  // Rows gather in a local list and replace the shared one only at the end, so a text that is
  // refused leaves the current rows as they were.
  std::vector<PrevLtData> read;
  for (JSONValue v : *rows) {
    auto row = v.Obj();
    // An entry that is not an object is skipped without failing the load.
    if (!row) continue;
    read.push_back({row->GetStr("key"), row->GetStr("kor"), row->GetStr("eng"), row->GetStr("chn")});
  }
  gRows = std::move(read);
  gLoaded = true;
  return true;
}

bool PrevLt::isLoaded() { return gLoaded; }
const std::vector<PrevLtData>& PrevLt::rows() { return gRows; }

std::string PrevLt::Get(std::string_view key, std::string_view langCode, const std::vector<std::string>& params) {
  if (!gLoaded) Load();
  for (const PrevLtData& row : gRows) {
    if (row.key != key) continue;
    std::string text = langCode == "KO" ? row.kor : langCode == "CN" ? row.chn : row.eng;
    if (!params.empty()) text = TextFormat::Format(text, TextFormat::AutoCheckParams(key, text, params));
    // Runs after the parameters are filled in, so it sees their text too.
    if (langCode == "KO") text = Lt::Translate(text);
    return text;
  }
  engine::Debug::LogWarning("'Lt' undefined string property. text_id: [ " + std::string(key) + " ]");
  return "[ " + std::string(key) + " ]";
}
