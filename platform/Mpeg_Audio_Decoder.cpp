#include "platform/Mpeg_Audio_Decoder.h"

#include <mpg123.h>

#include <mutex>

namespace platform {

namespace {

// The rates MPEG audio defines, from MPEG-2.5's 8 kHz to MPEG-1's 48 kHz.
constexpr long MPEG_RATES[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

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
