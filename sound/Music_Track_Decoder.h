#pragma once

#include "platform/Mpeg_Audio_Decoder.h"

#include <cstdint>
#include <span>
#include <string>

// A music player's file decoded to 16-bit PCM a piece at a time: MPEG audio,
// or a PCM WAV file of 8 or 16 bits (the briefing clips' narrations are WAV
// files played on the second music player).
class Music_Track_Decoder {
 public:
  // bytes are borrowed until Close. False with Error() set when they hold
  // no MPEG audio and, with waveFiles, no PCM WAV file either.
  bool Open(std::span<const uint8_t> bytes, bool waveFiles);
  uint32_t Sample_Rate() const { return wave ? waveRate : mpeg.Sample_Rate(); }
  uint16_t Channels() const { return wave ? waveChannels : mpeg.Channels(); }
  // Whole frames of Channels() samples into out; the count of samples
  // written, 0 at the end, -1 on a decoding error.
  int64_t Read(std::span<int16_t> out);
  void Close();
  const std::string &Error() const { return wave ? waveError : mpeg.Error(); }

 private:
  bool Open_Wave(std::span<const uint8_t> bytes);

  platform::Mpeg_Audio_Decoder mpeg;
  bool wave = false;
  std::span<const uint8_t> waveData;
  size_t waveRead = 0;
  uint32_t waveRate = 0;
  uint16_t waveChannels = 0;
  uint16_t waveBits = 0;
  std::string waveError;
};
