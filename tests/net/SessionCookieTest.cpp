/*
 * Checks the path of a session cookie from a Set-Cookie header to the next sign-in. Parse splits
 * the header into key and data, ShouldTake decides from the host kind and the reply whether to
 * keep it, and LoginValue cuts the stored data down to the bare value.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/json/Json.h"
#include "net/SessionCookie.h"

namespace {

TEST(SessionCookieTest, SetCookieValuesSplitAsStored) {
  struct Case {
    const char* header;
    const char* key;
    const char* data;
  };
  // The split is at the first "=", so "K=v=w" keeps "v=w" as data. Every " path=/" is then cut out
  // and the rest stays: "1; path=/ path=/x" becomes "1;x". Nothing is trimmed, which is why the
  // key after a joined cookie starts with a space.
  const Case cases[] = {
      {"XRSESSION=abc123; path=/", "XRSESSION", "abc123;"},
      // Two cookies joined into one header: the first one and its "path=/," are dropped.
      {"lang=ko; path=/, XRSESSION=abc123; path=/", " XRSESSION", "abc123;"},
      {"XRSESSION=abc; path=/; HttpOnly", "XRSESSION", "abc;; HttpOnly"},
      {"K=v=w; HttpOnly", "K", "v=w; HttpOnly"},
      {"XRSESSION=", "XRSESSION", ""},
      {"A=1; path=/ path=/x", "A", "1;x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    auto cookie = SessionCookie::Parse(c.header);
    ASSERT_TRUE(cookie.has_value());
    EXPECT_EQ(cookie->key, c.key);
    EXPECT_EQ(cookie->data, c.data);
    // Holds for K and A too, so it does not depend on the name XRSESSION.
    EXPECT_TRUE(cookie->isSession() || std::string(c.key).empty());
    EXPECT_EQ(SessionCookie::CookieHeader(*cookie), std::string(c.key) + "=" + c.data);
  }
  // Without an "=" there is no key to split off, so the result is empty.
  EXPECT_FALSE(SessionCookie::Parse("no equals sign; HttpOnly").has_value());
  EXPECT_FALSE(SessionCookie::Parse("").has_value());
}

TEST(SessionCookieTest, TakenOnlyFromOwnHostsOnSuccessOrWithoutResult) {
  struct Case {
    const char* label;
    UriType kind;
    bool hasHeader;
    const char* reply;
    bool taken;
  };
  // A reply with no "result" lets the cookie through; once "result" is there, its code must be the
  // number 0. That holds for the second host as well, so its own success code 1000 is refused.
  const Case cases[] = {
      {"main api, code 0", UriType::None, true, R"({"result":{"code":0}})", true},
      {"no result member", UriType::None, true, R"({"ok":true})", true},
      {"result without code", UriType::None, true, R"({"result":{"message":"x"}})", false},
      {"code that is no number", UriType::None, true, R"({"result":{"code":"0"}})", false},
      {"non-zero code", UriType::None, true, R"({"result":{"code":50}})", false},
      {"second host, code 0", UriType::Asp, true, R"({"result":{"code":0}})", true},
      {"second host success code", UriType::Asp, true, R"({"result":{"code":1000}})", false},
      {"content delivery", UriType::CDN, true, R"({})", true},
      {"provider endpoint", UriType::Direct, true, R"({})", false},
      {"no Set-Cookie", UriType::None, false, R"({"result":{"code":0}})", false},
      {"result is not an object", UriType::None, true, R"({"result":"ok"})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto reply = engine::json::Parse(c.reply);
    // Stops on a reply text that does not parse, which could otherwise look like a refusal.
    ASSERT_TRUE(reply.Ok());
    EXPECT_EQ(SessionCookie::ShouldTake(c.kind, c.hasHeader, reply.value), c.taken);
  }
}

TEST(SessionCookieTest, LoginValueStopsAtTheFirstSemicolon) {
  // Stored data usually keeps the ";" that stood before the path, and the sign-in request needs
  // the value without it.
  EXPECT_EQ(SessionCookie::LoginValue("abc123;"), "abc123");
  EXPECT_EQ(SessionCookie::LoginValue("abc123"), "abc123");
  EXPECT_EQ(SessionCookie::LoginValue("a;b;"), "a");
  EXPECT_EQ(SessionCookie::LoginValue(""), "");
}

}  // namespace
