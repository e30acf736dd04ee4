#pragma once

#include "frontend/Multiplayer_Map_Info.h"
#include "frontend/Retail_menu_window.h"

#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPwBitmap;
class CPwLabel;
class CPwTextBlock;
class Retail_list_box;

// The host's choice of the level for a network game. The level files are
// scanned once, when the window is built; the list offers the known
// multiplayer maps for at least the minimum number of human players, and
// preselects the one chosen last while it is offered; when it offers none,
// a text in its place says why and how to go back.
class CRetailMultiplayerMapSelection : public Retail_menu_window {
 public:
  // The preview shown before a map is chosen.
  static constexpr const char *PLACEHOLDER_PREVIEW = "Maps\\128_4Peaks\\128_4Peaks_minimap.pcx";
  // Where the display name of the map chosen last is kept.
  static constexpr const char *LAST_MAP_VALUE = "Last Multiplayer Map";
  // The name of the text shown in place of an empty list.
  static constexpr const char *NO_MAP_TEXT_NAME = "No map for this many players";

  explicit CRetailMultiplayerMapSelection(Retail_front_end *frontEnd);

  // Builds the widgets and scans the level files.
  void OnCreate() override;
  void OnDestroy() override;
  // Refills the list and gives it the keyboard focus.
  void OnShow() override;
  // Remembers the selected map's display name.
  void OnHide() override;
  // Accepts: the lobby below reads the selection when it is shown again.
  int32_t OK() override;

  // The selected row's map; null when no row is selected.
  const Multiplayer_Map_Info *GetSelectedMap() const;
  // Only maps for at least count human players are offered from the next
  // refill on.
  void SetMinimumPlayers(int32_t count) { minimumPlayers = count; }
  int32_t GetMinimumPlayers() const { return minimumPlayers; }
  void RefreshMaps();
  // Empties the player-count text and the preview image.
  void ClearPreview();

  // The list's selection changed: the preview and the player count follow it.
  int32_t On_Selection_Changed(CPwWidget *sender);

  // Every level file found, in scan order.
  const std::vector<std::unique_ptr<Multiplayer_Map_Info>> &Get_Maps() const { return maps; }
  // Null until the window is created.
  Retail_list_box *Get_Map_List() const { return mapList; }
  CPwBitmap *Get_Preview() const { return preview; }
  CPwLabel *Get_Player_Count_Label() const { return playerCountLabel; }
  CPwTextBlock *Get_No_Map_Text() const { return noMapText; }

 protected:
  ~CRetailMultiplayerMapSelection() override = default;

 private:
  std::vector<std::unique_ptr<Multiplayer_Map_Info>> maps;
  Retail_list_box *mapList = nullptr;
  CPwTextBlock *noMapText = nullptr;
  CPwBitmap *preview = nullptr;
  CPwLabel *playerCountLabel = nullptr;
  TPwCommand<CRetailMultiplayerMapSelection> selectionCommand;
  int32_t minimumPlayers = 0;
};
