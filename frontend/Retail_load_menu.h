#pragma once

#include "frontend/Retail_menu_window.h"

#include <cstdint>
#include <string>

class Retail_list_box;

// The saved games, sorted, with the one loaded last selected. OK loads the
// chosen one.
class Retail_load_menu : public Retail_menu_window {
 public:
  explicit Retail_load_menu(Retail_front_end *frontEnd);

  // The list's row tooltips are the window's.
  const std::wstring *GetTooltipText() const override;
  void OnCreate() override;
  void OnDestroy() override;
  // Lists the saved games again.
  void OnShow() override;
  // Remembers the selected game for the next time.
  void Cancel() override;
  // Remembers the chosen game and asks the application to load it; always 0:
  // the menu closes when the game has started, and stays when it fails.
  int32_t OK() override;

  // Null until the menu is created.
  Retail_list_box *Get_Saved_Game_List() const { return savedGameList; }
  // "Save_Games\\" and the game loaded last.
  const std::wstring &Get_Load_Path() const { return loadPath; }

 protected:
  ~Retail_load_menu() override = default;

 private:
  void Remember_Selection();

  Retail_list_box *savedGameList = nullptr;
  std::wstring loadPath;
};
