#pragma once

#include <cstdint>

// The player's two switches for sound effects and for music, asked by every
// hook that would play, stop or fade something. They are the "PlaySounds"
// and "PlayMusic" settings: the settings object binds its two live fields
// here, so a change on the sound setup screen is heard at once. Unbound
// (tools, tests) both start on.
class Sound_Switches {
 public:
  static bool Sound_On() { return *soundOn != 0; }
  static bool Music_On() { return *musicOn != 0; }
  static void Set_Sound_On(const bool on) { *soundOn = on ? 1 : 0; }
  static void Set_Music_On(const bool on) { *musicOn = on ? 1 : 0; }

  // Both fields are borrowed until Unbind with the same two.
  static void Bind(int32_t *sounds, int32_t *music) {
    soundOn = sounds;
    musicOn = music;
  }
  static void Unbind(const int32_t *sounds, const int32_t *music) {
    if (soundOn == sounds && musicOn == music) {
      soundOn = &unboundSound;
      musicOn = &unboundMusic;
    }
  }

 private:
  static inline int32_t unboundSound = 1;
  static inline int32_t unboundMusic = 1;
  static inline int32_t *soundOn = &unboundSound;
  static inline int32_t *musicOn = &unboundMusic;
};
