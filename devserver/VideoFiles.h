#pragma once

#include <filesystem>
#include <string>

namespace devserver {

// What a made video looks like: the moving test pattern with a frame counter, and a steady tone.
struct VideoSpec {
  double seconds = 2;
  int width = 320;
  int height = 180;
  int fps = 30;
  bool sound = true;
};

// Makes an H.264/AAC MP4 with its index at the front, through the ffmpeg tool (an argument
// vector, no shell). False when the tool is missing or failed.
bool MakeVideo(const std::filesystem::path& out, const VideoSpec& spec);
// A rendition of `source` at the given height (width kept in proportion), index at the front.
bool MakeRendition(const std::filesystem::path& source, const std::filesystem::path& out, int height);
// The first frame of `source` as a JPEG of the given width.
bool MakeStill(const std::filesystem::path& source, const std::filesystem::path& out, int width);

}  // namespace devserver
