/*
 * Builds a list of maps with a picture and a player count beside it, and remembers the host's
 * choice between visits. Creation scans the map records once into a member vector, and each show
 * refills the list from them, so a refill reads no level files. Rows carry raw pointers to those
 * records, and the selected map is such a pointer handed back, so the records must outlive the
 * rows. A selection change updates the picture and count. Hiding the window stores the selected
 * row's name, which the next refill uses to preselect.
 */
#include "frontend/CRetailMultiplayerMapSelection.h"

#include "frontend/CQvRegistryObj.h"
#include "frontend/Language_Strings.h"
#include "frontend/Multiplayer_Map_Scan.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_list_box.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwTextBlock.h"
#include "PelmWindows/Destroy_Widget.h"
#include "PelmWindows/Widget_Edges.h"
#include "core/Game_file_manager.h"

#include <string>

namespace {

constexpr int32_t MAP_SELECTION_NEAR = CPwWidget::EDGE_FROM_NEAR;
constexpr int32_t MAP_SELECTION_FAR = CPwWidget::EDGE_FROM_FAR;

}  // namespace

CRetailMultiplayerMapSelection::CRetailMultiplayerMapSelection(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Language_Strings().LookupNarrow("MULTIPLAYER_GAME_SELECT_MAP")),
      selectionCommand(this, &CRetailMultiplayerMapSelection::On_Selection_Changed, this) {}

void CRetailMultiplayerMapSelection::OnCreate() {
  if (IsCreated()) {
    return;
  }
  SetName("Map selection");
  Retail_menu_window::OnCreate();
  Show_Cancel_Button(false);

  mapList = new Retail_list_box;
  mapList->SetName("Map list");
  AddChild(mapList);
  mapList->AddColumn(L"", 1.0f);
  mapList->ShowHeaders(false);
  mapList->SetFont(morpheus_20, true);
  // The numbers run left, top, right, bottom. The 180 pixels kept free on the right hold the
  // preview, which spans from 160 to 20 pixels off that side.
  Place_Edges(*mapList, 20, MAP_SELECTION_NEAR, 80, MAP_SELECTION_NEAR, 180, MAP_SELECTION_FAR, 70, MAP_SELECTION_FAR);
  mapList->AddCommand(PW_EVENT_SELECTION_CHANGED, &selectionCommand);
  mapList->Show(true);

  // Over the empty list: a host whose player count no map seats learns why
  // nothing is offered and the way back.
  noMapText = new CPwTextBlock;
  noMapText->SetName(NO_MAP_TEXT_NAME);
  AddChild(noMapText);
  noMapText->SetFont(morpheus_20, true);
  noMapText->SetText(Language_Strings().Lookup(L"MULTIPLAYER_NO_MAP_FOR_PLAYERS"));
  Place_Edges(*noMapText, 20, MAP_SELECTION_NEAR, 80, MAP_SELECTION_NEAR, 180, MAP_SELECTION_FAR, 70,
              MAP_SELECTION_FAR);
  // Stays hidden until RefreshMaps finds the list without rows.
  noMapText->Show(false);

  preview = new CPwBitmap;
  preview->SetName("Map preview");
  AddChild(preview);
  preview->SetImage(PLACEHOLDER_PREVIEW);
  Place_Edges(*preview, 160, MAP_SELECTION_FAR, 80, MAP_SELECTION_NEAR, 20, MAP_SELECTION_FAR, 220, MAP_SELECTION_NEAR);
  preview->Show(true);

  playerCountLabel = new CPwLabel;
  playerCountLabel->SetName("Map player count");
  AddChild(playerCountLabel);
  playerCountLabel->SetFont(morpheus_15, true);
  Place_Edges(*playerCountLabel, 160, MAP_SELECTION_FAR, 260, MAP_SELECTION_NEAR, 5, MAP_SELECTION_FAR, 290,
              MAP_SELECTION_NEAR);
  playerCountLabel->Show(true);

  SetSkin(Get_Game_Skin(), true);

  if (Game_file_manager *const files = Game_file_manager::Get()) {
    // The records sit behind unique_ptr, so the addresses given to the rows do not depend on the
    // vector's own storage.
    maps = Multiplayer_Map_Scan::Scan(*files);
  }
  // No row exists yet, so nothing is selected and the placeholder picture stays.
  On_Selection_Changed(mapList);
}

void CRetailMultiplayerMapSelection::OnDestroy() {
  // The rows point into the records: the list goes first.
  Destroy_Widget(mapList);
  Destroy_Widget(noMapText);
  Destroy_Widget(preview);
  Destroy_Widget(playerCountLabel);
  maps.clear();
  Retail_menu_window::OnDestroy();
}

void CRetailMultiplayerMapSelection::OnShow() {
  // The refill comes before the focus, so the keyboard lands on a list that already has its rows
  // and preselection.
  RefreshMaps();
  if (mapList != nullptr) {
    CPwApplication::Instance().SetFocus(mapList);
  }
  Retail_menu_window::OnShow();
}

void CRetailMultiplayerMapSelection::OnHide() {
  Retail_menu_window::OnHide();
  const int32_t row = mapList != nullptr ? mapList->GetSelection() : -1;
  // Column 0 holds the display name that AddRow was given. With no row selected, the name stored
  // earlier is kept.
  if (const std::wstring *const name = row >= 0 ? mapList->GetItemText(row, 0) : nullptr) {
    Get_Front_End()->Get_Settings().WriteString("", LAST_MAP_VALUE, *name);
  }
}

int32_t CRetailMultiplayerMapSelection::OK() { return 1; }

const Multiplayer_Map_Info *CRetailMultiplayerMapSelection::GetSelectedMap() const {
  const int32_t row = mapList != nullptr ? mapList->GetSelection() : -1;
  // The cast must match the pointer type RefreshMaps passes to AddRow. The record still belongs to
  // this window.
  return row >= 0 ? static_cast<const Multiplayer_Map_Info *>(mapList->GetItemData(row)) : nullptr;
}

void CRetailMultiplayerMapSelection::RefreshMaps() {
  if (mapList == nullptr) {
    return;
  }
  std::wstring lastMap;
  Get_Front_End()->Get_Settings().ReadString("", LAST_MAP_VALUE, lastMap);
  mapList->DeleteAllRows();
  for (const std::unique_ptr<Multiplayer_Map_Info> &map : maps) {
    // With a minimum of 4, a map for 3 humans is skipped and one for 4 is kept.
    if (map->displayName.empty() || map->humanPlayers < minimumPlayers) {
      continue;
    }
    const int32_t row = mapList->AddRow(map->displayName, map.get());
    // When two maps share the remembered name, the first one wins, because the selection is no
    // longer negative when the second is reached.
    if (mapList->GetSelection() < 0 && map->displayName == lastMap) {
      mapList->SetSelection(row);
    }
  }
  if (noMapText != nullptr) {
    noMapText->Show(mapList->GetRowCount() == 0);
  }
}

// The list's selection is left alone, so GetSelectedMap still answers after this.
void CRetailMultiplayerMapSelection::ClearPreview() {
  if (playerCountLabel != nullptr) {
    playerCountLabel->text.clear();
  }
  if (preview != nullptr) {
    preview->SetImage(nullptr);
  }
}

// The map is read from the list and not from the sender. Without a selected row the old picture
// and count remain.
int32_t CRetailMultiplayerMapSelection::On_Selection_Changed(CPwWidget *) {
  const Multiplayer_Map_Info *const map = GetSelectedMap();
  if (map == nullptr) {
    return 1;
  }
  preview->SetImage(map->minimap.c_str());
  playerCountLabel->text = std::wstring(Language_Strings().LookupNarrow("NETWORK_MAX_PLAYERS")) + L":  " +
                           std::to_wstring(map->humanPlayers);
  return 1;
}
