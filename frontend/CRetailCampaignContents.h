#pragma once

#include "frontend/Retail_menu_window.h"

#include <cstdint>
#include <string>

class Retail_list_box;

// The levels of the current campaign that the active profile has unlocked,
// as far as their files exist. OK starts the chosen level.
class CRetailCampaignContents : public Retail_menu_window {
 public:
  // The levels the game knows by file name, with the key of the name shown
  // for them; another level is shown by its file name.
  struct Known_Level {
    const wchar_t *file;
    const char *key;
  };
  static const Known_Level KNOWN_LEVELS[25];
  // Levels drawn in HIGHLIGHT_COLOUR.
  static const wchar_t *const HIGHLIGHTED_LEVELS[6];
  static constexpr uint32_t HIGHLIGHT_COLOUR = 0xFFFF8019;

  explicit CRetailCampaignContents(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  // Lists the unlocked levels again; a campaign without any gets its first
  // level unlocked.
  void OnShow() override;
  // Remembers the chosen level, asks the application to start it, and
  // returns to the single-player menu. Always 0.
  int32_t OK() override;

  // Null until the screen is created.
  Retail_list_box *Get_Level_List() const { return levelList; }
  // "Save_Games\\" and the level started last.
  const std::wstring &Get_Start_Path() const { return startPath; }

 protected:
  ~CRetailCampaignContents() override = default;

 private:
  void Rebuild_Level_List();
  bool Unlock_First_Level();

  Retail_list_box *levelList;
  std::wstring startPath;
};
