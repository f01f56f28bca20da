#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// A value, or the reason there is none. Codecs return this for every input that comes from
// outside, so a bad package or record is an error to report, never a crash.
template <class T>
class CodecResult {
 public:
  static CodecResult Ok(T value) {
    CodecResult r;
    r.value_.emplace(std::move(value));
    return r;
  }
  static CodecResult Fail(std::string error) {
    CodecResult r;
    r.error_ = std::move(error);
    return r;
  }

  bool IsOk() const { return value_.has_value(); }
  explicit operator bool() const { return IsOk(); }
  const std::string& Error() const { return error_; }

  // Reading the value of a failed result is a programming fault.
  const T& Value() const& {
    Checked();
    return *value_;
  }
  T& Value() & {
    Checked();
    return *value_;
  }
  T&& Value() && {
    Checked();
    return std::move(*value_);
  }
  const T* operator->() const { return &Value(); }
  T* operator->() { return &Value(); }

 private:
  void Checked() const {
    if (!value_) throw std::logic_error("CodecResult has no value: " + error_);
  }

  std::optional<T> value_;
  std::string error_;
};

template <>
class CodecResult<void> {
 public:
  static CodecResult Ok() { return CodecResult(true, {}); }
  static CodecResult Fail(std::string error) { return CodecResult(false, std::move(error)); }

  bool IsOk() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& Error() const { return error_; }

 private:
  CodecResult(bool ok, std::string error) : ok_(ok), error_(std::move(error)) {}
  bool ok_;
  std::string error_;
};

}  // namespace engine
