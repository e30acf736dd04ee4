#pragma once

// The single-player menu pauses the game while it is open. That pause is
// the menu's, not the player's: a game saved meanwhile is saved running,
// as the player left it. Main thread only.
void Set_Game_Paused_By_Menu(bool paused);
bool Is_Game_Paused_By_Menu();
