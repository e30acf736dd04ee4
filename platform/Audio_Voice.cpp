/*
 * Mixes one queued sound into separate left and right float buffers, adding to what is there. Mix
 * works out the gains for the listener, then either reads the pieces directly at the playing
 * cursor or, with a resampler, lets Resample read ahead at the staging cursor and filter into
 * scratch. Settle carries a cursor across piece ends and round a loop, and both paths call Stop
 * when the queue runs out. Play must come before Mix has any effect, since it resets the cursors,
 * the staged history and the gain glide together.
 */
#include "platform/Audio_Voice.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The adding loops go in runs of this many frames: a loop of a fixed count
// becomes vector instructions even where the compiler does not vectorise
// loops of unknown length (-O2), and that is most of the mixer's time.
constexpr uint32_t ADD_RUN = 8;

void Add_Mono(const float *__restrict samples, const uint32_t frames, float *__restrict left,
              float *__restrict right, const Audio_Voice::Gains gains) {
  size_t i = 0;
  for (; i + ADD_RUN <= frames; i += ADD_RUN) {
    for (size_t j = i; j < i + ADD_RUN; ++j) {
      left[j] += samples[j] * gains.left;
      right[j] += samples[j] * gains.right;
    }
  }
  // Takes the frames left after the full runs: 20 frames make two runs of 8 and leave 4 for here.
  for (; i < frames; ++i) {
    left[i] += samples[i] * gains.left;
    right[i] += samples[i] * gains.right;
  }
}

void Add_Mono_Gliding(const float *__restrict samples, const uint32_t frames, float *__restrict left,
                      float *__restrict right, const Audio_Voice::Gains from, const Audio_Voice::Gains step) {
  for (uint32_t i = 0; i < frames; ++i) {
    // Each gain is computed from the frame number rather than by repeated adding, so rounding
    // errors do not pile up over a block.
    const auto at = static_cast<float>(i);
    left[i] += samples[i] * (from.left + step.left * at);
    right[i] += samples[i] * (from.right + step.right * at);
  }
}

void Add_Stereo(const float *__restrict samples, const uint32_t frames, float *__restrict left,
                float *__restrict right, const Audio_Voice::Gains from, const Audio_Voice::Gains step) {
  for (uint32_t i = 0; i < frames; ++i) {
    const auto at = static_cast<float>(i);
    left[i] += samples[2 * i] * (from.left + step.left * at);
    right[i] += samples[2 * i + 1] * (from.right + step.right * at);
  }
}

}  // namespace

void Audio_Voice::Set_Piece(std::shared_ptr<const Audio_Samples> piece,
                            std::shared_ptr<const Audio_Resampler> newResampler) {
  // The queue has to be empty before Queue is called, or the old resampler would stay and a piece
  // of another format would be refused.
  Clear();
  Queue(std::move(piece), std::move(newResampler));
}

bool Audio_Voice::Queue(std::shared_ptr<const Audio_Samples> piece,
                        std::shared_ptr<const Audio_Resampler> newResampler) {
  // Empty pieces must stay out of the queue: Settle would circle forever over a looping queue made
  // of nothing else.
  if (piece == nullptr || piece->Frames() == 0) {
    return false;
  }
  // The first piece fixes the queue's channels and rate, and its resampler serves every later
  // piece; resamplers passed with those are ignored.
  if (pieces.empty()) {
    resampler = std::move(newResampler);
  } else if (piece->channels != pieces.front()->channels || piece->sampleRate != pieces.front()->sampleRate) {
    return false;
  }
  pieces.push_back(std::move(piece));
  return true;
}

void Audio_Voice::Clear() {
  Stop();
  pieces.clear();
  // Stop has just set the cursor past the old pieces; left there, Played_Pieces would count pieces
  // that are gone.
  playing = Cursor{};
}

uint32_t Audio_Voice::Played_Pieces() const {
  // The cursor's piece index is also the number of pieces already passed, so no separate count is
  // kept.
  return state == State::INITIAL ? 0 : static_cast<uint32_t>(playing.piece);
}

bool Audio_Voice::Take_Back_Played() {
  if (Played_Pieces() == 0) {
    return false;
  }
  pieces.pop_front();
  // Removing the front piece shifts the rest down one index, so the cursor steps back to stay on
  // the same piece.
  --playing.piece;
  if (state == State::PLAYING) {
    --staging.piece;
  }
  return true;
}

uint64_t Audio_Voice::Byte_Offset() const {
  if (state != State::PLAYING) {
    return 0;
  }
  uint64_t bytes = 0;
  // Adds the whole pieces passed, then the part of the current one: after a 1000-frame piece of
  // 4-byte blocks, frame 10 of the next gives 4040.
  for (size_t i = 0; i < playing.piece; ++i) {
    bytes += pieces[i]->Frames() * pieces[i]->blockBytes;
  }
  return bytes + playing.frame * pieces[playing.piece]->blockBytes;
}

void Audio_Voice::Play() {
  playing = Cursor{};
  staging = Cursor{};
  fraction = 0;
  staged.clear();
  if (pieces.empty()) {
    state = State::STOPPED;
    return;
  }
  // The filter also reads frames before the current position, so playback starts with HISTORY
  // frames of silence in front of the first real one.
  staged.assign(static_cast<size_t>(Audio_Resampler::HISTORY) * pieces.front()->channels, 0.0f);
  state = State::PLAYING;
  fresh = true;
}

void Audio_Voice::Stop() {
  // Every piece queued so far counts as played; one queued after waits for
  // the next Play.
  state = State::STOPPED;
  playing = Cursor{pieces.size(), 0};
  staged.clear();
}

void Audio_Voice::Rewind() {
  state = State::INITIAL;
  playing = Cursor{};
  staged.clear();
}

void Audio_Voice::Set_Position(const float newPosition[3]) {
  for (int i = 0; i < 3; ++i) {
    position[i] = newPosition[i];
  }
}

void Audio_Voice::Set_Distances(const float newReference, const float newMaximum, const float newRolloff) {
  reference = newReference;
  maximum = newMaximum;
  rolloff = newRolloff;
}

Audio_Voice::Gains Audio_Voice::Target_Gains(const Audio_Listener &listener) const {
  float offset[3];
  for (int i = 0; i < 3; ++i) {
    offset[i] = relative ? position[i] : position[i] - listener.position[i];
  }
  const float distance = std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);
  float level = gain;
  if (rolloff > 0.0f) {
    // Written as min and max because std::clamp is undefined when its lower bound exceeds the
    // upper, and Set_Distances checks neither value.
    const float clamped = std::min(std::max(distance, reference), maximum);
    // With reference 2, rolloff 1 and distance 4, fall is 4 and the level halves.
    const float fall = reference + rolloff * (clamped - reference);
    // A reference of 0 with the listener on the sound gives a fall of 0; the level is then left
    // alone instead of dividing by zero.
    if (fall > 0.0f) {
      level *= reference / fall;
    }
  }
  // Stereo samples already carry their own sides, so distance lowers them but no pan is applied.
  if (!pieces.empty() && pieces.front()->channels == 2) {
    return Gains{level, level};
  }
  // An equal-power pan by how far to the side the sound is: the same loudness
  // wherever it stands, both sides at -3 dB in the middle. A sound on the
  // listener is in the middle.
  float side = 0.0f;
  if (distance > 1e-6f) {
    const float across = relative ? offset[0]
                                  : offset[0] * listener.right[0] + offset[1] * listener.right[1] +
                                        offset[2] * listener.right[2];
    // Rounding can push the ratio slightly past 1, which would put a negative number under the
    // square root below.
    side = std::clamp(across / distance, -1.0f, 1.0f);
  }
  return Gains{level * std::sqrt(0.5f * (1.0f - side)), level * std::sqrt(0.5f * (1.0f + side))};
}

bool Audio_Voice::Settle(Cursor &cursor) const {
  while (cursor.piece < pieces.size() && cursor.frame >= pieces[cursor.piece]->Frames()) {
    if (cursor.piece + 1 < pieces.size()) {
      ++cursor.piece;
    } else if (looping) {
      cursor.piece = 0;
    } else {
      // The cursor stays at the end of the last piece, so that a piece queued before the voice
      // stops is picked up from there.
      return false;
    }
    cursor.frame = 0;
  }
  return cursor.piece < pieces.size();
}

std::span<const float> Audio_Voice::Frames_At(Cursor &cursor, const uint64_t frames) const {
  if (!Settle(cursor)) {
    return {};
  }
  const Audio_Samples &piece = *pieces[cursor.piece];
  // The view ends with the piece and the cursor's frame is not moved past it; callers loop, adding
  // what they used to the cursor themselves.
  const uint64_t count = std::min(frames, piece.Frames() - cursor.frame);
  return std::span(piece.values.data() + cursor.frame * piece.channels, count * piece.channels);
}

void Audio_Voice::Advance(Cursor &cursor, uint64_t frames) const {
  while (frames > 0 && Settle(cursor)) {
    const uint64_t step = std::min(frames, pieces[cursor.piece]->Frames() - cursor.frame);
    cursor.frame += step;
    frames -= step;
  }
}

void Audio_Voice::Mix(float *const left, float *const right, const uint32_t frames, const Audio_Listener &listener) {
  if (state != State::PLAYING || pieces.empty() || frames == 0) {
    return;
  }
  const Gains target = Target_Gains(listener);
  const Gains from = fresh ? target : heard;
  fresh = false;
  heard = target;
  // Gliding from 0.2 to 0.6 over 400 frames adds 0.001 a frame: the last frame gets 0.599 and the
  // next block begins at 0.6.
  const Gains step{(target.left - from.left) / static_cast<float>(frames),
                   (target.right - from.right) / static_cast<float>(frames)};
  const uint16_t channels = pieces.front()->channels;
  if (resampler != nullptr) {
    const uint32_t made = Resample(frames);
    Add(scratch.data(), made, left, right, from, step);
    return;
  }
  uint32_t done = 0;
  while (done < frames) {
    const std::span<const float> part = Frames_At(playing, frames - done);
    if (part.empty()) {
      break;
    }
    const auto count = static_cast<uint32_t>(part.size() / channels);
    // A block may span several pieces; each part resumes the glide where the previous one left it.
    const Gains start{from.left + step.left * static_cast<float>(done),
                      from.right + step.right * static_cast<float>(done)};
    Add(part.data(), count, left + done, right + done, start, step);
    playing.frame += count;
    done += count;
  }
  // Settling now rather than in the next block counts a piece that ended exactly here as played,
  // and stops a voice that has run dry.
  if (!Settle(playing)) {
    Stop();
  }
}

uint32_t Audio_Voice::Resample(const uint32_t frames) {
  const uint16_t channels = pieces.front()->channels;
  const uint64_t needed = resampler->Frames_Read(fraction, frames);
  bool ended = false;
  while (staged.size() / channels < needed) {
    const std::span<const float> part = Frames_At(staging, needed - staged.size() / channels);
    if (part.empty()) {
      ended = true;
      break;
    }
    staged.insert(staged.end(), part.begin(), part.end());
    staging.frame += part.size() / channels;
  }
  const uint64_t real = staged.size() / channels;
  uint32_t made = frames;
  if (ended) {
    // Only positions on frames of the queue are heard; the filter reads
    // silence past its end.
    const uint64_t end = (real - Audio_Resampler::HISTORY) << Audio_Resampler::FRACTION_BITS;
    const uint64_t reach = end > fraction ? end - fraction : 0;
    // Rounds up to count the output positions before the end: with 10 frames left and a step of
    // 1.5 frames, 7 are made, the last at 9.0.
    made = static_cast<uint32_t>(std::min<uint64_t>(frames, (reach + resampler->Step() - 1) / resampler->Step()));
    staged.resize(resampler->Frames_Read(fraction, made) * channels, 0.0f);
  }
  scratch.resize(static_cast<size_t>(frames) * channels);
  resampler->Filter(staged.data(), channels, fraction, made, scratch.data());
  const uint64_t position = fraction + made * resampler->Step();
  const uint64_t consumed = position >> Audio_Resampler::FRACTION_BITS;
  // Keeps the low 32 bits as the new fraction, which agrees with the shift above only while
  // FRACTION_BITS is 32.
  fraction = static_cast<uint32_t>(position);
  // Reaching the queue's end while staging is not enough to stop, since the filter reads ahead;
  // the position itself must have passed the last real frame.
  if (ended && consumed + Audio_Resampler::HISTORY >= real) {
    Stop();
    return made;
  }
  // Padding goes; the queue may yet grow before the voice gets there.
  staged.resize(real * channels);
  // Drops the frames passed, so staged again begins HISTORY frames before the playing position.
  staged.erase(staged.begin(), staged.begin() + static_cast<std::ptrdiff_t>(consumed * channels));
  Advance(playing, consumed);
  Settle(playing);
  return made;
}

void Audio_Voice::Add(const float *const samples, const uint32_t frames, float *const left, float *const right,
                      const Gains from, const Gains step) const {
  if (pieces.front()->channels == 2) {
    Add_Stereo(samples, frames, left, right, from, step);
  } else if (step.left != 0.0f || step.right != 0.0f) {
    Add_Mono_Gliding(samples, frames, left, right, from, step);
  } else {
    Add_Mono(samples, frames, left, right, from);
  }
}

}  // namespace platform
