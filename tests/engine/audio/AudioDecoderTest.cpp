/*
 * Feeds encoded WAV and Ogg Vorbis bytes to the decoder and compares the samples, channel count
 * and rate that come back. Good WAV files come from a table of header variants run through one
 * parameterised test, while broken ones are paired with the exact error text expected. Ogg streams
 * are encoded from a sine and compared by overall error, since the codec is lossy. Randomly
 * damaged input must end in one of two ways: whole frames, or no result with an error message.
 */
#include "engine/audio/AudioDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "AudioTestFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/runtime/Debug.h"

namespace engine {
namespace {

using testing::EncodeOgg;
using testing::MakeWav;
using testing::PutFloat32;
using testing::PutPcm;
using testing::WavFields;

// Sample values every format can carry closely; interleaved, two frames of stereo or four of mono.
const std::vector<double> kValues = {0.5, -0.25, 0.75, -1.0};

// A tolerance of 0 asks for exact equality, which the float cases can meet because the values in
// kValues are sums of powers of two.
struct WavCase {
  const char* label;
  WavFields fields;
  double tolerance;
};

// The writer has to follow the format the header announces: float samples for tag 3, or for the
// extensible tag 0xFFFE with sub-tag 3, and PCM of the given bit size for the rest. The same four
// values serve as four mono frames or two stereo ones.
std::vector<std::uint8_t> Encode(const WavFields& fields) {
  std::vector<std::uint8_t> bytes;
  bool isFloat = fields.tag == 3 || (fields.tag == 0xFFFE && fields.subTag == 3);
  for (double v : kValues) {
    if (isFloat) PutFloat32(bytes, static_cast<float>(v));
    else PutPcm(bytes, fields.bits, v);
  }
  return bytes;
}

class WavFormats : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavFormats, DecodesSamplesAndLayout) {
  const WavCase& c = GetParam();
  std::string error;
  auto decoded = AudioDecoder::DecodeWav(MakeWav(c.fields, Encode(c.fields)), error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->channels, c.fields.channels);
  EXPECT_EQ(decoded->frequency, c.fields.frequency);
  // A fatal check, because the loop below indexes the decoded samples by the length of kValues.
  ASSERT_EQ(decoded->samples.size(), kValues.size());
  for (std::size_t i = 0; i < kValues.size(); ++i) EXPECT_NEAR(decoded->samples[i], kValues[i], c.tolerance) << i;
}

WavFields Wav(int bits, int channels, std::uint16_t tag = 1) {
  WavFields s;
  s.bits = bits;
  s.channels = channels;
  s.tag = tag;
  return s;
}

// Takes the fields by value and returns the changed copy, so a shared base such as good in BadWavs
// stays as it was for the next case.
WavFields With(WavFields s, auto change) {
  change(s);
  return s;
}

// Each PCM tolerance is at least one quantisation step: 1/128 for 8 bits, and 1e-4 against 1/32768
// (about 3e-5) for 16 bits. The closing lambda turns labels into test names, so a label must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, WavFormats,
    ::testing::Values(
        WavCase{"pcm8_mono", Wav(8, 1), 1.0 / 128}, WavCase{"pcm8_stereo", Wav(8, 2), 1.0 / 128},
        WavCase{"pcm16_mono", Wav(16, 1), 1e-4}, WavCase{"pcm16_stereo", Wav(16, 2), 1e-4},
        WavCase{"pcm24_stereo", Wav(24, 2), 1e-6}, WavCase{"pcm32_mono", Wav(32, 1), 1e-8},
        WavCase{"float32_mono", Wav(32, 1, 3), 0}, WavCase{"float32_stereo", Wav(32, 2, 3), 0},
        WavCase{"extensible_pcm16", With(Wav(16, 2, 0xFFFE), [](WavFields& s) { s.subTag = 1; }), 1e-4},
        WavCase{"extensible_float", With(Wav(32, 1, 0xFFFE), [](WavFields& s) { s.subTag = 3; }), 0},
        WavCase{"data_before_fmt", With(Wav(16, 1), [](WavFields& s) { s.fmtFirst = false; }), 1e-4},
        WavCase{"odd_chunk_first", With(Wav(16, 2), [](WavFields& s) { s.junkChunk = true; }), 1e-4},
        WavCase{"streaming_size_marker", With(Wav(16, 1), [](WavFields& s) { s.dataSizeField = 0xFFFFFFFF; }), 1e-4},
        WavCase{"rate_44100", With(Wav(16, 1), [](WavFields& s) { s.frequency = 44100; }), 1e-4}),
    [](const auto& info) { return std::string(info.param.label); });

struct BadWav {
  const char* label;
  std::vector<std::uint8_t> bytes;
  const char* error;
};

std::vector<BadWav> BadWavs() {
  auto good = Wav(16, 1);
  // Encoded once as 16-bit mono; the cases that reuse these bytes under an altered header make the
  // header alone disagree with the data.
  auto samples = Encode(good);
  std::vector<BadWav> cases;
  cases.push_back({"empty", {}, "not a RIFF/WAVE file"});
  cases.push_back({"not_riff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE file"});
  cases.push_back({"header_only", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "missing fmt chunk"});
  cases.push_back({"adpcm", MakeWav(With(good, [](WavFields& s) { s.tag = 2; }), samples), "unsupported WAV encoding 2"});
  cases.push_back({"twelve_bits", MakeWav(With(good, [](WavFields& s) { s.bits = 12; s.blockAlign = 2; }), samples),
                   "unsupported PCM sample size 12"});
  cases.push_back({"float16", MakeWav(With(good, [](WavFields& s) { s.tag = 3; }), samples), "unsupported float sample size 16"});
  cases.push_back({"block_align", MakeWav(With(good, [](WavFields& s) { s.blockAlign = 3; }), samples),
                   "block align 3 does not match 1 channels of 16 bits"});
  cases.push_back({"no_channels", MakeWav(With(good, [](WavFields& s) { s.channels = 0; s.blockAlign = 2; }), samples),
                   "unsupported channel count 0"});
  cases.push_back({"zero_rate", MakeWav(With(good, [](WavFields& s) { s.frequency = 0; }), samples), "unsupported sample rate 0"});
  cases.push_back({"no_samples", MakeWav(good, {}), "no audio data"});
  // A stereo 16-bit frame takes 4 bytes, so 2 bytes round down to zero whole frames and count as
  // no audio.
  cases.push_back({"half_a_frame", MakeWav(With(good, [](WavFields& s) { s.channels = 2; }), {1, 2}), "no audio data"});
  auto noData = MakeWav(good, samples);
  noData.resize(12 + 8 + 16);  // RIFF header and fmt chunk only
  cases.push_back({"no_data_chunk", noData, "missing data chunk"});
  auto cutFmt = MakeWav(good, samples);
  // Leaves 10 of the 16 bytes in the fmt body, so the chunk is found but cannot be read in full.
  cutFmt.resize(12 + 8 + 10);
  cases.push_back({"truncated_fmt", cutFmt, "truncated fmt chunk"});
  return cases;
}

TEST(WavDecoding, BadFilesGiveAClearError) {
  for (const auto& c : BadWavs()) {
    std::string error;
    EXPECT_FALSE(AudioDecoder::DecodeWav(c.bytes, error)) << c.label;
    EXPECT_EQ(error, c.error) << c.label;
  }
}

TEST(WavDecoding, TruncatedDataKeepsTheWholeFramesPresent) {
  auto fields = Wav(16, 2);
  auto bytes = MakeWav(fields, Encode(fields));
  // The samples take 8 bytes, 4 per frame; 5 remain, which is one whole frame and a stray byte to
  // be dropped.
  bytes.resize(bytes.size() - 3);  // cuts into the second frame
  std::string error;
  auto decoded = AudioDecoder::DecodeWav(bytes, error);
  ASSERT_TRUE(decoded) << error;
  ASSERT_EQ(decoded->samples.size(), 2u);
  EXPECT_NEAR(decoded->samples[0], 0.5, 1e-4);
  EXPECT_NEAR(decoded->samples[1], -0.25, 1e-4);
}

TEST(WavDecoding, DamagedBytesNeverCrash) {
  auto fields = Wav(16, 2);
  auto good = MakeWav(fields, Encode(fields));
  // The fixed seed gives the same damage on each run, so a failing round can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    auto bytes = good;
    int flips = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
    // The new length runs from 0 to the full size inclusive, so empty and uncut inputs both can
    // occur.
    bytes.resize(rng() % (bytes.size() + 1));
    std::string error;
    // Going through Decode also covers damage to the leading bytes that format detection reads.
    auto decoded = AudioDecoder::Decode(bytes, error);
    if (decoded) {
      EXPECT_GE(decoded->channels, 1);
      EXPECT_EQ(decoded->samples.size() % static_cast<std::size_t>(decoded->channels), 0u);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

std::vector<float> Sine(int frames, int channels, int frequency, double hz) {
  std::vector<float> out;
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      // The second channel is a quieter copy so a channel swap would show.
      double amp = c == 0 ? 0.5 : 0.25;
      out.push_back(static_cast<float>(amp * std::sin(2 * std::numbers::pi * hz * f / frequency)));
    }
  }
  return out;
}

// Walks the length of a, so b must be at least as long; the caller checks equal sizes first.
double RmsDifference(const std::vector<float>& a, const std::vector<float>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum / static_cast<double>(a.size()));
}

class OggDecoding : public ::testing::TestWithParam<int> {};

TEST_P(OggDecoding, RoundTripsLengthLayoutAndSignal) {
  const int channels = GetParam();
  const int frequency = 22050;
  const int frames = 11025;
  auto pcm = Sine(frames, channels, frequency, 441);
  std::string error;
  auto decoded = AudioDecoder::DecodeOgg(EncodeOgg(pcm, channels, frequency), error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->channels, channels);
  EXPECT_EQ(decoded->frequency, frequency);
  ASSERT_EQ(decoded->samples.size(), pcm.size());
  // Vorbis does not return exact samples, so the limit is on the RMS error. It is still tight
  // enough to catch swapped channels: each would be off by a sine of amplitude 0.25, an RMS of
  // about 0.18.
  EXPECT_LT(RmsDifference(decoded->samples, pcm), 0.02);
}

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, OggDecoding, ::testing::Values(1, 2));

TEST(OggDecodingErrors, BadStreamsGiveAClearError) {
  auto ogg = EncodeOgg(Sine(4000, 1, 8000, 200), 1, 8000);
  std::vector<std::uint8_t> magicOnly = {'O', 'g', 'g', 'S', 0, 2, 0, 0};
  // Forty bytes end inside the first Ogg page, before the Vorbis identification header is
  // complete.
  std::vector<std::uint8_t> headersCut(ogg.begin(), ogg.begin() + 40);
  for (const auto& bytes : {magicOnly, headersCut, std::vector<std::uint8_t>{}}) {
    std::string error;
    EXPECT_FALSE(AudioDecoder::DecodeOgg(bytes, error));
    EXPECT_NE(error.find("Ogg Vorbis"), std::string::npos) << error;
  }
}

TEST(OggDecodingErrors, DamagedStreamsNeverCrash) {
  auto good = EncodeOgg(Sine(4000, 2, 8000, 200), 2, 8000);
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    auto bytes = good;
    // Offsets start at 4 to leave the OggS mark intact, so the damage gets past the first
    // signature check and into the stream parsing.
    for (int i = 0; i < 8; ++i) bytes[4 + rng() % (bytes.size() - 4)] = static_cast<std::uint8_t>(rng());
    // Odd rounds are also cut short, possibly to nothing; even rounds keep their full length.
    if (round % 2) bytes.resize(rng() % bytes.size());
    std::string error;
    auto decoded = AudioDecoder::DecodeOgg(bytes, error);
    if (decoded) EXPECT_EQ(decoded->samples.size() % static_cast<std::size_t>(decoded->channels), 0u);
    else EXPECT_FALSE(error.empty());
  }
}

TEST(AudioDecoderDetect, TellsFormatsByContent) {
  auto wav = MakeWav(Wav(16, 1), Encode(Wav(16, 1)));
  auto ogg = EncodeOgg(Sine(800, 1, 8000, 200), 1, 8000);
  EXPECT_EQ(AudioDecoder::Detect(wav), AudioDecoder::Format::Wav);
  EXPECT_EQ(AudioDecoder::Detect(ogg), AudioDecoder::Format::OggVorbis);
  // Twelve bytes are as long as a RIFF/WAVE header, so it is the content and not the length that
  // rules this out.
  std::vector<std::uint8_t> id3 = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(AudioDecoder::Detect(id3), AudioDecoder::Format::Unknown);
  std::string error;
  EXPECT_FALSE(AudioDecoder::Decode(id3, error));
  EXPECT_EQ(error, "unknown sound format");
  auto viaOgg = AudioDecoder::Decode(ogg, error);
  ASSERT_TRUE(viaOgg) << error;
  EXPECT_EQ(viaOgg->samples.size(), 800u);
}

}  // namespace
}  // namespace engine
