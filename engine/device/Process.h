#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Runs a program (looked up on PATH, arguments passed as they are, no shell) and returns what it
// wrote to standard output (the first 64 KiB), or nothing when it could not run or failed.
std::optional<std::string> RunCapture(const std::vector<std::string>& args);

}  // namespace engine
