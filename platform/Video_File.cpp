/*
 * Decodes a video file into RGBA pictures one at a time, and encodes RGBA pictures into an AVI
 * file, both through FFmpeg. Each class keeps its library objects in one nested struct whose
 * destructor frees them. Open builds that struct in a local and moves it into the member as its
 * last step, so a non-null member means ready for use and an early return frees what was made so
 * far. Reading runs from packet to decoder to scaler to pixels; writing runs the other way and
 * needs Close to finish the file.
 */
#include "platform/Video_File.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

constexpr double DEFAULT_FRAME_RATE = 25.0;
// Larger pictures than this are refused rather than allocated.
constexpr int32_t MAX_SIDE = 8192;

std::string Av_Error(const int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

// Members start null and the FFmpeg free functions accept null, so a decoder abandoned halfway
// through Open is torn down like a complete one.
struct Video_File::Decoder {
  AVFormatContext *format = nullptr;
  AVCodecContext *codec = nullptr;
  SwsContext *scaler = nullptr;
  AVFrame *frame = nullptr;
  AVPacket *packet = nullptr;
  int stream = -1;
  // Set once the decoder has been told that no more packets come; after that it only gives back
  // frames it still holds.
  bool draining = false;

  ~Decoder() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

Video_File::Video_File() = default;
// Defined here because unique_ptr can delete a Decoder only where the type is complete.
Video_File::~Video_File() = default;

Video_File::Open_Result Video_File::Open(const std::string &path) {
  // The old video goes first, so after a failed Open Next_Frame returns false; the size and pixels
  // keep their former values until an Open succeeds.
  decoder.reset();
  error.clear();
  std::error_code exists;
  // The error_code overload returns false instead of throwing, and a directory counts as missing
  // too.
  if (!std::filesystem::is_regular_file(path, exists)) {
    error = "no such file";
    return Open_Result::Missing;
  }
  auto opened = std::make_unique<Decoder>();
  int result = avformat_open_input(&opened->format, path.c_str(), nullptr, nullptr);
  if (result < 0) {
    error = Av_Error(result);
    return Open_Result::Unplayable;
  }
  result = avformat_find_stream_info(opened->format, nullptr);
  if (result < 0) {
    error = Av_Error(result);
    return Open_Result::Unplayable;
  }
  const AVCodec *codec = nullptr;
  // Picks the stream and finds its decoder in one call; the index is kept to tell its packets from
  // those of other streams.
  opened->stream = av_find_best_stream(opened->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (opened->stream < 0 || codec == nullptr) {
    error = "no video stream that can be decoded";
    return Open_Result::Unplayable;
  }
  const AVStream *const stream = opened->format->streams[opened->stream];
  opened->codec = avcodec_alloc_context3(codec);
  if (opened->codec == nullptr || avcodec_parameters_to_context(opened->codec, stream->codecpar) < 0 ||
      (result = avcodec_open2(opened->codec, codec, nullptr)) < 0) {
    error = "the video codec cannot be opened";
    return Open_Result::Unplayable;
  }
  const int32_t w = opened->codec->width;
  const int32_t h = opened->codec->height;
  // Checked before the buffer is sized: at the limit it takes 8192 x 8192 x 4 = 268435456 bytes.
  if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE) {
    error = "the picture size is out of range";
    return Open_Result::Unplayable;
  }
  opened->frame = av_frame_alloc();
  opened->packet = av_packet_alloc();
  if (opened->frame == nullptr || opened->packet == nullptr) {
    error = "out of memory";
    return Open_Result::Unplayable;
  }
  width = w;
  height = h;
  const AVRational rate = av_guess_frame_rate(opened->format, const_cast<AVStream *>(stream), nullptr);
  // The rate is a fraction, so 30000/1001 gives about 29.97; a zero part on either side selects
  // the default.
  frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : DEFAULT_FRAME_RATE;
  frameTime = 0.0;
  // Sized once here; Next_Frame writes into it without resizing, which is why it scales to this
  // width and height.
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u, 0);
  decoder = std::move(opened);
  return Open_Result::Opened;
}

// Asks the decoder for a frame first and feeds it a packet only when it wants more, since one
// packet may yield no frame yet or several.
bool Video_File::Next_Frame() {
  if (decoder == nullptr) {
    return false;
  }
  Decoder &d = *decoder;
  for (;;) {
    const int received = avcodec_receive_frame(d.codec, d.frame);
    if (received == 0) {
      break;
    }
    if (received == AVERROR_EOF) {
      return false;
    }
    if (received != AVERROR(EAGAIN)) {
      error = Av_Error(received);
      return false;
    }
    if (d.draining) {
      return false;
    }
    const int read = av_read_frame(d.format, d.packet);
    if (read < 0) {
      // A null packet starts the drain: codecs that reorder pictures hold some back, and these
      // come out on the next turns of the loop until AVERROR_EOF.
      d.draining = true;
      avcodec_send_packet(d.codec, nullptr);
      continue;
    }
    if (d.packet->stream_index == d.stream) {
      avcodec_send_packet(d.codec, d.packet);
    }
    // Each packet read holds its own reference, so those of skipped streams are released here as
    // well.
    av_packet_unref(d.packet);
  }
  // A stream whose picture size changes midway is shown at its first size.
  d.scaler = sws_getCachedContext(d.scaler, d.frame->width, d.frame->height,
                                  static_cast<AVPixelFormat>(d.frame->format), width, height, AV_PIX_FMT_RGBA,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (d.scaler == nullptr) {
    error = "the picture cannot be converted";
    return false;
  }
  // RGBA is packed in one plane, so only the first pointer and stride count; a 640-pixel row takes
  // 2560 bytes.
  uint8_t *const planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {width * 4, 0, 0, 0};
  sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, planes, strides);
  const AVStream *const stream = d.format->streams[d.stream];
  const int64_t stamp = d.frame->best_effort_timestamp;
  // Stamps count in the stream's time base: 180000 at 1/90000 is 2.0 seconds. A frame without a
  // stamp keeps the previous time.
  frameTime = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp) * av_q2d(stream->time_base) : frameTime;
  av_frame_unref(d.frame);
  return true;
}

struct Video_Writer::Encoder {
  AVFormatContext *format = nullptr;
  AVCodecContext *codec = nullptr;
  AVStream *stream = nullptr;
  SwsContext *scaler = nullptr;
  AVFrame *frame = nullptr;
  AVPacket *packet = nullptr;
  // Number of the next frame, used as its time stamp in units of one frame's duration.
  int64_t next = 0;
  bool headerWritten = false;
  bool fileOpen = false;

  ~Encoder() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    // The file handle is reached through format, so it must be closed before format is freed, and
    // only if avio_open succeeded.
    if (fileOpen) {
      avio_closep(&format->pb);
    }
    avformat_free_context(format);
  }

  // Hands the frame (null: the end) to the encoder and writes what it gives.
  int Encode(const AVFrame *input) {
    // Takes out each packet that is ready after every send, so the encoder has room for the next
    // frame. Wanting more input and being fully drained both count as success.
    int result = avcodec_send_frame(codec, input);
    while (result >= 0) {
      result = avcodec_receive_packet(codec, packet);
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
        return 0;
      }
      if (result < 0) {
        return result;
      }
      // The encoder stamps in its own time base, but writing the header may have changed the
      // stream's.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // Takes over the packet's reference and leaves it blank for the next round.
      result = av_interleaved_write_frame(format, packet);
    }
    return result;
  }
};

Video_Writer::Video_Writer() = default;
Video_Writer::~Video_Writer() = default;

bool Video_Writer::Open(const std::string &path, const int32_t width, const int32_t height,
                        const int32_t framesPerSecond) {
  // Only frees a writer that is still open, without draining it or writing a trailer; call Close
  // first to keep that file whole.
  encoder.reset();
  // Even sides are needed because YUV420P stores colour at half size: 640x480 has 320x240 colour
  // planes.
  if (width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0 || width > MAX_SIDE || height > MAX_SIDE ||
      framesPerSecond <= 0) {
    error = "the picture size must be even and positive, and the rate positive";
    return false;
  }
  auto made = std::make_unique<Encoder>();
  if (avformat_alloc_output_context2(&made->format, nullptr, "avi", path.c_str()) < 0 || made->format == nullptr) {
    error = "no AVI writer";
    return false;
  }
  const AVCodec *const codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (codec == nullptr) {
    error = "no MPEG-4 encoder";
    return false;
  }
  made->stream = avformat_new_stream(made->format, nullptr);
  made->codec = avcodec_alloc_context3(codec);
  if (made->stream == nullptr || made->codec == nullptr) {
    error = "out of memory";
    return false;
  }
  made->codec->width = width;
  made->codec->height = height;
  // One tick per frame, so Write_Frame can stamp frames 0, 1, 2 and so on.
  made->codec->time_base = AVRational{1, framesPerSecond};
  made->codec->framerate = AVRational{framesPerSecond, 1};
  made->codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // At most one second between key frames.
  made->codec->gop_size = framesPerSecond;
  made->codec->bit_rate = 400000;
  // The same bytes every build: no encoder threads, no wall-clock stamps.
  made->codec->thread_count = 1;
  made->codec->flags |= AV_CODEC_FLAG_BITEXACT;
  made->format->flags |= AVFMT_FLAG_BITEXACT;
  // Must be set before avcodec_open2, which then puts the codec headers in extradata for the
  // container.
  if (made->format->oformat->flags & AVFMT_GLOBALHEADER) {
    made->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  int result = avcodec_open2(made->codec, codec, nullptr);
  // Copied only after opening, when the encoder has filled in its final parameters.
  if (result < 0 || avcodec_parameters_from_context(made->stream->codecpar, made->codec) < 0) {
    error = "the MPEG-4 encoder cannot be opened";
    return false;
  }
  made->stream->time_base = made->codec->time_base;
  result = avio_open(&made->format->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (result < 0) {
    error = Av_Error(result);
    return false;
  }
  made->fileOpen = true;
  result = avformat_write_header(made->format, nullptr);
  if (result < 0) {
    error = Av_Error(result);
    return false;
  }
  made->headerWritten = true;
  made->frame = av_frame_alloc();
  made->packet = av_packet_alloc();
  if (made->frame == nullptr || made->packet == nullptr) {
    error = "out of memory";
    return false;
  }
  made->frame->format = AV_PIX_FMT_YUV420P;
  made->frame->width = width;
  made->frame->height = height;
  // Allocates by the format and size set just above, so those must come first.
  if (av_frame_get_buffer(made->frame, 0) < 0) {
    error = "out of memory";
    return false;
  }
  // Both sizes are equal: only the colour format changes.
  made->scaler = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
                                SWS_BILINEAR | SWS_BITEXACT, nullptr, nullptr, nullptr);
  if (made->scaler == nullptr) {
    error = "the picture cannot be converted";
    return false;
  }
  encoder = std::move(made);
  return true;
}

bool Video_Writer::Write_Frame(const std::vector<uint8_t> &rgba) {
  if (encoder == nullptr) {
    error = "not open";
    return false;
  }
  Encoder &e = *encoder;
  const int32_t width = e.codec->width;
  const int32_t height = e.codec->height;
  if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
    error = "a frame of the wrong size";
    return false;
  }
  // The encoder may still hold the previous picture's buffer; this gives the frame a buffer of its
  // own before it is overwritten.
  if (av_frame_make_writable(e.frame) < 0) {
    error = "out of memory";
    return false;
  }
  const uint8_t *const planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {width * 4, 0, 0, 0};
  sws_scale(e.scaler, planes, strides, 0, height, e.frame->data, e.frame->linesize);
  e.frame->pts = e.next++;
  const int result = e.Encode(e.frame);
  if (result < 0) {
    error = Av_Error(result);
    return false;
  }
  return true;
}

bool Video_Writer::Close() {
  if (encoder == nullptr) {
    return false;
  }
  Encoder &e = *encoder;
  // Packets the encoder held back must reach the file before the trailer.
  int result = e.Encode(nullptr);
  if (result >= 0) {
    result = av_write_trailer(e.format);
  }
  // Released on failure too, so a second Close returns false; the code in result outlives it for
  // the message.
  encoder.reset();
  if (result < 0) {
    error = Av_Error(result);
    return false;
  }
  return true;
}

}  // namespace platform
