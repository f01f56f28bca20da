/*
 * Builds an Avatar from one character object of a reply and works out its age. Plain fields go
 * straight through the JSON accessors, while the character number, birth year and sex take readers
 * that fall back to a default instead of failing. Those readers rest on ToInt32 and ParseWhole,
 * which hand back an empty optional for an unusable value, so a real 0 stays distinct from a
 * failed read.
 */
#include "account/Avatar.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/runtime/DateTime.h"
#include "engine/runtime/Debug.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Drops the fraction towards zero, so 3.9 gives 3 and -3.9 gives -3. The range is checked before
// the cast because casting a double that does not fit is undefined behaviour in C++.
std::optional<std::int32_t> ToInt32(double n) {
  if (!std::isfinite(n)) return std::nullopt;
  double t = std::trunc(n);
  if (t < std::numeric_limits<std::int32_t>::min() || t > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(t);
}

std::optional<std::int32_t> ParseWhole(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  // std::from_chars takes a leading minus but no plus, so the plus is removed first.
  if (text.front() == '+') text.remove_prefix(1);
  std::int32_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be used up: "12abc" stops at the "a" here and again in the double parse
  // below, and so gives no value.
  if (ec == std::errc() && end == text.data() + text.size()) return n;
  // "1990.0" and the like: a number written as a text.
  double d = 0;
  auto [dend, dec] = std::from_chars(text.data(), text.data() + text.size(), d);
  if (dec == std::errc() && dend == text.data() + text.size()) return ToInt32(d);
  return std::nullopt;
}

}  // namespace

const std::string Avatar::strNpcMName =
    "Aaron,Adam,Alan,Albert,Alex,Andrew,Anthony,Arthur,Ben,Brian,Carl,Charles,Chris,Daniel,David,Dennis,"
    "Edward,Eric,Frank,Fred,George,Harry,Henry,Jack,Jacob,James,Jason,John,Joseph,Kevin,Leo,Louis,Mark,"
    "Martin,Matthew,Michael,Nathan,Nick,Oliver,Oscar,Paul,Peter,Ryan,Sam,Scott,Simon,Thomas,Tom,Victor,William";

const std::string Avatar::strNpcFName =
    "Abigail,Alice,Amanda,Amy,Anna,Barbara,Bella,Betty,Carol,Chloe,Claire,Daisy,Diana,Dorothy,Eleanor,Ella,"
    "Emily,Emma,Eva,Fiona,Grace,Hannah,Helen,Ivy,Jane,Jessica,Julia,Kate,Laura,Lily,Linda,Lucy,Mary,Megan,"
    "Mia,Nancy,Nora,Olivia,Paula,Rachel,Rose,Ruby,Sarah,Sophia,Stella,Susan,Tina,Victoria,Wendy,Zoe";

std::int32_t Avatar::ReadWholeNumber(const JSONObject& json, std::string_view key) {
  const engine::json::Value* v = json.GetValue(key);
  if (!v) return json.GetInt(key);  // the accessor's own missing-key path
  // Stays empty for a value that is neither number nor text, such as null or a boolean, which then
  // ends in the warning below.
  std::optional<std::int32_t> n;
  if (v->IsNumber())
    n = ToInt32(v->AsNumber());
  else if (v->IsString())
    n = ParseWhole(json.GetStr(key));
  if (n) return *n;
  engine::Debug::LogWarning("Character record: \"" + std::string(key) + "\" is not a whole number (" +
                            json.Get(key).ToString() + "); read as 0");
  return 0;
}

SexType Avatar::ReadSex(const JSONObject& json, std::string_view key) {
  const engine::json::Value* v = json.GetValue(key);
  if (!v || v->IsNull()) return SexType::M;
  std::optional<SexType> sex;
  if (v->IsNumber()) {
    // The cast can yield a value that is no member, for example 7; the IsDefined test below turns
    // that into M with a warning.
    if (auto n = ToInt32(v->AsNumber())) sex = static_cast<SexType>(*n);
  } else if (v->IsString()) {
    std::string text = json.GetStr(key);
    // A blank text counts as not given, so it reads as M without a warning.
    if (Trim(text).empty()) return SexType::M;
    sex = NCore::ParseEnum<SexType>(text);
  }
  if (sex && NCore::IsDefined(*sex)) return *sex;
  engine::Debug::LogWarning("Character record: unknown \"" + std::string(key) + "\" " + json.Get(key).ToString() +
                            "; read as M");
  return SexType::M;
}

Avatar::Avatar(const JSONObject& json) {
  id = ReadWholeNumber(json, "no");
  pId = json.GetInt("p_id");
  gold = json.GetInt("item_money");
  wordLevel = json.GetInt("level_by_word");
  cogLevel = json.GetInt("level_by_cog");
  stageLevel = json.GetInt("stage_level");
  bookLevel = json.GetInt("book_level");
  exp = json.GetInt("level_up_exp");
  maxExp = json.GetInt("level_up_exp_max");
  birthYear = ReadWholeNumber(json, "birth_year");
  nick = json.GetStr("nickname");
  isAttend = json.GetStr("TODAY_ATTEND") == "Y";
  attendCount = json.GetInt("ATTEND_COUNT");
  academyCode = json.GetStr("sns_id");
  studentCode = json.GetStr("sns_user_id");
  academyType = static_cast<AcademyType>(json.GetInt("sns_institute_pid"));

  if (std::optional<JSONArray> items = json.GetArray("inventory")) {
    for (std::size_t i = 0; i < items->Length(); ++i) {
      JSONValue item = (*items)[i];
      if (item.kind() != engine::json::Kind::Number) {
        engine::Debug::LogWarning("Character record: inventory item " + item.ToString() + " is not a number; left out");
        continue;
      }
      // A number outside the 32-bit range is left out without a warning; the other items keep
      // their order.
      if (auto n = ToInt32(item.Number())) _inventory.push_back(*n);
    }
  }

  // Filled and stored whatever the keys hold, so deco is set on each Avatar built here, while the
  // other constructors leave it empty.
  AvatarDecoInfo look;
  look.bg = json.GetInt("item_bg");
  look.charType = json.GetInt("sex_type");
  look.hair = json.GetInt("item_hair_current");
  look.clothes = json.GetInt("item_shirts_current");
  look.acc = json.GetInt("item_accessory_current");
  look.sex = ReadSex(json, "sex");
  deco = look;
}

Avatar::Avatar(std::int32_t level, SexType /*sex: not kept*/, std::string name)
    : wordLevel(level), cogLevel(level), nick(std::move(name)), isAttend(true) {}

// Compares years only: a birth year of 2015 gives 9 throughout 2024, before and after the
// birthday.
std::int32_t Avatar::age() const { return engine::DateTime::Now().Year() - birthYear; }
