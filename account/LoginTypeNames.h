#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "app/LoginType.h"
#include "engine/scene/FieldList.h"

// Lets templates name sign-in kinds ("loginType": "Email") instead of their numbers.
inline std::span<const engine::EnumName<LoginType>> EnumNames(LoginType) {
  using Table = NCore::EnumTable<LoginType>;
  static const auto names = [] {
    std::array<engine::EnumName<LoginType>, Table::entries.size()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = {Table::entries[i].name, Table::entries[i].value};
    return out;
  }();
  return names;
}
