#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Debug.h"
#include "tests/engine/web/WebFixture.h"
#include "tests/support/RawHttpsServer.h"

using engine::MultipartForm;
using engine::WebRequest;
using engine::WebResult;
using namespace std::chrono_literals;

namespace {

using WebRequestTest = WebFixture;

// --- What goes out.

TEST_F(WebRequestTest, HeadersArriveInOrderAndALaterSameNameReplacesTheValue) {
  std::string head;
  testsupport::RawHttpsServer raw(server.certificates(), [&](const std::string& h, const std::string&) {
    head = h;
    return testsupport::RawHttpsServer::Reply(200, "ok");
  });

  auto r = WebRequest::Get(raw.Url("/order"));
  r.SetRequestHeader("X-Zulu", "1");
  r.SetRequestHeader("X-Alpha", "2");
  r.SetRequestHeader("X-Mike", "3");
  r.SetRequestHeader("x-zulu", "4");  // same name in other letters: replaces, keeps its place
  r.SetRequestHeader("X-Empty", "");
  Run(r);
  ASSERT_EQ(r.result(), WebResult::Success) << r.error();

  const auto zulu = head.find("\r\nX-Zulu: 4\r\n");
  const auto alpha = head.find("\r\nX-Alpha: 2\r\n");
  const auto mike = head.find("\r\nX-Mike: 3\r\n");
  ASSERT_NE(zulu, std::string::npos) << head;
  ASSERT_NE(alpha, std::string::npos) << head;
  ASSERT_NE(mike, std::string::npos) << head;
  EXPECT_LT(zulu, alpha);
  EXPECT_LT(alpha, mike);
  EXPECT_EQ(head.find(": 1\r\n"), std::string::npos) << "replaced value was sent: " << head;
  EXPECT_NE(head.find("\r\nX-Empty:"), std::string::npos) << "empty header dropped: " << head;
}

struct MethodCase {
  const char* method;
  bool withBody;
};

void PrintTo(const MethodCase& c, std::ostream* os) { *os << c.method << (c.withBody ? " with body" : ""); }

class MethodTest : public WebFixture, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(MethodTest, ServerSeesMethodBodyAndContentType) {
  const auto [method, withBody] = GetParam();
  const std::string body("line one\nbinary \0\x01\xff end", 24);
  WebRequest r(method, server.Url("/echo?x=1"));
  if (withBody) r.SetBody(body, "application/x-test");
  r.SetRequestHeader("X-Case", method);
  Run(r);
  ASSERT_EQ(r.result(), WebResult::Success) << r.error();
  EXPECT_EQ(r.responseCode(), 200);

  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, method);
  EXPECT_EQ(seen[0].target, "/echo?x=1");
  EXPECT_EQ(seen[0].Header("X-Case"), method);
  EXPECT_EQ(seen[0].HeaderCount("X-Case"), 1u);
  if (withBody) {
    EXPECT_EQ(seen[0].body, body);
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-test");
  } else {
    EXPECT_EQ(seen[0].body, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, MethodTest,
                         ::testing::Values(MethodCase{"GET", false}, MethodCase{"POST", true},
                                           MethodCase{"PUT", true}, MethodCase{"PATCH", true},
                                           MethodCase{"DELETE", false}, MethodCase{"DELETE", true},
                                           MethodCase{"OPTIONS", false}, MethodCase{"POST", false},
                                           MethodCase{"HEAD", false}),
                         [](const auto& info) {
                           return std::string(info.param.method) + (info.param.withBody ? "Body" : "NoBody");
                         });

TEST_F(WebRequestTest, UploadProgressClimbsToOne) {
  server.ReplyText("/sink", 200, "stored");
  std::string body(16u << 20, 'u');
  auto r = WebRequest::Post(server.Url("/sink"), body, "application/octet-stream");
  r.Send(client);
  std::vector<float> seen;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!r.isDone() && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    seen.push_back(r.uploadProgress());
  }
  ASSERT_EQ(r.result(), WebResult::Success) << r.error();
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress went backwards";
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.0f && p < 1.0f; }))
      << "no progress seen between 0 and 1";
  EXPECT_FLOAT_EQ(r.uploadProgress(), 1.0f);
  EXPECT_EQ(server.Requests().at(0).body.size(), body.size());
}

TEST_F(WebRequestTest, ExplicitContentTypeHeaderWinsOverTheBodysType) {
  auto r = WebRequest::Post(server.Url("/echo"), "{}", "text/plain");
  r.SetRequestHeader("content-type", "application/json");
  Run(r);
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].HeaderCount("Content-Type"), 1u);
  EXPECT_EQ(seen[0].Header("Content-Type"), "application/json");
}

TEST_F(WebRequestTest, MultipartFormIsParsedByTheServer) {
  MultipartForm form;
  form.AddText("user", "kim & \"lee\"");
  form.AddText("note", "{\"a\":1}", "application/json");
  const std::string audio("RIFF\0\0\0\0WAVEdata\xff\xfe", 18);
  form.AddFile("recording", audio, "take 1.wav", "audio/wav");
  auto r = WebRequest::Post(server.Url("/echo"), form);
  r.SetRequestHeader("Content-Type", "text/plain");  // must not break the boundary
  Run(r);
  ASSERT_EQ(r.result(), WebResult::Success) << r.error();

  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u)
      << seen[0].Header("Content-Type");
  const auto& files = seen[0].files;
  ASSERT_EQ(files.count("user"), 1u);
  EXPECT_EQ(files.find("user")->second.content, "kim & \"lee\"");
  EXPECT_EQ(files.find("user")->second.filename, "");
  ASSERT_EQ(files.count("note"), 1u);
  EXPECT_EQ(files.find("note")->second.content_type, "application/json");
  ASSERT_EQ(files.count("recording"), 1u);
  const auto& file = files.find("recording")->second;
  EXPECT_EQ(file.content, audio);
  EXPECT_EQ(file.filename, "take 1.wav");
  EXPECT_EQ(file.content_type, "audio/wav");
}

// --- What comes back.

TEST_F(WebRequestTest, ResponseHeadersReadInAnyCaseWithSetCookiesJoined) {
  server.ReplyCookies("/cookies", {"a=1; Path=/", "b=2; Path=/"});
  auto r = RunGet("/cookies");
  ASSERT_EQ(r.result(), WebResult::Success) << r.error();
  EXPECT_EQ(r.GetResponseHeader("set-cookie"), "a=1; Path=/, b=2; Path=/");
  EXPECT_EQ(r.GetResponseHeader("SET-COOKIE"), r.GetResponseHeader("Set-Cookie"));
  EXPECT_EQ(r.GetResponseHeader("content-type"), "text/plain");
  EXPECT_TRUE(r.HasResponseHeader("CONTENT-LENGTH"));
  EXPECT_FALSE(r.HasResponseHeader("X-Missing"));
  EXPECT_EQ(r.GetResponseHeader("X-Missing"), "");
  EXPECT_EQ(r.text(), "cookies set");
}

TEST_F(WebRequestTest, ErrorStatusIsAProtocolErrorWithBodyAndStatusReadable) {
  server.ReplyText("/fail", 500, "{\"reason\":\"database down\"}", "application/json");
  auto r = RunGet("/fail");
  EXPECT_EQ(r.result(), WebResult::ProtocolError);
  EXPECT_EQ(r.responseCode(), 500);
  EXPECT_EQ(r.text(), "{\"reason\":\"database down\"}");
  EXPECT_NE(r.error().find("500"), std::string::npos) << r.error();
}

struct FailureCase {
  const char* name;
  const char* path;
  WebResult expected;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.path; }

class FailureTest : public WebFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, EndsWithTheRightKind) {
  server.ReplyReset("/reset");
  server.ReplyBrokenGzip("/broken-gzip");
  server.ReplyText("/missing", 404, "not here");
  auto r = RunGet(GetParam().path);
  EXPECT_EQ(r.result(), GetParam().expected) << WebResultName(r.result()) << ": " << r.error();
  EXPECT_FALSE(r.error().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FailureTest,
    ::testing::Values(FailureCase{"Reset", "/reset", WebResult::ConnectionError},
                      FailureCase{"BrokenGzip", "/broken-gzip", WebResult::DataProcessingError},
                      FailureCase{"NotFound", "/missing", WebResult::ProtocolError}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebRequestTest, NothingListeningIsAConnectionError) {
  int port;
  {
    testsupport::HttpsServer gone(server.certificates());
    port = gone.port();
  }
  auto r = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/");
  Run(r);
  EXPECT_EQ(r.result(), WebResult::ConnectionError);
  EXPECT_EQ(r.responseCode(), 0);
}

struct EncodingCase {
  const char* name;
  bool gzip;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class EncodingTest : public WebFixture, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(EncodingTest, CompressedBodiesAreDecoded) {
  std::string plain;
  for (int i = 0; i < 2000; ++i) plain += "word " + std::to_string(i) + "\n";
  if (GetParam().gzip) server.ReplyGzip("/packed", plain);
  else server.ReplyDeflate("/packed", plain);
  auto r = RunGet("/packed");
  ASSERT_EQ(r.result(), WebResult::Success) << r.error();
  EXPECT_EQ(r.GetResponseHeader("Content-Encoding"), GetParam().gzip ? "gzip" : "deflate");
  EXPECT_EQ(r.text(), plain);
  const std::string accepted = server.Requests().at(0).Header("Accept-Encoding");
  EXPECT_NE(accepted.find(GetParam().gzip ? "gzip" : "deflate"), std::string::npos) << accepted;
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodingTest,
                         ::testing::Values(EncodingCase{"Gzip", true}, EncodingCase{"Deflate", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body kept in memory is bounded after decoding: a small gzip reply that expands past the
// limit fails as a data error, as does a plain one; a body at the limit arrives whole.
TEST_F(WebRequestTest, ReplyBodiesInMemoryAreBoundedAfterDecoding) {
  constexpr std::size_t kLimit = 1 << 20;
  client.SetMaxBodyBytes(kLimit);
  server.ReplyGzip("/bomb", std::string(64 * kLimit, '\0'));
  server.ReplyDeflate("/deflate-bomb", std::string(8 * kLimit, 'a'));
  server.ReplyText("/long", 200, std::string(kLimit + 1, 'x'));
  server.ReplyGzip("/at-limit", std::string(kLimit, 'y'));
  for (const char* path : {"/bomb", "/deflate-bomb", "/long"}) {
    auto r = RunGet(path);
    EXPECT_EQ(r.result(), WebResult::DataProcessingError) << path << ": " << r.error();
    EXPECT_NE(r.error().find("limit"), std::string::npos) << r.error();
    EXPECT_TRUE(r.text().empty()) << path;
  }
  auto whole = RunGet("/at-limit");
  ASSERT_EQ(whole.result(), WebResult::Success) << whole.error();
  EXPECT_EQ(whole.text().size(), kLimit);
}

// Only gzip and deflate are decoded; any other coding is refused before its body is read.
TEST_F(WebRequestTest, ContentEncodingsOtherThanGzipAndDeflateAreRefused) {
  const char* refused[] = {"br", "zstd", "gzip, br", "gzip, gzip", "compress"};
  for (const char* coding : refused) {
    server.Route("/coded", [coding](const httplib::Request&, httplib::Response& res) {
      res.set_content("body", "application/octet-stream");
      res.set_header("Content-Encoding", coding);
    });
    auto r = RunGet("/coded");
    EXPECT_EQ(r.result(), WebResult::DataProcessingError) << coding << ": " << r.error();
  }
  auto r = RunGet("/coded");
  const std::string accepted = server.Requests().back().Header("Accept-Encoding");
  EXPECT_EQ(accepted, "gzip, deflate");
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyToHttp) {
  server.ReplyRedirect("/moved", "/echo");
  server.ReplyRedirect("/to-file", "file:///etc/hostname");
  auto moved = RunGet("/moved");
  ASSERT_EQ(moved.result(), WebResult::Success) << moved.error();
  EXPECT_NE(moved.text().find("\"target\":\"/echo\""), std::string::npos) << moved.text();

  auto toFile = RunGet("/to-file");
  EXPECT_EQ(toFile.result(), WebResult::ConnectionError);
  EXPECT_EQ(toFile.text(), "");
}

// --- Downloads to a file.

TEST_F(WebRequestTest, LargeBodyStreamsToAFileWithMonotoneProgress) {
  constexpr std::size_t kSize = 64u << 20;
  server.ReplyLarge("/large", kSize);
  const auto target = dir.path() / "large.bin";
  auto r = WebRequest::Get(server.Url("/large"));
  r.SetDownloadFile(target);
  r.Send(client);

  std::vector<float> seen;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!r.isDone() && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    seen.push_back(r.downloadProgress());
  }
  ASSERT_TRUE(r.isDone());
  ASSERT_EQ(r.result(), WebResult::Success) << r.error();
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress went backwards";
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.0f && p < 1.0f; }))
      << "no progress seen between 0 and 1";
  EXPECT_FLOAT_EQ(r.downloadProgress(), 1.0f);
  EXPECT_EQ(r.downloadedBytes(), kSize);
  EXPECT_EQ(r.text(), "") << "a file download must not fill memory";
  EXPECT_FALSE(std::filesystem::exists(target.string() + ".part"));

  std::ifstream in(target, std::ios::binary);
  std::vector<char> buf(1 << 20);
  std::size_t offset = 0, firstBad = kSize;
  while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0) {
    const auto n = static_cast<std::size_t>(in.gcount());
    for (std::size_t i = 0; i < n && firstBad == kSize; ++i)
      if (buf[i] != testsupport::HttpsServer::LargeBodyByte(offset + i)) firstBad = offset + i;
    offset += n;
  }
  EXPECT_EQ(offset, kSize);
  EXPECT_EQ(firstBad, kSize) << "file differs at byte " << firstBad;
}

TEST_F(WebRequestTest, ADownloadCanBeReadWhileItRuns) {
  constexpr std::size_t kSize = 8u << 20;
  server.ReplyLarge("/large", kSize);
  const auto target = dir.path() / "video.mp4";
  const auto part = std::filesystem::path(target.string() + ".part");
  auto r = WebRequest::Get(server.Url("/large"));
  r.SetDownloadFile(target);
  std::size_t streamed = 0, firstBad = kSize;
  r.SetChunkHandler([&](std::string_view chunk) {
    for (std::size_t i = 0; i < chunk.size() && firstBad == kSize; ++i)
      if (chunk[i] != testsupport::HttpsServer::LargeBodyByte(streamed + i)) firstBad = streamed + i;
    streamed += chunk.size();
  });
  r.Send(client);

  // Whenever it is read mid-way, the part file holds every byte counted, and they are the reply's.
  int partReads = 0;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!r.isDone() && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    const std::uint64_t counted = r.downloadFileBytes();
    if (r.isDone() || counted == 0 || counted == kSize) continue;
    EXPECT_EQ(std::filesystem::file_size(part), counted);
    if (partReads++ < 3) {
      const std::string bytes = ReadFile(part);
      ASSERT_GE(bytes.size(), counted);
      EXPECT_EQ(bytes[counted - 1], testsupport::HttpsServer::LargeBodyByte(counted - 1));
    }
    EXPECT_EQ(streamed, counted);  // each chunk is handed over as it is written
  }
  ASSERT_EQ(r.result(), WebResult::Success) << r.error();
  EXPECT_GT(partReads, 0) << "never caught the download mid-way";
  EXPECT_EQ(streamed, kSize);
  EXPECT_EQ(firstBad, kSize) << "a chunk differs at byte " << firstBad;
  EXPECT_EQ(r.downloadFileBytes(), kSize);
  EXPECT_EQ(std::filesystem::file_size(target), kSize);
}

TEST_F(WebRequestTest, ChunksComeOnlyFromAGoodReplyAndAFailingHandlerEndsTheTransfer) {
  server.ReplyText("/gone", 410, "expired link");
  server.ReplyText("/ok", 200, "hello");
  struct Case {
    const char* path;
    bool toFile;
    bool handlerThrows;
    WebResult result;
    std::string chunks;
  };
  const Case cases[] = {
      {"/ok", false, false, WebResult::Success, "hello"},
      {"/ok", true, false, WebResult::Success, "hello"},
      {"/gone", false, false, WebResult::ProtocolError, ""},
      {"/gone", true, false, WebResult::ProtocolError, ""},
      {"/ok", true, true, WebResult::DataProcessingError, ""},
  };
  for (const auto& c : cases) {
    const auto target = dir.path() / "out.bin";
    std::filesystem::remove(target);
    auto r = WebRequest::Get(server.Url(c.path));
    if (c.toFile) r.SetDownloadFile(target);
    std::string chunks;
    r.SetChunkHandler([&](std::string_view chunk) {
      if (c.handlerThrows) throw std::runtime_error("reader gave up");
      chunks += chunk;
    });
    Run(r);
    EXPECT_EQ(r.result(), c.result) << c.path << " " << c.toFile << " " << r.error();
    EXPECT_EQ(chunks, c.chunks) << c.path << " " << c.toFile;
    EXPECT_FALSE(std::filesystem::exists(target.string() + ".part"));
    EXPECT_EQ(std::filesystem::exists(target), c.toFile && c.result == WebResult::Success);
  }
}

TEST_F(WebRequestTest, ATimeLimitEndsAStalledReply) {
  server.ReplyDelayed("/stalled", 10s, "late");
  server.ReplyText("/quick", 200, "soon");
  auto stalled = WebRequest::Get(server.Url("/stalled"));
  stalled.SetTimeout(0.3);
  const auto start = std::chrono::steady_clock::now();
  Run(stalled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(stalled.result(), WebResult::ConnectionError);
  EXPECT_NE(stalled.error().find("timed out"), std::string::npos) << stalled.error();

  auto quick = WebRequest::Get(server.Url("/quick"));
  quick.SetTimeout(5);
  Run(quick);
  EXPECT_EQ(quick.result(), WebResult::Success) << quick.error();
  EXPECT_EQ(quick.text(), "soon");

  auto bad = WebRequest::Get(server.Url("/quick"));
  for (double seconds : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    EXPECT_THROW(bad.SetTimeout(seconds), std::invalid_argument) << seconds;
  EXPECT_THROW(quick.SetTimeout(1), std::logic_error);
}

TEST_F(WebRequestTest, ErrorReplyDoesNotOverwriteTheDownloadFile) {
  server.ReplyText("/gone", 410, "expired link");
  const auto target = dir.path() / "book.zip";
  { std::ofstream(target) << "previous copy"; }
  auto r = WebRequest::Get(server.Url("/gone"));
  r.SetDownloadFile(target);
  Run(r);
  EXPECT_EQ(r.result(), WebResult::ProtocolError);
  EXPECT_EQ(r.text(), "expired link");
  EXPECT_EQ(ReadFile(target), "previous copy");
  EXPECT_FALSE(std::filesystem::exists(target.string() + ".part"));
}

TEST_F(WebRequestTest, UnwritableDownloadFileIsADataErrorAtOnce) {
  auto r = WebRequest::Get(server.Url("/echo"));
  r.SetDownloadFile(dir.path() / "no-such-folder" / "out.bin");
  r.Send(client);
  EXPECT_TRUE(r.isDone());
  EXPECT_EQ(r.result(), WebResult::DataProcessingError);
  EXPECT_EQ(client.activeCount(), 0u);
  EXPECT_TRUE(server.Requests().empty());
}

// --- Ending early.

TEST_F(WebRequestTest, AbortMidTransferStopsItAndLeavesNoPartialFile) {
  server.ReplyLarge("/large", 256u << 20);
  const auto target = dir.path() / "aborted.bin";
  auto r = WebRequest::Get(server.Url("/large"));
  r.SetDownloadFile(target);
  r.Send(client);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (r.downloadedBytes() == 0 && !r.isDone() && std::chrono::steady_clock::now() < deadline)
    client.Poll();
  ASSERT_FALSE(r.isDone()) << r.error();
  ASSERT_GT(r.downloadedBytes(), 0u);

  r.Abort();
  EXPECT_TRUE(r.isDone());
  EXPECT_EQ(r.result(), WebResult::ConnectionError);
  EXPECT_EQ(r.error(), "Request aborted");
  EXPECT_LT(r.downloadProgress(), 1.0f);
  EXPECT_EQ(client.activeCount(), 0u);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_FALSE(std::filesystem::exists(target.string() + ".part"));
  client.Poll();  // a finished, removed transfer must not come back
  EXPECT_EQ(r.error(), "Request aborted");

  auto next = RunGet("/echo");
  EXPECT_EQ(next.result(), WebResult::Success) << next.error();
}

TEST_F(WebRequestTest, DestroyingARequestInFlightReleasesIt) {
  server.ReplyDelayed("/slow", 2s, "late");
  {
    auto r = std::make_unique<WebRequest>(WebRequest::Get(server.Url("/slow")));
    r->Send(client);
    for (int i = 0; i < 20; ++i) client.Poll();
    ASSERT_FALSE(r->isDone());
    EXPECT_EQ(client.activeCount(), 1u);
  }
  EXPECT_EQ(client.activeCount(), 0u);
  for (int i = 0; i < 20; ++i) client.Poll();

  auto next = RunGet("/echo");
  EXPECT_EQ(next.result(), WebResult::Success) << next.error();
}

TEST_F(WebRequestTest, MovedRequestKeepsItsTransfer) {
  server.ReplyDelayed("/slow", 100ms, "late");
  auto first = WebRequest::Get(server.Url("/slow"));
  first.Send(client);
  WebRequest moved = std::move(first);
  PollUntilDone(client, moved);
  EXPECT_EQ(moved.result(), WebResult::Success) << moved.error();
  EXPECT_EQ(moved.text(), "late");
}

// --- file:// addresses.

TEST_F(WebRequestTest, FileAddressesReadLocalFiles) {
  const auto path = dir.path() / "page one #1 100%.txt";
  { std::ofstream(path, std::ios::binary) << "local text\n"; }
  auto r = WebRequest::Get(WebRequest::FileUrl(path));
  Run(r);
  ASSERT_EQ(r.result(), WebResult::Success) << r.error();
  EXPECT_EQ(r.text(), "local text\n");
  EXPECT_FLOAT_EQ(r.downloadProgress(), 1.0f);

  auto missing = WebRequest::Get(WebRequest::FileUrl(dir.path() / "absent.txt"));
  Run(missing);
  EXPECT_EQ(missing.result(), WebResult::ConnectionError);
}

// --- Misuse and logging.

TEST_F(WebRequestTest, MisuseThrows) {
  EXPECT_THROW(WebRequest("GET /x", "https://a/"), std::invalid_argument);
  EXPECT_THROW(WebRequest("", "https://a/"), std::invalid_argument);
  auto r = WebRequest::Get(server.Url("/echo"));
  EXPECT_THROW(r.SetRequestHeader("Bad Name", "v"), std::invalid_argument);
  EXPECT_THROW(r.SetRequestHeader("X-Split", "a\r\nInjected: yes"), std::invalid_argument);
  EXPECT_THROW(MultipartForm().AddFile("f", "d", "n", "text/plain\r\nX: y"), std::invalid_argument);
  Run(r);
  EXPECT_THROW(r.SetRequestHeader("X-Late", "1"), std::logic_error);
  EXPECT_THROW(r.Send(client), std::logic_error);
}

TEST_F(WebRequestTest, FailureLogNamesTheAddressWithoutQueryOrCredentials) {
  server.ReplyReset("/reset");
  std::vector<std::string> logged;
  auto token = engine::Debug::logMessageReceived().Add(
      [&](const std::string& message, const std::string&, engine::LogType) { logged.push_back(message); });
  auto r = WebRequest::Post("https://user:pa55word@127.0.0.1:" + std::to_string(server.port()) +
                                "/reset?token=s3cret",
                            "password=hunter2", "application/x-www-form-urlencoded");
  Run(r);
  engine::Debug::logMessageReceived().Remove(token);
  ASSERT_EQ(r.result(), WebResult::ConnectionError);
  ASSERT_FALSE(logged.empty());
  for (const auto& line : logged) {
    EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
    EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    EXPECT_EQ(line.find("pa55word"), std::string::npos) << line;
  }
  EXPECT_NE(logged.back().find("/reset"), std::string::npos) << logged.back();
}

TEST(WebRequestRedactUrl, DropsCredentialsQueryAndFragment) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"https://host/path?token=1", "https://host/path"},
      {"https://user:pw@host:8443/a/b?x#f", "https://host:8443/a/b"},
      {"https://host/p#frag", "https://host/p"},
      {"https://host", "https://host"},
      {"https://a@b@host/x", "https://host/x"},
      {"https://host/a@b", "https://host/a@b"},
      {"file:///tmp/a.txt", "file:///tmp/a.txt"},
      {"not a url?q", "not a url"},
  };
  for (const auto& c : cases) EXPECT_EQ(WebRequest::RedactUrl(c.in), c.out) << c.in;
}

}  // namespace
