#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/testing/Files.h"
#include "tests/engine/web/WebFixture.h"

using engine::WebClient;
using engine::WebRequest;
using engine::WebResult;
using namespace std::chrono_literals;

namespace {

using WebClientTest = WebFixture;

TEST_F(WebClientTest, CookieStoreSendsCookiesBackUntilCleared) {
  server.ReplyCookies("/login", {"session=abc123; Path=/; Secure; HttpOnly", "lang=en; Path=/"});
  auto login = RunGet("/login");
  ASSERT_EQ(login.result(), WebResult::Success) << login.error();

  auto after = RunGet("/echo");
  ASSERT_EQ(after.result(), WebResult::Success) << after.error();
  const std::string cookie = server.Requests().back().Header("Cookie");
  EXPECT_NE(cookie.find("session=abc123"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("lang=en"), std::string::npos) << cookie;

  // Another client has its own store.
  WebClient other;
  other.SetCaBundle(server.certificates().caCert);
  auto stranger = WebRequest::Get(server.Url("/echo"));
  stranger.Send(other);
  PollUntilDone(other, stranger);
  EXPECT_FALSE(server.Requests().back().HasHeader("Cookie"));

  client.ClearCookies();
  auto cleared = RunGet("/echo");
  ASSERT_EQ(cleared.result(), WebResult::Success) << cleared.error();
  EXPECT_FALSE(server.Requests().back().HasHeader("Cookie"))
      << server.Requests().back().Header("Cookie");
}

// A request that keeps its own cookies sends only the header it sets, and what its reply sets
// does not reach the requests that use the store.
TEST_F(WebClientTest, ARequestOutsideTheCookieStoreSendsOnlyItsOwnCookie) {
  server.ReplyCookies("/login", {"session=stored; Path=/"});
  ASSERT_EQ(RunGet("/login").result(), WebResult::Success);

  auto own = WebRequest::Get(server.Url("/login"));
  own.SetCookieStore(false);
  own.SetRequestHeader("Cookie", "session=mine");
  Run(own);
  ASSERT_EQ(own.result(), WebResult::Success) << own.error();
  EXPECT_EQ(server.Requests().back().HeaderCount("Cookie"), 1u);
  EXPECT_EQ(server.Requests().back().Header("Cookie"), "session=mine");

  client.ClearCookies();
  auto bare = WebRequest::Get(server.Url("/login"));
  bare.SetCookieStore(false);
  Run(bare);
  EXPECT_FALSE(server.Requests().back().HasHeader("Cookie"));
  ASSERT_EQ(RunGet("/echo").result(), WebResult::Success);
  EXPECT_FALSE(server.Requests().back().HasHeader("Cookie")) << "the cookie-less requests kept nothing";
}

TEST_F(WebClientTest, SequentialRequestsToOneHostShareOneConnection) {
  for (int i = 0; i < 50; ++i) {
    auto r = WebRequest::Get(server.Url("/echo?n=" + std::to_string(i)));
    Run(r);
    ASSERT_EQ(r.result(), WebResult::Success) << i << ": " << r.error();
  }
  EXPECT_EQ(server.acceptedConnections(), 1u);
  std::set<int> ports;
  for (const auto& seen : server.Requests()) ports.insert(seen.remotePort);
  EXPECT_EQ(ports.size(), 1u);
  EXPECT_EQ(server.Requests().size(), 50u);
}

TEST_F(WebClientTest, ConcurrentRequestsAllFinish) {
  server.ReplyDelayed("/slow", 50ms, "late");
  std::vector<WebRequest> requests;
  for (int i = 0; i < 8; ++i) requests.push_back(WebRequest::Get(server.Url(i % 2 ? "/slow" : "/echo")));
  for (auto& r : requests) r.Send(client);
  EXPECT_EQ(client.activeCount(), requests.size());
  for (auto& r : requests) PollUntilDone(client, r);
  for (auto& r : requests) EXPECT_EQ(r.result(), WebResult::Success) << r.error();
  EXPECT_EQ(client.activeCount(), 0u);
}

// Verification is really on: a server whose certificate the client cannot check is refused
// before anything is sent.
TEST_F(WebClientTest, UntrustedCertificatesAreRefused) {
  engine::testing::TempFolder otherDir;
  const auto otherCa = devserver::Certificates::Ensure(otherDir.path()).caCert;
  testsupport::HttpsServer wrongHost(
      devserver::Certificates::Ensure(dir.path() / "other-host", {"example.test"}));

  struct Case {
    const char* name;
    std::filesystem::path ca;
    std::string url;
  } cases[] = {
      {"system store only", {}, server.Url("/echo")},
      {"another test CA", otherCa, server.Url("/echo")},
      {"right CA, certificate for another host", wrongHost.certificates().caCert, wrongHost.Url("/echo")},
  };
  for (const auto& c : cases) {
    WebClient strict;
    strict.SetCaBundle(c.ca);
    auto r = WebRequest::Get(c.url);
    r.Send(strict);
    PollUntilDone(strict, r);
    EXPECT_EQ(r.result(), WebResult::ConnectionError) << c.name << ": " << r.error();
    EXPECT_EQ(r.responseCode(), 0) << c.name;
  }
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(wrongHost.Requests().empty());

  // The same server with the matching CA is fine, by address and by name.
  for (const std::string host : {"127.0.0.1", "localhost"}) {
    auto r = WebRequest::Get("https://" + host + ":" + std::to_string(server.port()) + "/echo");
    Run(r);
    EXPECT_EQ(r.result(), WebResult::Success) << host << ": " << r.error();
  }
}

TEST_F(WebClientTest, ClosingTheClientEndsItsTransfers) {
  server.ReplyDelayed("/slow", 2s, "late");
  auto r = WebRequest::Get(server.Url("/slow"));
  {
    WebClient shortLived;
    shortLived.SetCaBundle(server.certificates().caCert);
    r.Send(shortLived);
    for (int i = 0; i < 10; ++i) shortLived.Poll();
    ASSERT_FALSE(r.isDone());
  }
  EXPECT_TRUE(r.isDone());
  EXPECT_EQ(r.result(), WebResult::ConnectionError);
  EXPECT_EQ(r.error(), "Web client closed");
}

}  // namespace
