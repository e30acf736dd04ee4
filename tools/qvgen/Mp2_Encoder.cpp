/*
 * Encodes float stereo samples with libavcodec and writes the packets one after another, with no
 * container around them. Write_Mp2_File fills one reused frame at a time, sends it to the encoder
 * and lets Drain write whatever is ready, then flushes what the encoder still holds. The deleters
 * free the libav objects on every return.
 */
#include "tools/qvgen/Mp2_Encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>

namespace {

constexpr int32_t SAMPLE_RATE = 44100;
constexpr int64_t BIT_RATE = 160000;

struct Codec_Context_Deleter {
  void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct Frame_Deleter {
  void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct Packet_Deleter {
  void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};

// Clamping comes first because a value past the int16_t range would not survive the cast. 1 gives
// 32767, -1 gives -32767 and 0.5 gives 16384.
int16_t To_Pcm(const float value) {
  return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// Every packet the encoder has ready, appended to the file.
bool Drain(AVCodecContext &context, AVPacket &packet, std::ofstream &out) {
  for (;;) {
    const int result = avcodec_receive_packet(&context, &packet);
    // EAGAIN means the encoder wants another frame, EOF that it has been flushed to the end;
    // neither is a failure.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
      return true;
    }
    if (result < 0) {
      return false;
    }
    out.write(reinterpret_cast<const char *>(packet.data), packet.size);
    av_packet_unref(&packet);
  }
}

}  // namespace

bool Write_Mp2_File(const std::string &path, const std::vector<float> &stereo, std::string &error) {
  const AVCodec *const codec = avcodec_find_encoder(AV_CODEC_ID_MP2);
  std::unique_ptr<AVCodecContext, Codec_Context_Deleter> context(codec == nullptr ? nullptr
                                                                                   : avcodec_alloc_context3(codec));
  if (context == nullptr) {
    error = "no MPEG-1 Layer II encoder";
    return false;
  }
  context->bit_rate = BIT_RATE;
  context->sample_fmt = AV_SAMPLE_FMT_S16;
  context->sample_rate = SAMPLE_RATE;
  av_channel_layout_default(&context->ch_layout, 2);
  if (avcodec_open2(context.get(), codec, nullptr) < 0) {
    error = "the MPEG-1 Layer II encoder does not open";
    return false;
  }
  std::unique_ptr<AVFrame, Frame_Deleter> frame(av_frame_alloc());
  std::unique_ptr<AVPacket, Packet_Deleter> packet(av_packet_alloc());
  if (frame == nullptr || packet == nullptr) {
    error = "out of memory";
    return false;
  }
  // The encoder sets frame_size when it opens, so this has to come after avcodec_open2, and the
  // three fields before av_frame_get_buffer, which sizes the buffer by them.
  frame->nb_samples = context->frame_size;
  frame->format = context->sample_fmt;
  av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
  if (av_frame_get_buffer(frame.get(), 0) < 0) {
    error = "out of memory";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const size_t frames = stereo.size() / 2;
  const size_t perFrame = static_cast<size_t>(context->frame_size);
  bool encoded = true;
  for (size_t first = 0; first < frames && encoded; first += perFrame) {
    // The encoder may still hold a reference to the buffer sent last time; this gives the frame a
    // buffer of its own before it is overwritten.
    if (av_frame_make_writable(frame.get()) < 0) {
      encoded = false;
      break;
    }
    auto *const pcm = reinterpret_cast<int16_t *>(frame->data[0]);
    for (size_t i = 0; i < perFrame; ++i) {
      const size_t at = first + i;
      // The last frame is filled up with silence. With 1152 samples to a frame, one second (44100)
      // takes 39 frames, and the last ends in 828 zeros.
      pcm[2 * i] = at < frames ? To_Pcm(stereo[2 * at]) : 0;
      pcm[2 * i + 1] = at < frames ? To_Pcm(stereo[2 * at + 1]) : 0;
    }
    frame->pts = static_cast<int64_t>(first);
    encoded = avcodec_send_frame(context.get(), frame.get()) >= 0 && Drain(*context, *packet, out);
  }
  // A null frame tells the encoder that no more input comes, so that Drain gets the packets it
  // kept back.
  encoded = encoded && avcodec_send_frame(context.get(), nullptr) >= 0 && Drain(*context, *packet, out);
  // Closing writes out the stream's buffer, so the test of out below also catches a failure at
  // that point, as well as a file that never opened.
  out.close();
  if (!encoded) {
    error = "the encoder failed";
    return false;
  }
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}
