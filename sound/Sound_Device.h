#pragma once

#include "core/Vec3.h"
#include "sound/Sound_Channel.h"
#include "sound/Sound_Output.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Base_Sound_Buffer_Factory;
class Sound_Voice_Observer;
class Voice_Record;
struct Sound_Device_Entry;
struct Sound_Source_Link;

namespace platform {
class Audio_Device;
class Loopback_Renderer;
class Wav_File_Writer;
}  // namespace platform

// The output of the effects: a fixed set of channels that flat and placed
// sounds play on, one stream slot, and the listener. The sound manager hands
// it requests (Voice_Record), moves the listener with the camera and calls
// Update once a frame; a request is heard from the next Update when a
// channel is free or can be taken. Without an opened device every call is
// refused, and the game runs silent.
class Sound_Device {
 public:
  // Volumes in hundredths of a decibel, for flat sounds and streams and for
  // placed sounds.
  Sound_Device(int32_t volume2D, int32_t volume3D);
  ~Sound_Device();
  Sound_Device(const Sound_Device &) = delete;
  Sound_Device &operator=(const Sound_Device &) = delete;

  // Opens the entry's device (for a loopback entry, mixing as output says);
  // true on success.
  bool Initialise(const Sound_Device_Entry &entry, const Sound_Output &output);
  // Gives everything back; also run by the destructor.
  void Release();

  // Each takes the record when it answers true and leaves it with the
  // caller otherwise.
  bool Play_2D(std::unique_ptr<Voice_Record> &record);
  bool Play_3D(std::unique_ptr<Voice_Record> &record, const Vec3<float> &position);
  // Starts the record's file as the stream at once; false while a stream
  // plays.
  bool Play_Stream(std::unique_ptr<Voice_Record> &record);
  // Stops the sound of the link's voice record when it has a channel; false
  // when the link has no record.
  bool Stop_Source_Voice(Sound_Source_Link &link);
  // camera: the 3x4 transform, twelve floats row by row (rotation columns,
  // then the translation).
  void Set_Listener(const float camera[12]);
  void Update();

  // The volume a new sound takes; the manager writes them.
  void Set_Volume_2D(int32_t volume) { volume2D = volume; }
  void Set_Volume_3D(int32_t volume) { volume3D = volume; }
  int32_t Volume_2D() const { return volume2D; }
  int32_t Volume_3D() const { return volume3D; }

  bool Is_Initialised() const { return initialised; }
  int32_t Channel_Count() const { return channelCount; }
  const Vec3<float> &Listener_Position() const { return listenerPosition; }
  // The voice on a channel (the stream slot at Channel_Count()), or null.
  const Channel_Voice *Voice_On(int32_t channel) const;
  // Borrowed; null stops the reports.
  void Set_Voice_Observer(Sound_Voice_Observer *observer) { this->observer = observer; }
  // Milliseconds on the device's clock: the frame clock when one drives the
  // mix, else the wall clock.
  double Now_Ms() const;

 private:
  bool Open_Output(const Sound_Device_Entry &entry, const Sound_Output &output);
  void Create_Channels(const Sound_Device_Entry &entry);
  bool Queue_Voice(std::unique_ptr<Voice_Record> &record, const Vec3<float> *position);
  bool Assign_Channel(std::unique_ptr<Channel_Voice> &voice);
  void Release_Channel(Sound_Channel &channel);
  // A released buffer kept for the next sound, or one newly made.
  std::unique_ptr<Base_Sound_Buffer> Take_Buffer();
  void Keep_Buffer(std::unique_ptr<Base_Sound_Buffer> buffer);
  void Release_Stream_Slot();
  void Update_Stream();
  void Start_Pending();

  bool initialised = false;
  int32_t volume2D;
  int32_t volume3D;
  std::unique_ptr<platform::Audio_Device> device;
  std::unique_ptr<platform::Wav_File_Writer> writer;
  std::unique_ptr<platform::Loopback_Renderer> renderer;
  Sound_Frame_Clock *clock = nullptr;
  std::unique_ptr<Base_Sound_Buffer_Factory> factory;
  std::vector<std::unique_ptr<Channel_Voice>> pending;
  // Buffers whose sound is over, each keeping its mixer voice: making and
  // freeing a voice for every sound costs more than the sound's own work.
  std::vector<std::unique_ptr<Base_Sound_Buffer>> spareBuffers;
  std::vector<std::unique_ptr<Sound_Channel>> channels;
  std::unique_ptr<Sound_Channel> streamSlot;
  Vec3<float> listenerPosition{0.0f, 0.0f, 0.0f};
  int32_t channelCount = 0;
  Sound_Voice_Observer *observer = nullptr;
  // The wall clock's zero: stopwatches keep milliseconds in floats, which
  // must stay small to stay exact.
  const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};
