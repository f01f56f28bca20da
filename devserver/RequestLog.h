#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/FormFields.h"

namespace devserver {

// What the server saw of one request, for tests.
struct RequestRecord {
  std::string method;
  std::string path;   // decoded request path
  std::string query;  // the raw query, without "?"
  std::vector<std::pair<std::string, std::string>> headers;  // as received
  FormFields fields;  // the decoded form (body, or the query when there is no form body)

  // The first header of that name, in any letter case; empty when absent.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
};

// Counts the requests per path and keeps the last request of each path.
class RequestLog {
 public:
  void Add(RequestRecord record);
  std::size_t Count(std::string_view path) const;
  std::size_t Total() const;
  std::optional<RequestRecord> Last(std::string_view path) const;
  std::optional<RequestRecord> Last() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::size_t, std::less<>> counts_;
  std::map<std::string, RequestRecord, std::less<>> last_;
  std::optional<RequestRecord> lastOfAll_;
  std::size_t total_ = 0;
};

}  // namespace devserver
