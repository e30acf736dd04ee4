#pragma once

// What kind of character a code point is, for the checks that keep text fit
// to be shown and to name things. Each question is decided here only.

// The C0 controls (the tab among them), DEL and the C1 controls.
bool Is_Control_Character(char32_t code);

// The marks, embeddings, overrides and isolates that reorder the text around
// them: a name holding one could make a line read other than it is.
bool Is_Direction_Control(char32_t code);

// Whether a character may be typed into a box and stand in a name (of a
// profile, a save, a player): not a control, a surrogate (in memory a
// character is one code point, so any surrogate is a lone one), a
// noncharacter, a line or paragraph separator, a direction control, nor
// anything past U+10FFFF.
bool Is_Name_Character(char32_t code);
