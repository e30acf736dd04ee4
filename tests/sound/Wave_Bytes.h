#pragma once

#include <cstdint>
#include <string>
#include <vector>

// RIFF files written by hand, chunk by chunk, for the readers' tests.
namespace wave_bytes {

inline void Put_U16(std::string &out, const uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

inline void Put_U32(std::string &out, const uint32_t value) {
  Put_U16(out, value & 0xFFFF);
  Put_U16(out, value >> 16);
}

// A chunk with its declared size (the body's own size unless given) and a
// pad byte after an odd body.
inline std::string Chunk(const std::string &id, const std::string &body, int64_t declared = -1) {
  std::string out = id;
  Put_U32(out, declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared));
  out += body;
  if (body.size() % 2 != 0) {
    out += '\0';
  }
  return out;
}

// The 16 common bytes of "fmt ".
inline std::string Format_Fields(const uint16_t tag, const uint16_t channels, const uint32_t rate,
                                 const uint16_t bits) {
  const uint16_t block = static_cast<uint16_t>(channels * (bits / 8));
  std::string out;
  Put_U16(out, tag);
  Put_U16(out, channels);
  Put_U32(out, rate);
  Put_U32(out, rate * block);
  Put_U16(out, block);
  Put_U16(out, bits);
  return out;
}

inline std::string Riff(const std::string &chunks, const std::string &form = "WAVE") {
  return Chunk("RIFF", form + chunks);
}

inline std::vector<uint8_t> Bytes(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A PCM file of 16-bit mono at 22,050 Hz holding data.
inline std::string Pcm_File(const std::string &data) {
  return Riff(Chunk("fmt ", Format_Fields(1, 1, 22050, 16)) + Chunk("data", data));
}

}  // namespace wave_bytes
