#pragma once

#include <string>

#include "core/EnumText.h"

enum class KakaoSyncType { N = 0, Y = 1, O = 2, F = 3 };
NCORE_ENUM_NAMES(KakaoSyncType, N, Y, O, F);

// The account's Kakao sync state, carried by the book list reply.
class KakaoSyncData {
 public:
  std::string kakaoAuid;
  KakaoSyncType syncType = KakaoSyncType::N;
};
