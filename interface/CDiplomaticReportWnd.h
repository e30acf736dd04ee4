#pragma once

#include "PelmWindows/TPwCommand.h"
#include "core/Safe_Referencer.h"
#include "interface/CInGamePanelWnd.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPwBitmap;
class CPwButton;
class CPwLabel;
class Client_Player;

// Read only: the stance between every pair of players as a triangle of
// stance images. The local player's row and one row for each other player
// but the last; one column for each other player.
class CDiplomaticReportWnd : public CInGamePanelWnd, public Safe_Referencer {
 public:
  // One stance image: whose status toward whom.
  struct Cell {
    Client_Player *from = nullptr;
    Client_Player *to = nullptr;
    CPwBitmap *image = nullptr;
  };

  CDiplomaticReportWnd();

  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;

  // Headers and cells are made again at the next draw.
  void On_Players_Changed();
  // Cells alone are made again at the next draw.
  void Mark_Changed() { cellsChanged = true; }
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  // The OK button; returns 1.
  int32_t OK(CPwWidget *sender);

  // What Draw does when due.
  void Rebuild_Players();
  void Rebuild_Cells();
  bool Players_Changed() const { return playersChanged; }
  bool Cells_Changed() const { return cellsChanged; }
  // The row players (local first) and column players of the last rebuild.
  const std::vector<Client_Player *> &Row_Players() const { return rowPlayers; }
  const std::vector<Client_Player *> &Column_Players() const { return columnPlayers; }
  const std::vector<Cell> &Cells() const { return cells; }

 protected:
  ~CDiplomaticReportWnd() override;

 private:
  void Destroy_Headers();
  void Destroy_Cells();
  void Release_Players();
  void Add_Row_Header(Client_Player &player, int32_t top);
  void Add_Column_Header(Client_Player &player, int32_t left);
  void Add_Row_Cells(Client_Player &player, int32_t top, size_t firstColumn);

  bool playersChanged = true;
  bool cellsChanged = true;
  CPwLabel *title = nullptr;
  CPwButton *okButton = nullptr;
  std::unique_ptr<TPwCommand<CDiplomaticReportWnd>> okCommand;
  std::vector<CPwLabel *> nameLabels;
  std::vector<CPwBitmap *> flags;
  std::vector<Cell> cells;
  // Every player of the level's list, as the targets of the references.
  std::vector<Safe_Reference_Target *> referencedPlayers;
  std::vector<Client_Player *> rowPlayers;
  std::vector<Client_Player *> columnPlayers;
};
