/*
 * Reads single members of a JSON node into C++ values, accepting both native JSON values and
 * texts. Each reader first runs CheckAttribute, which warns about a missing or null member, and
 * then tries the kinds it understands. What it cannot convert goes through Unreadable, so falling
 * back to the default leaves a warning. The node is not changed and no state is kept between
 * calls.
 */
#include "app/GDRow.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

template <class N>
std::optional<N> ParseNumber(std::string_view text) {
  text = GDRowFields::Trim(text);
  N n{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Stopping before the end of the text is a failure, so "12a" gives nothing rather than 12; an
  // overflowing number is reported through ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // "inf" and "nan" parse as floating-point numbers but are no usable data.
  if constexpr (std::is_floating_point_v<N>)
    if (!std::isfinite(n)) return std::nullopt;
  return n;
}

}  // namespace

std::string_view GDRowFields::Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

bool GDRowFields::CheckAttribute(const JSONObject& node, std::string_view name) {
  const engine::json::Value* v = node.GetValue(name);
  if (v && !v->IsNull()) return true;
  engine::Debug::LogWarning("not found attribute: " + std::string(name) + ", node: " + node.ToString());
  return false;
}

void GDRowFields::Unreadable(const JSONObject& node, std::string_view name, std::string_view kind) {
  engine::Debug::LogWarning("attribute " + std::string(name) + " is not " + std::string(kind) + ": " +
                            node.Get(name).ToString());
}

std::optional<std::int32_t> GDRowFields::WholeNumber(const JSONObject& node, std::string_view name) {
  const engine::json::Value* v = node.GetValue(name);
  // The member must exist here: callers run CheckAttribute first, so v is not null.
  if (v->IsNumber()) {
    const double n = node.GetNumber(name);
    // The range is tested before the cast because converting a double that does not fit an int32
    // is undefined. 2.5 fails the floor test, and so does NaN, which is unequal to itself.
    if (n != std::floor(n) || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return static_cast<std::int32_t>(n);
  }
  if (v->IsString()) return ParseNumber<std::int32_t>(node.GetStr(name));
  return std::nullopt;
}

std::string GDRowFields::GetStr(const JSONObject& node, std::string_view name, std::string def) {
  if (!CheckAttribute(node, name)) return def;
  const engine::json::Value* v = node.GetValue(name);
  if (v->IsString()) return node.GetStr(name);
  // Numbers and booleans are turned into text instead of being refused; only arrays and objects
  // reach the warning.
  if (v->IsNumber() || v->IsBool()) return node.Get(name).ToString();
  Unreadable(node, name, "a text");
  return def;
}

std::int32_t GDRowFields::GetInt(const JSONObject& node, std::string_view name, std::int32_t def) {
  if (!CheckAttribute(node, name)) return def;
  if (std::optional<std::int32_t> n = WholeNumber(node, name)) return *n;
  Unreadable(node, name, "a whole number");
  return def;
}

float GDRowFields::GetFloat(const JSONObject& node, std::string_view name, float def) {
  if (!CheckAttribute(node, name)) return def;
  const engine::json::Value* v = node.GetValue(name);
  if (v->IsNumber()) return static_cast<float>(node.GetNumber(name));
  if (v->IsString())
    if (std::optional<float> n = ParseNumber<float>(node.GetStr(name))) return *n;
  Unreadable(node, name, "a number");
  return def;
}

bool GDRowFields::GetBool(const JSONObject& node, std::string_view name, bool def) {
  if (!CheckAttribute(node, name)) return def;
  const engine::json::Value* v = node.GetValue(name);
  if (v->IsBool()) return node.GetBool(name);
  // The match is exact: "y" and " Y" are both false, without a warning.
  if (v->IsString()) return node.GetStr(name) == "Y";
  Unreadable(node, name, "a flag");
  return def;
}

std::vector<std::string> GDRowFields::GetList(const JSONObject& node, std::string_view name) {
  std::vector<std::string> out;
  if (!CheckAttribute(node, name)) return out;
  const engine::json::Value* v = node.GetValue(name);
  std::optional<JSONArray> array;
  if (v->IsArray()) {
    array = node.GetArray(name);
  } else if (v->IsString()) {
    const std::string text = node.GetStr(name);
    const std::string_view trimmed = Trim(text);
    // A leading bracket commits the text to JSON. If the parse fails the result is empty, so
    // "[1,2" does not become the items "[1" and "2".
    if (!trimmed.empty() && trimmed.front() == '[') {
      array = JSONArray::Parse(trimmed);
      if (!array) {
        Unreadable(node, name, "a list");
        return out;
      }
    } else {
      std::string_view rest = trimmed;
      // Each pass takes the text up to the next comma, or all of it when there is none. "a, b,,c"
      // gives "a", "b", "" and "c": empty items keep their place.
      while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        out.emplace_back(Trim(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
        if (rest.empty()) out.emplace_back();  // "a," has an empty last item
      }
      return out;
    }
  } else {
    Unreadable(node, name, "a list");
    return out;
  }
  for (std::size_t i = 0; i < array->Length(); ++i) {
    const JSONValue element = (*array)[i];
    // Elements that are not strings are kept as text, so the result has one item per array
    // element.
    out.push_back(element.kind() == engine::json::Kind::String ? element.GetStr() : element.ToString());
  }
  return out;
}
