#include "app/MailSender.h"

#include <system_error>
#include <utility>
#include <vector>

#include "account/Avatar.h"
#include "app/Model.h"
#include "app/Settings.h"
#include "core/StringCompress.h"
#include "engine/codec/Base64.h"
#include "engine/device/Application.h"
#include "engine/device/SystemInfo.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Debug.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SafePath.h"
#include "engine/web/SmtpMail.h"
#include "engine/web/WebClient.h"
#include "engine/window/ScreenCapture.h"
#include "net/GSConn.h"
#include "net/packets/UserInfo.h"
#include "ui/JSONObject.h"

namespace {

constexpr const char* kDateName = "yy-MM-dd HHmmss";
constexpr const char* kDateSubject = "yyyy-MM-dd tt h:mm:ss";

// The file of the report in the log folder. A user id or e-mail that could not be part of a
// file name leaves the name at its date.
std::optional<std::filesystem::path> LogFile(const MailSender::Report& report) {
  std::error_code ec;
  const std::filesystem::path folder = MailSender::LogFolder();
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    engine::Debug::LogWarning("MailSender: no log folder " + folder.string() + ": " + ec.message());
    return std::nullopt;
  }
  const std::string name = MailSender::LogFileName(report);
  if (engine::SafePathResult r = engine::SafePath::JoinForWrite(folder, name)) return r.path;
  engine::Debug::LogWarning("MailSender: the user's name makes no file name; the log goes by its date");
  if (engine::SafePathResult r = engine::SafePath::JoinForWrite(folder, report.date.ToString(kDateName) + ".json"))
    return r.path;
  return std::nullopt;
}

std::optional<std::string> Setting(const char* key) {
  try {
    return Settings::Get(key);
  } catch (const SettingsError&) {
    return std::nullopt;
  }
}

}  // namespace

MailSender::Report MailSender::Collect(std::string message, std::string stackTrace) {
  Report r;
  r.message = std::move(message);
  r.stackTrace = std::move(stackTrace);
  r.lastReq = GSConn::LastReq;
  r.lastRes = GSConn::LastRes;
  if (Model* model = Model::instance()) {
    if (const auto& user = model->userInfo()) {
      r.userId = user->uid;
      r.email = user->email;
    }
    if (const auto& avatar = model->curAvatar()) r.avatarId = avatar->id;
  }
  r.deviceModel = engine::SystemInfo::deviceModel();
  r.deviceOS = engine::SystemInfo::operatingSystem();
  r.date = engine::Clock::Now();
  return r;
}

std::string MailSender::LogFileName(const Report& report) {
  std::string name = report.date.ToString(kDateName);
  if (report.userId) name += "_" + *report.userId + "_" + report.email;
  return name + ".json";
}

std::string MailSender::Subject(const Report& report) {
  std::string subject = "[QUENDLE]" + report.date.ToString(kDateSubject);
  if (report.userId) subject += " UserId: " + *report.userId;
  return subject;
}

std::string MailSender::Body(const Report& report) {
  std::string body;
  body += "Date:" + report.date.ToString(kDateSubject) + "\n";
  body += "Device Model: " + report.deviceModel + "\n";
  body += "Device OS: " + report.deviceOS + "\n";
  body += "UserId: " + report.userId.value_or("") + "\n";
  body += "AvatarId: " + (report.avatarId ? std::to_string(*report.avatarId) : std::string()) + "\n";
  body += "Message: " + report.message + "\n";
  body += "Stacktrace: " + report.stackTrace + "\n";
  return body;
}

std::string MailSender::LogJson(const Report& report, int width, int height, const std::string& png) {
  JSONObject o;
  o.SetStr("Log", "LastReq: " + report.lastReq + "\nLastRes: " + report.lastRes + "\n" + report.message);
  o.SetNumber("Width", width);
  o.SetNumber("Height", height);
  o.SetStr("Screen", NCore::StringCompress::Compress(engine::Base64::Encode(png)));
  return o.ToString();
}

std::filesystem::path MailSender::LogFolder() {
  return std::filesystem::path(engine::Application::temporaryCachePath()) / "Log";
}

engine::Routine MailSender::Send(Report report, int width, int height, std::function<void(bool)> done) {
  auto finish = [&done](bool sent) {
    if (done) done(sent);
  };

  std::vector<std::uint8_t> png;
  {
    engine::EndOfFrameCapture capture(width, height);
    co_await engine::Until([&capture] { return capture.done(); });
    png = capture.png();
  }

  const std::optional<std::filesystem::path> file = LogFile(report);
  if (!file) {
    finish(false);
    co_return;
  }
  std::string error;
  const std::string json = LogJson(report, width, height, std::string(png.begin(), png.end()));
  if (!engine::AtomicFile::Write(file->string(), json, 0600, &error)) {
    engine::Debug::LogWarning("MailSender: the log file was not written: " + error);
    finish(false);
    co_return;
  }

  engine::SmtpMail::Server server;
  const std::optional<std::string> password = Setting("secret.mailPassword");
  const std::optional<std::string> host = Setting("mail.smtp.host");
  const std::optional<std::string> account = Setting("mail.account");
  const std::optional<std::string> support = Setting("mail.support");
  if (!password || password->empty()) {
    engine::Debug::LogWarning("MailSender: no mail password is set; the report stays in " + file->string());
    finish(false);
    co_return;
  }
  if (!host || !account || !support) {
    engine::Debug::LogWarning("MailSender: the mail server, account or mailbox is not set; no mail sent");
    finish(false);
    co_return;
  }
  server.host = *host;
  try {
    server.port = static_cast<int>(Settings::GetInt("mail.smtp.port"));
  } catch (const SettingsError&) {
    server.port = 587;
  }
  server.user = *account;
  server.password = *password;
  server.caBundle = engine::WebClient::Get().caBundle();

  engine::SmtpMail mail(std::move(server), *account, {*support}, Subject(report), Body(report),
                        {{*file, "application/json"}});
  if (mail.Start()) co_await engine::Until([&mail] { return mail.Poll(); });
  if (!mail.succeeded()) engine::Debug::LogWarning("MailSender: the mail was not sent: " + mail.error());
  finish(mail.succeeded());
}
