#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumText.h"
#include "engine/runtime/Debug.h"
#include "ui/JSONObject.h"

// The readers rows use on the members of their data file's node. Data files write most values
// as texts ("3", "Y"), so each reader takes a number or a text. A member that is missing, or that
// holds no value of the asked kind, gives the reader's default with a warning naming the member.
class GDRowFields {
 public:
  // Whether the node has the member (a null counts as missing); warns when it has not.
  static bool CheckAttribute(const JSONObject& node, std::string_view name);

  static std::string GetStr(const JSONObject& node, std::string_view name, std::string def = {});
  static std::int32_t GetInt(const JSONObject& node, std::string_view name, std::int32_t def = 0);
  static float GetFloat(const JSONObject& node, std::string_view name, float def = 0);
  // "Y" is true, any other text false; a JSON boolean is itself.
  static bool GetBool(const JSONObject& node, std::string_view name, bool def = false);
  // A member name or its number.
  template <class E>
  static E GetEnum(const JSONObject& node, std::string_view name, E def = static_cast<E>(0)) {
    if (!CheckAttribute(node, name)) return def;
    const engine::json::Value* v = node.GetValue(name);
    if (v->IsNumber()) {
      if (std::optional<std::int32_t> n = WholeNumber(node, name)) return static_cast<E>(*n);
    } else if (v->IsString()) {
      if (std::optional<E> e = NCore::ParseEnum<E>(node.GetStr(name))) return *e;
    }
    Unreadable(node, name, "an enum value");
    return def;
  }
  // The texts of a list: a JSON array (its elements' texts), a text holding a JSON array, or a
  // text of items separated by "," (spaces around an item dropped). An empty text is an empty list.
  static std::vector<std::string> GetList(const JSONObject& node, std::string_view name);

  // The text without the spaces, tabs and line breaks around it.
  static std::string_view Trim(std::string_view s);

 private:
  static std::optional<std::int32_t> WholeNumber(const JSONObject& node, std::string_view name);
  static void Unreadable(const JSONObject& node, std::string_view name, std::string_view kind);
};

// A row of a keyed data table: all a table needs from it is its key.
template <class TKey>
class GDRow : public GDRowFields {
 public:
  virtual ~GDRow() = default;
  virtual TKey key() const = 0;
};
