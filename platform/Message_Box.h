#pragma once

#include <string>

namespace platform {

enum class Message_Box_Buttons { Ok, Ok_Cancel, Yes_No };
enum class Message_Box_Result { Ok, Cancel, Yes, No };

// True when a display is available for windows and message boxes. Tests and
// servers run without one (no DISPLAY, or SDL's offscreen/dummy driver).
bool Has_Display();

// Shows a modal box and waits for the player. Without a display the title
// and text go to standard error and the default answer (the first button)
// is returned at once, so headless runs never block on a box.
Message_Box_Result Show_Message_Box(const std::string &titleUtf8, const std::string &textUtf8,
                                    Message_Box_Buttons buttons);

}  // namespace platform
