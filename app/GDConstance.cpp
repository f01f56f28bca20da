/*
 * Turns a JSON node into a typed constant, then converts its text on demand. Load settles the type
 * once and keeps the value as raw text. AsFloat and AsList parse that text at each call and do not
 * look at the type, so the caller matches the two first.
 */
#include "app/GDConstance.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/runtime/Debug.h"

std::shared_ptr<GDConstance> GDConstance::Load(const JSONObject& node) {
  auto row = std::make_shared<GDConstance>();
  row->id = node.GetStr("Cid");
  row->value = node.GetStr("Value");

  std::optional<ConstanceValType> type;
  const engine::json::Value* types = node.GetValue("Types");
  if (types && types->IsNumber()) {
    const double n = node.GetNumber("Types");
    // A fraction such as 1.5 leaves the type empty; 1 becomes FLOAT, and a number outside the enum
    // is left to the check below.
    if (n == std::floor(n)) type = static_cast<ConstanceValType>(static_cast<int>(n));
  } else {
    type = NCore::ParseEnum<ConstanceValType>(node.GetStr("Types"));
  }
  if (!type || !NCore::IsDefined(*type)) {
    engine::Debug::LogWarning("GDConstance " + row->id + ": \"Types\" names no value type: " + node.ToString());
    return nullptr;
  }
  row->type = *type;
  return row;
}

std::optional<float> GDConstance::AsFloat() const {
  std::string_view text = Trim(value);
  // from_chars takes no leading plus, so "+2.5" is read from the "2".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The parse must use up the whole text, so "3px" is refused; from_chars also accepts "inf" and
  // "nan", hence the finite check.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(n)) {
    engine::Debug::LogWarning("GDConstance " + id + ": \"" + value + "\" is not a number");
    return std::nullopt;
  }
  return n;
}

std::optional<std::vector<float>> GDConstance::AsList() const {
  std::optional<JSONArray> array = JSONArray::Parse(value);
  if (!array) {
    engine::Debug::LogWarning("GDConstance " + id + ": \"" + value + "\" is not a JSON array");
    return std::nullopt;
  }
  std::vector<float> out;
  out.reserve(array->Length());
  for (std::size_t i = 0; i < array->Length(); ++i) {
    const JSONValue element = (*array)[i];
    if (element.kind() != engine::json::Kind::Number) {
      engine::Debug::LogWarning("GDConstance " + id + ": element " + std::to_string(i) + " of \"" + value +
                                "\" is not a number");
      // One bad element drops the whole list, so the positions of a returned list match the JSON.
      return std::nullopt;
    }
    out.push_back(static_cast<float>(element.Number()));
  }
  return out;
}
