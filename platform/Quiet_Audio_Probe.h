#pragma once

namespace platform {

// While it lives, what the sound libraries print on the standard error
// stream (ALSA's "ALSA lib ..." and OpenAL Soft's "AL lib: ..." lines) is
// dropped: looking for a sound card on a machine without one makes them
// print a dozen lines the player cannot act on, where the game says in one
// line that it runs silent. Anything else printed meanwhile, by any thread,
// is passed on when it ends. A player who asks OpenAL Soft for its log
// (ALSOFT_LOGLEVEL set) sees everything.
class Quiet_Audio_Probe {
 public:
  Quiet_Audio_Probe();
  ~Quiet_Audio_Probe();
  Quiet_Audio_Probe(const Quiet_Audio_Probe &) = delete;
  Quiet_Audio_Probe &operator=(const Quiet_Audio_Probe &) = delete;

 private:
  // The standard error stream as it was, and what stands in for it; -1
  // when nothing is held back.
  int savedError = -1;
  int held = -1;
};

}  // namespace platform
