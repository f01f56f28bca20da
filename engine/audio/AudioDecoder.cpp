/*
 * Decodes WAV and Ogg Vorbis bytes held in memory into interleaved floats. Decode picks a decoder
 * by the leading bytes, and each decoder can also be called directly. The WAV path walks the
 * chunks first, checks the format fields next and converts samples last, so the conversion loop
 * needs no bounds checks of its own. The Ogg path lets vorbisfile pull bytes through MemoryStream
 * and appends block after block. Both share the layout limits and the cap on total samples, and
 * report failure through `error` with an empty optional.
 */
#include "engine/audio/AudioDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// Assembles the value low byte first, whatever the host's byte order or the pointer's alignment.
// Bytes 44 AC 00 00 (hex) give 44100. The caller guarantees four readable bytes.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool IdIs(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Replaces NaN and infinities with silence, since one such value would spread through every sum it
// enters in a mix.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

constexpr std::uint16_t kWavPcm = 1;
constexpr std::uint16_t kWavFloat = 3;
constexpr std::uint16_t kWavExtensible = 0xFFFE;

// A WAV rate too large for a 32-bit long arrives here as a negative number, and the lower bound
// rejects it.
bool ValidLayout(int channels, long frequency, std::string& error) {
  if (channels < 1 || channels > AudioDecoder::kMaxChannels) {
    error = "unsupported channel count " + std::to_string(channels);
    return false;
  }
  if (frequency < 1 || frequency > AudioDecoder::kMaxFrequency) {
    error = "unsupported sample rate " + std::to_string(frequency);
    return false;
  }
  return true;
}

// Reads Ogg data from memory for vorbisfile.
struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;

  // Follows the fread contract: it returns whole items read, and 0 at the end. pos stays at or
  // below bytes.size(), which keeps the subtraction from wrapping; Seek keeps the same rule.
  static std::size_t Read(void* out, std::size_t size, std::size_t count, void* self) {
    auto* s = static_cast<MemoryStream*>(self);
    if (size == 0) return 0;
    std::size_t want = size * count;
    std::size_t n = std::min(want, s->bytes.size() - s->pos);
    if (n == 0) return 0;
    std::memcpy(out, s->bytes.data() + s->pos, n);
    s->pos += n;
    return n / size;
  }
  static int Seek(void* self, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(self);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->pos);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->bytes.size());
    else if (whence != SEEK_SET) return -1;
    ogg_int64_t target = base + offset;
    // A target equal to the size is allowed, as vorbisfile seeks to the end to learn the length. A
    // refused seek leaves pos unchanged.
    if (target < 0 || target > static_cast<ogg_int64_t>(s->bytes.size())) return -1;
    s->pos = static_cast<std::size_t>(target);
    return 0;
  }
  static long Tell(void* self) { return static_cast<long>(static_cast<MemoryStream*>(self)->pos); }
};

const char* VorbisErrorText(long code) {
  switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not Ogg Vorbis data";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "bad Vorbis header";
    case OV_EFAULT: return "internal decoder fault";
    case OV_EBADLINK: return "damaged stream link";
    case OV_EINVAL: return "invalid stream";
    default: return "decoding failed";
  }
}

}  // namespace

AudioDecoder::Format AudioDecoder::Detect(std::span<const std::uint8_t> bytes) {
  // RIFF is a container for other kinds of content too, so the form type at byte 8 must also
  // match. The size tests come first because IdIs reads four bytes unchecked.
  if (bytes.size() >= 12 && IdIs(bytes.data(), "RIFF") && IdIs(bytes.data() + 8, "WAVE")) return Format::Wav;
  if (bytes.size() >= 4 && IdIs(bytes.data(), "OggS")) return Format::OggVorbis;
  return Format::Unknown;
}

std::optional<DecodedAudio> AudioDecoder::DecodeWav(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < 12 || !IdIs(bytes.data(), "RIFF") || !IdIs(bytes.data() + 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  // The RIFF size is often wrong in files written by streaming recorders, so the real byte count
  // bounds the walk instead.
  const std::uint8_t* fmt = nullptr;
  std::size_t fmtSize = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t pos = 12;
  // Each chunk is a four-byte id, a four-byte size and then the body. Fewer than 8 bytes left
  // cannot hold a header and end the walk.
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* header = bytes.data() + pos;
    std::size_t size = ReadU32(header + 4);
    std::size_t body = pos + 8;
    std::size_t available = bytes.size() - body;
    // The first fmt chunk wins, and so does the first data chunk. A cut-off fmt is an error, while
    // cut-off data is still usable.
    if (IdIs(header, "fmt ") && !fmt) {
      if (size > available) {
        error = "truncated fmt chunk";
        return std::nullopt;
      }
      fmt = bytes.data() + body;
      fmtSize = size;
    } else if (IdIs(header, "data") && !data) {
      data = bytes.data() + body;
      // A truncated file or a streaming size marker keeps what is really there.
      dataSize = std::min(size, available);
    }
    // A chunk reaching past the end has no successor, and stopping here also keeps the sum below
    // from overflowing.
    if (size > available) break;
    // Chunks are padded to even length and the size leaves the pad byte out: a body of 5 bytes
    // takes 6.
    pos = body + size + (size & 1);
  }
  if (!fmt) {
    error = "missing fmt chunk";
    return std::nullopt;
  }
  // The fields read below reach up to byte 15 of the chunk.
  if (fmtSize < 16) {
    error = "fmt chunk too short";
    return std::nullopt;
  }
  if (!data) {
    error = "missing data chunk";
    return std::nullopt;
  }
  std::uint16_t tag = ReadU16(fmt);
  int channels = ReadU16(fmt + 2);
  long frequency = static_cast<long>(ReadU32(fmt + 4));
  int blockAlign = ReadU16(fmt + 12);
  int bits = ReadU16(fmt + 14);
  if (tag == kWavExtensible) {
    if (fmtSize < 40) {
      error = "extensible fmt chunk too short";
      return std::nullopt;
    }
    tag = ReadU16(fmt + 24);  // the first two bytes of the sub-format GUID carry the plain tag
  }
  if (tag != kWavPcm && tag != kWavFloat) {
    error = "unsupported WAV encoding " + std::to_string(tag);
    return std::nullopt;
  }
  if (!ValidLayout(channels, frequency, error)) return std::nullopt;
  bool isFloat = tag == kWavFloat;
  bool bitsOk = isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!bitsOk) {
    error = "unsupported " + std::string(isFloat ? "float" : "PCM") + " sample size " + std::to_string(bits);
    return std::nullopt;
  }
  int bytesPerSample = bits / 8;
  // Besides catching a wrong header, this makes blockAlign at least 1 for the division below.
  // 16-bit stereo must give 2 * 2 = 4.
  if (blockAlign != channels * bytesPerSample) {
    error = "block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
            " channels of " + std::to_string(bits) + " bits";
    return std::nullopt;
  }
  // Rounds down, dropping a partial last frame: 10 data bytes at block align 4 make 2 frames. The
  // loop's total * bytesPerSample thus stays within dataSize.
  std::size_t frames = dataSize / static_cast<std::size_t>(blockAlign);
  std::size_t total = frames * static_cast<std::size_t>(channels);
  if (frames == 0) {
    error = "no audio data";
    return std::nullopt;
  }
  // Checked before the resize, so an oversized sound is refused without allocating for it.
  if (total > kMaxTotalSamples) {
    error = "sound too long";
    return std::nullopt;
  }

  DecodedAudio out;
  out.channels = channels;
  out.frequency = static_cast<int>(frequency);
  out.samples.resize(total);
  const std::uint8_t* p = data;
  for (std::size_t i = 0; i < total; ++i, p += bytesPerSample) {
    float v = 0;
    if (isFloat) {
      if (bits == 32) {
        std::uint32_t u = ReadU32(p);
        float f;
        // Copying the bytes reinterprets the bits as a float without breaking aliasing rules.
        std::memcpy(&f, &u, sizeof f);
        v = Finite(f);
      } else {
        std::uint64_t u = ReadU32(p) | std::uint64_t{ReadU32(p + 4)} << 32;
        double d;
        std::memcpy(&d, &u, sizeof d);
        v = Finite(static_cast<float>(d));
      }
    } else {
      switch (bits) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes
        // 127/128.
        case 8: v = (static_cast<int>(p[0]) - 128) / 128.0f; break;
        case 16: v = static_cast<std::int16_t>(ReadU16(p)) / 32768.0f; break;
        case 24: {
          // The three bytes go into the top of the word so that the shift back by 8 extends the
          // sign. FF FF FF (hex) becomes FFFFFF00 and then -1, where joining them in the low bits
          // would give 16777215.
          std::int32_t s = static_cast<std::int32_t>(std::uint32_t{p[0]} << 8 | std::uint32_t{p[1]} << 16 |
                                                     std::uint32_t{p[2]} << 24) >> 8;
          v = static_cast<float>(s) / 8388608.0f;
          break;
        }
        default: v = static_cast<float>(static_cast<std::int32_t>(ReadU32(p)) / 2147483648.0); break;
      }
    }
    out.samples[i] = v;
  }
  return out;
}

std::optional<DecodedAudio> AudioDecoder::DecodeOgg(std::span<const std::uint8_t> bytes, std::string& error) {
  MemoryStream stream{bytes};
  // The close callback is null because the bytes belong to the caller.
  ov_callbacks callbacks{&MemoryStream::Read, &MemoryStream::Seek, nullptr, &MemoryStream::Tell};
  OggVorbis_File vf;
  int rc = ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks);
  if (rc < 0) {
    error = std::string("cannot open Ogg Vorbis: ") + VorbisErrorText(rc);
    return std::nullopt;
  }
  // Made only after a successful open, so every return from here on releases the decoder. It is
  // declared after `stream` and therefore runs while the stream still exists.
  struct Closer {
    OggVorbis_File* f;
    ~Closer() { ov_clear(f); }
  } closer{&vf};

  vorbis_info* info = ov_info(&vf, -1);
  if (!info) {
    error = "Ogg Vorbis stream without header";
    return std::nullopt;
  }
  DecodedAudio out;
  out.channels = info->channels;
  if (!ValidLayout(info->channels, info->rate, error)) return std::nullopt;
  out.frequency = static_cast<int>(info->rate);
  ogg_int64_t declared = ov_pcm_total(&vf, -1);
  // The declared length is only a hint for reserving memory. If it is unknown, negative or over
  // the limit, decoding still goes ahead and the loop counts the real samples.
  if (declared > 0 && static_cast<std::uint64_t>(declared) * static_cast<std::uint64_t>(out.channels) <= kMaxTotalSamples) {
    out.samples.reserve(static_cast<std::size_t>(declared) * static_cast<std::size_t>(out.channels));
  }

  int section = 0;
  int firstSection = -1;
  for (;;) {
    float** pcm = nullptr;
    // Returns at most 4096 frames, and often fewer, so only 0 marks the end.
    long frames = ov_read_float(&vf, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
    if (frames < 0) {
      error = std::string("damaged Ogg Vorbis data: ") + VorbisErrorText(frames);
      return std::nullopt;
    }
    if (firstSection < 0) firstSection = section;
    if (section != firstSection) {
      // A chained stream may change its layout; this clip holds only the first link's.
      vorbis_info* link = ov_info(&vf, section);
      // A later link with the same channels and rate is appended to the sound. At the first one
      // that differs, decoding stops and what has been read so far is kept.
      if (!link || link->channels != out.channels || link->rate != out.frequency) break;
    }
    std::size_t total = out.samples.size() + static_cast<std::size_t>(frames) * static_cast<std::size_t>(out.channels);
    if (total > kMaxTotalSamples) {
      error = "sound too long";
      return std::nullopt;
    }
    for (long f = 0; f < frames; ++f) {
      // vorbisfile gives one array per channel, and this order interleaves them: left 0, right 0,
      // left 1, right 1 for stereo.
      for (int c = 0; c < out.channels; ++c) out.samples.push_back(Finite(pcm[c][f]));
    }
  }
  if (out.samples.empty()) {
    error = "no audio data";
    return std::nullopt;
  }
  return out;
}

std::optional<DecodedAudio> AudioDecoder::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
  switch (Detect(bytes)) {
    case Format::Wav: return DecodeWav(bytes, error);
    case Format::OggVorbis: return DecodeOgg(bytes, error);
    case Format::Unknown: break;
  }
  // Only the Unknown case gets here, as the other two return their decoder's result and message.
  error = bytes.empty() ? "no data" : "unknown sound format";
  return std::nullopt;
}

}  // namespace engine
