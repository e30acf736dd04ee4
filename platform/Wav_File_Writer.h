#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace platform {

// Writes 16-bit PCM to a RIFF WAVE file as it comes; the sizes in the header
// are filled in by Close.
class Wav_File_Writer {
 public:
  Wav_File_Writer() = default;
  ~Wav_File_Writer();
  Wav_File_Writer(const Wav_File_Writer &) = delete;
  Wav_File_Writer &operator=(const Wav_File_Writer &) = delete;

  // Creates or truncates path; false with Error() set when it cannot.
  bool Open(const std::string &path, uint16_t channels, uint32_t sampleRate);
  // Interleaved samples, whole frames.
  bool Write(std::span<const int16_t> samples);
  // Finishes the header; also run by the destructor. False when a write
  // failed at any point.
  bool Close();
  bool Is_Open() const { return file != nullptr; }
  const std::string &Error() const { return error; }

 private:
  std::FILE *file = nullptr;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint64_t dataBytes = 0;
  bool failed = false;
  std::string error;
};

}  // namespace platform
