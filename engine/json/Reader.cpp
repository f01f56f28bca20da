#include "engine/json/Reader.h"

#include <simdjson.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "engine/gui/Utf8.h"

namespace engine::json {

namespace od = simdjson::ondemand;

namespace {

bool IsSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int HexDigit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits at p, or -1.
long Hex4(const char* p) noexcept {
  long v = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = HexDigit(p[i]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

constexpr unsigned long kReplacement = 0xFFFD;

// Decodes the text between a string's quotes into out. With keepEscapes, only \uXXXX is decoded
// and every other escape stays as its two characters (texts); otherwise all escapes are decoded
// (keys). Returns nullptr, or where a bad escape sequence starts.
const char* DecodeString(const char* p, const char* end, bool keepEscapes, std::string& out) {
  out.clear();
  out.reserve(static_cast<std::size_t>(end - p));
  while (p < end) {
    const char* slash = static_cast<const char*>(std::memchr(p, '\\', static_cast<std::size_t>(end - p)));
    if (!slash) {
      out.append(p, end);
      break;
    }
    out.append(p, slash);
    if (end - slash < 2) return slash;
    const char c = slash[1];
    if (c == 'u') {
      if (end - slash < 6) return slash;
      long cp = Hex4(slash + 2);
      if (cp < 0) return slash;
      p = slash + 6;
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        // A high surrogate pairs with a following low one; alone it becomes U+FFFD.
        const long low = (end - p >= 6 && p[0] == '\\' && p[1] == 'u') ? Hex4(p + 2) : -1;
        if (low >= 0xDC00 && low <= 0xDFFF) {
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          p += 6;
        } else {
          cp = kReplacement;
        }
      } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        cp = kReplacement;
      }
      Utf8::Append(out, static_cast<char32_t>(cp));
      continue;
    }
    char decoded;
    switch (c) {
      case '"': decoded = '"'; break;
      case '\\': decoded = '\\'; break;
      case '/': decoded = '/'; break;
      case 'b': decoded = '\b'; break;
      case 'f': decoded = '\f'; break;
      case 'n': decoded = '\n'; break;
      case 'r': decoded = '\r'; break;
      case 't': decoded = '\t'; break;
      default: return slash;
    }
    if (keepEscapes) {
      out.append(slash, 2);
    } else {
      out += decoded;
    }
    p = slash + 2;
  }
  return nullptr;
}

const char* Describe(simdjson::error_code code) {
  switch (code) {
    case simdjson::EMPTY: return "empty input";
    case simdjson::DEPTH_ERROR: return "nesting too deep";
    case simdjson::NUMBER_ERROR: return "invalid or out-of-range number";
    case simdjson::UTF8_ERROR: return "invalid UTF-8";
    case simdjson::UNESCAPED_CHARS: return "unescaped control character in a string";
    case simdjson::UNCLOSED_STRING: return "unterminated string";
    case simdjson::T_ATOM_ERROR:
    case simdjson::F_ATOM_ERROR:
    case simdjson::N_ATOM_ERROR: return "invalid literal";
    case simdjson::TRAILING_CONTENT: return "content after the document";
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT: return "unclosed array or object, or content after the document";
    case simdjson::TAPE_ERROR:
    case simdjson::INCORRECT_TYPE: return "malformed JSON";
    case simdjson::CAPACITY: return "document too large";
    default: return simdjson::error_message(code);
  }
}

// Documents above this size leave the reader's buffers released afterwards, so one large reply does
// not keep its working memory for the life of the thread.
constexpr std::size_t kKeepBuffersUpTo = 4u << 20;

}  // namespace

class Reader {
 public:
  ParseResult Parse(std::string_view json);

 private:
  // Where a value goes: values are built in place, in slots of the shared stacks found by
  // position, since reading a nested container may grow those stacks.
  struct ElementSlot {
    Reader* reader;
    std::size_t i;
    Value& operator()() const { return reader->values_[i]; }
  };
  struct MemberSlot {
    Reader* reader;
    std::size_t i;
    Value& operator()() const { return reader->members_[i].value; }
  };
  struct RootSlot {
    Value* value;
    Value& operator()() const { return *value; }
  };

  bool ReadRoot(od::document& doc, Value& out);
  template <class Slot>
  bool ReadValue(od::value& v, std::size_t depth, Slot slot);
  template <class Slot>
  bool ReadArray(od::array array, std::size_t depth, Slot slot);
  template <class Slot>
  bool ReadObject(od::object object, std::size_t depth, Slot slot);
  bool ReadText(std::string_view token, Value& out);
  bool Fail(simdjson::error_code code);
  bool Fail(const char* at, const char* message);

  static void PutText(Value& out, const char* begin, const char* end) {
    out.SetText(std::string_view(begin, static_cast<std::size_t>(end - begin)), true);
  }
  static void PutNumber(Value& out, double n) {
    std::memcpy(out.bytes_, &n, sizeof n);
    out.tag_ = static_cast<unsigned char>(Kind::Number);
  }
  static void PutBool(Value& out, bool b) {
    out.bytes_[0] = b ? 1 : 0;
    out.tag_ = static_cast<unsigned char>(Kind::Bool);
  }

  od::parser parser_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t length_ = 0;
  od::document* doc_ = nullptr;
  std::string error_;
  std::string scratch_;
  // Elements and entries of the containers being read, shared by all levels so that each
  // container is allocated once at its final size.
  std::vector<Value> values_;
  std::vector<Member> members_;
};

bool Reader::Fail(const char* at, const char* message) {
  if (!error_.empty()) return false;
  error_ = "JSON parse error";
  if (at && at >= buffer_.get() && at <= buffer_.get() + length_) {
    error_ += " at byte ";
    error_ += std::to_string(at - buffer_.get());
  }
  error_ += ": ";
  error_ += message;
  return false;
}

bool Reader::Fail(simdjson::error_code code) {
  const char* at = nullptr;
  if (doc_) {
    const char* location = nullptr;
    if (doc_->current_location().get(location) == simdjson::SUCCESS) at = location;
  }
  if (!at && code != simdjson::EMPTY) {
    if (!error_.empty()) return false;
    error_ = std::string("JSON parse error at end of input: ") + Describe(code);
    return false;
  }
  return Fail(at, Describe(code));
}

// out is null on entry.
bool Reader::ReadText(std::string_view token, Value& out) {
  // The token runs from the opening quote up to the next token, trailing spaces included.
  std::size_t close = token.size();
  while (close > 1 && IsSpace(token[close - 1])) --close;
  if (close < 2 || token[0] != '"' || token[close - 1] != '"') return Fail(token.data(), "malformed string");
  const char* begin = token.data() + 1;
  const char* end = token.data() + close - 1;
  if (!std::memchr(begin, '\\', static_cast<std::size_t>(end - begin))) {
    PutText(out, begin, end);
    return true;
  }
  if (const char* bad = DecodeString(begin, end, true, scratch_)) return Fail(bad, "invalid escape sequence");
  PutText(out, scratch_.data(), scratch_.data() + scratch_.size());
  return true;
}

template <class Slot>
bool Reader::ReadValue(od::value& v, std::size_t depth, Slot slot) {
  od::json_type type;
  if (auto err = v.type().get(type)) return Fail(err);
  switch (type) {
    case od::json_type::array: {
      od::array array;
      if (auto err = v.get_array().get(array)) return Fail(err);
      return ReadArray(array, depth + 1, slot);
    }
    case od::json_type::object: {
      od::object object;
      if (auto err = v.get_object().get(object)) return Fail(err);
      return ReadObject(object, depth + 1, slot);
    }
    case od::json_type::string: {
      const std::string_view token = v.raw_json_token();
      od::raw_json_string consumed;
      if (auto err = v.get_raw_json_string().get(consumed)) return Fail(err);
      return ReadText(token, slot());
    }
    case od::json_type::number: {
      double n;
      if (auto err = v.get_double().get(n)) return Fail(err);
      PutNumber(slot(), n);
      return true;
    }
    case od::json_type::boolean: {
      bool b;
      if (auto err = v.get_bool().get(b)) return Fail(err);
      PutBool(slot(), b);
      return true;
    }
    case od::json_type::null: {
      bool isNull = false;
      if (auto err = v.is_null().get(isNull)) return Fail(err);
      if (!isNull) return Fail(simdjson::N_ATOM_ERROR);
      return true;
    }
  }
  return Fail(simdjson::TAPE_ERROR);
}

template <class Slot>
bool Reader::ReadArray(od::array array, std::size_t depth, Slot slot) {
  if (depth > kMaxDepth) return Fail(simdjson::DEPTH_ERROR);
  const std::size_t start = values_.size();
  for (auto element : array) {
    od::value v;
    if (auto err = element.get(v)) return Fail(err);
    values_.emplace_back();
    if (!ReadValue(v, depth, ElementSlot{this, values_.size() - 1})) return false;
  }
  Array result;
  result.Adopt(values_.data() + start, values_.size() - start);
  values_.resize(start);
  new (&slot()) Value(std::move(result));
  return true;
}

template <class Slot>
bool Reader::ReadObject(od::object object, std::size_t depth, Slot slot) {
  if (depth > kMaxDepth) return Fail(simdjson::DEPTH_ERROR);
  const std::size_t start = members_.size();
  for (auto entry : object) {
    od::field field;
    if (auto err = std::move(entry).get(field)) return Fail(err);
    // The key ends at the quote before the ':' that precedes the value.
    const char* keyBegin = field.key().raw();
    od::value& v = field.value();
    const char* p = v.raw_json_token().data();
    while (p > keyBegin && IsSpace(p[-1])) --p;
    if (p > keyBegin && p[-1] == ':') --p;
    while (p > keyBegin && IsSpace(p[-1])) --p;
    if (p <= keyBegin || p[-1] != '"') return Fail(keyBegin, "malformed key");
    const char* keyEnd = p - 1;

    std::string_view key(keyBegin, static_cast<std::size_t>(keyEnd - keyBegin));
    if (std::memchr(keyBegin, '\\', key.size())) {
      if (const char* bad = DecodeString(keyBegin, keyEnd, false, scratch_)) {
        return Fail(bad, "invalid escape sequence");
      }
      key = scratch_;
    }
    detail::TextInit(members_.emplace_back().key.bytes_, key);
    if (!ReadValue(v, depth, MemberSlot{this, members_.size() - 1})) return false;
  }
  Object result;
  result.Adopt(members_.data() + start, members_.size() - start);
  members_.resize(start);
  new (&slot()) Value(std::move(result));
  return true;
}

bool Reader::ReadRoot(od::document& doc, Value& out) {
  od::json_type type;
  if (auto err = doc.type().get(type)) return Fail(err);
  switch (type) {
    case od::json_type::array: {
      od::array array;
      if (auto err = doc.get_array().get(array)) return Fail(err);
      return ReadArray(array, 1, RootSlot{&out});
    }
    case od::json_type::object: {
      od::object object;
      if (auto err = doc.get_object().get(object)) return Fail(err);
      return ReadObject(object, 1, RootSlot{&out});
    }
    case od::json_type::string: {
      std::string_view token;
      if (auto err = doc.raw_json_token().get(token)) return Fail(err);
      od::raw_json_string consumed;
      if (auto err = doc.get_raw_json_string().get(consumed)) return Fail(err);
      return ReadText(token, out);
    }
    case od::json_type::number: {
      double n;
      if (auto err = doc.get_double().get(n)) return Fail(err);
      PutNumber(out, n);
      return true;
    }
    case od::json_type::boolean: {
      bool b;
      if (auto err = doc.get_bool().get(b)) return Fail(err);
      PutBool(out, b);
      return true;
    }
    case od::json_type::null: {
      bool isNull = false;
      if (auto err = doc.is_null().get(isNull)) return Fail(err);
      if (!isNull) return Fail(simdjson::N_ATOM_ERROR);
      return true;
    }
  }
  return Fail(simdjson::TAPE_ERROR);
}

ParseResult Reader::Parse(std::string_view json) {
  ParseResult result;
  error_.clear();
  doc_ = nullptr;
  length_ = json.size();
  const std::size_t needed = json.size() + simdjson::SIMDJSON_PADDING;
  if (capacity_ < needed) {
    buffer_.reset(new char[needed]);
    capacity_ = needed;
  }
  // An empty view may carry a null pointer, which memcpy must never see.
  if (!json.empty()) std::memcpy(buffer_.get(), json.data(), json.size());
  std::memset(buffer_.get() + json.size(), 0, simdjson::SIMDJSON_PADDING);

  od::document doc;
  if (auto err = parser_.iterate(buffer_.get(), json.size(), capacity_).get(doc)) {
    Fail(err);
  } else {
    doc_ = &doc;
    const char* rest = nullptr;
    if (ReadRoot(doc, result.value) && doc.current_location().get(rest) == simdjson::SUCCESS) {
      Fail(rest, Describe(simdjson::TRAILING_CONTENT));
    }
    doc_ = nullptr;
  }
  values_.clear();
  members_.clear();
  if (!error_.empty()) {
    result.value = Value();
    result.error = std::move(error_);
    error_.clear();
  }
  if (capacity_ > kKeepBuffersUpTo) {
    parser_ = od::parser();
    buffer_.reset();
    capacity_ = 0;
    values_.shrink_to_fit();
    members_.shrink_to_fit();
    scratch_.shrink_to_fit();
  }
  return result;
}

ParseResult Parse(std::string_view json) {
  thread_local Reader reader;
  return reader.Parse(json);
}

}  // namespace engine::json
