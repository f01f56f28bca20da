#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ConstanceValType.h"
#include "app/GDRow.h"
#include "ui/JSONObject.h"

// One row of the server constants table: its name, how its value reads, and the value text.
class GDConstance : public GDRow<std::string> {
 public:
  static constexpr const char* kTypeName = "GDConstance";

  std::string id;
  ConstanceValType type = ConstanceValType::STR;
  std::string value;

  std::string key() const override { return id; }

  // The row of a {"Cid", "Types", "Value"} object. A "Types" that names no value type gives no
  // row (with a warning): nothing could read its value.
  static std::shared_ptr<GDConstance> Load(const JSONObject& node);

  // The value read as its type asks; none, with a warning, when the text does not hold one.
  std::optional<float> AsFloat() const;
  std::optional<std::vector<float>> AsList() const;
};
