#pragma once

class Engine_options;

// Points the engine's particle, texture and attachment folders into the
// game set's own folders, as the program does at start: every program that
// loads the game set's models needs them to find what their points name.
void Set_Game_Set_Engine_Paths(Engine_options &options);
