/*
 * Stands in for the sound manager in tests: music calls change a flag and a log the test can read,
 * sound handles change a counter, and the other overrides do nothing.
 */
#pragma once

#include "sound/Sound_Manager.h"

#include <string>
#include <vector>

// Installs itself while it lives, over the world's; music plays until the test says it ended,
// and sound handles are counted tokens of the known files.
class Fake_Sound_Manager : public Sound_Manager {
 public:
  // The previous manager is read before Install replaces it, so the destructor can put it back;
  // nested fakes must therefore end in reverse order.
  Fake_Sound_Manager() : previous(Instance()) { Install(this); }
  ~Fake_Sound_Manager() override { Install(previous); }
  Fake_Sound_Manager(const Fake_Sound_Manager &) = delete;
  Fake_Sound_Manager &operator=(const Fake_Sound_Manager &) = delete;

  void Register_Source(int32_t, Sound_Source_Link &, int32_t) override {}
  void Play_Streamed_Sound(Sound_Handle &, Sound_Source_Link &) override {}
  void Stop_Source_Voice(Sound_Source_Link &) override {}
  void Detach_Link(Sound_Source_Link &) override {}
  void Play_Music_File(const std::string &fileName, int32_t) override {
    log.push_back("play " + fileName);
    musicPlaying = true;
  }
  void Set_Music_Track(const std::string &, int32_t) override {}
  void Stop_Music() override { musicPlaying = false; }
  void Fade_Out_Music() override {}
  bool Is_Music_Playing() override { return musicPlaying; }
  void Update_Music() override { log.push_back("update"); }
  Sound_Handle *Get_Sound_Handle(const std::string &fileName) override {
    if (fileName != knownFile) {
      return nullptr;
    }
    ++handlesOut;
    // The counter's address serves as a non-null token, the same for each call, and must never be
    // used as a real Sound_Handle. Two gets and one release leave handlesOut at 1.
    return reinterpret_cast<Sound_Handle *>(&handlesOut);
  }
  void Release_Sound_Handle(Sound_Handle &) override { --handlesOut; }

  // Holds music starts and updates in call order; stopping or fading leaves no entry.
  std::vector<std::string> log;
  bool musicPlaying = false;
  std::string knownFile = "Sounds\\Click.wav";
  int handlesOut = 0;

 private:
  Sound_Manager *const previous;
};
