#pragma once

#include "platform/Audio_Format.h"

#include <cstdint>
#include <memory>
#include <span>

namespace platform {

class Audio_Mixer;
class Audio_Resampler;
class Audio_Voice;

// A sound fed in pieces: the caller queues pieces of PCM, the mixer plays
// them in order, and each piece played can be taken back and filled again.
// Needs an open Audio_Device; a stream that was not created refuses all, and
// once the device has closed the stream is silent and stopped.
class Audio_Stream {
 public:
  Audio_Stream() = default;
  ~Audio_Stream();
  Audio_Stream(const Audio_Stream &) = delete;
  Audio_Stream &operator=(const Audio_Stream &) = delete;

  // pieces: how many pieces may wait in the queue at once.
  bool Create(const Audio_Format &format, uint32_t pieces);
  // Appends one piece (whole blocks); false when every piece is queued.
  bool Queue(std::span<const uint8_t> pcm);
  // Pieces played to the end and not yet taken back.
  uint32_t Played_Pieces() const;
  // Takes back one played piece so it can be queued again.
  bool Take_Back_Piece();
  // Pieces queued and not taken back, played or not.
  uint32_t Queued_Pieces() const;
  // Bytes played of the pieces still queued, counted from the first of them.
  uint32_t Queue_Byte_Offset() const;
  // Stops and takes every piece back, played or not.
  void Clear_Queue();
  void Set_Volume(int32_t hundredthsOfDecibel);

  bool Play();
  bool Stop();
  // False once stopped, by Stop or by running out of queued pieces.
  bool Is_Playing() const;
  bool Is_Created() const { return voice != nullptr; }
  // Stops, empties the queue and gives the mixer's voice back.
  void Release();

 private:
  // The mixer that holds the stream's voice: the current one, unless the
  // device it was made on has closed since; null then.
  Audio_Mixer *Live_Mixer() const;

  Audio_Format format;
  uint32_t capacity = 0;
  Audio_Voice *voice = nullptr;
  uint64_t mixerSerial = 0;
  std::shared_ptr<const Audio_Resampler> resampler;
};

}  // namespace platform
