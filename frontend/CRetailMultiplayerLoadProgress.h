#pragma once

#include "clientserver/CNetworkLoadProgressCallback.h"
#include "frontend/Retail_menu_window.h"

#include <cstdint>
#include <string>
#include <vector>

class CPwProgressBar;
class Retail_list_box;

// What every machine shows while a network game loads: one row per player,
// his name in his colour, the loading stage he reached ("3/7") or the ready
// text, and a bar. The session object reports the players' progress through
// the callback. Row k of the list goes with bar k; a row's data is the
// player's session id. The player cannot close the window.
//
// Each progress shown prints "net load <id> <stage>/7", and a row turning
// ready prints "net load <id> ready", on standard output.
class CRetailMultiplayerLoadProgress : public Retail_menu_window, public CNetworkLoadProgressCallback {
 public:
  // Eight players and the own entry of a host that does not play.
  static constexpr int32_t BAR_COUNT = 9;
  static constexpr uint32_t BAR_COLOUR = 0xFF00B3EE;
  static constexpr int32_t BAR_RANGE = 100;
  // The screen is redrawn for progress at most this often: loading holds the
  // main loop, and progress arrives far more often than it needs showing.
  static constexpr uint32_t REDRAW_INTERVAL_MS = 4000;
  static constexpr const char *PLAYERS_LIST_NAME = "Players list";

  // frontEnd: borrowed, outlives the window.
  explicit CRetailMultiplayerLoadProgress(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  // The window has no OK; nothing closes it from here.
  int32_t OK() override { return 0; }

  // A row for the player, its first cell in the colour (opaque ARGB), and
  // the row's bar shown. A row past the bars is listed without a bar.
  void AddPlayer(int32_t playerId, uint32_t colour, const std::wstring &name);

  // CNetworkLoadProgressCallback. An id without a row changes nothing.
  void OnPlayerLoaded(int32_t playerId) override;
  void OnLoadProgress(int32_t playerId, int32_t stage, int32_t value) override;
  // The row goes with its bar; the other bars stay where they are drawn.
  void OnPlayerRemoved(int32_t playerId) override;

  // The row of the player; -1 when none.
  int32_t Find_Row(int32_t playerId) const;
  Retail_list_box *Get_Players_List() const { return playersList; }
  // The bars still in the sequence, in row order.
  const std::vector<CPwProgressBar *> &Get_Bars() const { return bars; }

 protected:
  ~CRetailMultiplayerLoadProgress() override;

 private:
  Retail_list_box *playersList;
  std::vector<CPwProgressBar *> bars;
  std::vector<bool> rowReady;
};
