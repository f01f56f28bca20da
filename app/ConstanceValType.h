#pragma once

#include "core/EnumText.h"

// How a constant's "Value" text is to be read.
enum class ConstanceValType {
  STR = 0,    // the text itself
  FLOAT = 1,  // a decimal number
  LIST = 2,   // a JSON array of numbers
};

NCORE_ENUM_NAMES(ConstanceValType, STR, FLOAT, LIST);
