#pragma once

#include <cstdint>

// Tells the server that the local player's music started or stopped. The
// real one sends one-byte messages of the local player; tests record them.
class Music_Notices {
 public:
  static constexpr uint8_t MUSIC_STARTED = 0xC3;
  static constexpr uint8_t MUSIC_STOPPED = 0xC4;

  virtual ~Music_Notices() = default;
  virtual void Send(uint8_t notice) = 0;
};
