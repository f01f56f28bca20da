#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/AuthSession.h"
#include "engine/json/Value.h"
#include "net/Protocol.h"

// Rules for taking, keeping and sending back the session cookie.
class SessionCookie {
 public:
  // The app's own hosts (main API, second API, content delivery) get the token and the cookie;
  // the providers' endpoints never do.
  static bool IsOwnHost(UriType kind) { return kind != UriType::Direct; }

  // Whether a reply's "Set-Cookie" is taken: only from the app's own hosts, and only when the
  // reply has no "result" member or its "result"."code" reads 0.
  static bool ShouldTake(UriType kind, bool hasSetCookie, const engine::json::Value& reply);

  // Splits a "Set-Cookie" value into the session the save record keeps: the cookie's name as
  // received (a leading blank included) and the rest after the first "=". When two cookies were joined into one header with ", ", the
  // part up to the first "path=/," is dropped; " path=/" attributes are removed from the data.
  // None for a value without "=", which cannot be split.
  static std::optional<AuthSession> Parse(std::string_view setCookie);

  // The value of the "Cookie" header sent until a cookie is taken in this run.
  static std::string CookieHeader(const AuthSession& cookie) { return cookie.key + "=" + cookie.data; }

  // The saved-session login value: the data up to its first ";", or all of it.
  static std::string LoginValue(std::string_view data);
};
