/*
 * Asks the player a question in a modal SDL box, or settles it without asking when Has_Display
 * finds no display. The numeric button ids exist only inside Show_Message_Box: its first switch
 * hands them to SDL and its last turns the pressed one back into a result, so the two must be
 * changed together. When SDL cannot show the box, the text and the default answer take the same
 * route as in a run without a display.
 */
#include "platform/Message_Box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool Env_Is(const char *name, const char *value) {
  const char *v = std::getenv(name);
  return v != nullptr && std::strcmp(v, value) == 0;
}

// A variable that is set but empty counts as unset, so DISPLAY="" does not pass for a display.
bool Env_Set(const char *name) {
  const char *v = std::getenv(name);
  return v != nullptr && v[0] != '\0';
}

Message_Box_Result Default_Answer(const Message_Box_Buttons buttons) {
  return buttons == Message_Box_Buttons::Yes_No ? Message_Box_Result::Yes : Message_Box_Result::Ok;
}

}  // namespace

bool Has_Display() {
  // The driver is checked first because it overrides the rest: with SDL_VIDEODRIVER=dummy the
  // result is false even when DISPLAY is ":0".
  if (Env_Is("SDL_VIDEODRIVER", "offscreen") || Env_Is("SDL_VIDEODRIVER", "dummy")) {
    return false;
  }
  return Env_Set("DISPLAY") || Env_Set("WAYLAND_DISPLAY");
}

Message_Box_Result Show_Message_Box(const std::string &titleUtf8, const std::string &textUtf8,
                                    const Message_Box_Buttons buttons) {
  if (!Has_Display()) {
    std::fprintf(stderr, "[%s] %s\n", titleUtf8.c_str(), textUtf8.c_str());
    std::fflush(stderr);
    return Default_Answer(buttons);
  }

  SDL_MessageBoxButtonData data[2] = {};
  // Serves as the next free index and then as the number of entries SDL reads: 1 for Ok, 2 for the
  // other boxes.
  int count = 0;
  switch (buttons) {
    case Message_Box_Buttons::Ok:
      data[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"};
      break;
    case Message_Box_Buttons::Ok_Cancel:
      data[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"};
      data[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Cancel"};
      break;
    case Message_Box_Buttons::Yes_No:
      data[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 3, "Yes"};
      data[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 4, "No"};
      break;
  }
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, titleUtf8.c_str(),
                                  textUtf8.c_str(), count, data, nullptr};
  int pressed = 0;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    // The display went away or refused the box: fall back to the log.
    std::fprintf(stderr, "[%s] %s\n", titleUtf8.c_str(), textUtf8.c_str());
    return Default_Answer(buttons);
  }
  if (pressed < 0) {
    // Closed without a button: the answer a box's escape key gives.
    return buttons == Message_Box_Buttons::Ok ? Message_Box_Result::Ok
           : buttons == Message_Box_Buttons::Ok_Cancel ? Message_Box_Result::Cancel
                                                       : Message_Box_Result::No;
  }
  switch (pressed) {
    case 2: return Message_Box_Result::Cancel;
    case 3: return Message_Box_Result::Yes;
    case 4: return Message_Box_Result::No;
    default: return Message_Box_Result::Ok;
  }
}

}  // namespace platform
