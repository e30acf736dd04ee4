#pragma once

#include <string>

class CQvApp;

// Saves the single-player game still running when the run ends, through the
// game's own save flow (client state included), as "Save_Games\\NAME.sav".
// The application's per-frame step keeps running until the save has ended.
// False, with why set, when no game runs or the save failed.
bool Save_Running_Game(CQvApp &app, const std::string &name, std::string &why);
