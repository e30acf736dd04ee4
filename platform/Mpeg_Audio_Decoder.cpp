#include "platform/Mpeg_Audio_Decoder.h"

#include <mpg123.h>

#include <mutex>

namespace platform {

namespace {

// The rates MPEG audio defines, from MPEG-2.5's 8 kHz to MPEG-1's 48 kHz.
constexpr long MPEG_RATES[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

// The kilobits per second of each bitrate index, by MPEG-1 layers I to III,
// then by MPEG-2 and 2.5 layer I and layers II and III.
constexpr uint16_t BITRATES[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
// Sample rates by version field (MPEG-2.5, reserved, MPEG-2, MPEG-1).
constexpr uint32_t SAMPLE_RATES[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
constexpr size_t FRAME_HEADER_BYTES = 4;
// An ID3v2 tag: "ID3", version, flags and a size of four 7-bit bytes.
constexpr size_t ID3_HEADER_BYTES = 10;

// The length of the frame whose header starts at, with the header bits that
// must stay the same from frame to frame (version, layer, rate); 0 when no
// valid header of a fixed bitrate is there.
size_t Frame_Length(std::span<const uint8_t> bytes, const size_t at, uint32_t &constant) {
  if (at + FRAME_HEADER_BYTES > bytes.size() || bytes[at] != 0xFF || (bytes[at + 1] & 0xE0) != 0xE0) {
    return 0;
  }
  const uint32_t version = (bytes[at + 1] >> 3) & 3u;
  const uint32_t layer = (bytes[at + 1] >> 1) & 3u;
  const uint32_t bitrateIndex = bytes[at + 2] >> 4;
  const uint32_t rateIndex = (bytes[at + 2] >> 2) & 3u;
  const uint32_t padding = (bytes[at + 2] >> 1) & 1u;
  if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
    return 0;
  }
  const bool mpeg1 = version == 3;
  const uint32_t layerNumber = 4 - layer;
  const uint32_t table = mpeg1 ? layerNumber - 1 : (layerNumber == 1 ? 3 : 4);
  const uint32_t bitsPerSecond = BITRATES[table][bitrateIndex] * 1000u;
  const uint32_t rate = SAMPLE_RATES[version][rateIndex];
  constant = static_cast<uint32_t>(bytes[at + 1]) << 8 | (bytes[at + 2] & 0x0Cu);
  if (layerNumber == 1) {
    return (12 * bitsPerSecond / rate + padding) * 4;
  }
  const uint32_t factor = layerNumber == 3 && !mpeg1 ? 72 : 144;
  return factor * bitsPerSecond / rate + padding;
}

// True when the bytes begin (after an ID3v2 tag) with a frame whose
// successor follows it with the same layout, or that ends the data: any
// other bytes would decode, if at all, as noise.
bool Starts_With_Frames(std::span<const uint8_t> bytes) {
  size_t at = 0;
  if (bytes.size() >= ID3_HEADER_BYTES && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
    at = ID3_HEADER_BYTES + ((bytes[6] & 0x7Fu) << 21 | (bytes[7] & 0x7Fu) << 14 | (bytes[8] & 0x7Fu) << 7 |
                             (bytes[9] & 0x7Fu));
  }
  uint32_t first = 0;
  const size_t length = Frame_Length(bytes, at, first);
  if (length == 0) {
    return false;
  }
  if (at + length == bytes.size()) {
    return true;
  }
  uint32_t second = 0;
  return Frame_Length(bytes, at + length, second) != 0 && second == first;
}

bool Library_Ready() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = mpg123_init() == MPG123_OK; });
  return ready;
}

}  // namespace

Mpeg_Audio_Decoder::~Mpeg_Audio_Decoder() { Close(); }

bool Mpeg_Audio_Decoder::Open(const std::span<const uint8_t> bytes) {
  Close();
  error.clear();
  if (!Starts_With_Frames(bytes)) {
    error = "no MPEG audio stream";
    return false;
  }
  if (!Library_Ready()) {
    error = "the MPEG audio library does not start";
    return false;
  }
  int result = MPG123_OK;
  handle = mpg123_new(nullptr, &result);
  if (handle == nullptr) {
    error = "the MPEG audio library has no decoder";
    return false;
  }
  // Decoding errors are answered, not printed; a damaged stream ends rather
  // than skipping ahead to whatever looks like the next frame.
  mpg123_param(handle, MPG123_FLAGS, MPG123_QUIET | MPG123_NO_RESYNC, 0.0);
  mpg123_format_none(handle);
  for (const long rate : MPEG_RATES) {
    mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_open_feed(handle) != MPG123_OK || mpg123_feed(handle, bytes.data(), bytes.size()) != MPG123_OK) {
    error = "the MPEG audio library refuses the data";
    Close();
    return false;
  }
  // The first frame tells the layout.
  size_t done = 0;
  result = mpg123_read(handle, nullptr, 0, &done);
  long rate = 0;
  int channelCount = 0;
  int encoding = 0;
  if (result != MPG123_NEW_FORMAT || mpg123_getformat(handle, &rate, &channelCount, &encoding) != MPG123_OK ||
      encoding != MPG123_ENC_SIGNED_16 || (channelCount != 1 && channelCount != 2)) {
    error = "no MPEG audio stream";
    Close();
    return false;
  }
  sampleRate = static_cast<uint32_t>(rate);
  channels = static_cast<uint16_t>(channelCount);
  return true;
}

int64_t Mpeg_Audio_Decoder::Read(const std::span<int16_t> out) {
  if (handle == nullptr) {
    return -1;
  }
  if (ended) {
    return 0;
  }
  const size_t wanted = out.size() / channels * channels * sizeof(int16_t);
  size_t done = 0;
  const int result = mpg123_read(handle, out.data(), wanted, &done);
  switch (result) {
    case MPG123_OK:
    case MPG123_NEW_FORMAT:
      break;
    case MPG123_NEED_MORE:
    case MPG123_DONE:
      // Everything was fed at once: wanting more means the stream is over.
      ended = true;
      break;
    default:
      error = mpg123_strerror(handle);
      return -1;
  }
  return static_cast<int64_t>(done / sizeof(int16_t));
}

void Mpeg_Audio_Decoder::Close() {
  if (handle != nullptr) {
    mpg123_delete(handle);
    handle = nullptr;
  }
  sampleRate = 0;
  channels = 0;
  ended = false;
}

}  // namespace platform
