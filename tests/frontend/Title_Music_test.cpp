/*
 * Checks which title track a tick count selects, and that Keep_Playing starts a track only in
 * silence, read from the log of a fake sound manager.
 */
#include "frontend/Title_Music.h"

#include "tests/frontend/Fake_Sound_Manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace title_music_test {

TEST(Title_Music, The_Track_Is_The_First_Draw_Of_A_Generator_Seeded_With_The_Tick_Count_Modulo_Five) {
  struct Case {
    // The multiplier is divisible by 5, so without the wrap at 2^32 every tick would give 3; each
    // wrap lowers that by one, modulo 5. Tick 1994 sums to 4332967073, wraps once to 37999777 and
    // gives 2.
    uint32_t tickCount;
    const char *track;
  };
  // Worked by hand: (tick x 1664525 + 1013904223) mod 2^32, then mod 5.
  const Case cases[] = {
      {0, "quellvane game set\\sounds\\music\\endgame_imperial.mp2"},
      {1994, "quellvane game set\\sounds\\music\\title_version_2.mp2"},
      {4985, "quellvane game set\\sounds\\music\\technology_endgame.mp2"},
      {7976, "quellvane game set\\sounds\\music\\qv_title.mp2"},
      {9970, "quellvane game set\\sounds\\music\\end_pagan_0.mp2"},
      {0xFFFFFFFFu, "quellvane game set\\sounds\\music\\endgame_imperial.mp2"},
  };
  for (const Case &c : cases) {
    EXPECT_STREQ(Title_Music::Choose_Track(c.tickCount), c.track) << c.tickCount;
  }
}

TEST(Title_Music, Music_That_Plays_Is_Polled_And_Silence_Starts_A_Track) {
  Fake_Sound_Manager sound;
  Title_Music::Keep_Playing(sound, 7);
  Title_Music::Keep_Playing(sound, 8);
  // Stopping adds no log entry of its own, so three entries are expected.
  sound.Stop_Music();
  Title_Music::Keep_Playing(sound, 9);
  const std::vector<std::string> expected = {std::string("play ") + Title_Music::Choose_Track(7), "update",
                                             std::string("play ") + Title_Music::Choose_Track(9)};
  EXPECT_EQ(sound.log, expected);
}

}  // namespace title_music_test
