/*
 * Sends error reports by mail to a local SMTP server and takes apart what arrives. A report runs
 * as a routine on a host behaviour: it captures the screen, writes a JSON log file, and mails that
 * file as an attachment over an encrypted connection. The fixture points the mail settings at the
 * server and makes its certificate trusted before a test starts. The tests then check subject,
 * body, file name and pixels, and the cases in which no mail may go out. Settings, certificate
 * bundle and last request texts are process-wide, so they are put back afterwards.
 */
#include "app/MailSender.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Settings.h"
#include "core/StringCompress.h"
#include "devserver/Certificates.h"
#include "engine/codec/Base64.h"
#include "engine/device/SystemInfo.h"
#include "engine/gui/Graphic.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/Files.h"
#include "engine/testing/UiTest.h"
#include "engine/web/WebClient.h"
#include "tests/support/SmtpServer.h"
#include "net/GSConn.h"
#include "ui/JSONObject.h"

namespace {

constexpr const char* kAccount = "help@quendle.test";
constexpr const char* kPassword = "mail-test-password";

struct Pixels {
  int width = 0, height = 0;
  // Starts as true, so a check for a picture without alpha cannot pass on a value that was not
  // read.
  bool alpha = true;
  std::vector<std::uint8_t> rgb;
  // y counted from the top row, as stored.
  std::array<int, 3> At(int x, int y) const {
    // Three bytes per pixel, rows packed without gaps. In a picture 200 wide, (10, 99) starts at
    // (99 * 200 + 10) * 3 = 59430. The coordinates are not checked against the size.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// Uses libpng's simplified interface, which needs a zeroed struct with its version set before the
// first call. Data that cannot be read gives nullopt, not a failed check, so the caller decides.
std::optional<Pixels> DecodePng(const std::string& bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  Pixels p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  // At this point the format still describes the stored file. The next line overwrites it with the
  // wanted output format, so the alpha flag has to be read first.
  p.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for tightly packed rows from the top down, which is the layout At
  // counts on.
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return std::nullopt;
  return p;
}

// Mail text ends its lines with CR LF and getline removes the LF alone, so the CR is taken off
// here. Empty lines in the middle are kept, which keeps line indexes valid.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// Has no behaviour of its own; a component is needed to run the mail routine on.
class Host : public engine::Behaviour {};

class MailSenderTest : public engine::testing::UiTest {
 protected:
  // Both statics are made once and shared by the tests, which saves creating new certificates each
  // time. The folder is declared first, so it is destroyed last and the files stay in place as
  // long as their paths are in use.
  static const devserver::Certificates::Files& Certs() {
    static engine::testing::TempFolder folder("quendle-mail-certs");
    static const devserver::Certificates::Files files = devserver::Certificates::Ensure(folder.path());
    return files;
  }

  // The server has to exist before the settings are filled, as its port is known only then. Old
  // settings are cleared before the defaults are loaded, and the test values go on top of them.
  void SetUp() override {
    UiTest::SetUp();
    server = std::make_unique<testsupport::SmtpServer>(Certs(), kAccount, kPassword);
    Settings::Clear();
    Settings::LoadDefaults();
    Settings::Set("mail.smtp.host", "127.0.0.1");
    Settings::Set("mail.smtp.port", std::to_string(server->port()));
    Settings::Set("mail.account", kAccount);
    Settings::Set("mail.support", "support@quendle.test");
    Settings::Set("secret.mailPassword", kPassword);
    engine::WebClient::Get().SetCaBundle(Certs().caCert);
    host = engine::GameObject::Create("host")->AddComponent<Host>();

    // A red square in the lower-left corner of a blue screen.
    engine::GameObject* back = MakeStretched("back", canvasObject(), true);
    back->GetComponent<engine::Graphic>()->SetColor(engine::Color(0, 0, 1, 1));
    // Made after the background so that it is drawn over it. Its 100 by 100 area lets the tests
    // tell which corner of the screen a picture shows and which way up it is.
    box = MakeBox("box", canvasObject(), {0, 0}, {100, 100});
    box->GetComponent<engine::Graphic>()->SetColor(engine::Color(1, 0, 0, 1));
  }

  // The certificate bundle and the settings outlive the fixture, so both are reset before the next
  // test can pick them up.
  void TearDown() override {
    engine::WebClient::Get().SetCaBundle({});
    Settings::Clear();
    server.reset();
    UiTest::TearDown();
  }

  // Fixed values make names and lines comparable as whole strings. The hour 15 tells the two time
  // formats apart: it reads "PM 3:06:07" in the subject and "150607" in the file name.
  MailSender::Report SignedInReport() {
    MailSender::Report r;
    r.message = "NullReferenceException: shelf";
    r.stackTrace = "UIShelf.Refresh ()";
    r.lastReq = "Request: [CS_BookList]";
    r.lastRes = "Response: [SC_BookList] {\"result\":0}";
    r.userId = "7001";
    r.email = "kim@example.com";
    r.avatarId = 42;
    r.deviceModel = "Desk 3";
    r.deviceOS = "Linux 6";
    r.date = engine::DateTime(2026, 3, 4, 15, 6, 7);
    return r;
  }

  // Runs the sender to its end; what it reported.
  std::optional<bool> Run(MailSender::Report report, int width, int height) {
    // Stays empty until the sender calls back, so a routine that ends without reporting differs
    // from one that reports false.
    std::optional<bool> sent;
    auto handle = host->StartRoutine(MailSender::Send(std::move(report), width, height, [&](bool ok) { sent = ok; }));
    // Limits the wait in real time, so a stuck connection fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (handle.IsRunning() && std::chrono::steady_clock::now() < deadline) {
      // The routine advances with the frames, while the mail exchange needs real time, which the
      // short sleep below provides.
      StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(handle.IsRunning()) << "the mail routine did not end";
    return sent;
  }

  std::unique_ptr<testsupport::SmtpServer> server;
  Host* host = nullptr;
  engine::GameObject* box = nullptr;
};

TEST_F(MailSenderTest, MailsTheReportWithTheScreenOverStartTls) {
  ASSERT_EQ(Run(SignedInReport(), 1280, 720), std::optional<bool>(true));

  const auto mails = server->mails();
  ASSERT_EQ(mails.size(), 1u);
  const auto& mail = mails[0];
  EXPECT_EQ(mail.user, kAccount);
  EXPECT_EQ(mail.from, kAccount);
  EXPECT_EQ(mail.to, std::vector<std::string>{"support@quendle.test"});
  // Counts what the server had to turn down because it came before encryption; zero means the
  // sender switched to TLS first.
  EXPECT_EQ(server->refusedInClear(), 0);

  const testsupport::MimePart message = testsupport::MimePart::Parse(mail.data);
  EXPECT_EQ(message.Header("subject"), "[QUENDLE]2026-03-04 PM 3:06:07 UserId: 7001");
  EXPECT_EQ(message.Header("to"), "<support@quendle.test>");
  EXPECT_EQ(message.Header("from"), std::string("<") + kAccount + ">");
  ASSERT_EQ(message.parts.size(), 2u);

  EXPECT_EQ(Lines(message.parts[0].body),
            (std::vector<std::string>{"Date:2026-03-04 PM 3:06:07", "Device Model: Desk 3", "Device OS: Linux 6",
                                      "UserId: 7001", "AvatarId: 42", "Message: NullReferenceException: shelf",
                                      "Stacktrace: UIShelf.Refresh ()"}));

  const testsupport::MimePart& attachment = message.parts[1];
  // Built from the two-digit year, month and day, the 24-hour time without colons, then user id
  // and e-mail, joined by underscores.
  const std::string fileName = "26-03-04 150607_7001_kim@example.com.json";
  EXPECT_EQ(attachment.HeaderParam("content-disposition", "filename"), fileName);
  auto json = JSONObject::Parse(attachment.body);
  ASSERT_TRUE(json) << attachment.body;
  EXPECT_EQ(json->GetStr("Log"),
            "LastReq: Request: [CS_BookList]\nLastRes: Response: [SC_BookList] {\"result\":0}\n"
            "NullReferenceException: shelf");
  EXPECT_EQ(json->GetInt("Width"), 1280);
  EXPECT_EQ(json->GetInt("Height"), 720);

  // The picture is wrapped twice, so it is unwrapped in reverse: decompress the text, decode the
  // Base64, and only then read the PNG.
  auto base64 = NCore::StringCompress::Decompress(json->GetStr("Screen"));
  auto png = engine::Base64::Decode(base64);
  ASSERT_TRUE(png);
  auto pixels = DecodePng(std::string(png->begin(), png->end()));
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 1280);
  EXPECT_EQ(pixels->height, 720);
  EXPECT_FALSE(pixels->alpha);
  // Rows count from the top, so 50 above the bottom of a 720-row picture is row 719 - 50 = 669.
  // The box covers rows 620 to 719, so this point is inside it, and the centre of the screen shows
  // the background.
  EXPECT_EQ(pixels->At(50, 719 - 50), (std::array<int, 3>{255, 0, 0}));  // the box, bottom left
  EXPECT_EQ(pixels->At(640, 360), (std::array<int, 3>{0, 0, 255}));

  // The same file stays in the log folder of the cache.
  std::ifstream kept(MailSender::LogFolder() / fileName);
  std::stringstream keptText;
  keptText << kept.rdbuf();
  // The copy on disk must match the mailed attachment byte for byte.
  EXPECT_EQ(keptText.str(), attachment.body);
}

TEST_F(MailSenderTest, TheScreenIsTakenAtTheEndOfTheFrame) {
  // A change made after the report was started, before the frame ends, is on the picture.
  auto handle = host->StartRoutine(MailSender::Send(SignedInReport(), 200, 100));
  // No frame has been stepped since the routine started, so a capture made right at the start
  // would still show red.
  box->GetComponent<engine::Graphic>()->SetColor(engine::Color(0, 1, 0, 1));
  while (handle.IsRunning()) {
    StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto mails = server->mails();
  ASSERT_EQ(mails.size(), 1u);
  const auto message = testsupport::MimePart::Parse(mails[0].data);
  ASSERT_EQ(message.parts.size(), 2u);
  auto json = JSONObject::Parse(message.parts[1].body);
  ASSERT_TRUE(json);
  auto png = engine::Base64::Decode(NCore::StringCompress::Decompress(json->GetStr("Screen")));
  ASSERT_TRUE(png);
  auto pixels = DecodePng(std::string(png->begin(), png->end()));
  ASSERT_TRUE(pixels);
  // A picture smaller than the screen is its lower-left corner.
  EXPECT_EQ(pixels->width, 200);
  EXPECT_EQ(pixels->height, 100);
  // Row 99 is the bottom row here. At x = 10 the point lies in the box, now green; at x = 150 it
  // is past the box's 100 units and shows the background.
  EXPECT_EQ(pixels->At(10, 99), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(pixels->At(150, 99), (std::array<int, 3>{0, 0, 255}));
}

// Without a user id the file name and subject carry the date alone, even though the report still
// has an e-mail address.
TEST_F(MailSenderTest, SignedOutReportNamesOnlyTheDate) {
  MailSender::Report r = SignedInReport();
  r.userId.reset();
  r.avatarId.reset();
  EXPECT_EQ(MailSender::LogFileName(r), "26-03-04 150607.json");
  EXPECT_EQ(MailSender::Subject(r), "[QUENDLE]2026-03-04 PM 3:06:07");
  // Five minutes past midnight checks the edge of the 12-hour clock: hour 0 must read "AM
  // 12:05:09" in the subject, while the file name keeps "000509".
  r.date = engine::DateTime(2026, 11, 30, 0, 5, 9);
  EXPECT_EQ(MailSender::Subject(r), "[QUENDLE]2026-11-30 AM 12:05:09");

  ASSERT_EQ(Run(r, 64, 64), std::optional<bool>(true));
  const auto mails = server->mails();
  ASSERT_EQ(mails.size(), 1u);
  const auto message = testsupport::MimePart::Parse(mails[0].data);
  ASSERT_EQ(message.parts.size(), 2u);
  const auto lines = Lines(message.parts[0].body);
  // Guards the indexes below. The two lines stay in the body with nothing after the label, so the
  // layout is the same for signed-out users.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3], "UserId: ");
  EXPECT_EQ(lines[4], "AvatarId: ");
  EXPECT_TRUE(std::filesystem::exists(MailSender::LogFolder() / "26-11-30 000509.json"));
}

TEST_F(MailSenderTest, TheReportTakesTheTransportsLastTextsTheDeviceAndTheTime) {
  GSConn::LastReq = "Request: [CS_Login] pwd left out";
  GSConn::LastRes = "Response: [SC_Login]";
  engine::SystemInfo::SetFacts(engine::SystemInfo::Facts{"Linux 6", "desk", "Desk 3"});
  clock_->SetLocal(engine::DateTime(2026, 12, 26, 21, 4, 5));
  // Collect must copy what it needs: the sources are reset right after it, before the checks, and
  // the report still has to hold the old texts. Resetting this early also keeps a failed check
  // from leaving them changed.
  const MailSender::Report r = MailSender::Collect("boom", "at Lobby.Start");
  engine::SystemInfo::SetFacts(std::nullopt);
  GSConn::LastReq.clear();
  GSConn::LastRes.clear();

  EXPECT_EQ(r.lastReq, "Request: [CS_Login] pwd left out");
  EXPECT_EQ(r.lastRes, "Response: [SC_Login]");
  EXPECT_EQ(r.message, "boom");
  EXPECT_EQ(r.stackTrace, "at Lobby.Start");
  EXPECT_EQ(r.deviceModel, "Desk 3");
  EXPECT_EQ(r.deviceOS, "Linux 6");
  // No model here: nobody is signed in.
  EXPECT_FALSE(r.userId);
  EXPECT_FALSE(r.avatarId);
  EXPECT_EQ(MailSender::LogFileName(r), "26-12-26 210405.json");
  EXPECT_EQ(MailSender::Subject(r), "[QUENDLE]2026-12-26 PM 9:04:05");
}

// Slashes in the address would turn the file name into a path. The name then falls back to the
// date alone, dropping the user id as well, and the mail is still sent.
TEST_F(MailSenderTest, AnEMailThatMakesNoFileNameLeavesTheDate) {
  MailSender::Report r = SignedInReport();
  r.email = "../../x";
  ASSERT_EQ(Run(r, 32, 32), std::optional<bool>(true));
  EXPECT_TRUE(std::filesystem::exists(MailSender::LogFolder() / "26-03-04 150607.json"));
  EXPECT_FALSE(std::filesystem::exists(MailSender::LogFolder().parent_path().parent_path() / "x.json"));
}

// The sender gives up before it connects but still calls back with false. The reason is logged as
// a warning, since an error line would count as a fault to report.
TEST_F(MailSenderTest, NoPasswordSendsNothing) {
  Settings::Set("secret.mailPassword", "");
  EXPECT_EQ(Run(SignedInReport(), 32, 32), std::optional<bool>(false));
  EXPECT_EQ(server->connections(), 0);
  EXPECT_TRUE(log_->Contains("no mail password", engine::LogType::Warning));
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
}

// Each case changes one condition and leaves the others good, so a failure points at a single
// cause. The name becomes part of the test's name and may hold only letters and digits.
struct FailCase {
  const char* name;
  bool trustServer;
  bool offerStartTls;
  const char* password;
};

class MailSenderFailTest : public MailSenderTest, public ::testing::WithParamInterface<FailCase> {};

// All three cases end alike: the callback gets false, no mail is stored and a warning is logged.
// The password searched for is the one used in that case, so a wrong one must stay out of the log
// too.
TEST_P(MailSenderFailTest, FailsWithAWarningAndNeverShowsThePassword) {
  const FailCase& c = GetParam();
  engine::testing::TempFolder otherCa("quendle-mail-other-ca");
  // An authority made in a separate folder did not sign the server's certificate, so verification
  // fails. The folder is declared outside the condition to keep the file in place during the run.
  if (!c.trustServer) engine::WebClient::Get().SetCaBundle(devserver::Certificates::Ensure(otherCa.path()).caCert);
  server->SetOfferStartTls(c.offerStartTls);
  Settings::Set("secret.mailPassword", c.password);

  EXPECT_EQ(Run(SignedInReport(), 32, 32), std::optional<bool>(false));
  EXPECT_TRUE(server->mails().empty());
  // Exactly one connection shows that the sender did try, and that it did not try again by itself.
  EXPECT_EQ(server->connections(), 1);
  // Nothing is said in the clear past the greeting: no sign-in, no mail.
  EXPECT_EQ(server->refusedInClear(), 0);
  EXPECT_TRUE(log_->Contains("the mail was not sent", engine::LogType::Warning));
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
  for (const auto& line : log_->lines()) EXPECT_EQ(line.text.find(c.password), std::string::npos) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, MailSenderFailTest,
                         ::testing::Values(FailCase{"UntrustedCertificate", false, true, kPassword},
                                           FailCase{"NoStartTls", true, false, kPassword},
                                           FailCase{"WrongPassword", true, true, "not-the-password"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
