#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/runtime/DateTime.h"
#include "engine/runtime/Routine.h"

// The error-report mail: a screenshot and the last request and reply, written as a JSON file in
// the temporary cache and mailed to the support mailbox with that file attached.
//
// The mail account is settings: "mail.smtp.host", "mail.smtp.port" (587), "mail.account" (the
// sender and sign-in name), "mail.support" (the mailbox) and the password "secret.mailPassword".
// With no password (development) nothing is mailed and a warning says so. The server must offer
// STARTTLS and a certificate the configured CA signed.
class MailSender {
 public:
  // What one report holds.
  struct Report {
    std::string message;
    std::string stackTrace;
    std::string lastReq;
    std::string lastRes;
    // Set while signed in.
    std::optional<std::string> userId;
    std::string email;
    // Set while a character is current.
    std::optional<std::int32_t> avatarId;
    std::string deviceModel;
    std::string deviceOS;
    engine::DateTime date;
  };

  // The report of a message as things stand: the transport's last texts, the signed-in user and
  // character of the model, the device and the local time now.
  static Report Collect(std::string message, std::string stackTrace);

  // Waits for the end of the frame, captures the screen (width x height), writes the log file and
  // sends the mail. done (when given) learns whether the mail went out. Start it on a behaviour.
  static engine::Routine Send(Report report, int width, int height, std::function<void(bool sent)> done = {});

  // "yy-MM-dd HHmmss", then "_" + user id and "_" + e-mail when signed in, then ".json".
  static std::string LogFileName(const Report& report);
  // "[QUENDLE]" + the date "yyyy-MM-dd tt h:mm:ss", then " UserId: " + user id when signed in.
  static std::string Subject(const Report& report);
  static std::string Body(const Report& report);
  // {"Log", "Width", "Height", "Screen"}: the screen is the PNG's Base64 packed with
  // StringCompress.
  static std::string LogJson(const Report& report, int width, int height, const std::string& png);
  // The folder "Log" of the temporary cache.
  static std::filesystem::path LogFolder();
};
