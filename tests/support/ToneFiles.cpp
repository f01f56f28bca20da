#include "tests/support/ToneFiles.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include "engine/audio/AudioClip.h"

namespace engine::testing {
namespace {

std::vector<float> Tone(double seconds, int frequency) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * frequency));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / frequency));
  return samples;
}

}  // namespace

std::shared_ptr<AudioClip> ToneClip(const std::string& name, double seconds, int frequency) {
  return AudioClip::FromSamples(name, Tone(seconds, frequency), 1, frequency);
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

std::vector<std::uint8_t> ToneOgg(double seconds, int frequency) { return EncodeOgg(Tone(seconds, frequency), 1, frequency); }

void WriteToneOgg(const std::string& path, double seconds, int frequency) {
  const std::vector<std::uint8_t> bytes = ToneOgg(seconds, frequency);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace engine::testing
