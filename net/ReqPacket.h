#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Object.h"
#include "net/Packet.h"

class PacketWaiter;

// One section of a multipart upload: a form field, or a file part.
struct FormSection {
  std::string name;
  std::string value;  // a field's text
  bool isFile = false;
  std::string fileName;
  std::string contentType;
  std::vector<std::uint8_t> bytes;  // a file's contents

  static FormSection Field(std::string name, std::string value);
  static FormSection File(std::string name, std::string fileName, std::string contentType,
                          std::vector<std::uint8_t> bytes);
};

// Base of every request. A request writes itself as form text: key=value fields joined by "&".
// Every value goes through AppendField, which form-encodes it, so a value holding "&", "=",
// "+" or "%" (a password, an e-mail, a JSON text, an error message) stays one field and reaches
// the server unchanged.
class ReqPacket : public Packet {
 public:
  explicit ReqPacket(const Protocol& row) : Packet(row) {}

  engine::Ref<PacketWaiter> waiter;  // set by the transport when the request is sent
  std::string uriID;
  std::vector<FormSection> formData;
  std::optional<std::map<std::string, std::string>> customHeader;

  // The common prefix: "user_id=<uid>" when a user is signed in, then "&c_id=<id>" when a
  // character is current; empty before sign-in.
  std::string Serialize() override;
  // Parses the text as a JSON object; requests never use it.
  std::optional<JSONObject> Deserialize(std::string_view text) override;

  // Appends "&key=value" with the value form-encoded.
  static void AppendField(std::string& text, std::string_view key, std::string_view value);
  static void AppendField(std::string& text, std::string_view key, const char* value) {
    AppendField(text, key, std::string_view(value ? value : ""));
  }
  static void AppendField(std::string& text, std::string_view key, const std::string& value) {
    AppendField(text, key, std::string_view(value));
  }
  // Whole numbers in decimal.
  template <std::integral N>
    requires(!std::same_as<N, bool>)
  static void AppendField(std::string& text, std::string_view key, N value) {
    AppendField(text, key, std::string_view(std::to_string(value)));
  }
  // Fractional numbers in the general format ("0.5", "1E+16").
  static void AppendField(std::string& text, std::string_view key, double value);
  // "key=value" without the leading "&", for requests that start with their own first field.
  static void AppendFirstField(std::string& text, std::string_view key, std::string_view value);
};
