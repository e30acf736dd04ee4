/*
 * Tests SDL's modifier state for the left or right Ctrl bit.
 */
#include "platform/Key_State.h"

#include <SDL.h>

namespace platform {

bool Is_Control_Down() { return (SDL_GetModState() & KMOD_CTRL) != 0; }

}  // namespace platform
