/*
 * Holds an image as tightly packed RGBA bytes and fills it from PNG or JPEG data, from pixels set
 * by callers, or with a checker placeholder. LoadImage picks a decoder by signature; the decoder
 * reads the header, checks the size and only then allocates and reads pixels. A failed decode ends
 * in the placeholder plus a warning, so the texture has pixels either way. Every operation that
 * changes the pixels also raises revision_, which lets a holder of a copy notice that it is out of
 * date.
 */
#include "engine/gui/Texture2D.h"

#include <png.h>
// jpeglib.h needs the standard I/O declarations first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/gui/PngWriter.h"
#include "engine/runtime/Debug.h"

namespace engine {

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

bool IsPng(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The length is tested first, so memcmp does not read past short input.
  return b.size() >= 8 && std::memcmp(b.data(), kSig, 8) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// Takes long long so that a decoder's unsigned 32-bit sizes are compared at full value instead of
// turning negative.
bool SizeAllowed(long long w, long long h, int maxSide) { return w > 0 && h > 0 && w <= maxSide && h <= maxSide; }

std::string TooLarge(long long w, long long h, int maxSide) {
  return "picture too large (" + std::to_string(w) + "x" + std::to_string(h) + ", sides up to " +
         std::to_string(maxSide) + ")";
}

// The result of either decoder. Empty rgba means failure, with the reason in error.
struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
};

// Uses libpng's simplified interface, which records failures in the image struct instead of
// jumping. The error text lives in that struct, so it is copied out before the struct is freed.
Decoded DecodePng(std::span<const std::uint8_t> bytes, int maxSide) {
  Decoded out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    out.error = image.message;
    png_image_free(&image);
    return out;
  }
  // Checked from the header alone, before a buffer is sized from dimensions the data claims.
  if (!SizeAllowed(image.width, image.height, maxSide)) {
    out.error = TooLarge(image.width, image.height, maxSide);
    png_image_free(&image);
    return out;
  }
  // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from the format; libpng then
  // converts whatever the file holds to RGBA.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for rows without padding, as pixels_ expects. On success this call also
  // releases libpng's state.
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    out.error = image.message;
    png_image_free(&image);
    return out;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba = std::move(buffer);
  return out;
}

// libjpeg reports errors through a callback that must not return; it jumps back to the decode.
struct JpegError {
  // Must stay the first member: JpegFail receives a pointer to it and casts that to the whole
  // JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, err->message);
  // Lands in whichever of the two JPEG functions last called setjmp, and makes it return false.
  // The message is stored before the jump.
  std::longjmp(err->jump, 1);
}

// Discards libjpeg's warnings and trace output; a warning alone does not stop the decode.
void JpegQuiet(j_common_ptr, int) {}

// Only plain data crosses the jump: the pixel buffer is allocated by the caller once the header
// has been read and checked, so nothing with a destructor lives between setjmp and longjmp.
struct JpegRun {
  jpeg_decompress_struct info;
  JpegError err;
  int width = 0, height = 0;
};

bool JpegReadHeader(JpegRun& run, std::span<const std::uint8_t> bytes) {
  // The error handlers must be in place before jpeg_create_decompress, which can itself report an
  // error.
  run.info.err = jpeg_std_error(&run.err.mgr);
  run.err.mgr.error_exit = JpegFail;
  run.err.mgr.emit_message = JpegQuiet;
  run.err.message[0] = '\0';
  // setjmp returns 0 when called directly and 1 when JpegFail jumps back here.
  if (setjmp(run.err.jump)) return false;
  jpeg_create_decompress(&run.info);
  jpeg_mem_src(&run.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&run.info, TRUE);
  run.width = static_cast<int>(run.info.image_width);
  run.height = static_cast<int>(run.info.image_height);
  return true;
}

bool JpegReadPixels(JpegRun& run, std::uint8_t* out) {
  // A fresh jump target is required, because the one set in JpegReadHeader died when that function
  // returned.
  if (setjmp(run.err.jump)) return false;
  // Goes between reading the header, which sets the default output format, and starting the
  // decompression, which fixes it.
  run.info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&run.info);
  // The caller's buffer holds exactly width x height x 4 bytes, so any other output shape must be
  // refused before rows are written.
  if (run.info.output_width != static_cast<JDIMENSION>(run.width) ||
      run.info.output_height != static_cast<JDIMENSION>(run.height) || run.info.output_components != 4) {
    std::snprintf(run.err.message, sizeof run.err.message, "unexpected decoder output");
    return false;
  }
  const std::size_t stride = static_cast<std::size_t>(run.width) * 4;
  // jpeg_read_scanlines advances output_scanline, which both ends the loop and selects the next
  // row. At width 640 the rows lie 2560 bytes apart.
  while (run.info.output_scanline < run.info.output_height) {
    JSAMPROW row = out + run.info.output_scanline * stride;
    jpeg_read_scanlines(&run.info, &row, 1);
  }
  jpeg_finish_decompress(&run.info);
  return true;
}

Decoded DecodeJpeg(std::span<const std::uint8_t> bytes, int maxSide) {
  Decoded out;
  JpegRun run;
  // Zeroed so that jpeg_destroy_decompress below can run even if creating the decompressor failed.
  std::memset(&run.info, 0, sizeof run.info);
  const bool header = JpegReadHeader(run, bytes);
  if (header && !SizeAllowed(run.width, run.height, maxSide)) {
    out.error = TooLarge(run.width, run.height, maxSide);
  } else if (header) {
    // The cast comes first so that the product is computed in size_t rather than int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(run.width) * run.height * 4);
    // The pixels are handed over only after a complete read; a partly filled buffer is dropped.
    if (JpegReadPixels(run, pixels.data())) {
      out.width = run.width;
      out.height = run.height;
      out.rgba = std::move(pixels);
    }
  }
  // Covers a failure in either step, and leaves a size error already stored untouched.
  if (out.rgba.empty() && out.error.empty()) out.error = std::string("JPEG: ") + run.err.message;
  jpeg_destroy_decompress(&run.info);
  return out;
}

}  // namespace

static_assert(sizeof(Color32) == 4, "pixels are copied as RGBA bytes");

Color32 Color32::FromColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

// A default texture starts as the placeholder, so it has valid pixels before anything is loaded.
Texture2D::Texture2D() { MakePlaceholder(); }

Texture2D::Texture2D(int width, int height) { Reinitialize(width, height); }

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) { return std::make_shared<Texture2D>(width, height); }

// Does not return null: undecodable data gives a texture that holds the placeholder. The name is
// set before loading so that the warning can include it.
std::shared_ptr<Texture2D> Texture2D::FromImage(std::span<const std::uint8_t> bytes, std::string name, int maxSide) {
  auto t = std::make_shared<Texture2D>();
  t->name = std::move(name);
  t->LoadImage(bytes, maxSide);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::FromFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  auto t = std::make_shared<Texture2D>();
  t->name = path.stem().string();
  if (!in) {
    Debug::LogWarning("Texture2D: cannot read " + path.string() + "; using the placeholder");
    return t;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  t->LoadImage(bytes);
  return t;
}

void Texture2D::MakePlaceholder() {
  // A magenta and grey checker: obviously wrong on screen, and 8 pixels wide so callers can
  // recognise the stand-in by its size.
  width_ = height_ = kPlaceholderSize;
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // Cells are 2x2 pixels: (1, 0) falls in cell 0 and is magenta, (2, 0) falls in cell 1 and is
      // grey.
      const bool odd = ((x / 2) + (y / 2)) % 2 != 0;
      std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
      p[0] = odd ? 128 : 255;
      p[1] = odd ? 128 : 0;
      p[2] = odd ? 128 : 255;
      p[3] = 255;
    }
  }
  placeholder_ = true;
  ++revision_;
}

// The buffer must hold w x h x 4 bytes; it is taken over without a check.
void Texture2D::Assign(int w, int h, std::vector<std::uint8_t> rgba) {
  width_ = w;
  height_ = h;
  pixels_ = std::move(rgba);
  placeholder_ = false;
  ++revision_;
}

bool Texture2D::LoadImage(std::string_view bytes, int maxSide) {
  return LoadImage(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                   maxSide);
}

namespace {
// Atomic, so the limit can be changed on one thread while another is loading an image.
std::atomic<int> g_maxSide{Texture2D::kMaxSide};
}  // namespace

void Texture2D::SetMaxSide(int side) { g_maxSide = std::clamp(side, 1, kMaxSide); }

int Texture2D::MaxSide() { return g_maxSide; }

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, int maxSide) {
  // Zero or a negative limit means the global one; a larger request is still capped at kMaxSide.
  if (maxSide <= 0) maxSide = MaxSide();
  maxSide = std::min(maxSide, kMaxSide);
  Decoded d;
  // Only these two formats, each by its own signature and its own decoder: nothing is left to
  // guess the format from the content.
  if (IsPng(bytes)) d = DecodePng(bytes, maxSide);
  else if (IsJpeg(bytes)) d = DecodeJpeg(bytes, maxSide);
  else d.error = bytes.empty() ? "no data" : "neither PNG nor JPEG";
  // The old picture is not kept on failure: the placeholder replaces it, and its size with it.
  if (d.rgba.empty()) {
    MakePlaceholder();
    Debug::LogWarning("Texture2D.LoadImage" + (name.empty() ? std::string() : " (" + name + ")") +
                      ": undecodable picture: " + d.error + "; using the " + std::to_string(kPlaceholderSize) +
                      "x" + std::to_string(kPlaceholderSize) + " placeholder");
    return false;
  }
  Assign(d.width, d.height, std::move(d.rgba));
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  return EncodePng(pixels_.data(), width_, height_, 4, "Texture2D.EncodeToPNG");
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  // Reading outside the image gives the nearest edge pixel, whereas SetPixel32 ignores such
  // coordinates.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
  // Writing even one pixel makes this a real picture, although its size may still be the
  // placeholder's.
  placeholder_ = false;
  ++revision_;
}

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> out(static_cast<std::size_t>(width_) * height_);
  std::memcpy(out.data(), pixels_.data(), pixels_.size());
  return out;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  // The count must match exactly, because the copy below takes its length from pixels_ and not
  // from the argument.
  if (pixels.size() != static_cast<std::size_t>(width_) * height_) {
    Debug::LogError("Texture2D.SetPixels32: expected " + std::to_string(width_ * height_) + " colours, got " +
                    std::to_string(pixels.size()));
    return false;
  }
  std::memcpy(pixels_.data(), pixels.data(), pixels_.size());
  placeholder_ = false;
  ++revision_;
  return true;
}

void Texture2D::Reinitialize(int width, int height) {
  // Sides are clamped rather than rejected, so a request for 0 x 5 gives 1 x 5. The new pixels are
  // all zero, which is transparent black.
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  Assign(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0));
}

void Texture2D::Fill(Color32 c) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
  }
  placeholder_ = false;
  ++revision_;
}

}  // namespace engine
