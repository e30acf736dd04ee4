/*
 * Runs the window shown while a network game loads, keeping row k of a player list paired with bar
 * k of a vector. The constructor builds the list and a pool of hidden bars, OnCreate attaches
 * them, and AddPlayer fills a row and reveals its bar. The callbacks find a row through the player
 * id stored as its data, update its text and bar, and force redraws themselves. Removing a player
 * shrinks both sequences at the same index, which keeps the pairing intact.
 */
#include "frontend/CRetailMultiplayerLoadProgress.h"

#include "PelmWindows/Destroy_Widget.h"
#include "PelmWindows/Widget_Edges.h"
#include "core/Text_Encoding.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_list_box.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwProgressBar.h"
#include "platform/Tick_Count.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int32_t PROGRESS_NEAR = CPwWidget::EDGE_FROM_NEAR;
constexpr int32_t PROGRESS_FAR = CPwWidget::EDGE_FROM_FAR;

// The list in the window, in pixels from the window's edges.
constexpr int32_t PROGRESS_LIST_SIDE = 20;
constexpr int32_t PROGRESS_LIST_TOP = 80;
constexpr int32_t PROGRESS_LIST_BOTTOM = 40;
constexpr uint32_t LIST_HIGHLIGHT = 0xFF000000;
// The name takes the larger share of a row, the stage the rest.
constexpr float PROGRESS_NAME_WIDTH = 0.55f;
constexpr float STAGE_WIDTH = 0.45f;
constexpr int32_t STAGE_COLUMN = 1;

// Bars stand in the right part of the list, one per row line, from the
// list's right and top edges.
constexpr int32_t BAR_LEFT = 100;
constexpr int32_t BAR_RIGHT = 5;
constexpr int32_t BAR_TOP = 12;
constexpr int32_t BAR_BOTTOM = 25;
constexpr int32_t BAR_PITCH = 22;

// Loading runs through seven stages.
constexpr int32_t STAGE_COUNT = 7;

// The last redraw for progress, shared by every window of the class.
uint32_t lastProgressRedraw = 0;

// The id itself is stored in the pointer-sized row data, so there is nothing to allocate or free.
// The pointer must never be dereferenced, only turned back by Progress_Row_Player.
void *Progress_Row_Data(const int32_t playerId) { return reinterpret_cast<void *>(static_cast<intptr_t>(playerId)); }

int32_t Progress_Row_Player(const void *const data) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(data)); }

void Redraw_Now() { CPwApplication::Instance().RedrawNow(); }

void Place_Bar(CPwProgressBar &bar, const int32_t line) {
  Place_Edges(bar, BAR_LEFT, PROGRESS_FAR, BAR_TOP + BAR_PITCH * line, PROGRESS_NEAR, BAR_RIGHT, PROGRESS_FAR,
              BAR_BOTTOM + BAR_PITCH * line, PROGRESS_NEAR);
}

void Report(const int32_t playerId, const char *const what) {
  std::printf("net load %d %s\n", playerId, what);
  // Flushed at once, so a reader on a pipe sees the line without waiting for the buffer to fill.
  std::fflush(stdout);
}

}  // namespace

CRetailMultiplayerLoadProgress::CRetailMultiplayerLoadProgress(Retail_front_end *const frontEnd)
    : Retail_menu_window(frontEnd, Language_Strings().LookupNarrow("MULTIPLAYER_GAME_LOADING")),
      playersList(new Retail_list_box) {
  playersList->AddColumn(L"", PROGRESS_NAME_WIDTH);
  playersList->AddColumn(L"", STAGE_WIDTH);
  for (int32_t k = 0; k < BAR_COUNT; ++k) {
    CPwProgressBar *const bar = new CPwProgressBar;
    bar->SetBarColour(BAR_COLOUR);
    bar->SetRange(BAR_RANGE);
    Place_Bar(*bar, k);
    bar->Show(false);
    bars.push_back(bar);
  }
}

CRetailMultiplayerLoadProgress::~CRetailMultiplayerLoadProgress() = default;

void CRetailMultiplayerLoadProgress::OnCreate() {
  // A second pass would add the list and the bars as children again.
  if (IsCreated()) {
    return;
  }
  Retail_menu_window::OnCreate();
  playersList->SetName(PLAYERS_LIST_NAME);
  playersList->SetFont(proportional_20, false);
  Place_Edges(*playersList, PROGRESS_LIST_SIDE, PROGRESS_NEAR, PROGRESS_LIST_TOP, PROGRESS_NEAR, PROGRESS_LIST_SIDE,
              PROGRESS_FAR, PROGRESS_LIST_BOTTOM, PROGRESS_FAR);
  playersList->ShowScrollBar(false);
  playersList->SetSelectionColour(LIST_HIGHLIGHT);
  playersList->SetHoverColour(LIST_HIGHLIGHT);
  AddChild(playersList);
  playersList->Show(true);
  // The bars are children of the list, not of the window, so Place_Bar's offsets count from the
  // list's edges.
  for (CPwProgressBar *const bar : bars) {
    playersList->AddChild(bar);
  }
  Show_OK_Button(false);
  Show_Cancel_Button(false);
  SetSkin(Get_Game_Skin(), true);
}

void CRetailMultiplayerLoadProgress::OnDestroy() {
  // The bars go before the list that is their parent; the cleared vector then makes the row checks
  // against its size fail.
  for (CPwProgressBar *&bar : bars) {
    Destroy_Widget(bar);
  }
  bars.clear();
  Destroy_Widget(playersList);
  Retail_menu_window::OnDestroy();
}

int32_t CRetailMultiplayerLoadProgress::Find_Row(const int32_t playerId) const {
  if (playersList == nullptr) {
    return -1;
  }
  for (int32_t row = 0; row < playersList->GetRowCount(); ++row) {
    if (Progress_Row_Player(playersList->GetItemData(row)) == playerId) {
      return row;
    }
  }
  return -1;
}

void CRetailMultiplayerLoadProgress::AddPlayer(const int32_t playerId, const uint32_t colour,
                                               const std::wstring &name) {
  if (playersList == nullptr) {
    return;
  }
  const int32_t row = playersList->AddRow(name, Progress_Row_Data(playerId));
  if (row < 0) {
    return;
  }
  playersList->SetItemColour(row, 0, colour);
  // With all nine bars left, a tenth row has index 9 and gets none.
  if (row < static_cast<int32_t>(bars.size())) {
    bars[static_cast<size_t>(row)]->Show(true);
  }
}

void CRetailMultiplayerLoadProgress::OnPlayerLoaded(const int32_t playerId) {
  const int32_t row = Find_Row(playerId);
  if (row >= 0) {
    const std::wstring ready = Language_Strings().LookupNarrow("NETWORK_READY");
    // The old text must be read before the new one is written, or the row would never count as
    // turning ready. A repeated report therefore prints nothing, and a cell without text counts as
    // not ready.
    const std::wstring *const shown = playersList->GetItemText(row, STAGE_COLUMN);
    const bool turnsReady = shown == nullptr || *shown != ready;
    playersList->SetItemText(row, STAGE_COLUMN, ready);
    if (row < static_cast<int32_t>(bars.size())) {
      bars[static_cast<size_t>(row)]->SetPos(BAR_RANGE);
    }
    if (turnsReady) {
      Report(playerId, "ready");
    }
  }
  Redraw_Now();
}

void CRetailMultiplayerLoadProgress::OnLoadProgress(const int32_t playerId, const int32_t stage, const int32_t value) {
  const int32_t row = Find_Row(playerId);
  if (row >= 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", stage, STAGE_COUNT);
    playersList->SetItemText(row, STAGE_COLUMN, Utf8_To_Wide(text));
    // The value comes from a peer: a bar never runs past its own ends.
    if (row < static_cast<int32_t>(bars.size())) {
      bars[static_cast<size_t>(row)]->SetPos(std::clamp(value, 0, BAR_RANGE));
    }
    Report(playerId, text);
  }
  // Only the redraw is throttled; text and bar are already updated. Unsigned subtraction survives
  // the tick counter's wrap: from 0xFFFFFF00 to 0x00001000 gives 4352, which is past the interval.
  const uint32_t now = platform::GetTickCount();
  if (now - lastProgressRedraw > REDRAW_INTERVAL_MS) {
    Redraw_Now();
    lastProgressRedraw = now;
  }
}

void CRetailMultiplayerLoadProgress::OnPlayerRemoved(const int32_t playerId) {
  const int32_t row = Find_Row(playerId);
  if (row < 0) {
    return;
  }
  playersList->DeleteRow(row);
  if (row < static_cast<int32_t>(bars.size())) {
    CPwProgressBar *bar = bars[static_cast<size_t>(row)];
    // The bar leaves the vector for good rather than returning to the pool. Removing row 1 of
    // three leaves eight bars, and the former bar 2, now bar 1, moves from top 56 to 34.
    bars.erase(bars.begin() + row);
    Destroy_Widget(bar);
  }
  // The rows below moved up a line: their bars go with them, so that no
  // bar stands beside another player's name.
  for (size_t k = static_cast<size_t>(row); k < bars.size(); ++k) {
    Place_Bar(*bars[k], static_cast<int32_t>(k));
  }
}
