#pragma once

#include "core/EnumText.h"

// The server constants the app reads, by row name ("Cid") in the constants table.
enum class ConstanceKey {
  HELP_PW,
  VXFN_CLOSE_B2B,
  NEW_VERSION_FEEDBACK,
  QN_SURVEY_FINISH,
  QN_SURVEY_URL,
  QN_VERSION_INFO,
  KAKAO_EVENT_START_DATE,
  KAKAO_EVENT_END_DATE,
};

NCORE_ENUM_NAMES(ConstanceKey, HELP_PW, VXFN_CLOSE_B2B, NEW_VERSION_FEEDBACK, QN_SURVEY_FINISH, QN_SURVEY_URL,
                 QN_VERSION_INFO, KAKAO_EVENT_START_DATE, KAKAO_EVENT_END_DATE);
