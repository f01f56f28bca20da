#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/runtime/Debug.h"
#include "engine/testing/Files.h"
#include "engine/testing/LogCapture.h"

namespace engine::storage_test {

using testing::LogCapture;
using testing::ModeOf;
using testing::ReadBytes;
using testing::WriteBytes;
using testing::TempFolder;

}  // namespace engine::storage_test
