/*
 * Lets the local player hand out his stock of tribute items: a row for each listed player, a
 * column for each item, and a cell whose clicks move amounts between the stock and that player.
 * For a column, unassigned and assigned together make up the stock last seen, and assigned is the
 * sum of its cells; Add, Remove and Rescale keep this so. Draw drives the upkeep: it rebuilds the
 * rows after the players changed and otherwise follows the stock. Nothing leaves the window until
 * Send, which writes a message for each filled cell.
 */
#include "interface/CTributesWnd.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwRenderer.h"
#include "clientserver/Network_Packet.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Game_Set.h"
#include "interface/Game.h"
#include "players/Client_Level.h"
#include "players/Client_Player.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Draw_context.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int32_t TRIBUTES_WINDOW_WIDTH = 600;
// Room left and right of the rows for the window's frame.
constexpr int32_t TRIBUTES_SIDE_MARGIN = 20;
constexpr int32_t TRIBUTES_NAME_COLUMN_WIDTH = 240;
// A cell is as wide as its amount needs when the window has the room, and
// never narrower than its item's picture.
constexpr int32_t TRIBUTES_WIDE_CELL = 80;
constexpr int32_t TRIBUTES_NARROW_CELL = 40;
constexpr int32_t TRIBUTE_PICTURE_SIZE = 32;
constexpr int32_t TRIBUTES_ROW_HEIGHT = 36;
// The bottom edge of the first row's cells. With 32 pixels of picture they span 103 to 135,
// between the grid lines at 101 and 137; the next row ends at 171.
constexpr int32_t TRIBUTES_FIRST_BASE_LINE = 135;
constexpr int32_t HEADER_TOP = 65;
constexpr int32_t HEADER_BOTTOM = 101;
// Seven row heights below the header: 101 + 7 * 36 = 353.
constexpr int32_t TRIBUTES_GRID_BOTTOM = 353;
constexpr int32_t GRID_ROW_LINES = 7;
// The amounts stand in white over the item images.
constexpr uint32_t CAPTION_COLOUR = 0xFFFEFEFEu;

int32_t Tributes_Reason() {
  // Registered at the first call and then kept, so that adding, releasing and recognising a
  // reference all use the same number.
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Tributes Window Row");
  return reason;
}

int32_t Tribute_Count() {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet != nullptr ? gameSet->Get_Tribute_Count() : 0;
}

// A text's width in pixels in the context's font.
std::function<float(const std::wstring &)> Pixel_Width_In(Draw_context &context) {
  // The function holds the context by reference and must not be kept beyond the drawing. The
  // measured width is a fraction of the screen, hence the factor.
  return [&context](const std::wstring &text) {
    float width = 0.0f;
    float height = 0.0f;
    context.Measure_Plain_Text(width, height, text);
    return width * static_cast<float>(context.Pixel_Width());
  };
}

template <class Widget>
void Tributes_Destroy_All(std::vector<Widget *> &widgets) {
  for (Widget *const widget : widgets) {
    widget->Destroy();
  }
  widgets.clear();
}

}  // namespace

// --- The cells.

CTributesWnd::CPwTributeButton::CPwTributeButton(const int16_t position, CTributesWnd &window_)
    : itemPosition(position), window(window_) {
  SetName("Tribute Button");
  SetNoFocus(true);
  // Set_Amount writes a caption only when the amount changes, so the first one is set here.
  SetText(L"0");
}

void CTributesWnd::CPwTributeButton::Set_Amount(const int32_t value) {
  if (value != amount) {
    amount = value;
    SetText(std::to_wstring(amount));
  }
}

void CTributesWnd::CPwTributeButton::OnLButtonDown(int32_t, int32_t, uint32_t) {
  window.Add(*this, Current_Step());
}

void CTributesWnd::CPwTributeButton::OnLButtonDblClk(int32_t, int32_t, uint32_t) {
  // The second press of a quick pair arrives as a double click; treated like a single one, it
  // makes fast clicking count in full.
  window.Add(*this, Current_Step());
}

void CTributesWnd::CPwTributeButton::OnRButtonDown(int32_t, int32_t, uint32_t) {
  window.Remove(*this, Current_Step());
}

void CTributesWnd::CPwTributeButton::OnRButtonDblClk(int32_t, int32_t, uint32_t) {
  window.Remove(*this, Current_Step());
}

void CTributesWnd::CPwTributeButton::Draw(Draw_context &context) {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  Sprite *const image = IsPressed() && GetPressedImage() != nullptr ? GetPressedImage() : GetNormalImage();
  // The picture keeps its square in a cell wider than it.
  const float side = std::min(right - left, bottom - top);
  // A cell of 80 leaves the button 72 wide and 32 high: the side is 32 and the picture starts 20
  // pixels in. A cell of 40 leaves 32, filled exactly.
  const float pictureLeft = (left + right - side) / 2.0f;
  CPwApplication::PwDrawTexture(pictureLeft, top, pictureLeft + side, bottom, image, context);
  context.Set_Font(GetDrawingFont());
  context.Set_Text_Colour(Colour(CAPTION_COLOUR));
  const float screenWidth = static_cast<float>(context.Pixel_Width());
  const float screenHeight = static_cast<float>(context.Pixel_Height());
  const std::wstring shown = Shown_Amount(amount, right - left, Pixel_Width_In(context));
  if (shown != GetCaption()) {
    SetText(shown);
  }
  const std::wstring exact = std::to_wstring(amount);
  // The exact figure is offered where the caption is shortened; otherwise an empty text takes the
  // place of an earlier tooltip.
  SetTooltipText(shown == exact ? std::wstring() : exact);
  float width = 0.0f;
  float height = 0.0f;
  context.Measure_Plain_Text(width, height, GetCaption());
  context.Print_Plain_Text(static_cast<int32_t>((left + right - width * screenWidth) / 2.0f),
                           static_cast<int32_t>((top + bottom - height * screenHeight) / 2.0f), GetCaption());
}

// --- The window.

CTributesWnd::CTributesWnd()
    : sendCommand(std::make_unique<TPwCommand<CTributesWnd>>(this, &CTributesWnd::Send, this)),
      cancelCommand(std::make_unique<TPwCommand<CTributesWnd>>(this, &CTributesWnd::Cancel, this)),
      clearCommand(std::make_unique<TPwCommand<CTributesWnd>>(this, &CTributesWnd::Clear, this)) {
  SetName("Tributes Window");
}

CTributesWnd::~CTributesWnd() = default;

void CTributesWnd::OnCreate() {
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  SetTitleBar(false);
  ShowCloseButton(false);
  SetMovable(false);
  SetNoFocus(true);
  SetSkin(Game_Skin(), false);
  title = Add_Title(L"INGAME_TRIBUTES");
  sendButton = Add_Bottom_Button("Send Button", L"BUTTON_SEND", -255, -105, sendCommand.get());
  cancelButton = Add_Bottom_Button("Cancel Button", L"BUTTON_CANCEL", -75, 75, cancelCommand.get());
  clearButton = Add_Bottom_Button("Clear Button", L"BUTTON_CLEAR_TRIBUTES", 105, 255, clearCommand.get());
}

void CTributesWnd::OnDestroy() {
  const auto destroy = [](auto *&widget) {
    if (widget != nullptr) {
      auto *const ending = widget;
      widget = nullptr;
      ending->Destroy();
    }
  };
  destroy(title);
  destroy(sendButton);
  destroy(cancelButton);
  destroy(clearButton);
  // The rows hold back references to the players, which have to be released before the window
  // goes.
  Clear_Rows();
  CPwWindow::OnDestroy();
}

int32_t CTributesWnd::Current_Step() {
  const Game *const game = Game::Instance();
  return game != nullptr && game->Shift_Held() ? SHIFT_STEP : STEP;
}

CPwLabel *CTributesWnd::Column_Header(const size_t position) const {
  return position < columnHeaders.size() ? columnHeaders[position] : nullptr;
}

void CTributesWnd::Clear_Rows() {
  Tributes_Destroy_All(flags);
  Tributes_Destroy_All(nameLabels);
  Tributes_Destroy_All(columnHeaders);
  for (Row &row : rows) {
    for (auto &[item, button] : row.buttons) {
      button->Destroy();
    }
    // Pairs with Add_Back_Reference in Rebuild, under the same reason. Clearing the rows
    // afterwards keeps a reference from being released twice.
    row.reference->Release_Back_Reference(this, Tributes_Reason(), __LINE__, __FILE__);
  }
  rows.clear();
}

void CTributesWnd::On_Players_Changed() {
  // The rows go at once, since their player pointers may be about to end; new ones wait for the
  // next Draw. Amounts entered so far are lost.
  Clear_Rows();
  rebuild = true;
}

bool CTributesWnd::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  // Accepts the call only for this window's reason and a player who has a row. One such player is
  // enough to drop all the rows.
  const bool listed = reason == Tributes_Reason() && std::any_of(rows.begin(), rows.end(), [target](const Row &row) {
                        return row.reference == target;
                      });
  if (!listed) {
    return Report_Unknown_Safe_Reference(reason);
  }
  On_Players_Changed();
  return true;
}

void CTributesWnd::Rebuild() {
  Clear_Rows();
  const Game_Set *const gameSet = Game_Set::Get_Current();
  const int32_t n = Tribute_Count();
  const int32_t room = TRIBUTES_WINDOW_WIDTH - 2 * TRIBUTES_SIDE_MARGIN - TRIBUTES_NAME_COLUMN_WIDTH;
  // The room is 600 - 40 - 240 = 320 pixels. Four items get 80 each and start their rows at 20;
  // six get 53 and start at 21. The test for n avoids a division by zero.
  cellWidth = n > 0 ? std::clamp(room / n, TRIBUTES_NARROW_CELL, TRIBUTES_WIDE_CELL) : TRIBUTES_WIDE_CELL;
  rowLeft = (TRIBUTES_WINDOW_WIDTH - TRIBUTES_NAME_COLUMN_WIDTH - cellWidth * n) / 2;
  cellLeft = rowLeft + TRIBUTES_NAME_COLUMN_WIDTH;
  unassigned.assign(static_cast<size_t>(n), 0);
  assigned.assign(static_cast<size_t>(n), 0);
  for (int32_t j = 0; j < n; ++j) {
    CPwLabel *const header = new CPwLabel;
    header->text = L"0";
    header->horizontalAlignment = CPwLabel::ALIGN_CENTRE;
    AddChild(header);
    Place_In_Window(*header, cellLeft + cellWidth * j, HEADER_TOP, cellLeft + cellWidth * (j + 1), HEADER_BOTTOM);
    header->SetFont(TEXT_FONT, false);
    header->SetSkin(Game_Skin(), false);
    header->Show(true);
    columnHeaders.push_back(header);
  }
  // With assigned just zeroed, this puts the whole stock into unassigned. It comes after the
  // headers are made because it writes their texts.
  Update_Available();
  Client_Player *const local = Local_Player();
  const Client_Level *const level = Client_Level::Current();
  if (local != nullptr && level != nullptr && gameSet != nullptr) {
    for (Client_Player *const player : level->Players()) {
      if (player == nullptr || !Is_Listed(*player, local)) {
        continue;
      }
      // Counted from the rows already made, so a player who is skipped leaves no gap.
      const int32_t base = TRIBUTES_FIRST_BASE_LINE + TRIBUTES_ROW_HEIGHT * static_cast<int32_t>(rows.size());
      Safe_Reference_Target *const reference = player;
      reference->Add_Back_Reference(this, Tributes_Reason(), __LINE__, __FILE__);
      Row row{player, reference, {}};
      flags.push_back(Add_Flag(*player, rowLeft + 2, base - 25, rowLeft + 38, base - 7));
      nameLabels.push_back(Add_Name(*player, rowLeft + 44, base - 34, cellLeft, base + 2));
      for (int32_t j = 0; j < n; ++j) {
        CPwTributeButton *const button = new CPwTributeButton(static_cast<int16_t>(j), *this);
        AddChild(button);
        // The 4 pixels on either side bring the narrowest cell, 40, down to the picture's 32.
        Place_In_Window(*button, cellLeft + 4 + cellWidth * j, base - TRIBUTE_PICTURE_SIZE,
                        cellLeft + cellWidth * (j + 1) - 4, base);
        button->SetFont(TEXT_FONT, false);
        button->SetSkin(Game_Skin(), false);
        const std::string name = gameSet->Get_Tribute_Item_Name(j);
        const std::string normal = "Interface\\InGame\\Tributes\\" + name + ".tga";
        const std::string pressed = "Interface\\InGame\\Tributes\\" + name + "_Depressed.tga";
        button->SetImages(normal.c_str(), pressed.c_str(), nullptr, nullptr);
        button->Show(true);
        row.buttons[gameSet->Get_Tribute_Item(j)] = button;
      }
      rows.push_back(std::move(row));
    }
  }
  rebuild = false;
}

// A stock below nothing counts as nothing: nothing can be given from it.
int32_t CTributesWnd::Stock(const size_t position) const {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  const Client_Player *const local = Local_Player();
  if (gameSet == nullptr || local == nullptr) {
    return 0;
  }
  const float value = local->Get_Item(gameSet->Get_Tribute_Item(static_cast<int32_t>(position)));
  // Infinite and undefined values count as 0, fractions are dropped (99.9 gives 99), and the cap
  // of 2.0e9 keeps the conversion within int32_t.
  return std::isfinite(value) && value > 0.0f ? static_cast<int32_t>(std::min(value, 2.0e9f)) : 0;
}

void CTributesWnd::Update_Available() {
  for (size_t i = 0; i < unassigned.size() && i < assigned.size(); ++i) {
    const int32_t stock = Stock(i);
    if (stock != unassigned[i] + assigned[i]) {
      // With 200 assigned and 300 not, a stock risen to 550 leaves 350 unassigned, and one fallen
      // to 250 leaves 50. At 150 the assigned amounts themselves must shrink.
      if (assigned[i] <= stock) {
        unassigned[i] = stock - assigned[i];
      } else {
        Rescale(i, stock);
      }
    }
    if (CPwLabel *const header = Column_Header(i)) {
      header->text = std::to_wstring(unassigned[i]);
    }
  }
}

// The stock fell below what is assigned: every cell of the column keeps
// its share of the stock, and what rounding leaves goes to the last cell.
void CTributesWnd::Rescale(const size_t position, const int32_t stock) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  const int16_t item = gameSet != nullptr ? gameSet->Get_Tribute_Item(static_cast<int32_t>(position)) : -1;
  double remaining = assigned[position];
  double left = stock;
  CPwTributeButton *last = nullptr;
  for (Row &row : rows) {
    const auto found = row.buttons.find(item);
    // Empty cells have no share, and the test of remaining guards the division below.
    if (found == row.buttons.end() || found->second->Amount() <= 0 || remaining <= 0.0) {
      continue;
    }
    CPwTributeButton &button = *found->second;
    const int32_t had = button.Amount();
    // Each share is taken from what is left, so rounding carries over. Cells of 100, 50 and 50
    // with a stock of 150 become 75, then 50 / 100 * 75 = 37, then 50 / 50 * 38 = 38, together 150
    // again.
    const int32_t kept = static_cast<int32_t>(std::trunc(had / remaining * left));
    button.Set_Amount(kept);
    remaining -= had;
    left -= kept;
    last = &button;
  }
  if (left != 0.0 && last != nullptr) {
    last->Set_Amount(last->Amount() + static_cast<int32_t>(left));
  }
  assigned[position] = stock;
  unassigned[position] = 0;
}

void CTributesWnd::Add(CPwTributeButton &button, const int32_t step) {
  const size_t i = static_cast<size_t>(button.Item_Position());
  if (i >= unassigned.size() || step <= 0) {
    return;
  }
  // Goes up to the next multiple of the step: with a step of 100, 30 becomes 100 and 100 becomes
  // 200. If just 40 are unassigned, 30 becomes 70.
  int32_t moved = step - button.Amount() % step;
  if (moved < unassigned[i]) {
    unassigned[i] -= moved;
  } else {
    moved = unassigned[i];
    unassigned[i] = 0;
  }
  assigned[i] += moved;
  if (moved > 0) {
    button.Set_Amount(button.Amount() + moved);
  }
}

void CTributesWnd::Remove(CPwTributeButton &button, const int32_t step) {
  const size_t i = static_cast<size_t>(button.Item_Position());
  if (i >= unassigned.size() || step <= 0) {
    return;
  }
  int32_t moved = button.Amount();
  if (moved >= step) {
    // Goes down to the multiple below: with a step of 100, 230 becomes 200 and then 100. An amount
    // under the step goes back whole.
    moved = button.Amount() % step;
    if (moved == 0) {
      moved = step;
    }
  }
  if (moved > 0) {
    unassigned[i] += moved;
    assigned[i] -= moved;
    button.Set_Amount(button.Amount() - moved);
  }
}

void CTributesWnd::Clear_Amounts() {
  for (Row &row : rows) {
    for (auto &[item, button] : row.buttons) {
      button->Set_Amount(0);
    }
  }
  // The unassigned amounts are left alone here; the next Update_Available finds that the sum no
  // longer matches the stock and sets them from it.
  std::fill(assigned.begin(), assigned.end(), 0);
}

int32_t CTributesWnd::Send(CPwWidget *) {
  if (Client_Player *const local = Local_Player()) {
    for (const Row &row : rows) {
      for (const auto &[item, button] : row.buttons) {
        if (button->Amount() <= 0) {
          continue;
        }
        // One message for one cell: type byte, receiver's network id, two bytes of item, amount as
        // a float. A float holds whole numbers exactly up to 16777216.
        Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
        const uint8_t type = MESSAGE_TRIBUTE;
        packet.Write_Bytes(&type, 1);
        packet.Write_Int32(row.player->Network_Id());
        packet.Write_Bytes(&item, 2);
        packet.Write_Float(static_cast<float>(button->Amount()));
        local->Send_To_Server(packet);
      }
    }
  }
  if (Game *const game = Game::Instance()) {
    game->Close_Current_Window();
  }
  // Runs even when there was no local player to send for; amounts left standing would go out again
  // with the next press.
  Clear_Amounts();
  return 1;
}

int32_t CTributesWnd::Cancel(CPwWidget *) {
  if (Game *const game = Game::Instance()) {
    game->Close_Current_Window();
  }
  Clear_Amounts();
  return 1;
}

int32_t CTributesWnd::Clear(CPwWidget *) {
  Clear_Amounts();
  return 1;
}

void CTributesWnd::Draw(Draw_context &context) {
  CPwWindow::Draw(context);
  if (rebuild) {
    Rebuild();
  } else {
    // Writes the exact figures into the headers, so Fit_Column_Headers has to come after it to
    // shorten them.
    Update_Available();
  }
  const int32_t n = static_cast<int32_t>(unassigned.size());
  for (int32_t m = 0; m < n; ++m) {
    const int32_t x = cellLeft + cellWidth * m;
    Draw_Grid_Line(context, x, HEADER_TOP, x, TRIBUTES_GRID_BOTTOM);
  }
  // The seven lines lie at 101 to 317, from the name column's left edge to the last cell's right,
  // whatever the number of rows.
  for (int32_t m = 0; m < GRID_ROW_LINES; ++m) {
    const int32_t y = HEADER_BOTTOM + TRIBUTES_ROW_HEIGHT * m;
    Draw_Grid_Line(context, rowLeft, y, cellLeft + cellWidth * n, y);
  }
  Fit_Names(nameLabels, context);
  Fit_Column_Headers(context);
}

void CTributesWnd::Fit_Column_Headers(Draw_context &context) {
  for (size_t i = 0; i < columnHeaders.size() && i < unassigned.size(); ++i) {
    CPwLabel &header = *columnHeaders[i];
    context.Set_Font(header.GetDrawingFont());
    const std::wstring exact = std::to_wstring(unassigned[i]);
    header.text = Shown_Amount(unassigned[i], static_cast<float>(cellWidth), Pixel_Width_In(context));
    header.SetTooltipText(header.text == exact ? std::wstring() : exact);
  }
}

// Tries the forms from longest to shortest and takes the first that fits. 2500000 offers
// "2500000", "2500k" and "2M"; the division cuts, so 1999 can read "1k". If none fits, the
// shortest is returned all the same.
std::wstring CTributesWnd::Shown_Amount(const int32_t amount, const float width,
                                        const std::function<float(const std::wstring &)> &measure) {
  // A shorter form only where it reads more than nothing: never "0k".
  std::vector<std::wstring> forms = {std::to_wstring(amount)};
  if (amount >= 1000) {
    forms.push_back(std::to_wstring(amount / 1000) + L"k");
  }
  if (amount >= 1000000) {
    forms.push_back(std::to_wstring(amount / 1000000) + L"M");
  }
  for (const std::wstring &form : forms) {
    if (measure(form) <= width) {
      return form;
    }
  }
  return forms.back();
}
