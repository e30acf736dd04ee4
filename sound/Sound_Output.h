#pragma once

#include <string>

class Sound_Frame_Clock;

// Where the mix is heard. The program plays on a sound card unless asked to
// write a WAV file; then, like the tools, it mixes on the loopback device,
// into memory, and no card is needed.
struct Sound_Output {
  // Mix in memory instead of on a card.
  bool loopback = false;
  // Loopback only: the 44,100 Hz 16-bit stereo WAV file that receives the
  // mix; empty, the mix goes nowhere.
  std::string wavFile;
  // Loopback only: null mixes as the wall clock goes; else the mix follows
  // this clock, which the caller advances (borrowed).
  Sound_Frame_Clock *clock = nullptr;
};
