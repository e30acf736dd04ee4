#include "platform/Text_Input.h"

#include <SDL.h>

namespace platform {

void Start_Text_Input() { SDL_StartTextInput(); }

void Stop_Text_Input() { SDL_StopTextInput(); }

}  // namespace platform
