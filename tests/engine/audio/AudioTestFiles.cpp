#include "AudioTestFiles.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace engine::testing {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutId(std::vector<std::uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

}  // namespace

void PutPcm(std::vector<std::uint8_t>& out, int bits, double value) {
  if (bits == 8) {
    out.push_back(static_cast<std::uint8_t>(std::lround(value * 128.0) + 128));
    return;
  }
  auto scaled = static_cast<std::int64_t>(std::llround(value * std::ldexp(1.0, bits - 1)));
  auto u = static_cast<std::uint64_t>(scaled);
  for (int i = 0; i < bits / 8; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void PutFloat32(std::vector<std::uint8_t>& out, float value) {
  std::uint32_t u;
  std::memcpy(&u, &value, sizeof u);
  Put32(out, u);
}

std::vector<std::uint8_t> MakeWav(const WavFields& fields, const std::vector<std::uint8_t>& sampleBytes) {
  std::vector<std::uint8_t> fmt;
  int blockAlign = fields.blockAlign >= 0 ? fields.blockAlign : fields.channels * fields.bits / 8;
  Put16(fmt, fields.tag);
  Put16(fmt, static_cast<std::uint32_t>(fields.channels));
  Put32(fmt, static_cast<std::uint32_t>(fields.frequency));
  Put32(fmt, static_cast<std::uint32_t>(fields.frequency * blockAlign));
  Put16(fmt, static_cast<std::uint32_t>(blockAlign));
  Put16(fmt, static_cast<std::uint32_t>(fields.bits));
  if (fields.tag == 0xFFFE) {
    Put16(fmt, 22);
    Put16(fmt, static_cast<std::uint32_t>(fields.bits));
    Put32(fmt, fields.channels == 1 ? 0x4 : 0x3);
    Put16(fmt, fields.subTag);
    static const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), guidTail, guidTail + 14);
  }
  std::vector<std::uint8_t> body;
  PutId(body, "WAVE");
  if (fields.junkChunk) {
    PutId(body, "LIST");
    Put32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});  // 3 bytes and a pad byte
  }
  auto putFmt = [&] {
    PutId(body, "fmt ");
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
  };
  auto putData = [&] {
    PutId(body, "data");
    Put32(body, fields.dataSizeField >= 0 ? static_cast<std::uint32_t>(fields.dataSizeField)
                                        : static_cast<std::uint32_t>(sampleBytes.size()));
    body.insert(body.end(), sampleBytes.begin(), sampleBytes.end());
    if (sampleBytes.size() & 1) body.push_back(0);
  };
  if (fields.fmtFirst) {
    putFmt();
    putData();
  } else {
    putData();
    putFmt();
  }
  std::vector<std::uint8_t> out;
  PutId(out, "RIFF");
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& interleaved, int channels, int frequency) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, frequency, 0.6f) != 0) throw std::runtime_error("vorbis_encode_init_vbr");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);

  std::vector<std::uint8_t> out;
  auto emit = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, comments, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &code);
  ogg_page page;
  while (ogg_stream_flush(&os, &page) != 0) emit(page);

  const long frames = static_cast<long>(interleaved.size() / static_cast<std::size_t>(channels));
  long done = 0;
  bool eos = false;
  bool ended = false;
  while (!eos) {
    long n = std::min<long>(1024, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long f = 0; f < n; ++f)
        for (int c = 0; c < channels; ++c) buffer[c][f] = interleaved[static_cast<std::size_t>((done + f) * channels + c)];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    } else if (!ended) {
      vorbis_analysis_wrote(&vd, 0);  // end of stream
      ended = true;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) {
          emit(page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace engine::testing
