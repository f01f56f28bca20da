#include "devserver/ReplyRules.h"

#include <stdexcept>

namespace devserver {

std::string ReplyRules::NormalisePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return std::string(path);
  return "/" + std::string(path);
}

void ReplyRules::Add(ReplyRule rule) {
  if (rule.times < 1) throw std::invalid_argument("a reply rule applies to at least one reply");
  if (rule.delay.count() < 0) throw std::invalid_argument("a reply rule's delay cannot be negative");
  rule.path = NormalisePath(rule.path);
  std::lock_guard<std::mutex> lock(mutex_);
  rules_.push_back(std::move(rule));
}

std::optional<ReplyRule> ReplyRules::Take(std::string_view path) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    if (!it->path.empty() && it->path != path) continue;
    ReplyRule taken = *it;
    taken.times = 1;
    if (--it->times == 0) rules_.erase(it);
    return taken;
  }
  return std::nullopt;
}

std::size_t ReplyRules::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rules_.size();
}

void ReplyRules::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  rules_.clear();
}

}  // namespace devserver
