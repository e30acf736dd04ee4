#pragma once

#include "platform/Audio_Stream.h"
#include "sound/Music_Output.h"

#include <cstdint>
#include <deque>

// Music heard through the mixer of the open sound device: the decoded track
// goes in as pieces of a stream, each taken back once played. Without an
// open device nothing opens, and music is not heard.
class Audio_Stream_Music_Output : public Music_Output {
 public:
  // How many pieces may wait at once; a player queues a little ahead.
  static constexpr uint32_t PIECES = 16;

  bool Open(uint32_t samplesPerSecond, uint16_t channels) override;
  uint32_t Queued_Milliseconds() override;
  // False when every piece waits already or nothing is open.
  bool Queue(std::span<const int16_t> samples) override;
  void Set_Volume(int32_t volume) override;
  void Close() override;

 private:
  void Take_Back_Played();

  platform::Audio_Stream stream;
  uint32_t samplesPerSecond = 0;
  uint16_t channels = 0;
  int32_t volume = 0;
  // Milliseconds of each queued piece, oldest first.
  std::deque<uint32_t> queued;
};
