/*
 * Gives MPEG audio and PCM WAV tracks one interface that yields interleaved 16-bit samples. Open
 * picks the path, and Read then follows the wave flag until Close resets it. WAV samples are read
 * straight from the caller's bytes, which must therefore stay in place until Close.
 */
#include "sound/Music_Track_Decoder.h"

#include "sound/Wave_Format.h"
#include "sound/Wave_Memory_File.h"

#include <cstring>
#include <vector>

bool Music_Track_Decoder::Open(const std::span<const uint8_t> bytes, const bool waveFiles) {
  Close();
  // A file that starts with RIFF is committed to the WAV path: if it proves malformed, MPEG is not
  // tried.
  if (waveFiles && bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    wave = true;
    return Open_Wave(bytes);
  }
  return mpeg.Open(bytes);
}

bool Music_Track_Decoder::Open_Wave(const std::span<const uint8_t> bytes) {
  Wave_Memory_File file;
  // The copy serves only to find the format and the data; the offset found holds equally for the
  // caller's bytes.
  file.Take(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  Wave_Format format;
  uint32_t offset = 0;
  uint32_t size = 0;
  if (!file.Read_Format(format) || !file.Find_Data(offset, size)) {
    waveError = "a malformed or truncated WAV file";
    return false;
  }
  const bool playable = format.formatTag == Wave_Format::WAVE_FORMAT_PCM &&
                        (format.channels == 1 || format.channels == 2) &&
                        (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
                        format.blockAlign == format.channels * format.bitsPerSample / 8 && format.samplesPerSec != 0;
  if (!playable) {
    waveError = "a WAV file that is not 8- or 16-bit PCM of one or two channels";
    return false;
  }
  waveRate = format.samplesPerSec;
  waveChannels = format.channels;
  waveBits = format.bitsPerSample;
  // Whole frames only: a trailing part of a frame is not played.
  waveData = bytes.subspan(offset, size - size % format.blockAlign);
  waveRead = 0;
  return true;
}

int64_t Music_Track_Decoder::Read(const std::span<int16_t> out) {
  if (!wave) {
    return mpeg.Read(out);
  }
  const size_t bytesPerSample = waveBits / 8;
  const size_t frameSamples = waveChannels;
  const size_t leftSamples = (waveData.size() - waveRead) / bytesPerSample;
  // Rounds the room down to whole frames: 5 places for two channels take 4 samples. At the end of
  // the data the count is 0, which tells the caller that the track is over.
  const size_t count = std::min(out.size() - out.size() % frameSamples, leftSamples);
  const uint8_t *in = waveData.data() + waveRead;
  for (size_t i = 0; i < count; ++i) {
    // The 8-bit range widens so that 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    if (waveBits == 8) {
      // Unsigned 8-bit samples centre on 128.
      out[i] = static_cast<int16_t>((in[i] - 128) << 8);
    } else {
      // Low byte first on any machine: the bytes 34 and 12 (hex) give 1234.
      out[i] = static_cast<int16_t>(in[2 * i] | in[2 * i + 1] << 8);
    }
  }
  waveRead += count * bytesPerSample;
  return static_cast<int64_t>(count);
}

void Music_Track_Decoder::Close() {
  mpeg.Close();
  wave = false;
  waveData = {};
  waveRead = 0;
  waveRate = 0;
  waveChannels = 0;
  waveBits = 0;
  waveError.clear();
}
