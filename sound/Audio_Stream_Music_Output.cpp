/*
 * Plays decoded 16-bit music through a platform stream and keeps, beside it, the length of each
 * waiting piece. The two must stay in step: an entry is added only after the stream accepted a
 * piece and dropped only when the stream gives one back, so the sum is the time still queued.
 */
#include "sound/Audio_Stream_Music_Output.h"

#include <numeric>

bool Audio_Stream_Music_Output::Open(const uint32_t rate, const uint16_t channelCount) {
  Close();
  if (!stream.Create(platform::Audio_Format{channelCount, rate, 16}, PIECES)) {
    return false;
  }
  samplesPerSecond = rate;
  channels = channelCount;
  stream.Set_Volume(volume);
  return true;
}

void Audio_Stream_Music_Output::Take_Back_Played() {
  while (!queued.empty() && stream.Take_Back_Piece()) {
    queued.pop_front();
  }
}

uint32_t Audio_Stream_Music_Output::Queued_Milliseconds() {
  Take_Back_Played();
  return std::accumulate(queued.begin(), queued.end(), 0u);
}

bool Audio_Stream_Music_Output::Queue(const std::span<const int16_t> samples) {
  // The stream is tested first because channels is 0 before the first successful Open, and the
  // modulo would divide by zero.
  if (!stream.Is_Created() || samples.empty() || samples.size() % channels != 0) {
    return false;
  }
  Take_Back_Played();
  // The mixer takes samples in the machine's own byte order.
  const auto bytes = std::as_bytes(samples);
  if (!stream.Queue(std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()))) {
    return false;
  }
  // Whole milliseconds, rounded down: 22050 samples in two channels are 11025 frames, which at
  // 44100 Hz count as 250.
  queued.push_back(static_cast<uint32_t>(samples.size() / channels * 1000 / samplesPerSecond));
  // Starts the track, or goes on after the queue ran dry.
  if (!stream.Is_Playing()) {
    stream.Play();
  }
  return true;
}

void Audio_Stream_Music_Output::Set_Volume(const int32_t newVolume) {
  volume = newVolume;
  stream.Set_Volume(volume);
}

void Audio_Stream_Music_Output::Close() {
  stream.Release();
  queued.clear();
}
