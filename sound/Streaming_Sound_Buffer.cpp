/*
 * Streams a WAV file through a mixer queue of two pieces, using one block of memory to prepare
 * each. Open comes first, then Create_Streaming_Buffer, then Playbuffer, and from there Poll keeps
 * the queue filled. A played piece is taken back, added to playedBytes and replaced by the next
 * stretch of the file or by silence. The end is found by comparing the bytes played with the file
 * bytes queued, because silence keeps the stream itself running.
 */
#include "sound/Streaming_Sound_Buffer.h"

#include "platform/Audio_Device.h"
#include "sound/Pcm_Layout.h"
#include "sound/Sound_Handle.h"

#include <algorithm>
#include <cstring>

namespace {

// The two halves of the stream, each this many blocks' worth of 1.5 s: 3
// half-seconds.
constexpr uint64_t HALF_SECONDS_PER_HALF = 3;
constexpr uint32_t HALVES = 2;

}  // namespace

bool Streaming_Sound_Buffer::Open(const Sound_Handle &handle) {
  stream.Release();
  reader = std::make_unique<Wave_File_Reader>();
  enabled = reader->Open(handle.Name());
  return enabled;
}

bool Streaming_Sound_Buffer::Create_Streaming_Buffer(const Sound_Handle &, platform::Audio_Device &device,
                                                     const int32_t volume) {
  if (!enabled || reader == nullptr || !reader->Is_Open() || !device.Is_Open()) {
    return false;
  }
  const Wave_Format &format = reader->Format();
  platform::Audio_Format layout;
  if (!Pcm_Layout_Of(format.formatTag, format.channels, format.samplesPerSec, format.blockAlign, layout)) {
    return false;
  }
  const uint64_t bytes = static_cast<uint64_t>(format.samplesPerSec) * format.blockAlign * HALF_SECONDS_PER_HALF / 2;
  // At 11,025 Hz with 2-byte blocks, 1.5 seconds come to 33,075 bytes; the cut to 33,074 keeps a
  // block from being split between two halves.
  halfSize = static_cast<uint32_t>(bytes - bytes % format.blockAlign);
  bufferSize = HALVES * halfSize;
  exhausted = false;
  playedBytes = 0;
  dataBytes = 0;
  if (halfSize == 0 || !stream.Create(layout, HALVES)) {
    return false;
  }
  half.assign(halfSize, 0);
  stream.Set_Volume(volume);
  return true;
}

void Streaming_Sound_Buffer::Playbuffer() {
  if (!enabled || !stream.Is_Created() || !Fillbuffer()) {
    return;
  }
  stream.Play();
}

bool Streaming_Sound_Buffer::Fillbuffer() {
  if (!enabled || !stream.Is_Created()) {
    return false;
  }
  // Counters, reader and queue go back to the start together, since Is_Finished compares figures
  // that must belong to the same run.
  exhausted = false;
  playedBytes = 0;
  dataBytes = 0;
  reader->Rewind();
  stream.Clear_Queue();
  for (uint32_t i = 0; i < HALVES; ++i) {
    if (!Queue_Half()) {
      return false;
    }
  }
  return true;
}

bool Streaming_Sound_Buffer::Queue_Half() { return writetobuffer(half) && stream.Queue(half); }

bool Streaming_Sound_Buffer::writetobuffer(const std::span<uint8_t> destination) {
  if (!enabled) {
    return false;
  }
  // 8-bit PCM is unsigned and rests at 0x80; 16-bit PCM is signed and rests at 0.
  const uint8_t silence = reader->Format().bitsPerSample == 8 ? 0x80 : 0;
  if (exhausted) {
    std::fill(destination.begin(), destination.end(), silence);
    return true;
  }
  uint32_t count = 0;
  if (!reader->Read(destination, count)) {
    return false;
  }
  // Only file bytes count here, not the padding. Data that ends exactly with a half leaves
  // exhausted unset until a further read comes up short.
  dataBytes += count;
  if (count < destination.size()) {
    exhausted = true;
    std::fill(destination.begin() + count, destination.end(), silence);
  }
  return true;
}

bool Streaming_Sound_Buffer::Handle_Notification() {
  if (!enabled || !stream.Take_Back_Piece()) {
    return false;
  }
  // A half counts whole even if partly silence, so playedBytes can pass dataBytes; the comparisons
  // therefore use >=.
  playedBytes += halfSize;
  return Queue_Half();
}

bool Streaming_Sound_Buffer::Update_Progress() {
  if (!enabled || !stream.Is_Created()) {
    return false;
  }
  // The mixer stops a stream whose queue ran dry (a frame that came too
  // late). Unless everything has been heard, the played halves are filled
  // anew and the stream goes on from there.
  if (stream.Is_Playing() || (exhausted && playedBytes >= dataBytes)) {
    return true;
  }
  bool refilled = true;
  while (refilled && stream.Played_Pieces() > 0) {
    refilled = Handle_Notification();
  }
  return refilled && stream.Play();
}

bool Streaming_Sound_Buffer::Poll() {
  if (!enabled || !stream.Is_Created()) {
    return true;
  }
  bool refilled = true;
  if (stream.Played_Pieces() > 0) {
    refilled = Handle_Notification();
  }
  // Update_Progress stands first so that it runs even after a failed refill.
  return Update_Progress() && refilled;
}

uint64_t Streaming_Sound_Buffer::Bytes_Played() const { return playedBytes + stream.Queue_Byte_Offset(); }

bool Streaming_Sound_Buffer::Is_Finished() const {
  // A stream that ran dry also reads as finished until Update_Progress restarts it, so Poll
  // belongs before this question.
  if (!enabled || !stream.Is_Created() || !stream.Is_Playing()) {
    return true;
  }
  // With halves of 66,150 bytes and 100,000 bytes of data, the end comes 33,850 bytes into the
  // second half.
  return exhausted && Bytes_Played() >= dataBytes;
}

void Streaming_Sound_Buffer::Stop() { stream.Stop(); }

void Streaming_Sound_Buffer::Release() { stream.Release(); }
