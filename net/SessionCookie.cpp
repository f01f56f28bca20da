#include "net/SessionCookie.h"

#include "net/ResPacket.h"

bool SessionCookie::ShouldTake(UriType kind, bool hasSetCookie, const engine::json::Value& reply) {
  if (!IsOwnHost(kind) || !hasSetCookie) return false;
  const engine::json::Value* result = reply.Find("result");
  if (!result) return true;
  if (!result->IsObject()) return false;
  // A missing or unreadable code is an error reply, as the reply reader judges it.
  return ResPacket::ReadCode(*result) == 0;
}

std::optional<AuthSession> SessionCookie::Parse(std::string_view setCookie) {
  std::string v(setCookie);
  constexpr std::string_view kJoined = "path=/,";
  if (auto at = v.find(kJoined); at != std::string::npos) v.erase(0, at + kJoined.size());
  auto eq = v.find('=');
  if (eq == std::string::npos) return std::nullopt;
  AuthSession parts;
  parts.key = v.substr(0, eq);
  // One left-to-right pass, so the removal never joins text into a new match.
  constexpr std::string_view kPath = " path=/";
  std::string_view rest = std::string_view(v).substr(eq + 1);
  for (auto at = rest.find(kPath); at != std::string_view::npos; at = rest.find(kPath)) {
    parts.data.append(rest.substr(0, at));
    rest.remove_prefix(at + kPath.size());
  }
  parts.data.append(rest);
  return parts;
}

std::string SessionCookie::LoginValue(std::string_view data) {
  auto semi = data.find(';');
  return std::string(semi == std::string_view::npos ? data : data.substr(0, semi));
}
