/*
 * Plays a fixed list of videos through one player, which holds the caller's beforePass for all of
 * them, and reports each outcome on standard output.
 */
#include "frontend/Intro_Videos.h"

#include "core/Text_Encoding.h"
#include "interface/AVI_Player.h"

#include <cstdio>
#include <filesystem>

namespace {

// Played in this order; the names are also what the report prints.
constexpr const char *INTRO_VIDEOS[] = {"Corvanta.avi", "Pelmarsh Intro.avi"};

}  // namespace

void Play_Intro_Videos(platform::Window &window, const std::string &dataFolder, std::function<void()> beforePass) {
  AVI_Player player(window, std::move(beforePass));
  for (const char *const name : INTRO_VIDEOS) {
    const std::filesystem::path file = std::filesystem::path(dataFolder) / name;
    player.Play(Utf8_To_Wide(file.string()));
    // A video left out of the install is no news on every start.
    if (player.Last_Outcome() == AVI_Player::Outcome::Missing) {
      continue;
    }
    std::printf("video \"%s\" %u frames %s\n", name, player.Frames_Shown(),
                AVI_Player::Outcome_Name(player.Last_Outcome()));
    // Flushed so that the line appears at once even when output is piped.
    std::fflush(stdout);
  }
}
