#pragma once

// The player's two switches for sound effects and for music. Every hook that
// would play, stop or fade something asks them first; both start on.
class Sound_Switches {
 public:
  static bool Sound_On() { return soundOn; }
  static bool Music_On() { return musicOn; }
  static void Set_Sound_On(const bool on) { soundOn = on; }
  static void Set_Music_On(const bool on) { musicOn = on; }

 private:
  static inline bool soundOn = true;
  static inline bool musicOn = true;
};
