#pragma once

#include "frontend/Retail_menu_window.h"

#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/TPwCommand.h"
#include "clientserver/CDPServerLobbyCallback.h"

#include <cstdint>
#include <string>
#include <vector>

class CColourSelector;
class CLobbyMsgList;
class CPwBitmap;
class CPwLabel;
class CPwRadioButton;
class CPwRadioButtonGroup;
class CPwSpinCtrl;
class CPwTabCtrl;
class CPwTabPageContent;
class CRetailMultiplayerMapSelection;
class Retail_button;
class Retail_list_box;
struct Multiplayer_Map_Info;

// The host's waiting room of a network game: the players with their colours
// and ready marks, the chat, the lock and the kick, and on a second page the
// map and the game's settings, which every player is sent every two seconds.
// The hosting session (DirectPlay_Server()) tells it what happens through the
// lobby callback; OK starts the game once the host has a colour (unless it
// only serves), a map is chosen and every player is ready.
class CRetailMultiplayerServerLobby : public Retail_menu_window, public CDPServerLobbyCallback {
 public:
  // The host's chat line: Enter sends it through the hosting session.
  class CMessageEditBox : public CPwEditBox {
   public:
    static constexpr uint32_t VK_RETURN = 13;

    CMessageEditBox() = default;

    void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;

   protected:
    ~CMessageEditBox() override = default;
  };

  // The game settings are sent to every player at least this often.
  static constexpr uint32_t SETTINGS_BROADCAST_MILLISECONDS = 2000;
  // Starting amounts Reset puts back.
  static constexpr int32_t DEFAULT_FOOD = 400;
  static constexpr int32_t DEFAULT_WOOD = 400;
  static constexpr int32_t DEFAULT_GOLD = 200;
  static constexpr int32_t DEFAULT_MAXIMUM_UNITS = 200;
  // Victory radio button ids; also the value the settings message carries.
  static constexpr int32_t VICTORY_MANOR = 0;
  static constexpr int32_t VICTORY_DESTROY_ENEMY = 1;
  // The host's own entry in the session's player table.
  static constexpr int32_t HOST_PLAYER_ID = 0;
  // A chat line holds at most this many characters.
  static constexpr uint32_t CHAT_MAX_LENGTH = 127;

  explicit CRetailMultiplayerServerLobby(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  void OnShow() override;
  // The window, then the settings broadcast when it is due.
  void Draw(Draw_context &context) override;
  // The start: never closes the window itself (answers 0); a start that goes
  // ahead pops the lobby, the host configuration and the multiplayer menu.
  int32_t OK() override;
  // Ends the hosted session for every player.
  void Cancel() override;

  // Before each new hosting: no rows, no chat, no marked colours, unlocked,
  // an empty chat line, the starting amounts back to their defaults and no
  // preview. The unit limit, the victory choice and the map stay.
  void Reset();
  // The map list offers only maps for at least that many human players.
  void SetMinimumPlayers(int32_t count);
  // Reads the map list again.
  void RefreshMaps();
  // Sends the game settings to every player when a player joined since a
  // map was chosen, or when the last sending is more than two seconds old.
  // Runs after each drawing of the window.
  void Send_Settings_When_Due();

  // CDPServerLobbyCallback
  void OnLobbyMessage(const std::wstring &sender, const std::wstring &text, int32_t colour) override;
  void OnPlayerJoined(const DirectPlay_Player_Record &player) override;
  void OnPlayerLeft(int32_t playerId) override;
  void OnColourReserved(int32_t playerId, int32_t colour) override;
  void OnColourFreed(int32_t playerId, int32_t colour) override;
  void OnReadyChanged(int32_t playerId, int32_t ready) override;
  std::string GetSessionInfoText() override;

  // Commands of the controls; each returns 1 (handled).
  int32_t On_Select_Map(CPwWidget *sender);
  int32_t On_Kick(CPwWidget *sender);
  int32_t On_Colour_Chosen(CPwWidget *sender);
  int32_t On_Lock(CPwWidget *sender);
  int32_t On_Player_Selected(CPwWidget *sender);

  // Null until the window is created.
  CRetailMultiplayerMapSelection *Get_Map_Selection() const { return mapSelection; }
  Retail_list_box *Get_Players_List() const { return playersList; }
  CLobbyMsgList *Get_Chat_List() const { return chatList; }
  CMessageEditBox *Get_Chat_Edit_Box() const { return chatEditBox; }
  CPwRadioButton *Get_Lock_Button() const { return lockButton; }
  Retail_button *Get_Kick_Button() const { return kickButton; }
  CColourSelector *Get_Colour_Selector() const { return colourSelector; }
  Retail_button *Get_Select_Map_Button() const { return selectMapButton; }
  CPwSpinCtrl *Get_Food_Spin() const { return foodSpin; }
  CPwSpinCtrl *Get_Wood_Spin() const { return woodSpin; }
  CPwSpinCtrl *Get_Gold_Spin() const { return goldSpin; }
  CPwSpinCtrl *Get_Max_Units_Spin() const { return maxUnitsSpin; }
  CPwRadioButtonGroup *Get_Victory_Group() const { return victoryGroup; }
  CPwRadioButton *Get_Manor_Button() const { return manorButton; }
  CPwRadioButton *Get_Destroy_Enemy_Button() const { return destroyEnemyButton; }
  CPwLabel *Get_Map_File_Label() const { return mapFileLabel; }
  CPwBitmap *Get_Map_Preview() const { return mapPreview; }
  CPwTabCtrl *Get_Tab_Control() const { return tabControl; }
  CPwTabPageContent *Get_Chat_Page() const { return chatPage; }
  CPwTabPageContent *Get_Settings_Page() const { return settingsPage; }
  uint32_t Get_Last_Settings_Broadcast() const { return lastSettingsBroadcast; }
  bool Is_Settings_Resend_Pending() const { return settingsResend; }

 protected:
  ~CRetailMultiplayerServerLobby() override = default;

 private:
  void Build_Chat_Page();
  void Build_Settings_Page();
  void Destroy_Widgets();
  // The map chosen in the map selection; null when none.
  const Multiplayer_Map_Info *Selected_Map() const;
  void Broadcast_Map_Info(const Multiplayer_Map_Info &map);
  void Broadcast_Settings();
  // The skin's button look while a player other than the host is selected.
  void Update_Kick_Mode();
  // The list row of the player; -1 when none.
  int32_t Find_Row(int32_t playerId) const;
  void Fill_Game_Settings() const;

  CRetailMultiplayerMapSelection *mapSelection = nullptr;
  Retail_list_box *playersList = nullptr;
  CLobbyMsgList *chatList = nullptr;
  CMessageEditBox *chatEditBox = nullptr;
  CPwLabel *chatLabel = nullptr;
  CPwRadioButton *lockButton = nullptr;
  Retail_button *kickButton = nullptr;
  CColourSelector *colourSelector = nullptr;
  Retail_button *selectMapButton = nullptr;
  CPwLabel *startResourcesLabel = nullptr;
  CPwSpinCtrl *foodSpin = nullptr;
  CPwSpinCtrl *woodSpin = nullptr;
  CPwSpinCtrl *goldSpin = nullptr;
  CPwLabel *victoryLabel = nullptr;
  CPwRadioButtonGroup *victoryGroup = nullptr;
  CPwRadioButton *manorButton = nullptr;
  CPwRadioButton *destroyEnemyButton = nullptr;
  CPwLabel *maxUnitsLabel = nullptr;
  CPwSpinCtrl *maxUnitsSpin = nullptr;
  CPwLabel *mapNameLabel = nullptr;
  CPwLabel *mapFileLabel = nullptr;
  CPwBitmap *mapPreview = nullptr;
  TPwCommand<CRetailMultiplayerServerLobby> selectMapCommand;
  TPwCommand<CRetailMultiplayerServerLobby> kickCommand;
  TPwCommand<CRetailMultiplayerServerLobby> colourCommand;
  TPwCommand<CRetailMultiplayerServerLobby> lockCommand;
  TPwCommand<CRetailMultiplayerServerLobby> playerSelectedCommand;
  CPwTabCtrl *tabControl = nullptr;
  CPwTabPageContent *chatPage = nullptr;
  CPwTabPageContent *settingsPage = nullptr;
  // The DirectPlay id of each row's player, row by row: rows are found by
  // id without reading the session's records, which end with the session.
  std::vector<int32_t> rowPlayerIds;
  std::string sessionInfoText;
  // Tick counts (milliseconds) of the last settings broadcast.
  uint32_t lastSettingsBroadcast = 0;
  // A player joined while a map was chosen: the next frame sends the
  // settings without waiting.
  bool settingsResend = false;
};
