/*
 * Each getter asks Settings for its key at every call and keeps no copy, so nothing is read during
 * static initialisation unless a caller asks.
 */
#include "app/HardCode.h"

#include "app/Settings.h"

std::string HardCode::NAVER_CLIENT_ID() { return Settings::Get("provider.naver.clientId"); }
std::string HardCode::NAVER_CLIENT_SECRET() { return Settings::Get("secret.naverClientSecret"); }
std::string HardCode::FACEBOOK_CLIENT_ID() { return Settings::Get("provider.facebook.appId"); }
std::string HardCode::APPLE_CLIENT_ID() { return Settings::Get("provider.apple.clientId"); }
std::string HardCode::GOOGLE_CLIENT_ID() { return Settings::Get("provider.google.clientId"); }
