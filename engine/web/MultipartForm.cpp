#include "engine/web/MultipartForm.h"

#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// Names and file names are escaped by the encoder; a content type goes into a part header as is.
void CheckContentType(const std::string& contentType) {
  if (contentType.find_first_of("\r\n") != std::string::npos)
    throw std::invalid_argument("multipart content type holds a line break");
}

}  // namespace

MultipartForm& MultipartForm::AddText(std::string name, std::string value, std::string contentType) {
  CheckContentType(contentType);
  Section s;
  s.name = std::move(name);
  s.data = std::move(value);
  s.contentType = std::move(contentType);
  sections_.push_back(std::move(s));
  return *this;
}

MultipartForm& MultipartForm::AddFile(std::string name, std::string data, std::string fileName,
                                      std::string contentType) {
  CheckContentType(contentType);
  Section s;
  s.name = std::move(name);
  s.data = std::move(data);
  s.fileName = std::move(fileName);
  s.contentType = contentType.empty() ? "application/octet-stream" : std::move(contentType);
  s.isFile = true;
  sections_.push_back(std::move(s));
  return *this;
}

}  // namespace engine
