/*
 * Draws a read-only triangle of stance images, with the local player's row on top and the other
 * players as columns and further rows. Change notices only destroy what is outdated and set flags;
 * Draw does the rebuilding. Players are rebuilt before cells, because Rebuild_Players fills the
 * row and column lists that Rebuild_Cells walks by index. The window holds a back reference on the
 * players of the level's list, so that it can drop its raw pointers when one of them is released.
 */
#include "interface/CDiplomaticReportWnd.h"

#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwLabel.h"
#include "core/CStringTable.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_Encoding.h"
#include "interface/CDiplomacyWnd.h"
#include "interface/Game.h"
#include "players/Client_Level.h"
#include "players/Client_Player.h"

#include <algorithm>

namespace {

constexpr int32_t REPORT_ROW_HEIGHT = 36;
constexpr int32_t REPORT_CELL = 40;
constexpr int32_t LOCAL_ROW_TOP = 101;
constexpr int32_t FIRST_COLUMN_LEFT = 272;
// Cells stand 4 pixels inside their column.
constexpr int32_t FIRST_CELL_LEFT = 276;
// The outer edges lie one step beyond the seventh line: 272 + 40 * 7 = 552 for GRID_RIGHT and 101
// + 36 * 7 = 353 for REPORT_GRID_BOTTOM. Changing the line count or a cell size means changing
// these as well.
constexpr int32_t REPORT_GRID_LINES = 7;
constexpr int32_t REPORT_GRID_TOP = 65;
constexpr int32_t REPORT_GRID_BOTTOM = 353;
constexpr int32_t REPORT_GRID_LEFT = 32;
constexpr int32_t GRID_RIGHT = 552;

// Registered once, on the first call. The same id must be used to add, release and recognise a
// reference.
int32_t Report_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Diplomatic Report Player");
  return reason;
}

template <class Widget>
void Report_Destroy_All(std::vector<Widget *> &widgets) {
  for (Widget *const widget : widgets) {
    widget->Destroy();
  }
  widgets.clear();
}

}  // namespace

CDiplomaticReportWnd::CDiplomaticReportWnd()
    : okCommand(std::make_unique<TPwCommand<CDiplomaticReportWnd>>(this, &CDiplomaticReportWnd::OK, this)) {
  SetName("Diplomatic Report Window");
}

CDiplomaticReportWnd::~CDiplomaticReportWnd() = default;

// A second call returns early, since it would otherwise add another title and button over the
// pointers already held.
void CDiplomaticReportWnd::OnCreate() {
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  SetTitleBar(false);
  ShowCloseButton(false);
  SetMovable(false);
  SetNoFocus(true);
  SetSkin(Game_Skin(), false);
  title = Add_Title(L"INGAME_DIPLOMATIC_REPORT");
  okButton = Add_Bottom_Button("OK Button", L"BUTTON_OK", -75, 75, okCommand.get());
}

void CDiplomaticReportWnd::OnDestroy() {
  if (title != nullptr) {
    title->Destroy();
    title = nullptr;
  }
  if (okButton != nullptr) {
    okButton->Destroy();
    okButton = nullptr;
  }
  Destroy_Headers();
  Release_Players();
  CPwWindow::OnDestroy();
}

int32_t CDiplomaticReportWnd::OK(CPwWidget *) {
  if (Game *const game = Game::Instance()) {
    game->Close_Current_Window();
  }
  return 1;
}

void CDiplomaticReportWnd::Destroy_Cells() {
  for (Cell &cell : cells) {
    cell.image->Destroy();
  }
  cells.clear();
}

void CDiplomaticReportWnd::Destroy_Headers() {
  Report_Destroy_All(nameLabels);
  Report_Destroy_All(flags);
  Destroy_Cells();
}

// The row and column lists point at players too, so they are emptied together with the references
// that cover them.
void CDiplomaticReportWnd::Release_Players() {
  for (Safe_Reference_Target *const player : referencedPlayers) {
    player->Release_Back_Reference(this, Report_Reason(), __LINE__, __FILE__);
  }
  referencedPlayers.clear();
  rowPlayers.clear();
  columnPlayers.clear();
}

// Everything holding a player pointer goes at once, while the new headers and cells wait for the
// next draw.
void CDiplomaticReportWnd::On_Players_Changed() {
  Destroy_Headers();
  Release_Players();
  playersChanged = true;
  cellsChanged = true;
}

// Accepts only a target that this window references under its own reason. Losing one player
// discards all headers, because rows and columns are matched by position.
bool CDiplomaticReportWnd::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  const bool held = reason == Report_Reason() &&
                    std::find(referencedPlayers.begin(), referencedPlayers.end(), target) != referencedPlayers.end();
  if (!held) {
    return Report_Unknown_Safe_Reference(reason);
  }
  On_Players_Changed();
  return true;
}

// Starts from nothing, so it can run at any time. Without a local player or a level the lists stay
// empty and the flag is still cleared.
void CDiplomaticReportWnd::Rebuild_Players() {
  Destroy_Headers();
  Release_Players();
  Client_Player *const local = Local_Player();
  const Client_Level *const level = Client_Level::Current();
  if (local != nullptr && level != nullptr) {
    Add_Row_Header(*local, LOCAL_ROW_TOP);
    for (Client_Player *const player : level->Players()) {
      if (player == nullptr) {
        continue;
      }
      // Each non-null player is referenced, including those that Is_Listed rejects and that get no
      // column.
      Safe_Reference_Target *const reference = player;
      reference->Add_Back_Reference(this, Report_Reason(), __LINE__, __FILE__);
      referencedPlayers.push_back(reference);
      if (Is_Listed(*player, local)) {
        columnPlayers.push_back(player);
      }
    }
    // Every listed player but the last heads a row of its own.
    for (size_t i = 0; i + 1 < columnPlayers.size(); ++i) {
      // With listed players A, B and C, A gets the row at 137 and B the one at 173. C needs none,
      // as its pairs already stand in the rows above. Comparing i + 1 with the size also copes
      // with an empty list, where size() - 1 would wrap around.
      Add_Row_Header(*columnPlayers[i], LOCAL_ROW_TOP + REPORT_ROW_HEIGHT * static_cast<int32_t>(i + 1));
    }
    for (size_t i = 0; i < columnPlayers.size(); ++i) {
      Add_Column_Header(*columnPlayers[i], FIRST_COLUMN_LEFT + REPORT_CELL * static_cast<int32_t>(i));
    }
  }
  playersChanged = false;
  // New headers need their cells.
  cellsChanged = true;
}

// The flag is 36 by 18 and centred in the 36-high row, 9 pixels from top and bottom. The name ends
// at 272, where the first column begins.
void CDiplomaticReportWnd::Add_Row_Header(Client_Player &player, const int32_t top) {
  rowPlayers.push_back(&player);
  flags.push_back(Add_Flag(player, 34, top + 9, 70, top + 27));
  nameLabels.push_back(Add_Name(player, 77, top, 272, top + REPORT_ROW_HEIGHT));
}

void CDiplomaticReportWnd::Add_Column_Header(Client_Player &player, const int32_t left) {
  flags.push_back(Add_Flag(player, left + 2, 74, left + 38, 92));
}

void CDiplomaticReportWnd::Rebuild_Cells() {
  Destroy_Cells();
  // Row r (0 the local player) has cells under the columns from r on: the
  // local row under every column, the row of the i-th listed player under
  // the listed players after it.
  for (size_t r = 0; r < rowPlayers.size(); ++r) {
    // With listed players A, B and C, the local row fills columns 0 to 2, A's row columns 1 and 2,
    // and B's row column 2: six cells for the six pairs of four players.
    Add_Row_Cells(*rowPlayers[r], LOCAL_ROW_TOP + REPORT_ROW_HEIGHT * static_cast<int32_t>(r), r);
  }
  cellsChanged = false;
}

void CDiplomaticReportWnd::Add_Row_Cells(Client_Player &player, const int32_t top, const size_t firstColumn) {
  for (size_t c = firstColumn; c < columnPlayers.size(); ++c) {
    Client_Player &other = *columnPlayers[c];
    const int32_t left = FIRST_CELL_LEFT + REPORT_CELL * static_cast<int32_t>(c);
    // Only the row player's status toward the column player is read, not the reverse. The name
    // picks both the image file and the tooltip's string key.
    const std::string name = CDiplomacyWnd::Stance_Name(player.Get_Diplomatic_Status(&other));
    CPwBitmap *const image = new CPwBitmap;
    image->SetName("Diplomatic Status Button");
    image->SetNoFocus(true);
    AddChild(image);
    // The 32-pixel image leaves 4 pixels on each side of the 40-wide column and 2 above and below
    // in the 36-high row.
    Place_In_Window(*image, left, top + 2, left + 32, top + 34);
    image->SetSkin(Game_Skin(), false);
    image->SetImage(("Interface\\InGame\\Diplomacy\\" + name + ".tga").c_str());
    image->SetTooltipText(Global_String_Table().Lookup(Ansi_To_Wide(name)));
    image->Show(true);
    cells.push_back(Cell{&player, &other, image});
  }
}

void CDiplomaticReportWnd::Draw(Draw_context &context) {
  CPwWindow::Draw(context);
  for (int32_t m = 0; m < REPORT_GRID_LINES; ++m) {
    const int32_t x = FIRST_COLUMN_LEFT + REPORT_CELL * m;
    Draw_Grid_Line(context, x, REPORT_GRID_TOP, x, REPORT_GRID_BOTTOM);
    const int32_t y = LOCAL_ROW_TOP + REPORT_ROW_HEIGHT * m;
    Draw_Grid_Line(context, REPORT_GRID_LEFT, y, GRID_RIGHT, y);
  }
  // This test must come first: Rebuild_Players sets cellsChanged, so the cells follow within the
  // same draw. Names are fitted last because the labels may have just been replaced.
  if (playersChanged) {
    Rebuild_Players();
  }
  if (cellsChanged) {
    Rebuild_Cells();
  }
  Fit_Names(nameLabels, context);
}
