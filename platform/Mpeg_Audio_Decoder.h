#pragma once

#include <cstdint>
#include <span>
#include <string>

struct mpg123_handle_struct;

namespace platform {

// Decodes MPEG audio (layers I to III) held in memory to 16-bit PCM.
class Mpeg_Audio_Decoder {
 public:
  Mpeg_Audio_Decoder() = default;
  ~Mpeg_Audio_Decoder();
  Mpeg_Audio_Decoder(const Mpeg_Audio_Decoder &) = delete;
  Mpeg_Audio_Decoder &operator=(const Mpeg_Audio_Decoder &) = delete;

  // bytes are borrowed until Close. False with Error() set when they hold no
  // MPEG audio stream.
  bool Open(std::span<const uint8_t> bytes);
  uint32_t Sample_Rate() const { return sampleRate; }
  uint16_t Channels() const { return channels; }
  // Decodes into out, whole frames of Channels() samples; the count of
  // samples written, 0 at the end of the stream, -1 on a decoding error.
  int64_t Read(std::span<int16_t> out);
  void Close();
  const std::string &Error() const { return error; }

 private:
  mpg123_handle_struct *handle = nullptr;
  uint32_t sampleRate = 0;
  uint16_t channels = 0;
  bool ended = false;
  std::string error;
};

}  // namespace platform
