#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace platform {

class Audio_Card_Feed;
class Audio_Mixer;

// One opened output: a sound card, or the loopback device whose mix the
// caller renders into memory (no card needed: headless runs, WAV output,
// tests). Either way the sounds are mixed by our own Audio_Mixer, made
// current for the whole process so that the sources and streams made
// afterwards play on it; a card hears the mix through one OpenAL stream. At
// most one device is open at a time.
class Audio_Device {
 public:
  // The loopback device mixes 44,100 Hz 16-bit stereo.
  static constexpr uint32_t LOOPBACK_RATE = 44100;
  static constexpr uint16_t LOOPBACK_CHANNELS = 2;

  Audio_Device();
  ~Audio_Device();
  Audio_Device(const Audio_Device &) = delete;
  Audio_Device &operator=(const Audio_Device &) = delete;

  // The names of the playback devices, the system's default first; false
  // when the system offers no enumeration.
  static bool Enumerate(std::vector<std::string> &names);

  // Opens the named card (empty: the default one); false when it fails.
  bool Open(const std::string &name);
  bool Open_Loopback();
  // Also run by the destructor; sources still alive fall silent.
  void Close();

  bool Is_Open() const { return mixer != nullptr; }
  bool Is_Loopback() const { return mixer != nullptr && device == nullptr; }
  // False once the card has gone away (unplugged, server lost); the mix then
  // goes nowhere, at the pace of the wall clock.
  bool Is_Connected() const;
  // How many sounds the mixer plays at once; 0 while closed.
  uint32_t Voice_Limit() const;

  // Loopback only: mixes out.size() / 2 stereo frames into out. False when
  // not a loopback device or out holds an odd count.
  bool Render(std::span<int16_t> out);

  // The listener: position, and orientation as the viewing and up axes.
  void Set_Listener(const float position[3], const float front[3], const float top[3]);

 private:
  // Makes mixer the process's, unless another device's is; false then.
  bool Make_Mixer(uint32_t rate);

  ALCdevice_struct *device = nullptr;
  ALCcontext_struct *context = nullptr;
  std::unique_ptr<Audio_Mixer> mixer;
  std::unique_ptr<Audio_Card_Feed> feed;
};

}  // namespace platform
