#pragma once

#include <string>

// Fixed constants of the app. The provider client ids and the client secret come from the
// settings ("provider.*", "secret.*"); they are read when asked for and a secret is never logged.
class HardCode {
 public:
  // Naver: 20 letters, digits and "_".
  static std::string NAVER_CLIENT_ID();
  // Naver: 10 letters and digits. A secret.
  static std::string NAVER_CLIENT_SECRET();
  // Facebook: 15 digits.
  static std::string FACEBOOK_CLIENT_ID();
  // The app's service identifier for Apple sign-in.
  static std::string APPLE_CLIENT_ID();
  // The app's Google OAuth client id.
  static std::string GOOGLE_CLIENT_ID();

  static constexpr float NET_TIMEOUT = 15.0f;  // seconds for one backend request
  static constexpr int MAX_SERIES_IN_GROUP = 6;
  static constexpr int MAX_BOOKRES_COUNT = 5;  // book packages kept on the device
  static constexpr float SENTENCE_TIME_RATE = 1.5f;
  static constexpr float STT_REC_TIME_RATE = 1.5f;  // recording length per sentence length
  static constexpr float MAX_RECORD_TIME = 3.0f;
  static constexpr int MINIMUM_PLAYSERVICE_VERSION = 12451000;
  static constexpr int TERMS_AGREE = 1;  // an agreed term in the terms JSON
  static constexpr float ANIM_DELAY = 0.3f;  // seconds between result-screen animation steps
  static constexpr float SAVE_VIDEOTIME_PER = 0.95f;  // below this watched share a video offers to continue
  static constexpr float SWIPE_DIS = 100.0f;  // shortest drag that counts as a swipe
  static constexpr float NONE_SOUND_FILE_TIME = 5.0f;  // seconds for a role-play line without sound

  // Start-up gives the push service this long (unscaled seconds) to become ready, then goes on
  // without it: on a device where the service never starts, start-up must not hang.
  static constexpr float PUSH_READY_TIMEOUT = 10.0f;
  // The constants table and the language table are downloads without a time limit of their
  // own; start-up stops waiting for either after this long.
  static constexpr float STARTUP_DOWNLOAD_TIMEOUT = 30.0f;
};
