/*
 * Plays queued requests on a fixed set of channels and one file at a time on the stream slot. A
 * flat or placed request is given a filled buffer at once and waits in the pending list; Update
 * first clears finished sounds, then moves the waiting ones onto channels, taking a busy channel
 * when priority allows. A finished buffer goes to the spares and serves a later request.
 * Initialise must succeed before any sound is accepted, and Release takes everything down in an
 * order set by who borrows from whom.
 */
#include "sound/Sound_Device.h"

#include "platform/Audio_Device.h"
#include "platform/Loopback_Renderer.h"
#include "platform/Wav_File_Writer.h"
#include "sound/Base_Sound_Buffer.h"
#include "sound/Sound_Buffer_Factory.h"
#include "sound/Sound_Device_Entry.h"
#include "sound/Sound_Frame_Clock.h"
#include "sound/Sound_Handle.h"
#include "sound/Sound_Source_Link.h"
#include "sound/Sound_Voice_Observer.h"
#include "sound/Streaming_Sound_Buffer.h"
#include "sound/Voice_Record.h"

#include <chrono>
#include <cstdio>

namespace {

// Fewer channels than this and one battle cry would cut off the next.
constexpr int32_t MIN_CHANNELS = 8;

// Where the listener stands until the camera first moves it: above the
// origin, looking along z.
constexpr float START_POSITION[3] = {0.0f, 20.0f, 0.0f};
constexpr float START_FRONT[3] = {0.0f, 0.0f, 1.0f};
constexpr float START_TOP[3] = {0.0f, 1.0f, 0.0f};

// No handle counts as 0, the lowest priority there is.
uint32_t Priority_Of(const Sound_Handle *handle) { return handle != nullptr ? handle->Priority() : 0; }

}  // namespace

Sound_Device::Sound_Device(const int32_t volume2D, const int32_t volume3D) : volume2D(volume2D), volume3D(volume3D) {}

// Sounds still playing are reported to the observer as stopped from here, so the observer must
// outlive the device or be cleared first.
Sound_Device::~Sound_Device() { Release(); }

// The buffers time their sounds by this clock through the factory, so with a frame clock a sound's
// length is measured in the mix's time and not in real time.
double Sound_Device::Now_Ms() const {
  if (clock != nullptr) {
    return static_cast<double>(clock->Elapsed_Ms());
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

bool Sound_Device::Initialise(const Sound_Device_Entry &entry, const Sound_Output &output) {
  // Makes a second Initialise start from nothing; the same call after a failure below clears
  // whatever was already opened.
  Release();
  if (!Open_Output(entry, output)) {
    Release();
    return false;
  }
  device->Set_Listener(START_POSITION, START_FRONT, START_TOP);
  Create_Channels(entry);
  if (factory == nullptr) {
    // The factory survives Release and is reused by the next Initialise. Its clock function holds
    // a bare pointer to this device, which works because the device can be neither copied nor
    // moved.
    factory = std::make_unique<Sound_Buffer_Factory>([this] { return Now_Ms(); });
  }
  if (!factory->Initialise()) {
    Release();
    return false;
  }
  initialised = true;
  return true;
}

bool Sound_Device::Open_Output(const Sound_Device_Entry &entry, const Sound_Output &output) {
  device = std::make_unique<platform::Audio_Device>();
  if (!entry.loopback) {
    // A sound card needs no renderer, writer or frame clock, so clock stays null and Now_Ms uses
    // the wall clock.
    return device->Open(entry.name);
  }
  if (!device->Open_Loopback()) {
    return false;
  }
  // Without a file name the writer stays null and the loopback mix is written to no file.
  if (!output.wavFile.empty()) {
    writer = std::make_unique<platform::Wav_File_Writer>();
    if (!writer->Open(output.wavFile, platform::Audio_Device::LOOPBACK_CHANNELS,
                      platform::Audio_Device::LOOPBACK_RATE)) {
      // Asked for a file and given none: said once, and no sound rather
      // than sound nobody hears.
      std::fprintf(stderr, "sound: %s\n", writer->Error().c_str());
      return false;
    }
  }
  renderer = std::make_unique<platform::Loopback_Renderer>(*device, writer.get());
  clock = output.clock;
  if (clock != nullptr) {
    // The frame clock is borrowed and now points at our renderer; Release must detach it before
    // the renderer is destroyed.
    clock->Attach(renderer.get());
  } else {
    renderer->Start_Wall_Clock();
  }
  return true;
}

void Sound_Device::Create_Channels(const Sound_Device_Entry &entry) {
  const uint32_t reported = entry.caps != nullptr ? entry.caps->maxHwMixingAllBuffers : 0;
  // A report of 32 gives 32 channels; 0, 8 or a number too large for int32_t gives 8.
  channelCount = reported > static_cast<uint32_t>(MIN_CHANNELS) && reported <= INT32_MAX
                     ? static_cast<int32_t>(reported)
                     : MIN_CHANNELS;
  channels.clear();
  for (int32_t i = 0; i < channelCount; ++i) {
    channels.push_back(std::make_unique<Sound_Channel>(i));
  }
  // The stream slot's index follows the last channel: with channels 0 to 7 it is 8, which is how
  // Voice_On and the observer tell it apart.
  streamSlot = std::make_unique<Sound_Channel>(channelCount);
}

// May be called at any time and more than once: every step copes with parts that were never made
// or are already gone.
void Sound_Device::Release() {
  pending.clear();
  for (auto &channel : channels) {
    Release_Channel(*channel);
  }
  Release_Stream_Slot();
  // Every voice goes before the samples they played, and both before the
  // mixer.
  spareBuffers.clear();
  if (factory != nullptr) {
    factory->Release();
  }
  channels.clear();
  streamSlot.reset();
  channelCount = 0;
  initialised = false;
  // The mix stops before the device it reads goes.
  if (clock != nullptr) {
    clock->Attach(nullptr);
    clock = nullptr;
  }
  // The renderer borrows both the writer and the device, so it goes before either of them.
  renderer.reset();
  if (writer != nullptr && !writer->Close()) {
    std::fprintf(stderr, "sound: %s\n", writer->Error().c_str());
  }
  writer.reset();
  device.reset();
}

// Prepares the sound but does not start it; Start_Pending does that. The volume is the one set at
// this moment, so a later Set_Volume_2D or Set_Volume_3D leaves a waiting sound unchanged.
bool Sound_Device::Queue_Voice(std::unique_ptr<Voice_Record> &record, const Vec3<float> *position) {
  if (!initialised || record == nullptr || record->handle == nullptr) {
    return false;
  }
  std::unique_ptr<Base_Sound_Buffer> buffer = Take_Buffer();
  if (buffer == nullptr) {
    return false;
  }
  auto voice = std::make_unique<Channel_Voice>(nullptr, nullptr, record->handle, nullptr);
  bool created = false;
  if (position != nullptr) {
    // The buffer reads the position where the voice keeps its copy.
    voice->position = *position;
    // The voice lives on the heap and only its owning pointer moves from the pending list to a
    // channel, so this address stays good for as long as the sound plays.
    created = buffer->Create_3D(*record->handle, *device, &voice->position, volume3D);
  } else {
    created = buffer->Create2D(*record->handle, *device, volume2D);
  }
  if (!created) {
    Keep_Buffer(std::move(buffer));
    return false;
  }
  voice->buffer = std::move(buffer);
  // The record changes hands only here, so every refusal above leaves it with the caller.
  voice->record = std::move(record);
  pending.push_back(std::move(voice));
  return true;
}

bool Sound_Device::Play_2D(std::unique_ptr<Voice_Record> &record) { return Queue_Voice(record, nullptr); }

bool Sound_Device::Play_3D(std::unique_ptr<Voice_Record> &record, const Vec3<float> &position) {
  return Queue_Voice(record, &position);
}

bool Sound_Device::Play_Stream(std::unique_ptr<Voice_Record> &record) {
  // The slot is tested last because it exists only once the device is initialised.
  if (!initialised || record == nullptr || record->handle == nullptr || streamSlot->voice != nullptr) {
    return false;
  }
  auto stream = std::make_unique<Streaming_Sound_Buffer>();
  if (!stream->Open(*record->handle) || !stream->Create_Streaming_Buffer(*record->handle, *device, volume2D)) {
    return false;
  }
  // std::move only casts, and the record is taken when the voice is constructed, so reading
  // record->handle in the same call is sound in any argument order.
  streamSlot->voice = std::make_unique<Channel_Voice>(nullptr, std::move(stream), record->handle, std::move(record));
  streamSlot->voice->stream->Playbuffer();
  if (observer != nullptr) {
    observer->Voice_Started(streamSlot->index, true, *streamSlot->voice->record);
  }
  return true;
}

bool Sound_Device::Stop_Source_Voice(Sound_Source_Link &link) {
  if (!initialised || link.voice == nullptr) {
    return false;
  }
  const Voice_Record *const record = link.voice;
  const int32_t index = record->channel;
  if (index >= 0 && index < channelCount) {
    Sound_Channel &channel = *channels[static_cast<size_t>(index)];
    // Only the record's own sound: a channel the record has left plays
    // somebody else's.
    if (channel.voice != nullptr && channel.voice->record.get() == record) {
      channel.voice->buffer->Stop_If_Playing();
      // Stop_If_Playing leaves a looped sound alone; releasing the channel ends that one too, and
      // returns the buffer to the spares.
      Release_Channel(channel);
    }
  }
  return true;
}

void Sound_Device::Set_Listener(const float camera[12]) {
  if (!initialised) {
    return;
  }
  // Row by row: the translation is the last column, the up axis column 1
  // and the viewing axis column 2.
  const float position[3] = {camera[3], camera[7], camera[11]};
  const float front[3] = {camera[2], camera[6], camera[10]};
  const float top[3] = {camera[1], camera[5], camera[9]};
  listenerPosition = Vec3<float>{position[0], position[1], position[2]};
  device->Set_Listener(position, front, top);
}

void Sound_Device::Update() {
  if (!initialised) {
    return;
  }
  Update_Stream();
  for (auto &channel : channels) {
    if (channel->voice != nullptr && channel->voice->buffer->Is_Finished()) {
      Release_Channel(*channel);
    }
  }
  // Comes last so that channels freed above can take waiting sounds in the same call.
  Start_Pending();
}

void Sound_Device::Update_Stream() {
  if (streamSlot->voice == nullptr) {
    return;
  }
  Streaming_Sound_Buffer &stream = *streamSlot->voice->stream;
  stream.Poll();
  if (stream.Is_Finished()) {
    // This destroys the voice that the stream reference points into, so nothing may use the
    // reference afterwards.
    Release_Stream_Slot();
  }
}

// Requests are tried in the order they were queued. One that gets no channel is dropped rather
// than kept for the next frame, and the observer hears nothing of it.
void Sound_Device::Start_Pending() {
  for (auto &voice : pending) {
    if (Assign_Channel(voice)) {
      continue;
    }
    // Release_Buffer makes the buffer forget the position, which belongs to the voice destroyed
    // two lines below.
    voice->buffer->Release_Buffer();
    Keep_Buffer(std::move(voice->buffer));
    voice.reset();
  }
  pending.clear();
}

std::unique_ptr<Base_Sound_Buffer> Sound_Device::Take_Buffer() {
  if (spareBuffers.empty()) {
    return factory->Create_Buffer();
  }
  std::unique_ptr<Base_Sound_Buffer> buffer = std::move(spareBuffers.back());
  spareBuffers.pop_back();
  return buffer;
}

void Sound_Device::Keep_Buffer(std::unique_ptr<Base_Sound_Buffer> buffer) {
  // Keeping null out of the list lets Take_Buffer hand on its last entry unchecked.
  if (buffer != nullptr) {
    spareBuffers.push_back(std::move(buffer));
  }
}

// On success the voice is moved out and the caller's pointer is left null; on failure it stays
// with the caller. The search stops at the first channel that qualifies, not the least important
// one: priority 5 against channels playing 7, 3 and 1 takes the channel with 3.
bool Sound_Device::Assign_Channel(std::unique_ptr<Channel_Voice> &voice) {
  Sound_Channel *taken = nullptr;
  for (auto &channel : channels) {
    if (channel->voice == nullptr) {
      taken = channel.get();
      break;
    }
  }
  // Every channel busy: the first whose sound is over, or whose sound
  // matters no more than the new one, gives way. With equal priorities that
  // is always the lowest channel.
  for (size_t i = 0; taken == nullptr && i < channels.size(); ++i) {
    // The first loop found no empty channel, so each one has a voice here.
    Channel_Voice &playing = *channels[i]->voice;
    if ((voice->handle != nullptr && Priority_Of(voice->handle) >= Priority_Of(playing.handle)) ||
        playing.buffer->Is_Finished()) {
      Release_Channel(*channels[i]);
      taken = channels[i].get();
    }
  }
  if (taken == nullptr) {
    return false;
  }
  // Stop_Source_Voice finds the sound again by this number.
  voice->record->channel = taken->index;
  taken->voice = std::move(voice);
  taken->voice->buffer->Play(taken->voice->record->looped);
  if (observer != nullptr) {
    observer->Voice_Started(taken->index, false, *taken->voice->record);
  }
  return true;
}

void Sound_Device::Release_Channel(Sound_Channel &channel) {
  if (channel.voice == nullptr) {
    return;
  }
  channel.voice->buffer->Release_Buffer();
  // The observer is handed the record itself, so it is told before the voice that owns the record
  // is destroyed.
  if (observer != nullptr) {
    observer->Voice_Stopped(channel.index, false, *channel.voice->record);
  }
  Keep_Buffer(std::move(channel.voice->buffer));
  channel.voice.reset();
}

void Sound_Device::Release_Stream_Slot() {
  // The slot itself is missing when Release runs before any channels were made.
  if (streamSlot == nullptr || streamSlot->voice == nullptr) {
    return;
  }
  streamSlot->voice->stream->Stop();
  streamSlot->voice->stream->Release();
  if (observer != nullptr) {
    observer->Voice_Stopped(streamSlot->index, true, *streamSlot->voice->record);
  }
  streamSlot->voice.reset();
}

const Channel_Voice *Sound_Device::Voice_On(const int32_t channel) const {
  if (channel >= 0 && channel < channelCount) {
    return channels[static_cast<size_t>(channel)]->voice.get();
  }
  // After Release the count is 0, so channel 0 reaches this test, and the null check makes the
  // answer null.
  if (channel == channelCount && streamSlot != nullptr) {
    return streamSlot->voice.get();
  }
  return nullptr;
}
