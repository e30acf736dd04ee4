/*
 * Lets the local player edit stances and offers towards other players, one row of buttons each,
 * and sends the outcome in one go. Clicks only change button states within a row; Apply reads them
 * back, taking CURRENT as the chosen stance and CANCEL as the own offer, and sends what differs.
 * Clear_Rows drops all rows and raises rebuild, and the next Draw makes them again from the
 * players' actual state. Add_Pending_Offer queues a single row for renewal in Draw. Rebuild takes
 * a back reference on each listed player, which Clear_Rows releases.
 */
#include "interface/CDiplomacyWnd.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwRenderer.h"
#include "clientserver/Network_Packet.h"
#include "core/CStringTable.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_Encoding.h"
#include "gameset/Game_Set.h"
#include "interface/Game.h"
#include "platform/Tick_Count.h"
#include "players/Client_Level.h"
#include "players/Client_Player.h"

#include <algorithm>

namespace {

constexpr int32_t WINDOW_WIDTH = 600;
constexpr int32_t DIPLOMACY_NAME_COLUMN_WIDTH = 240;
constexpr int32_t DIPLOMACY_CELL = 40;
constexpr int32_t DIPLOMACY_ROW_HEIGHT = 36;
constexpr int32_t DIPLOMACY_FIRST_BASE_LINE = 107;
// Has to equal the first base line less 27 (107 - 27 = 80), because Rebuild places rows from the
// base line and Draw renews them from this top.
constexpr int32_t FIRST_ROW_TOP = 80;
constexpr int32_t DIPLOMACY_GRID_TOP = 80;
constexpr int32_t DIPLOMACY_GRID_BOTTOM = 332;
constexpr int32_t GRID_FIRST_LINE = 116;
// Six lines part seven rows: from 80 to 332 there are 252 pixels, which is 7 times 36.
constexpr int32_t DIPLOMACY_GRID_LINES = 6;
// The overlays blink on and off in steps of this many milliseconds.
constexpr uint32_t BLINK_MS = 450;

// Registered once, on first use. Adding, releasing and recognising a reference must all use this
// same number.
int32_t Diplomacy_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Diplomacy Window Row");
  return reason;
}

int32_t Ladder_Size() { return Game_Set::Diplomatic_Statuses.Count(); }

// The message is a type byte, the other player's network id and the value, written in that order.
void Send(Client_Player &local, const uint8_t type, const int32_t player, const int32_t value) {
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  packet.Write_Bytes(&type, 1);
  packet.Write_Int32(player);
  packet.Write_Int32(value);
  local.Send_To_Server(packet);
}

}  // namespace

// --- The stance buttons.

CDiplomacyWnd::CPwDiplomacyButton::CPwDiplomacyButton(const int32_t stance_, Client_Player *const player_,
                                                      CDiplomacyWnd &window_)
    : stance(stance_), player(player_), window(window_) {
  SetName("Diplomacy Button");
  SetNoFocus(true);
}

void CDiplomacyWnd::CPwDiplomacyButton::Set_State(const int32_t newState) {
  // Indexed by state, so the order must follow the state values. The stance's name completes the
  // key that is looked up in the string table.
  static constexpr const char *KEYS[] = {"Current_%s", "Offer_%s", "Cancel_%s", "Accept_%s", "Change_%s"};
  state = newState;
  // A state outside the table is still stored, but the tooltip stays as it was.
  if (state < 0 || state >= static_cast<int32_t>(std::size(KEYS))) {
    return;
  }
  const std::string name = Stance_Name(stance);
  char key[160];
  std::snprintf(key, sizeof key, KEYS[state], name.c_str());
  SetTooltipText(Global_String_Table().Lookup(Ansi_To_Wide(key)));
}

void CDiplomacyWnd::CPwDiplomacyButton::OnLButtonDown(int32_t, int32_t, uint32_t) {
  // Acts on the press, not the release. A CURRENT button falls to the default and ignores the
  // click.
  switch (state) {
    case OFFER: window.On_Offer_Clicked(*this); break;
    case CANCEL: window.On_Cancel_Clicked(*this); break;
    case ACCEPT: window.On_Accept_Clicked(*this); break;
    case CHANGE: window.On_Change_Clicked(*this); break;
    default: break;
  }
}

void CDiplomacyWnd::CPwDiplomacyButton::Draw(Draw_context &context) {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  CPwApplication::PwDrawTexture(left, top, right, bottom, state == CURRENT ? GetNormalImage() : GetDisabledImage(),
                                context);
  // Taken from the shared clock, so all buttons blink in step: off from 0 to 449 ms, on from 450
  // to 899, off again from 900.
  const bool blinkOn = (platform::GetTickCount() / BLINK_MS) % 2 == 1;
  if (!blinkOn) {
    return;
  }
  if (state == CANCEL) {
    CPwApplication::PwDrawTexture(left, top, right, bottom, window.cancelOverlay, context);
  } else if (state == ACCEPT) {
    CPwApplication::PwDrawTexture(left, top, right, bottom, window.acceptOverlay, context);
  }
}

// --- The window.

CDiplomacyWnd::CDiplomacyWnd()
    : sendCommand(std::make_unique<TPwCommand<CDiplomacyWnd>>(this, &CDiplomacyWnd::Apply, this)),
      cancelCommand(std::make_unique<TPwCommand<CDiplomacyWnd>>(this, &CDiplomacyWnd::Cancel, this)),
      resetCommand(std::make_unique<TPwCommand<CDiplomacyWnd>>(this, &CDiplomacyWnd::Reset, this)) {
  SetName("Diplomacy Window");
}

CDiplomacyWnd::~CDiplomacyWnd() = default;

void CDiplomacyWnd::OnCreate() {
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  SetTitleBar(false);
  ShowCloseButton(false);
  SetMovable(false);
  SetNoFocus(true);
  SetSkin(Game_Skin(), false);
  title = Add_Title(L"INGAME_DIPLOMACY");
  // The offsets lie evenly around zero: three buttons 150 wide with gaps of 30, from -255 to 255.
  sendButton = Add_Bottom_Button("Send Button", L"BUTTON_SEND", -255, -105, sendCommand.get());
  cancelButton = Add_Bottom_Button("Cancel Button", L"BUTTON_CANCEL", -75, 75, cancelCommand.get());
  resetButton = Add_Bottom_Button("Cancel Button", L"BUTTON_RESET_CHANGES", 105, 255, resetCommand.get());
}

void CDiplomacyWnd::OnDestroy() {
  // Takes the pointer by reference and clears the member before Destroy runs, so nothing reached
  // from there can use the dying widget through it.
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
  destroy(resetButton);
  Clear_Rows();
  // The application may already be gone when the window ends, and asking for its instance is
  // avoided then.
  if (CPwRenderer *const renderer = CPwApplication::Exists() ? CPwApplication::Instance().GetRenderer() : nullptr) {
    renderer->Free_Sprite(cancelOverlay);
    renderer->Free_Sprite(acceptOverlay);
  }
  // Makes Load_Overlays fetch the sprites again if the window is created anew.
  overlaysLoaded = false;
  CPwWindow::OnDestroy();
}

// The name goes into tooltip keys and image paths. A number outside the ladder gives a placeholder
// instead of reading past the table.
std::string CDiplomacyWnd::Stance_Name(const int32_t stance) {
  if (stance == -1) {
    return "<Invalid>";
  }
  if (stance < 0 || stance >= Ladder_Size()) {
    return "<Out Of Range>";
  }
  return Game_Set::Diplomatic_Statuses.Get(stance);
}

// A stance above the present status can be taken at once; one below it needs an offer and the
// other side's consent. With status 2, own offer 1 and their offer 0, stances 3 to 0 become
// CHANGE, CURRENT, CANCEL and ACCEPT. If both offered the same stance, the own offer wins. An
// offer of -1 matches no stance.
int32_t CDiplomacyWnd::Initial_State(const int32_t stance, const int32_t status, const int32_t ownOffer,
                                     const int32_t theirOffer) {
  if (stance == status) {
    return CURRENT;
  }
  if (stance > status) {
    return CHANGE;
  }
  if (stance == ownOffer) {
    return CANCEL;
  }
  if (stance == theirOffer) {
    return ACCEPT;
  }
  return OFFER;
}

// Only queues the player; Draw renews the row and ignores a player who has none.
void CDiplomacyWnd::Add_Pending_Offer(Client_Player *const player) {
  if (player != nullptr) {
    refresh.push_back(player);
  }
}

void CDiplomacyWnd::On_Players_Changed() {
  Clear_Rows();
  rebuild = true;
}

// Answers only for a reference taken under this window's reason and still held by a row; anything
// else is reported as unknown.
bool CDiplomacyWnd::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  const bool listed = reason == Diplomacy_Reason() && std::any_of(rows.begin(), rows.end(), [target](const Row &row) {
                        return row.reference == target;
                      });
  if (!listed) {
    return Report_Unknown_Safe_Reference(reason);
  }
  // The dying player's reference goes with the others; the rows come back
  // without it at the next draw.
  Clear_Rows();
  return true;
}

void CDiplomacyWnd::Destroy_Row_Buttons(Row &row) {
  for (auto &[stance, button] : row.buttons) {
    button->Destroy();
  }
  row.buttons.clear();
}

// Undoes Rebuild: each row gives back the one reference it took. Choices not yet sent are lost
// with the buttons. The queue can go too, because new rows read the current offers anyway.
void CDiplomacyWnd::Clear_Rows() {
  for (Row &row : rows) {
    Destroy_Row_Buttons(row);
    if (row.reference != nullptr) {
      row.reference->Release_Back_Reference(this, Diplomacy_Reason(), __LINE__, __FILE__);
    }
  }
  rows.clear();
  for (CPwLabel *const label : nameLabels) {
    label->Destroy();
  }
  nameLabels.clear();
  for (CPwBitmap *const flag : flags) {
    flag->Destroy();
  }
  flags.clear();
  refresh.clear();
  rebuild = true;
}

CDiplomacyWnd::Row *CDiplomacyWnd::Find_Row(const Client_Player *const player) {
  const auto found =
      std::find_if(rows.begin(), rows.end(), [player](const Row &row) { return row.player == player; });
  return found != rows.end() ? &*found : nullptr;
}

void CDiplomacyWnd::Rebuild() {
  Clear_Rows();
  const int32_t n = Ladder_Size();
  // Centres names and cells together: with four stances the row is 240 + 160 = 400 wide, so
  // rowLeft is 100 and stanceLeft 340.
  rowLeft = (WINDOW_WIDTH - (DIPLOMACY_NAME_COLUMN_WIDTH + DIPLOMACY_CELL * n)) / 2;
  stanceLeft = rowLeft + DIPLOMACY_NAME_COLUMN_WIDTH;
  Client_Player *const local = Local_Player();
  const Client_Level *const level = Client_Level::Current();
  if (level != nullptr && local != nullptr) {
    for (Client_Player *const player : level->Players()) {
      if (player == nullptr || !Is_Listed(*player, local)) {
        continue;
      }
      // Uses the number of rows before this one is added, so the first row gets 107 and the third
      // 179.
      const int32_t base = DIPLOMACY_FIRST_BASE_LINE + DIPLOMACY_ROW_HEIGHT * static_cast<int32_t>(rows.size());
      // Kept beside the player pointer because Release_Safe_Reference is handed this base type and
      // compares against it.
      Safe_Reference_Target *const reference = player;
      reference->Add_Back_Reference(this, Diplomacy_Reason(), __LINE__, __FILE__);
      // The row must be in the list before Add_Player_Row, which finds it by player.
      rows.push_back(Row{player, reference, {}});
      flags.push_back(Add_Flag(*player, rowLeft + 2, base - 18, rowLeft + 38, base));
      nameLabels.push_back(Add_Name(*player, rowLeft + 44, base - 27, stanceLeft, base + 9));
      Add_Player_Row(player, base - 27);
    }
  }
  // Must come last, since Clear_Rows at the top has set the flag; otherwise every Draw would
  // rebuild and wipe the player's clicks.
  rebuild = false;
}

// Makes a row's buttons anew from the actual statuses and offers, so unsent clicks in that row are
// dropped. The flag and the name stay.
void CDiplomacyWnd::Add_Player_Row(Client_Player *const player, const int32_t top) {
  Row *const row = Find_Row(player);
  Client_Player *const local = Local_Player();
  if (row == nullptr || local == nullptr) {
    return;
  }
  Destroy_Row_Buttons(*row);
  Load_Overlays();
  const int32_t status = local->Get_Diplomatic_Status(player);
  const int32_t ownOffer = local->Get_Diplomatic_Offer(player);
  // Read from the other player's side, as each player holds the offers they made themselves.
  const int32_t theirOffer = player->Get_Diplomatic_Offer(local);
  const int32_t n = Ladder_Size();
  for (int32_t stance = n - 1; stance >= 0; --stance) {
    // The highest stance stands leftmost. With four stances and stanceLeft 340, stance 1 falls in
    // column 2 and its button spans 424 to 456, 32 pixels within a cell of 40.
    const int32_t column = n - 1 - stance;
    CPwDiplomacyButton *const button = new CPwDiplomacyButton(stance, player, *this);
    AddChild(button);
    Place_In_Window(*button, stanceLeft + 4 + DIPLOMACY_CELL * column, top + 2,
                    stanceLeft + 36 + DIPLOMACY_CELL * column, top + 34);
    button->SetSkin(Game_Skin(), false);
    const std::string name = Stance_Name(stance);
    const std::string normal = "Interface\\InGame\\Diplomacy\\" + name + ".tga";
    const std::string disabled = "Interface\\InGame\\Diplomacy\\" + name + "_Disabled.tga";
    button->SetImages(normal.c_str(), nullptr, nullptr, disabled.c_str());
    button->Set_State(Initial_State(stance, status, ownOffer, theirOffer));
    button->Show(true);
    row->buttons[stance] = button;
  }
}

void CDiplomacyWnd::Load_Overlays() {
  if (overlaysLoaded) {
    return;
  }
  // Set before loading, so there is one attempt per creation and not one for each row.
  overlaysLoaded = true;
  if (CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer()) {
    cancelOverlay = renderer->Load_Sprite("Interface\\Ingame\\Diplomacy\\Cancel Offer.tga");
    acceptOverlay = renderer->Load_Sprite("Interface\\Ingame\\Diplomacy\\Accept Offer.tga");
  }
}

void CDiplomacyWnd::Draw(Draw_context &context) {
  CPwWindow::Draw(context);
  const int32_t n = Ladder_Size();
  for (int32_t m = 0; m < DIPLOMACY_GRID_LINES; ++m) {
    const int32_t y = GRID_FIRST_LINE + DIPLOMACY_ROW_HEIGHT * m;
    Draw_Grid_Line(context, rowLeft, y, stanceLeft + DIPLOMACY_CELL * n, y);
  }
  for (int32_t m = 0; m + 1 < n; ++m) {
    const int32_t x = stanceLeft + DIPLOMACY_CELL * (m + 1);
    Draw_Grid_Line(context, x, DIPLOMACY_GRID_TOP, x, DIPLOMACY_GRID_BOTTOM);
  }
  // Runs before the queue is handled: a rebuild empties the queue, and its rows are already up to
  // date.
  if (rebuild) {
    Rebuild();
  }
  while (!refresh.empty()) {
    Client_Player *const player = refresh.back();
    refresh.pop_back();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [player](const Row &row) { return row.player == player; });
    if (found != rows.end()) {
      // The place in the list gives the row's top, matching Rebuild: the third row is at 80 + 72 =
      // 152.
      Add_Player_Row(player, FIRST_ROW_TOP + DIPLOMACY_ROW_HEIGHT * static_cast<int32_t>(found - rows.begin()));
    }
  }
  Fit_Names(nameLabels, context);
}

// --- Clicks.

void CDiplomacyWnd::On_Offer_Clicked(CPwDiplomacyButton &clicked) {
  Row *const row = Find_Row(clicked.Player());
  if (row == nullptr) {
    return;
  }
  const int32_t k = clicked.Stance();
  int32_t accepted = -1;
  // Goes from the highest stance down, so the first ACCEPT above the clicked stance is the one
  // nearest the present status.
  for (auto it = row->buttons.rbegin(); it != row->buttons.rend(); ++it) {
    CPwDiplomacyButton &button = *it->second;
    if (it->first == k) {
      button.Set_State(CANCEL);
    } else if (button.Get_State() == CANCEL) {
      // One own offer at a time.
      button.Set_State(OFFER);
    } else if (button.Get_State() == ACCEPT && it->first > k && accepted < 0) {
      accepted = it->first;
    }
  }
  // Offering a friendlier stance than the other player offered takes that
  // offer as accepted.
  if (accepted >= 0) {
    // With status 3 and their offer at 2, a click on 1 makes 1 CANCEL, 2 CURRENT and 3 CHANGE, so
    // Apply sends status 2 and offer 1.
    On_Accept_Clicked(*row->buttons.at(accepted));
  }
}

// Needs no look at the rest of the row. With no CANCEL button left, Apply finds offer -1 and sends
// that as the withdrawal.
void CDiplomacyWnd::On_Cancel_Clicked(CPwDiplomacyButton &clicked) { clicked.Set_State(OFFER); }

void CDiplomacyWnd::On_Accept_Clicked(CPwDiplomacyButton &clicked) {
  Row *const row = Find_Row(clicked.Player());
  if (row == nullptr) {
    return;
  }
  for (auto &[stance, button] : row->buttons) {
    if (stance == clicked.Stance()) {
      button->Set_State(CURRENT);
    } else if (stance > clicked.Stance()) {
      button->Set_State(CHANGE);
    }
  }
}

void CDiplomacyWnd::On_Change_Clicked(CPwDiplomacyButton &clicked) {
  Row *const row = Find_Row(clicked.Player());
  if (row == nullptr) {
    return;
  }
  for (auto &[stance, button] : row->buttons) {
    const int32_t state = button->Get_State();
    if (stance == clicked.Stance()) {
      button->Set_State(CURRENT);
    } else if (stance < clicked.Stance() && (state == CURRENT || state == CANCEL || state == CHANGE)) {
      button->Set_State(OFFER);
    }
  }
}

// --- The bottom buttons.

int32_t CDiplomacyWnd::Apply(CPwWidget *) {
  Client_Player *const local = Local_Player();
  if (local != nullptr) {
    for (const Row &row : rows) {
      // Here -1 means that no button has the state. For the offer it is a real value to send; for
      // the stance it is not.
      int32_t current = -1;
      int32_t offer = -1;
      for (const auto &[stance, button] : row.buttons) {
        if (button->Get_State() == CURRENT) {
          current = stance;
        } else if (button->Get_State() == CANCEL) {
          offer = stance;
        }
      }
      // A row without a current stance (a status outside the ladder) has
      // none to send.
      if (current >= 0 && current != local->Get_Diplomatic_Status(row.player)) {
        Send(*local, MESSAGE_SET_STATUS, row.player->Network_Id(), current);
      }
      // Compared with the offer now in force, so an untouched row sends nothing.
      if (offer != local->Get_Diplomatic_Offer(row.player)) {
        Send(*local, MESSAGE_OFFER, row.player->Network_Id(), offer);
      }
    }
  }
  // Only after the loop, which reads the buttons. The next Draw then shows what the players' data
  // holds and not the clicks.
  Clear_Rows();
  if (Game *const game = Game::Instance()) {
    game->Close_Current_Window();
  }
  return 1;
}

// Nothing was sent before Apply, so dropping the rows is enough to discard the edits.
int32_t CDiplomacyWnd::Cancel(CPwWidget *) {
  Clear_Rows();
  if (Game *const game = Game::Instance()) {
    game->Close_Current_Window();
  }
  return 1;
}

// The window stays open, and its next Draw rebuilds the rows from the actual statuses and offers.
int32_t CDiplomacyWnd::Reset(CPwWidget *) {
  Clear_Rows();
  return 1;
}
