#pragma once

#include <filesystem>

namespace engine {

// Draws the running engine's canvases, as they are now, with the software renderer the window
// uses and writes the picture as a PNG file of the screen's size. Goes through the current
// AppHost when there is one. Logs and returns false when the file cannot be written.
bool Screenshot(const std::filesystem::path& path);

}  // namespace engine
