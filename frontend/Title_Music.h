#pragma once

#include <cstdint>

class Sound_Manager;

// The front end's music: the playing track is polled, and when none plays
// the next is drawn from the tick count, so tracks change from run to run.
class Title_Music {
 public:
  static constexpr const char *TRACKS[] = {
      "quellvane game set\\sounds\\music\\qv_title.mp2",
      "quellvane game set\\sounds\\music\\technology_endgame.mp2",
      "quellvane game set\\sounds\\music\\title_version_2.mp2",
      "quellvane game set\\sounds\\music\\endgame_imperial.mp2",
      "quellvane game set\\sounds\\music\\end_pagan_0.mp2",
  };
  static constexpr uint32_t TRACK_COUNT = sizeof TRACKS / sizeof TRACKS[0];

  // The track played when none plays at that tick count.
  static const char *Choose_Track(uint32_t tickCount);
  static void Keep_Playing(Sound_Manager &manager, uint32_t tickCount);
};
