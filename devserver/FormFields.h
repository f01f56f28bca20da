#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

// The decoded fields of an application/x-www-form-urlencoded text, in the order sent. A key may
// occur more than once (the account update sends "user_id" twice).
class FormFields {
 public:
  using Field = std::pair<std::string, std::string>;

  FormFields() = default;
  explicit FormFields(std::vector<Field> fields) : fields_(std::move(fields)) {}

  // Splits on "&", then on the first "="; empty segments are skipped and a segment without "="
  // is a key with an empty value. Keys and values are decoded by Decode.
  static FormFields Parse(std::string_view text);
  // "+" becomes a space and "%XX" its byte; a "%" without two hex digits stays as it is.
  static std::string Decode(std::string_view text);
  // The inverse for building forms: letters, digits and "*-._" stay, a space becomes "+",
  // every other byte "%XX".
  static std::string Encode(std::string_view text);

  // The first value of the key; empty when absent.
  std::string Get(std::string_view key) const;
  std::optional<std::string> Find(std::string_view key) const;
  std::vector<std::string> GetAll(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key).has_value(); }
  // The first value as a whole number of at most 12 decimal digits, no sign; none otherwise.
  std::optional<long long> GetNumber(std::string_view key) const;

  void Add(std::string key, std::string value) { fields_.emplace_back(std::move(key), std::move(value)); }
  void Append(const FormFields& other);

  const std::vector<Field>& fields() const { return fields_; }
  std::size_t size() const { return fields_.size(); }
  bool empty() const { return fields_.empty(); }

  // True for the keys whose values are never written to a log: passwords, session values,
  // tokens and client secrets.
  static bool IsSecretKey(std::string_view key);

 private:
  std::vector<Field> fields_;
};

}  // namespace devserver
