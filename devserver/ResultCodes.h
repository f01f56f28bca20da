#pragma once

// The result codes this backend answers with, by the names the app gives them.
namespace devserver::codes {

// Main API host.
inline constexpr int SUCCESS = 0;
inline constexpr int PARAM_ERROR = 1;
inline constexpr int UNREGISTERED_USER = 3;
inline constexpr int SESSION_ERROR = 23;  // signed in on another device: the app quits
inline constexpr int NOT_EXIST_USER_MESSAGE = 50;
inline constexpr int CHARACTER_FULL = 104;
inline constexpr int EXIST_UDID = 105;
inline constexpr int EXIST_EMAIL = 106;
inline constexpr int EXIST_AUID = 107;
inline constexpr int COMMON_ERROR = 255;
inline constexpr int SYSTEM_MESSAGE_ERROR = 300;  // the app shows the message as sent

// Second API host.
inline constexpr int V2_SUCCESS = 1000;
inline constexpr int V2_PARAMETERERROR = 1001;
inline constexpr int V2_USER_NOT_FOUND = 1003;
inline constexpr int V2_UNAUTHOIZED = 2000;

}  // namespace devserver::codes
