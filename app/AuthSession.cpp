/*
 * Turns the session cookie into a stored record and back, refusing a record of another class or
 * without both string members.
 */
#include "app/AuthSession.h"

#include "app/StoredRecord.h"

engine::NrbfObject AuthSession::ToNrbf() const {
  engine::NrbfObject o{kClassName, std::string(kAppLibraryName), {}};
  o.AddString("key", key).AddString("data", data);
  return o;
}

std::optional<AuthSession> AuthSession::FromNrbf(const engine::NrbfObject& o, std::string& why) {
  if (!IsStoredClass(o, kClassName, why)) return std::nullopt;
  const std::optional<std::string>* key = o.GetString("key");
  const std::optional<std::string>* data = o.GetString("data");
  // A null pointer means no such string member; a member holding null passes and becomes empty
  // below.
  if (!key || !data) {
    why = "AuthSession lacks its string members key and data";
    return std::nullopt;
  }
  AuthSession s;
  s.key = key->value_or("");
  s.data = data->value_or("");
  return s;
}
