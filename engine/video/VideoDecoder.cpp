/*
 * Decodes an MP4 with H.264 pictures and optional AAC sound through FFmpeg, reading its bytes from
 * a VideoStream. Open sets up the demuxer and decoders; Next then feeds packets and returns one
 * picture or one chunk of interleaved stereo sound at a time, with its media time in seconds.
 * Sound passes through a resampler and, at tempos other than 1, a filter graph that changes its
 * speed. ConvertPicture works on the frame Next last decoded, so it belongs between a returned
 * picture and the following call to Next. Seek clears the state that decoders, resampler and
 * filter carry over.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/video/VideoStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

constexpr int kIoBufferSize = 64 * 1024;
// A file whose pictures stop this long before its stated length was cut short.
constexpr double kShortEndTolerance = 0.5;

// Translates VideoStream's results for libavformat, where the end of the data has to be
// AVERROR_EOF and not 0.
int ReadPacket(void* opaque, std::uint8_t* buf, int size) {
  auto* stream = static_cast<VideoStream*>(opaque);
  const int n = stream->Read(buf, size);
  if (n == 0) return AVERROR_EOF;
  if (n < 0) return AVERROR(EIO);
  return n;
}

std::int64_t SeekPacket(void* opaque, std::int64_t offset, int whence) {
  auto* stream = static_cast<VideoStream*>(opaque);
  // AVSEEK_SIZE is a question, not a move: libavformat wants the total size and the position must
  // stay put.
  if (whence & AVSEEK_SIZE) return stream->Size();
  // AVSEEK_FORCE is only a hint bit; left in, it would make the comparisons with SEEK_CUR,
  // SEEK_END and SEEK_SET fail.
  whence &= ~AVSEEK_FORCE;
  std::int64_t target = offset;
  if (whence == SEEK_CUR) target = stream->position() + offset;
  else if (whence == SEEK_END) {
    const auto size = stream->Size();
    if (size < 0) return -1;
    target = size + offset;
  } else if (whence != SEEK_SET) {
    return -1;
  }
  return stream->Seek(target) ? target : -1;
}

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The log level belongs to the whole process, so this also silences other FFmpeg users in it.
void QuietFfmpeg() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace

// Owns the FFmpeg objects. `picture` and `sound` are decoder contexts; the decoded data lands in
// `frame` and `soundFrame`. A null `sound` means there is no usable audio track.
struct VideoDecoder::Impl {
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* picture = nullptr;
  AVCodecContext* sound = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  AVFilterGraph* graph = nullptr;
  AVFilterContext* tempoIn = nullptr;
  AVFilterContext* tempoOut = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* soundFrame = nullptr;
  AVFrame* tempoFrame = nullptr;
  int pictureIndex = -1;
  int soundIndex = -1;
  // Seconds per timestamp tick of each stream.
  double pictureBase = 0;
  double soundBase = 0;
  // Start of the picture stream in seconds, taken off both picture and sound times so that they
  // share one clock beginning at the first picture.
  double startTime = 0;
  bool picturePending = false;  // the picture decoder may hold more frames
  bool soundPending = false;
  // Set once a decoder has given out its last frame after the flush at the end of the file. This
  // differs from a cleared pending flag, which only means it needs another packet.
  bool pictureDrained = false;
  bool soundDrained = false;
  // Media time of the first sound sample that went into the tempo filter since its reset, and
  // the samples it gave out since.
  double tempoStart = -1;
  // Counts samples per channel; tempoOut without the underscore is the filter's sink.
  std::int64_t tempoOut_ = 0;
  // Time of the latest picture. It supplies a time for pictures without a timestamp and tells Next
  // how far the file really reached.
  double lastPicture = -1;

  ~Impl() {
    avfilter_graph_free(&graph);
    swr_free(&resampler);
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_frame_free(&soundFrame);
    av_frame_free(&tempoFrame);
    av_packet_free(&packet);
    avcodec_free_context(&picture);
    avcodec_free_context(&sound);
    // The demuxer goes before the io context it reads through. With custom IO, closing the format
    // leaves `io` alone, so it is freed separately below.
    if (format) avformat_close_input(&format);
    if (io) {
      // Freed through io->buffer rather than the pointer from Open, since libavformat may have
      // replaced the buffer.
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

VideoDecoder::VideoDecoder(std::shared_ptr<VideoStream> stream, int soundRate)
    : stream_(std::move(stream)), impl_(std::make_unique<Impl>()), soundRate_(soundRate) {}

// Defined here because destroying impl_ needs the complete Impl type.
VideoDecoder::~VideoDecoder() = default;

// Always returns false, so Open can record a reason and leave in one statement. Whatever was
// allocated by then stays in Impl, whose destructor releases it.
bool VideoDecoder::Fail(std::string why) {
  error_ = std::move(why);
  return false;
}

bool VideoDecoder::Open() {
  QuietFfmpeg();
  auto& d = *impl_;
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
  if (!buffer) return Fail("out of memory");
  d.io = avio_alloc_context(buffer, kIoBufferSize, 0, stream_.get(), &ReadPacket, nullptr, &SeekPacket);
  if (!d.io) {
    av_free(buffer);
    return Fail("out of memory");
  }
  d.format = avformat_alloc_context();
  if (!d.format) return Fail("out of memory");
  d.format->pb = d.io;
  d.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  // The format context frees these strings itself, so they must come from av_strdup and not be
  // literals.
  d.format->format_whitelist = av_strdup("mov,mp4,m4a,3gp,3g2,mj2");
  d.format->codec_whitelist = av_strdup("h264,aac");
  d.format->protocol_whitelist = av_strdup("none");
  const AVInputFormat* mp4 = av_find_input_format("mp4");
  if (int rc = avformat_open_input(&d.format, nullptr, mp4, nullptr); rc < 0) {
    d.format = nullptr;  // freed by the failed open
    return Fail("not a playable MP4 file: " + AvError(rc));
  }
  if (int rc = avformat_find_stream_info(d.format, nullptr); rc < 0) return Fail("unreadable video: " + AvError(rc));

  d.pictureIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (d.pictureIndex < 0) return Fail("the file holds no picture");
  AVStream* ps = d.format->streams[d.pictureIndex];
  if (ps->codecpar->codec_id != AV_CODEC_ID_H264) return Fail("the picture is not H.264");
  info_.width = ps->codecpar->width;
  info_.height = ps->codecpar->height;
  if (info_.width <= 0 || info_.height <= 0) return Fail("the picture has no size");
  if (info_.width > kMaxWidth || info_.height > kMaxHeight) return Fail("the picture is larger than 1920 x 1080");
  // Falls back to the stream's base rate when no average is known.
  AVRational rate = ps->avg_frame_rate.num > 0 ? ps->avg_frame_rate : ps->r_frame_rate;
  info_.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
  d.pictureBase = av_q2d(ps->time_base);
  // The stream's own length is preferred; the container's, counted in AV_TIME_BASE units, is the
  // substitute.
  if (ps->duration > 0) info_.duration = ps->duration * d.pictureBase;
  else if (d.format->duration > 0) info_.duration = static_cast<double>(d.format->duration) / AV_TIME_BASE;
  // Written as a negated comparison so that NaN is refused too.
  if (!(info_.duration > 0) || !std::isfinite(info_.duration)) return Fail("the video has no length");
  if (info_.duration > kMaxDuration) return Fail("the video is longer than 4 hours");
  if (info_.frameRate <= 0 || info_.frameRate > 240) return Fail("the video has no usable frame rate");
  // Without a stored count it is estimated: 10 s at 29.97 frames per second gives 299.7, rounded
  // to 300.
  info_.frameCount = ps->nb_frames > 0 ? ps->nb_frames : std::llround(info_.duration * info_.frameRate);
  d.startTime = ps->start_time != AV_NOPTS_VALUE ? ps->start_time * d.pictureBase : 0;

  const AVCodec* h264 = avcodec_find_decoder(AV_CODEC_ID_H264);
  if (!h264) return Fail("no H.264 decoder");
  d.picture = avcodec_alloc_context3(h264);
  if (!d.picture || avcodec_parameters_to_context(d.picture, ps->codecpar) < 0) return Fail("out of memory");
  d.picture->thread_count = 1;
  if (int rc = avcodec_open2(d.picture, h264, nullptr); rc < 0) return Fail("cannot decode the picture: " + AvError(rc));

  const int si = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, d.pictureIndex, nullptr, 0);
  // Sound is optional: if any step here fails, hasAudio stays false, the decoder context is freed
  // and the video opens silent instead of failing.
  if (si >= 0 && d.format->streams[si]->codecpar->codec_id == AV_CODEC_ID_AAC) {
    AVStream* ss = d.format->streams[si];
    const AVCodec* aac = avcodec_find_decoder(AV_CODEC_ID_AAC);
    d.sound = aac ? avcodec_alloc_context3(aac) : nullptr;
    if (d.sound && avcodec_parameters_to_context(d.sound, ss->codecpar) >= 0 && avcodec_open2(d.sound, aac, nullptr) >= 0) {
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      if (swr_alloc_set_opts2(&d.resampler, &stereo, AV_SAMPLE_FMT_FLT, soundRate_, &d.sound->ch_layout,
                              d.sound->sample_fmt, d.sound->sample_rate, 0, nullptr) == 0 &&
          swr_init(d.resampler) == 0) {
        d.soundIndex = si;
        d.soundBase = av_q2d(ss->time_base);
        info_.hasAudio = true;
      }
    }
    if (!info_.hasAudio) avcodec_free_context(&d.sound);
  }
  // Discarded streams are skipped by the demuxer, so Next isn't handed their packets.
  for (unsigned i = 0; i < d.format->nb_streams; ++i) {
    if (static_cast<int>(i) != d.pictureIndex && static_cast<int>(i) != d.soundIndex) {
      d.format->streams[i]->discard = AVDISCARD_ALL;
    }
  }
  d.packet = av_packet_alloc();
  d.frame = av_frame_alloc();
  d.soundFrame = av_frame_alloc();
  d.tempoFrame = av_frame_alloc();
  if (!d.packet || !d.frame || !d.soundFrame || !d.tempoFrame) return Fail("out of memory");
  // Room for a fifth of a second of stereo: at 48000 Hz that is 9600 samples per channel, 19200
  // floats.
  sound_.reserve(static_cast<std::size_t>(soundRate_) / 5 * 2);
  return true;
}

// Takes effect with the next decoded sound: the old graph is dropped with whatever it still holds,
// and ReceiveSound builds a new one on demand. The tempo is kept within 0.5 to 2.
void VideoDecoder::SetTempo(double tempo) {
  tempo = std::clamp(tempo, 0.5, 2.0);
  if (tempo == tempo_) return;
  tempo_ = tempo;
  avfilter_graph_free(&impl_->graph);
  impl_->tempoIn = impl_->tempoOut = nullptr;
  impl_->tempoStart = -1;
}

// Builds the chain abuffer, atempo, aformat, abuffersink. At tempo 1 no graph exists and sound
// bypasses it. The filter contexts belong to the graph, so their pointers must be cleared whenever
// it is freed.
bool VideoDecoder::ResetTempo() {
  auto& d = *impl_;
  avfilter_graph_free(&d.graph);
  d.tempoIn = d.tempoOut = nullptr;
  d.tempoStart = -1;
  d.tempoOut_ = 0;
  if (tempo_ == 1.0) return true;
  d.graph = avfilter_graph_alloc();
  if (!d.graph) return false;
  const std::string inArgs = "sample_rate=" + std::to_string(soundRate_) +
                             ":sample_fmt=flt:channel_layout=stereo:time_base=1/" + std::to_string(soundRate_);
  AVFilterContext* tempo = nullptr;
  AVFilterContext* format = nullptr;
  const std::string tempoArgs = "tempo=" + std::to_string(tempo_);
  if (avfilter_graph_create_filter(&d.tempoIn, avfilter_get_by_name("abuffer"), "in", inArgs.c_str(), nullptr, d.graph) < 0 ||
      avfilter_graph_create_filter(&tempo, avfilter_get_by_name("atempo"), "tempo", tempoArgs.c_str(), nullptr, d.graph) < 0 ||
      avfilter_graph_create_filter(&format, avfilter_get_by_name("aformat"), "format",
                                   "sample_fmts=flt:channel_layouts=stereo", nullptr, d.graph) < 0 ||
      avfilter_graph_create_filter(&d.tempoOut, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr, d.graph) < 0 ||
      avfilter_link(d.tempoIn, 0, tempo, 0) < 0 || avfilter_link(tempo, 0, format, 0) < 0 ||
      avfilter_link(format, 0, d.tempoOut, 0) < 0 || avfilter_graph_config(d.graph, nullptr) < 0) {
    avfilter_graph_free(&d.graph);
    d.tempoIn = d.tempoOut = nullptr;
    return false;
  }
  return true;
}

bool VideoDecoder::ReceivePicture() {
  auto& d = *impl_;
  const int rc = avcodec_receive_frame(d.picture, d.frame);
  if (rc < 0) {
    // Any failure ends the current run of frames. Usually the decoder just wants another packet;
    // only AVERROR_EOF means that it is empty for good.
    d.picturePending = false;
    if (rc == AVERROR_EOF) d.pictureDrained = true;
    return false;
  }
  const std::int64_t ts = d.frame->best_effort_timestamp != AV_NOPTS_VALUE ? d.frame->best_effort_timestamp : d.frame->pts;
  pictureTime_ = ts != AV_NOPTS_VALUE ? ts * d.pictureBase - d.startTime : d.lastPicture + 1.0 / info_.frameRate;
  d.lastPicture = pictureTime_;
  return true;
}

// Moves one block of filtered sound into sound_, or returns false when the filter needs more
// input.
bool VideoDecoder::PullTempo() {
  auto& d = *impl_;
  if (av_buffersink_get_frame(d.tempoOut, d.tempoFrame) < 0) return false;
  const int n = d.tempoFrame->nb_samples;
  sound_.resize(static_cast<std::size_t>(n) * 2);
  std::memcpy(sound_.data(), d.tempoFrame->data[0], sizeof(float) * static_cast<std::size_t>(n) * 2);
  // Each output sample stands for tempo_ samples of media time: at tempo 2 and 48000 Hz, 24000
  // samples already given out put this block 1 s after tempoStart.
  soundTime_ = d.tempoStart + static_cast<double>(d.tempoOut_) * tempo_ / soundRate_;
  d.tempoOut_ += n;
  av_frame_unref(d.tempoFrame);
  return true;
}

bool VideoDecoder::ReceiveSound() {
  auto& d = *impl_;
  // One decoded frame may yield several filtered blocks, so the filter is emptied before the
  // decoder is asked for more.
  if (d.tempoOut && PullTempo()) return true;
  const int rc = avcodec_receive_frame(d.sound, d.soundFrame);
  if (rc < 0) {
    d.soundPending = false;
    if (rc == AVERROR_EOF) d.soundDrained = true;
    return false;
  }
  const double at = d.soundFrame->pts != AV_NOPTS_VALUE ? d.soundFrame->pts * d.soundBase - d.startTime : soundTime_;
  // An upper bound that includes samples held back in the resampler; sound_ is cut to the real
  // count n after the conversion.
  const int most = swr_get_out_samples(d.resampler, d.soundFrame->nb_samples);
  sound_.resize(static_cast<std::size_t>(std::max(most, 0)) * 2);
  auto* out = reinterpret_cast<std::uint8_t*>(sound_.data());
  const int n = swr_convert(d.resampler, &out, most, const_cast<const std::uint8_t**>(d.soundFrame->extended_data),
                            d.soundFrame->nb_samples);
  av_frame_unref(d.soundFrame);
  // The resampler may keep all its input for now. soundPending stays set, so Next asks again
  // later.
  if (n <= 0) {
    sound_.clear();
    return false;
  }
  sound_.resize(static_cast<std::size_t>(n) * 2);
  if (tempo_ == 1.0) {
    soundTime_ = at;
    return true;
  }
  if (!d.graph && !ResetTempo()) return false;
  // The first chunk after a reset fixes the media time from which PullTempo counts.
  if (d.tempoStart < 0) d.tempoStart = at;
  // Unreferencing a frame resets its fields, so format, layout, rate and size are set anew each
  // time; av_frame_get_buffer needs them to size the buffer.
  d.tempoFrame->format = AV_SAMPLE_FMT_FLT;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  av_channel_layout_copy(&d.tempoFrame->ch_layout, &stereo);
  d.tempoFrame->sample_rate = soundRate_;
  d.tempoFrame->nb_samples = n;
  if (av_frame_get_buffer(d.tempoFrame, 0) < 0) return false;
  std::memcpy(d.tempoFrame->data[0], sound_.data(), sizeof(float) * static_cast<std::size_t>(n) * 2);
  const int pushed = av_buffersrc_add_frame(d.tempoIn, d.tempoFrame);
  av_frame_unref(d.tempoFrame);
  if (pushed < 0) return false;
  return PullTempo();
}

// Hands out what the decoders already hold, pictures first, before reading another packet. After
// the end it keeps returning End until Seek clears draining_. If Open failed before there was a
// format, it returns Error.
VideoDecoder::Got VideoDecoder::Next() {
  auto& d = *impl_;
  if (!d.format) return Got::Error;
  for (;;) {
    if (d.picturePending && ReceivePicture()) return Got::Picture;
    if (d.soundPending && ReceiveSound()) return Got::Sound;
    if (draining_) {
      // A decoder that stops on an error other than AVERROR_EOF never sets its drained flag;
      // marking both once nothing is pending keeps this from looping forever.
      if (!d.pictureDrained || (d.sound && soundEnabled_ && !d.soundDrained)) {
        // Both decoders were flushed; pending flags are cleared when each is empty.
        if (!d.picturePending && !d.soundPending) d.pictureDrained = d.soundDrained = true;
        continue;
      }
      // At 25 frames per second and a length of 60 s, a last picture at 57 s reaches 57.04, below
      // 59.5, and is an error; one at 59.6 s ends normally.
      if (d.lastPicture + 1.0 / info_.frameRate < info_.duration - kShortEndTolerance) {
        error_ = "the file ends before its length";
        return Got::Error;
      }
      return Got::End;
    }
    const int rc = av_read_frame(d.format, d.packet);
    if (rc == AVERROR_EOF) {
      draining_ = true;
      // A null packet tells the decoder that no more input comes, so it releases the frames it
      // held back for reordering.
      avcodec_send_packet(d.picture, nullptr);
      d.picturePending = true;
      if (d.sound && soundEnabled_) {
        avcodec_send_packet(d.sound, nullptr);
        d.soundPending = true;
      }
      continue;
    }
    if (rc < 0) {
      error_ = "cannot read the video: " + AvError(rc);
      return Got::Error;
    }
    int sent = 0;
    if (d.packet->stream_index == d.pictureIndex) {
      sent = avcodec_send_packet(d.picture, d.packet);
      d.picturePending = true;
    } else if (d.packet->stream_index == d.soundIndex && soundEnabled_) {
      sent = avcodec_send_packet(d.sound, d.packet);
      d.soundPending = true;
    }
    av_packet_unref(d.packet);
    if (sent < 0 && sent != AVERROR(EAGAIN)) {
      error_ = "damaged video data: " + AvError(sent);
      return Got::Error;
    }
  }
}

// rgba must hold width * height * 4 bytes as given in info_, for example 8294400 for 1920 x 1080.
// Frames whose size changes mid-stream are scaled to that size. If no scaler can be made, the
// buffer is left untouched.
void VideoDecoder::ConvertPicture(std::uint8_t* rgba) {
  auto& d = *impl_;
  d.scaler = sws_getCachedContext(d.scaler, d.frame->width, d.frame->height, static_cast<AVPixelFormat>(d.frame->format),
                                  info_.width, info_.height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
  if (!d.scaler) return;
  std::uint8_t* planes[4] = {rgba, nullptr, nullptr, nullptr};
  int strides[4] = {info_.width * 4, 0, 0, 0};
  sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, planes, strides);
}

// Lands on a key frame at or before the wanted time, so the first pictures after it may be earlier
// than `seconds`.
bool VideoDecoder::Seek(double seconds) {
  auto& d = *impl_;
  if (!d.format) return false;
  seconds = std::clamp(seconds, 0.0, info_.duration);
  const auto ts = static_cast<std::int64_t>((seconds + d.startTime) / d.pictureBase);
  if (av_seek_frame(d.format, d.pictureIndex, ts, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // The decoders still hold frames from the old position; unflushed, these would come out after
  // the seek.
  avcodec_flush_buffers(d.picture);
  if (d.sound) avcodec_flush_buffers(d.sound);
  // Initialising again drops the samples the resampler kept from before the jump.
  if (d.resampler) swr_init(d.resampler);
  ResetTempo();
  d.picturePending = d.soundPending = false;
  d.pictureDrained = d.soundDrained = false;
  // One frame before the target, so a first picture without a timestamp is given exactly
  // `seconds`, and a seek to the very end isn't taken for a file cut short.
  d.lastPicture = seconds - 1.0 / info_.frameRate;
  draining_ = false;
  return true;
}

}  // namespace engine
