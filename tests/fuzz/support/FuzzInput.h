#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/runtime/Debug.h"

namespace fuzz {

// The input as text; an empty input is an empty view with no data behind it, as a caller
// holding nothing would pass.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(data, size);
}

// Warnings about bad input are the expected outcome here; echoing each would slow the run.
inline void QuietLog() {
  static const bool once = [] {
    engine::Debug::SetEchoMinimum(engine::LogType::Error);
    return true;
  }();
  (void)once;
}

}  // namespace fuzz
