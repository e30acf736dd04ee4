#pragma once

#include <string>

class CPwListBox;
class CQvRegistryObj;
class Game_file_manager;

// Lists the file names the pattern finds (a game's relative name with
// wildcards, as "Save_Games\\*.sav"), selects the one the player chose last
// ("LastMapName", exactly as stored) and sorts the list. The first form
// uses the process's settings and file manager; without a file manager the
// list stays as it is.
void Fill_Save_Game_List(CPwListBox &list, const std::string &pattern);
void Fill_Save_Game_List(CPwListBox &list, const std::string &pattern, CQvRegistryObj &settings,
                         Game_file_manager &files);
