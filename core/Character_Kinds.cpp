#include "core/Character_Kinds.h"

bool Is_Control_Character(const char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

bool Is_Direction_Control(const char32_t code) {
  return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

bool Is_Name_Character(const char32_t code) {
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // U+FDD0..U+FDEF and the last two code points of every plane are never
  // characters: they are for a program's own use, and a peer's text may
  // carry them to mean anything.
  const bool nonCharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
  const bool breaksLines = code == 0x2028 || code == 0x2029;
  return code <= 0x10FFFF && !surrogate && !nonCharacter && !breaksLines && !Is_Control_Character(code) &&
         !Is_Direction_Control(code);
}
