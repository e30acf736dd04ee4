#pragma once

#include <cstdint>

namespace platform {

// The scan code (the keyboard's own number for a key's place, as a PC
// keyboard sends it) of the key that gives this Win32 virtual-key code; 0
// when no key does. The window sends the virtual key of a key's place on
// the US layout whatever layout is chosen, so the answer is the same for
// every layout: a game that acts by a key's place stays right on any.
uint32_t Scan_Code_Of_Virtual_Key(uint32_t virtualKey);

}  // namespace platform
