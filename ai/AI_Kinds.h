#pragma once

// Adds the computer player's kinds to the game set's: the plan, work order
// and schedule blocks and the ABANDON_PLAN action. The program calls it
// once where it starts, before it loads a game set; calling it again adds
// nothing.
void Add_AI_Kinds();
