#pragma once

namespace platform {

// Typed text reaches the window's queue as characters only while text input
// is on; a text field turns it on while it holds the keyboard focus, so that
// the keys of the game do not also produce characters meanwhile. Where the
// desktop runs an input method, it takes the keys meanwhile (Input_Method).
void Start_Text_Input();
void Stop_Text_Input();

}  // namespace platform
