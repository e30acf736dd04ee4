#pragma once

#include <functional>
#include <string>

namespace platform {
class Window;
}

// The two intro videos of start-up, one after the other, from the data
// folder (beside "data.pmp"). A key press or a left click ends only the
// video playing; a missing or unplayable one is passed over. Each prints
// how it went: video "<name>" <frames> frames <ended|skipped|missing|unplayable>.
// beforePass runs at the start of every turn of the player's loop.
void Play_Intro_Videos(platform::Window &window, const std::string &dataFolder, std::function<void()> beforePass);
