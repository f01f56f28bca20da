#pragma once

#include <optional>
#include <string>

#include "engine/codec/Nrbf.h"

// The saved session cookie: its name and the rest of it after the first "=".
class AuthSession {
 public:
  static constexpr const char* kClassName = "AuthSession";

  std::string key;
  std::string data;

  bool isSession() const { return !key.empty(); }
  void Clear() {
    key.clear();
    data.clear();
  }

  engine::NrbfObject ToNrbf() const;
  // A null member reads as the empty text.
  static std::optional<AuthSession> FromNrbf(const engine::NrbfObject& o, std::string& why);

  bool operator==(const AuthSession&) const = default;
};
