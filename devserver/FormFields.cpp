#include "devserver/FormFields.h"

#include <algorithm>
#include <cctype>

#include "engine/web/FormEncoding.h"

namespace devserver {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

FormFields FormFields::Parse(std::string_view text) { return FormFields(engine::FormEncoding::Parse(text)); }

std::string FormFields::Decode(std::string_view text) { return engine::FormEncoding::Decode(text); }

std::string FormFields::Encode(std::string_view text) { return engine::FormEncoding::Encode(text); }

std::optional<std::string> FormFields::Find(std::string_view key) const {
  for (const auto& [k, v] : fields_)
    if (k == key) return v;
  return std::nullopt;
}

std::string FormFields::Get(std::string_view key) const { return Find(key).value_or(std::string()); }

std::vector<std::string> FormFields::GetAll(std::string_view key) const {
  std::vector<std::string> out;
  for (const auto& [k, v] : fields_)
    if (k == key) out.push_back(v);
  return out;
}

std::optional<long long> FormFields::GetNumber(std::string_view key) const {
  const std::string text = Get(key);
  if (text.empty() || text.size() > 12) return std::nullopt;
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

void FormFields::Append(const FormFields& other) {
  fields_.insert(fields_.end(), other.fields_.begin(), other.fields_.end());
}

bool FormFields::IsSecretKey(std::string_view key) {
  const std::string k = Lower(key);
  return k == "pwd" || k == "pw" || k == "password" || k == "xrsession" || k.find("token") != std::string::npos ||
         k.find("secret") != std::string::npos;
}

}  // namespace devserver
