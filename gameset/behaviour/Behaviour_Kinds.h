#pragma once

// Adds the kinds that reach the world to the game set's: the actions that
// act on objects, players and orders, the operands that ask them, and the
// computer player's blocks and actions. The program calls it once where it
// starts, before it loads a game set; calling it again adds nothing.
void Add_Behaviour_Kinds();
