#pragma once

#include "platform/Audio_Format.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// A sound fed in pieces: the caller queues pieces of PCM, the mixer plays
// them in order, and each piece played can be taken back and filled again.
// Needs an open Audio_Device; a stream that was not created refuses all.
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
  bool Is_Created() const { return source != 0; }
  // Stops, empties the queue and gives the mixer's source and buffers back.
  void Release();

 private:
  Audio_Format format;
  uint32_t source = 0;
  std::vector<uint32_t> free;
  std::vector<uint32_t> all;
};

}  // namespace platform
