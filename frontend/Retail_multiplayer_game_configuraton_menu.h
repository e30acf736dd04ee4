#pragma once

#include "frontend/Retail_menu_window.h"

#include "PelmWindows/CPwPushButton.h"
#include "PelmWindows/TPwCommand.h"
#include "clientserver/DirectPlay_Settings.h"
#include "platform/Net_Types.h"

#include <array>
#include <cstdint>

class CPwEditBox;
class CPwLabel;
class CPwRadioButton;
class CRetailMultiplayerServerLobby;
class Retail_dialog;

// The screen a player passes through to host a network game: session and
// player names, whether the host only serves, and how many may play. The
// choices are kept in the settings whichever way the screen is left; OK
// starts the session and opens the server lobby above this screen.
class Retail_multiplayer_game_configuraton_menu : public Retail_menu_window {
 public:
  // A player-count button: it latches instead of toggling, so a count once
  // chosen stays chosen until another is.
  class CCustomButton : public CPwPushButton {
   public:
    // id: 1 to 7, the number of players besides the host; the caption is
    // the number of players.
    explicit CCustomButton(int32_t id);

    void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
    void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
    void OnMouseEnter(int32_t x, int32_t y) override;
    void OnMouseLeave(int32_t x, int32_t y) override;

    int32_t Get_Id() const { return id; }

   protected:
    ~CCustomButton() override = default;

   private:
    int32_t id;
    // Whether the button was pressed when the mouse came over it.
    bool pressedOnEnter = false;
  };

  static constexpr int32_t COUNT_BUTTONS = 7;
  // The longest session or player name, in characters.
  static constexpr uint32_t NAME_LENGTH_MAX = 15;

  explicit Retail_multiplayer_game_configuraton_menu(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  // Under the command line's host option the count comes from it: the
  // counts are hidden and the host plays.
  void OnShow() override;
  // Keeps the four choices in the settings.
  void OnHide() override;
  // Starts the session and opens the lobby; the screen always stays.
  int32_t OK() override;
  // Under the command line's host option, asks whether to end the program.
  void Cancel() override;

  // A count button's click: that count alone is chosen. Returns 1.
  int32_t On_Count_Clicked(CPwWidget *sender);
  // The index (0 to 6) of the first pressed count button; COUNT_BUTTONS
  // when none is.
  int32_t Selected_Count_Index() const;

  // Null until the screen is created.
  CRetailMultiplayerServerLobby *Get_Server_Lobby() const { return serverLobby; }
  CPwEditBox *Get_Session_Name_Box() const { return sessionNameBox; }
  CPwEditBox *Get_Player_Name_Box() const { return playerNameBox; }
  CPwRadioButton *Get_Dedicated_Button() const { return dedicatedButton; }
  CPwLabel *Get_Max_Players_Label() const { return maxPlayersLabel; }
  // index 0 to 6 (id 1 to 7); null out of range.
  CCustomButton *Get_Count_Button(int32_t index) const;
  Retail_dialog *Get_Exit_Dialog() const { return exitDialog; }

  // The settings the next session is made with; the program's
  // (Program_DirectPlay_Settings) until set.
  void Set_Session_Settings(const DirectPlay_Settings &settings);

 protected:
  ~Retail_multiplayer_game_configuraton_menu() override = default;

 private:
  int32_t Tell_Hosting_Failure(platform::Net_Result result, uint16_t port);
  CRetailMultiplayerServerLobby *serverLobby = nullptr;
  CPwLabel *sessionNameLabel = nullptr;
  CPwLabel *playerNameLabel = nullptr;
  CPwEditBox *sessionNameBox = nullptr;
  CPwEditBox *playerNameBox = nullptr;
  CPwRadioButton *dedicatedButton = nullptr;
  CPwLabel *maxPlayersLabel = nullptr;
  std::array<CCustomButton *, COUNT_BUTTONS> countButtons{};
  Retail_dialog *exitDialog = nullptr;
  TPwCommand<Retail_multiplayer_game_configuraton_menu> countCommand;
  bool sessionSettingsSet = false;
  DirectPlay_Settings sessionSettings;
};
