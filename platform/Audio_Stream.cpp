/*
 * Plays PCM pieces through a voice borrowed from the current mixer. Create obtains the voice and a
 * resampler for the format's rate, Queue turns bytes into samples and hands them over with that
 * resampler, and the other calls pass through to the voice. Once created, the stream asks
 * Live_Mixer whether its voice can still be used, then holds the mixer's lock while touching it.
 * Release gives the voice back and leaves the stream ready for another Create.
 */
#include "platform/Audio_Stream.h"

#include "platform/Audio_Mixer.h"

namespace platform {

Audio_Stream::~Audio_Stream() { Release(); }

Audio_Mixer *Audio_Stream::Live_Mixer() const {
  Audio_Mixer *const mixer = Audio_Mixer::Current();
  // A matching serial shows that the current mixer is the one that made the voice; without the
  // test, a voice from a closed device would be used with its successor.
  return voice != nullptr && mixer != nullptr && mixer->Serial() == mixerSerial ? mixer : nullptr;
}

bool Audio_Stream::Create(const Audio_Format &newFormat, const uint32_t pieces) {
  Release();
  Audio_Mixer *const mixer = Audio_Mixer::Current();
  if (!newFormat.Is_Playable() || pieces == 0 || mixer == nullptr) {
    return false;
  }
  const auto lock = mixer->Lock();
  voice = mixer->Add_Voice();
  if (voice == nullptr) {
    return false;
  }
  mixerSerial = mixer->Serial();
  format = newFormat;
  capacity = pieces;
  resampler = mixer->Resampler_For(format.sampleRate);
  // A stream is heard flat, on the listener, at full volume until told.
  voice->Set_Relative(true);
  voice->Set_Distances(1.0f, 1.0f, 0.0f);
  return true;
}

bool Audio_Stream::Queue(const std::span<const uint8_t> pcm) {
  Audio_Mixer *const mixer = Live_Mixer();
  if (mixer == nullptr) {
    return false;
  }
  const auto lock = mixer->Lock();
  // Played pieces fill the capacity until they are taken back: with 4 allowed and all 4 played,
  // Queue still refuses until Take_Back_Piece frees a place.
  if (voice->Queued_Pieces() >= capacity) {
    return false;
  }
  return voice->Queue(Audio_Samples::Of_Pcm(format, pcm), resampler);
}

uint32_t Audio_Stream::Played_Pieces() const {
  Audio_Mixer *const mixer = Live_Mixer();
  if (mixer == nullptr) {
    return 0;
  }
  const auto lock = mixer->Lock();
  return voice->Played_Pieces();
}

bool Audio_Stream::Take_Back_Piece() {
  Audio_Mixer *const mixer = Live_Mixer();
  if (mixer == nullptr) {
    return false;
  }
  const auto lock = mixer->Lock();
  return voice->Take_Back_Played();
}

uint32_t Audio_Stream::Queued_Pieces() const {
  Audio_Mixer *const mixer = Live_Mixer();
  if (mixer == nullptr) {
    return 0;
  }
  const auto lock = mixer->Lock();
  return voice->Queued_Pieces();
}

uint32_t Audio_Stream::Queue_Byte_Offset() const {
  Audio_Mixer *const mixer = Live_Mixer();
  if (mixer == nullptr) {
    return 0;
  }
  const auto lock = mixer->Lock();
  const uint64_t offset = voice->Byte_Offset();
  // An offset beyond 32 bits stays at the maximum instead of wrapping to a small value.
  return offset > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(offset);
}

void Audio_Stream::Clear_Queue() {
  if (Audio_Mixer *const mixer = Live_Mixer()) {
    const auto lock = mixer->Lock();
    voice->Clear();
  }
}

void Audio_Stream::Set_Volume(const int32_t hundredthsOfDecibel) {
  if (Audio_Mixer *const mixer = Live_Mixer()) {
    const auto lock = mixer->Lock();
    voice->Set_Gain(Gain_Of_Volume(hundredthsOfDecibel));
  }
}

bool Audio_Stream::Play() {
  // A created stream answers true even after its device has closed, when there is nothing left to
  // start.
  if (voice == nullptr) {
    return false;
  }
  if (Audio_Mixer *const mixer = Live_Mixer()) {
    const auto lock = mixer->Lock();
    voice->Play();
  }
  return true;
}

bool Audio_Stream::Stop() {
  if (voice == nullptr) {
    return false;
  }
  if (Audio_Mixer *const mixer = Live_Mixer()) {
    const auto lock = mixer->Lock();
    voice->Stop();
  }
  return true;
}

bool Audio_Stream::Is_Playing() const {
  Audio_Mixer *const mixer = Live_Mixer();
  if (mixer == nullptr) {
    return false;
  }
  const auto lock = mixer->Lock();
  return voice->Is_Playing();
}

void Audio_Stream::Release() {
  if (Audio_Mixer *const mixer = Live_Mixer()) {
    const auto lock = mixer->Lock();
    mixer->Remove_Voice(voice);
  }
  // Cleared even without a live mixer, so a repeated Release finds nothing to remove.
  voice = nullptr;
  resampler.reset();
  capacity = 0;
}

}  // namespace platform
