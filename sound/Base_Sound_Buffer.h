#pragma once

#include <cstdint>

class Sound_Handle;
template <typename T>
struct Vec3;

namespace platform {
class Audio_Device;
}

// One whole sample the device plays on a channel, flat or placed.
class Base_Sound_Buffer {
 public:
  virtual ~Base_Sound_Buffer() = default;

  // Fills the buffer with the handle's loaded sample at volume (hundredths
  // of a decibel); false, touching nothing, when the sample has no data.
  virtual bool Create2D(const Sound_Handle &handle, platform::Audio_Device &device, int32_t volume) = 0;
  // As Create2D, placed at *position, which the buffer keeps (borrowed from
  // the channel voice that owns the value).
  virtual bool Create_3D(const Sound_Handle &handle, platform::Audio_Device &device, const Vec3<float> *position,
                         int32_t volume) = 0;
  virtual bool Play(bool looped) = 0;
  // Stops a one-shot sound that plays; a looping one plays on.
  virtual bool Stop_If_Playing() = 0;
  virtual void Release_Buffer() = 0;
  virtual bool Mute() = 0;
  virtual bool Set_Volume(int32_t volume) = 0;
  // A looped sound never finishes by itself.
  virtual bool Is_Finished() = 0;
  virtual const Vec3<float> *Get_Position() const = 0;
  // Moves a placed sound to the value now held at its position.
  virtual void Apply_Position() = 0;
};
