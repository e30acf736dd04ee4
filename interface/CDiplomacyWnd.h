#pragma once

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/TPwCommand.h"
#include "core/Safe_Referencer.h"
#include "interface/CInGamePanelWnd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CPwBitmap;
class CPwLabel;
class Client_Player;
struct Sprite;

// The local player's stance toward every other player, one row each with
// a button per step of the game set's diplomatic ladder. A higher step
// takes effect at once; a lower one is offered and waits for the other
// player's acceptance. The rows are edited locally and Send tells the
// server the differences (0x1A stance, 0xB7 offer).
class CDiplomacyWnd : public CInGamePanelWnd, public Safe_Referencer {
 public:
  static constexpr uint8_t MESSAGE_SET_STATUS = 0x1A;
  static constexpr uint8_t MESSAGE_OFFER = 0xB7;

  enum Button_State : int32_t {
    CURRENT = 0,
    OFFER = 1,
    CANCEL = 2,
    ACCEPT = 3,
    CHANGE = 4,
  };

  // One stance of one row.
  class CPwDiplomacyButton : public CPwButton {
   public:
    CPwDiplomacyButton(int32_t stance, Client_Player *player, CDiplomacyWnd &window);

    // Stores the state and sets the tooltip of its key.
    void Set_State(int32_t state);
    int32_t Get_State() const { return state; }
    int32_t Stance() const { return stance; }
    Client_Player *Player() const { return player; }

    // A left press acts at once, by the button's state.
    void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
    void Draw(Draw_context &context) override;

   protected:
    ~CPwDiplomacyButton() override = default;

   private:
    int32_t stance;
    Client_Player *player;
    CDiplomacyWnd &window;
    int32_t state = OFFER;
  };

  // A row's buttons by stance index.
  using Row_Buttons = std::map<int32_t, CPwDiplomacyButton *>;
  struct Row {
    Client_Player *player = nullptr;
    // The same object as the target of the window's safe reference, kept
    // so that a dying player is recognised without reaching into it.
    Safe_Reference_Target *reference = nullptr;
    Row_Buttons buttons;
  };

  CDiplomacyWnd();

  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;

  // The row of the player is made again at the next draw.
  void Add_Pending_Offer(Client_Player *player);
  // Every row is made again at the next draw.
  void On_Players_Changed();
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  // Send, Cancel and Reset; each returns 1.
  int32_t Apply(CPwWidget *sender);
  int32_t Cancel(CPwWidget *sender);
  int32_t Reset(CPwWidget *sender);

  // The clicks on a row's button at its stance index.
  void On_Offer_Clicked(CPwDiplomacyButton &button);
  void On_Cancel_Clicked(CPwDiplomacyButton &button);
  void On_Accept_Clicked(CPwDiplomacyButton &button);
  void On_Change_Clicked(CPwDiplomacyButton &button);

  // The rows in the order made; empty until the first draw after a clear.
  const std::vector<Row> &Rows() const { return rows; }
  bool Needs_Rebuild() const { return rebuild; }
  // What Draw does when the rows are due: every row made from the client's
  // data.
  void Rebuild();
  void Clear_Rows();

  // The ladder's name of a stance: "<Invalid>" for -1, "<Out Of Range>"
  // for any other index outside the ladder.
  static std::string Stance_Name(int32_t stance);
  // The state a stance's button starts in, from the status, the own offer
  // and the other player's offer (-1: none).
  static int32_t Initial_State(int32_t stance, int32_t status, int32_t ownOffer, int32_t theirOffer);

 protected:
  ~CDiplomacyWnd() override;

 private:
  void Add_Player_Row(Client_Player *player, int32_t top);
  void Destroy_Row_Buttons(Row &row);
  Row *Find_Row(const Client_Player *player);
  void Load_Overlays();

  bool rebuild = true;
  CPwLabel *title = nullptr;
  std::vector<CPwLabel *> nameLabels;
  std::vector<CPwBitmap *> flags;
  CPwButton *sendButton = nullptr;
  CPwButton *cancelButton = nullptr;
  CPwButton *resetButton = nullptr;
  std::unique_ptr<TPwCommand<CDiplomacyWnd>> sendCommand;
  std::unique_ptr<TPwCommand<CDiplomacyWnd>> cancelCommand;
  std::unique_ptr<TPwCommand<CDiplomacyWnd>> resetCommand;
  int32_t stanceLeft = 0;
  int32_t rowLeft = 0;
  std::vector<Row> rows;
  std::vector<Client_Player *> refresh;
  // The blinking overlays of the Cancel and Accept states, loaded with the
  // window's first stance button and freed with the window: the renderer
  // that made them may not outlive it.
  Sprite *cancelOverlay = nullptr;
  Sprite *acceptOverlay = nullptr;
  bool overlaysLoaded = false;
};
