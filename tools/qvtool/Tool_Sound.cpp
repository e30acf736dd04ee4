/*
 * Ties the sound's voices and music to one printer. Voices report themselves through the device's
 * observer, while music is polled after the fact and told when its playing state flips.
 */
#include "tools/qvtool/Tool_Sound.h"

#include "sound/Music_Player.h"
#include "sound/Sound_Device.h"

#include <cstdio>

Tool_Sound::Tool_Sound(Headless_Sound &sound, const bool gameRules, const std::string &wavFile, const bool held)
    : sound(sound),
      printer(sound.Clock(),
              held ? Sound_Event_Printer::Line_Sink([this](const std::string &line) { lines.push_back(line); })
                   : nullptr) {
  if (sound.Reopen(gameRules, wavFile)) {
    sound.Manager().Device()->Set_Voice_Observer(&printer);
  }
}

Tool_Sound::~Tool_Sound() {
  // What still plays stops now, each voice with its line.
  sound.Manager().Shutdown();
  // Tells of music that the shutdown ended; it must run before the held lines are printed.
  Watch_Music();
  for (const std::string &line : lines) {
    std::printf("%s\n", line.c_str());
  }
}

void Tool_Sound::Advance(const uint32_t ms, const Client *const client) {
  sound.Advance(ms, client, [this] { Watch_Music(); });
}

void Tool_Sound::Watch_Music() {
  Game_Sound_Manager &manager = sound.Manager();
  const bool playing = manager.Is_Music_Playing();
  if (playing && !musicHeard) {
    // Kept so that the stop line names the track whose start was told.
    track = manager.Music().Track_Name();
    printer.Music_Started(track);
  } else if (!playing && musicHeard) {
    printer.Music_Stopped(track);
  }
  musicHeard = playing;
}
