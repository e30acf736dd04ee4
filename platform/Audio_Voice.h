#pragma once

#include "platform/Audio_Listener.h"
#include "platform/Audio_Resampler.h"
#include "platform/Audio_Samples.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace platform {

// One sound of the mixer: a queue of pieces played in order (one piece,
// perhaps looped, for a whole sample; several for a stream), its volume and
// its place. Every call is made with the mixer locked (Audio_Mixer::Lock).
//
// A piece counts as played once the voice has moved past it; a voice stopped
// (or run dry) has played every piece queued until then, one never started
// none. A piece queued after the voice stopped is not played until Play,
// which starts again from the first piece queued.
class Audio_Voice {
 public:
  // The gains a voice is heard with on the left and right of the mix.
  struct Gains {
    float left = 0.0f;
    float right = 0.0f;
  };

  // Stops and replaces the queue with one piece.
  void Set_Piece(std::shared_ptr<const Audio_Samples> piece, std::shared_ptr<const Audio_Resampler> resampler);
  // Appends a piece; false when its channels or rate differ from the queue's.
  bool Queue(std::shared_ptr<const Audio_Samples> piece, std::shared_ptr<const Audio_Resampler> resampler);
  // Stops and empties the queue.
  void Clear();
  uint32_t Queued_Pieces() const { return static_cast<uint32_t>(pieces.size()); }
  uint32_t Played_Pieces() const;
  // Drops the first piece when it has been played.
  bool Take_Back_Played();
  // Bytes of the source PCM played since the first piece queued; 0 when not
  // playing.
  uint64_t Byte_Offset() const;

  void Play();
  void Stop();
  void Rewind();
  bool Is_Playing() const { return state == State::PLAYING; }
  void Set_Looping(bool looped) { looping = looped; }
  bool Is_Looping() const { return looping; }

  // Linear gain, 0 .. 1.
  void Set_Gain(float newGain) { gain = newGain; }
  // Relative: the position is in the listener's own frame (flat sounds sit
  // at its origin); otherwise in the world's.
  void Set_Relative(bool isRelative) { relative = isRelative; }
  void Set_Position(const float newPosition[3]);
  // Full gain up to reference, then reference / (reference + rolloff *
  // (distance - reference)), the distance clamped at maximum.
  void Set_Distances(float reference, float maximum, float rolloff);

  // For this listener: a mono voice's share on each side; a stereo voice's
  // gain of its left channel on the left and of its right on the right.
  Gains Target_Gains(const Audio_Listener &listener) const;
  // Adds frames of the voice into left and right at mixRate, moving the
  // gains from the last block's to this listener's across the frames.
  void Mix(float *left, float *right, uint32_t frames, const Audio_Listener &listener);

 private:
  enum class State { INITIAL, PLAYING, STOPPED };

  // A place in the queue: a piece and a frame of it.
  struct Cursor {
    size_t piece = 0;
    uint64_t frame = 0;
  };

  // Moves a cursor at the end of a piece to the next, or to the first when
  // looping; false when it is at the end of the queue.
  bool Settle(Cursor &cursor) const;
  // Up to frames contiguous frames at the cursor (settled first); empty at
  // the end of the queue.
  std::span<const float> Frames_At(Cursor &cursor, uint64_t frames) const;
  void Advance(Cursor &cursor, uint64_t frames) const;
  // Fills scratch with up to frames resampled frames; fewer when the queue
  // ends.
  uint32_t Resample(uint32_t frames);
  void Add(const float *samples, uint32_t frames, float *left, float *right, Gains from, Gains step) const;

  std::deque<std::shared_ptr<const Audio_Samples>> pieces;
  std::shared_ptr<const Audio_Resampler> resampler;
  State state = State::INITIAL;
  bool looping = false;
  Cursor playing;
  // Resampling only: the next frame to stage, the frames staged from HISTORY
  // before the playing position on, and the fraction past that position.
  Cursor staging;
  std::vector<float> staged;
  uint32_t fraction = 0;
  std::vector<float> scratch;

  float gain = 1.0f;
  bool relative = false;
  float position[3] = {0.0f, 0.0f, 0.0f};
  float reference = 1.0f;
  float maximum = 3.402823466e+38f;
  float rolloff = 1.0f;
  // The gains the last block ended on; a voice starting takes its target
  // at once, a change while playing glides over one block.
  Gains heard;
  bool fresh = true;
};

}  // namespace platform
