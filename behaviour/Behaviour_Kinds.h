#pragma once

// Adds the kinds that reach the world to the game set's: the actions that
// act on objects, players and orders, and the operands that ask them. The
// program calls it once where it starts, after the computer player's kinds
// and before it loads a game set; calling it again adds nothing.
void Add_Behaviour_Kinds();
