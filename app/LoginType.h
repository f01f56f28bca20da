#pragma once

#include "core/EnumText.h"

// The kinds of sign-in; the numbers are stored and sent in the access token.
enum class LoginType { None = 0, Guest = 1, Email = 2, FaceBook = 3, Google = 4, Naver = 5, Corvane = 6, Apple = 7, Kakao = 8 };

NCORE_ENUM_NAMES(LoginType, None, Guest, Email, FaceBook, Google, Naver, Corvane, Apple, Kakao);
