#pragma once

#include "platform/Audio_Stream.h"
#include "sound/Wave_File_Reader.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Sound_Handle;

namespace platform {
class Audio_Device;
}

// Plays a WAV file without holding its sound whole in the mixer: two halves
// of 1.5 seconds each are queued; while one plays, the other, played, is
// refilled from the file, and after the data runs out with silence.
class Streaming_Sound_Buffer {
 public:
  // Opens the WAV file the handle names; false, and the stream disabled,
  // when it does not open or is no valid WAV file.
  bool Open(const Sound_Handle &handle);
  // The mixer's stream at volume (hundredths of a decibel); false when the
  // stream is disabled, no device is open or the format cannot be played.
  bool Create_Streaming_Buffer(const Sound_Handle &handle, platform::Audio_Device &device, int32_t volume);
  // Fills both halves from the start of the data and plays them.
  void Playbuffer();
  bool Fillbuffer();
  // Fills destination from the file, and with silence once it has run out.
  bool writetobuffer(std::span<uint8_t> destination);
  // Refills the half that has just played.
  bool Handle_Notification();
  // Restarts a stream the mixer ran dry on before its data ended.
  bool Update_Progress();
  // Once a frame; false only when a due refill failed.
  bool Poll();
  // True when disabled, stopped, or every byte of data has been played.
  bool Is_Finished() const;
  void Stop();
  void Release();

  bool Is_Enabled() const { return enabled; }
  uint32_t Half_Size() const { return halfSize; }
  bool Is_Exhausted() const { return exhausted; }

 private:
  bool Queue_Half();
  uint64_t Bytes_Played() const;

  platform::Audio_Stream stream;
  std::unique_ptr<Wave_File_Reader> reader;
  std::vector<uint8_t> half;
  uint32_t bufferSize = 0;
  uint32_t halfSize = 0;
  // Halves played and refilled since the last full fill.
  uint64_t playedBytes = 0;
  // Bytes of file data queued since the last full fill; the rest is silence.
  uint64_t dataBytes = 0;
  bool exhausted = false;
  bool enabled = true;
};
