#pragma once

#include <string>
#include <vector>

namespace engine {

// The sections of a multipart/form-data body, in the order they are sent. The boundary and the
// body's Content-Type are written when the request is sent.
class MultipartForm {
 public:
  struct Section {
    std::string name;
    std::string data;
    std::string fileName;     // set for file sections
    std::string contentType;  // empty: none is sent (text sections only)
    bool isFile = false;
  };

  // Throws std::invalid_argument when contentType holds a line break.
  MultipartForm& AddText(std::string name, std::string value, std::string contentType = {});
  MultipartForm& AddFile(std::string name, std::string data, std::string fileName,
                         std::string contentType = "application/octet-stream");

  const std::vector<Section>& sections() const { return sections_; }
  bool empty() const { return sections_.empty(); }

 private:
  std::vector<Section> sections_;
};

}  // namespace engine
