/*
 * Turns a preference map into one block of bytes and back. Encode builds the body first, because
 * the header in front of it states its length and entry count, and appends the checksum last.
 * Decode checks the outer layers before the inner ones: size, magic, version, lengths and
 * checksum, and only then has Reader walk the entries. It reports bad input through the error
 * text, while Encode throws when the data is too large.
 */
#include "engine/storage/PreferenceFile.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <zlib.h>

namespace engine {
namespace {

constexpr char kMagic[4] = {'Q', 'P', 'R', 'F'};
constexpr std::uint8_t kText = 1;
constexpr std::uint8_t kInt = 2;
constexpr std::uint8_t kFloat = 3;

void PutU16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}

// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01. GetU32
// starts at the highest byte to undo this.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Does no bounds check; the caller must know that four bytes exist at this offset.
std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

std::uint16_t GetU16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

void PutBytes(std::string& out, std::string_view bytes) {
  // Checking before the cast also keeps the length within 32 bits.
  if (bytes.size() > PreferenceFile::MaxFileBytes) throw std::length_error("preference too large to store");
  PutU32(out, static_cast<std::uint32_t>(bytes.size()));
  out += bytes;
}

// Walks the body with bounds checks; every read past the end is a fault of the file.
class Reader {
 public:
  explicit Reader(std::string_view body) : body_(body) {}
  bool AtEnd() const { return pos_ == body_.size(); }
  bool U8(std::uint8_t& v) {
    // pos_ never passes the end, so this subtraction cannot wrap, whereas adding a length from the
    // file to pos_ might on a narrow size_t.
    if (body_.size() - pos_ < 1) return false;
    v = static_cast<unsigned char>(body_[pos_++]);
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (body_.size() - pos_ < 4) return false;
    v = GetU32(body_, pos_);
    pos_ += 4;
    return true;
  }
  bool Bytes(std::string& v) {
    std::uint32_t n = 0;
    // The length is tested against what remains before anything is copied, so a false length
    // cannot cause a large allocation. On failure pos_ may already be past the length field;
    // Decode gives up then.
    if (!U32(n) || body_.size() - pos_ < n) return false;
    v.assign(body_.substr(pos_, n));
    pos_ += n;
    return true;
  }

 private:
  std::string_view body_;
  std::size_t pos_ = 0;
};

}  // namespace

std::uint32_t PreferenceFile::Checksum(std::string_view bytes) {
  // With a null buffer zlib's crc32 returns the starting value for a new checksum.
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
  return static_cast<std::uint32_t>(crc);
}

std::string PreferenceFile::Encode(const PreferenceMap& values) {
  std::string body;
  // The map iterates in key order, so equal maps give equal bytes. An int under the key "hp" takes
  // 1 + 4 + 2 + 4 = 11 body bytes, and a file with just that entry 16 + 11 + 4 = 31.
  for (const auto& [key, value] : values) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      body += static_cast<char>(kText);
      PutBytes(body, key);
      PutBytes(body, *text);
    } else if (const auto* i = std::get_if<int>(&value)) {
      body += static_cast<char>(kInt);
      PutBytes(body, key);
      PutU32(body, static_cast<std::uint32_t>(*i));
    } else {
      body += static_cast<char>(kFloat);
      PutBytes(body, key);
      PutU32(body, std::bit_cast<std::uint32_t>(std::get<float>(value)));
    }
    // Tested after each entry to stop early, and it leaves room for the 20 bytes of header and
    // trailer.
    if (body.size() > MaxFileBytes - HeaderBytes - TrailerBytes) throw std::length_error("preferences too large to store");
  }
  std::string out(kMagic, sizeof kMagic);
  PutU16(out, FormatVersion);
  PutU16(out, 0);
  PutU32(out, static_cast<std::uint32_t>(values.size()));
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  out += body;
  // The checksum is computed before PutU32 appends, so it covers header and body but not itself.
  PutU32(out, Checksum(out));
  return out;
}

PreferenceFile::Decoded PreferenceFile::Decode(std::string_view bytes) {
  Decoded result;
  auto fail = [&](std::string why) {
    result.error = std::move(why);
    // Entries decoded before the fault are dropped, so a failed result never carries part of the
    // preferences.
    result.values.clear();
    return result;
  };
  // Guarantees that the fixed header offsets read below exist. An empty map still encodes to
  // exactly these 20 bytes.
  if (bytes.size() < HeaderBytes + TrailerBytes) {
    return fail("truncated: " + std::to_string(bytes.size()) + " bytes is shorter than the header");
  }
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return fail("not a preferences file (bad magic)");
  std::uint16_t version = GetU16(bytes, 4);
  if (version != FormatVersion) return fail("unsupported format version " + std::to_string(version));
  if (GetU16(bytes, 6) != 0) return fail("damaged header");
  std::uint32_t count = GetU32(bytes, 8);
  std::uint64_t bodyLength = GetU32(bytes, 12);
  // Summed in 64 bits, so even the largest 32-bit body length cannot wrap and pass for a small
  // file.
  std::uint64_t expected = HeaderBytes + bodyLength + TrailerBytes;
  if (bytes.size() < expected) {
    return fail("truncated: " + std::to_string(bytes.size()) + " of " + std::to_string(expected) + " bytes");
  }
  if (bytes.size() > expected) {
    return fail(std::to_string(bytes.size() - expected) + " unexpected bytes after the end");
  }
  std::size_t end = HeaderBytes + static_cast<std::size_t>(bodyLength);
  if (Checksum(bytes.substr(0, end)) != GetU32(bytes, end)) return fail("checksum mismatch");

  Reader reader(bytes.substr(HeaderBytes, static_cast<std::size_t>(bodyLength)));
  std::uint32_t seen = 0;
  while (!reader.AtEnd()) {
    std::uint8_t type = 0;
    std::string key;
    if (!reader.U8(type) || !reader.Bytes(key)) return fail("entry " + std::to_string(seen) + " runs past the end");
    PreferenceValue value;
    if (type == kText) {
      std::string text;
      if (!reader.Bytes(text)) return fail("entry " + std::to_string(seen) + " runs past the end");
      value = std::move(text);
    } else if (type == kInt || type == kFloat) {
      std::uint32_t bits = 0;
      if (!reader.U32(bits)) return fail("entry " + std::to_string(seen) + " runs past the end");
      if (type == kInt) value = static_cast<int>(bits);
      else value = std::bit_cast<float>(bits);
    } else {
      return fail("entry " + std::to_string(seen) + " has unknown type " + std::to_string(type));
    }
    // Encode writes from a map and cannot produce a repeated key, so one marks the file as faulty;
    // emplace reports it by not inserting.
    if (!result.values.emplace(std::move(key), std::move(value)).second) {
      return fail("entry " + std::to_string(seen) + " repeats a key");
    }
    ++seen;
  }
  if (seen != count) return fail("holds " + std::to_string(seen) + " entries, the header says " + std::to_string(count));
  result.ok = true;
  return result;
}

}  // namespace engine
