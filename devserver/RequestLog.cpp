#include "devserver/RequestLog.h"

#include <strings.h>

namespace devserver {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::string RequestRecord::Header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (SameName(n, name)) return v;
  return {};
}

bool RequestRecord::HasHeader(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (SameName(n, name)) return true;
  return false;
}

void RequestLog::Add(RequestRecord record) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++total_;
  ++counts_[record.path];
  lastOfAll_ = record;
  const std::string path = record.path;
  last_.insert_or_assign(path, std::move(record));
}

std::size_t RequestLog::Count(std::string_view path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = counts_.find(path);
  return it == counts_.end() ? 0 : it->second;
}

std::size_t RequestLog::Total() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return total_;
}

std::optional<RequestRecord> RequestLog::Last(std::string_view path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = last_.find(path);
  if (it == last_.end()) return std::nullopt;
  return it->second;
}

std::optional<RequestRecord> RequestLog::Last() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastOfAll_;
}

void RequestLog::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  counts_.clear();
  last_.clear();
  lastOfAll_.reset();
  total_ = 0;
}

}  // namespace devserver
