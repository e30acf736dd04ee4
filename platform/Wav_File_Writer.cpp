/*
 * Streams 16-bit samples to disk behind a 44-byte header whose sizes are unknown until the end.
 * Open writes the header with a data size of zero, Write appends and counts bytes, and Close goes
 * back to overwrite it. A failure is remembered in a flag, so Close can report it later.
 */
#include "platform/Wav_File_Writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr uint32_t HEADER_BYTES = 44;
// A RIFF size field cannot count more.
constexpr uint64_t MAX_DATA_BYTES = 0xFFFFFFFFull - (HEADER_BYTES - 8);

void Put_U16(uint8_t *at, const uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void Put_U32(uint8_t *at, const uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    at[i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

std::array<uint8_t, HEADER_BYTES> Header(const uint16_t channels, const uint32_t rate, const uint32_t dataBytes) {
  std::array<uint8_t, HEADER_BYTES> header{};
  std::memcpy(&header[0], "RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 1000 data bytes give 1036.
  Put_U32(&header[4], dataBytes + HEADER_BYTES - 8);
  std::memcpy(&header[8], "WAVEfmt ", 8);
  Put_U32(&header[16], 16);
  Put_U16(&header[20], 1);
  Put_U16(&header[22], channels);
  Put_U32(&header[24], rate);
  // Bytes per second: 44100 Hz in stereo gives 176400, in blocks of 4 bytes.
  Put_U32(&header[28], rate * channels * 2u);
  Put_U16(&header[32], static_cast<uint16_t>(channels * 2u));
  Put_U16(&header[34], 16);
  std::memcpy(&header[36], "data", 4);
  Put_U32(&header[40], dataBytes);
  return header;
}

}  // namespace

Wav_File_Writer::~Wav_File_Writer() { Close(); }

bool Wav_File_Writer::Open(const std::string &path, const uint16_t newChannels, const uint32_t rate) {
  // Finishes an earlier file while its channels, rate and byte count are still in place.
  Close();
  error.clear();
  failed = false;
  dataBytes = 0;
  if (newChannels == 0) {
    error = "no channels";
    return false;
  }
  file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::string("cannot create \"") + path + "\": " + std::strerror(errno);
    return false;
  }
  channels = newChannels;
  sampleRate = rate;
  const auto header = Header(channels, sampleRate, 0);
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
    failed = true;
  }
  return true;
}

bool Wav_File_Writer::Write(const std::span<const int16_t> samples) {
  // The null test comes first, as channels is 0 before the first successful Open and would divide
  // by zero.
  if (file == nullptr || samples.size() % channels != 0) {
    return false;
  }
  const uint64_t bytes = samples.size() * sizeof(int16_t);
  // Refused before anything is written, so the count always fits the header's 32 bits.
  if (dataBytes + bytes > MAX_DATA_BYTES) {
    error = "the file has reached the largest size a WAV file holds";
    failed = true;
    return false;
  }
  // Little-endian on disk whatever the machine.
  std::array<uint8_t, 4096> out;
  size_t done = 0;
  while (done < samples.size()) {
    // At most 2048 samples a turn: 5000 go out as 2048, 2048 and 904.
    const size_t count = std::min(out.size() / 2, samples.size() - done);
    for (size_t i = 0; i < count; ++i) {
      Put_U16(&out[2 * i], static_cast<uint16_t>(samples[done + i]));
    }
    if (std::fwrite(out.data(), 2, count, file) != count) {
      error = std::string("write failed: ") + std::strerror(errno);
      failed = true;
      return false;
    }
    done += count;
  }
  // Counted only once the whole span is written.
  dataBytes += bytes;
  return true;
}

bool Wav_File_Writer::Close() {
  if (file == nullptr) {
    // Closing again repeats the last outcome.
    return !failed;
  }
  const auto header = Header(channels, sampleRate, static_cast<uint32_t>(dataBytes));
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
    failed = true;
  }
  // fclose flushes buffered bytes, so a full disk may show only here.
  if (std::fclose(file) != 0) {
    failed = true;
  }
  file = nullptr;
  if (failed && error.empty()) {
    error = "write failed";
  }
  return !failed;
}

}  // namespace platform
