#pragma once

#include "frontend/Retail_menu_window.h"

#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/TPwCommand.h"
#include "clientserver/CDPClientLobbyCallback.h"

#include <cstdint>
#include <string>

class CColourSelector;
class CLobbyMsgList;
class CPwBitmap;
class CPwLabel;
class CPwRadioButton;
class CPwTabCtrl;
class CPwTabPageContent;
class CPwWidget;
class Retail_list_box;

// The joining player's waiting room: the players with their colours and
// ready marks, the chat, the colour and ready choices, and, read-only, the
// map and settings the host chose. The DirectPlay client reports the
// session through the callbacks; when the host starts, the lobby hands
// itself to the application, which reads the player table from it.
class CRetailMultiplayerClientLobby : public Retail_menu_window, public CDPClientLobbyCallback {
 public:
  // The chat input: Enter sends the line to the host, which relays it to
  // everyone, this player included; other keys edit as usual.
  class CMessageEditBox : public CPwEditBox {
   public:
    static constexpr uint32_t VK_RETURN = 13;

    CMessageEditBox() = default;
    void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;

   protected:
    ~CMessageEditBox() override = default;
  };

  // Opaque white: a player without a colour, or no player list.
  static constexpr uint32_t NO_COLOUR_ARGB = 0xFFFFFFFFu;

  // frontEnd: the stack the lobby lives on (borrowed).
  explicit CRetailMultiplayerClientLobby(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  // The lobby has no OK: nothing happens and it stays open.
  int32_t OK() override;
  // Leaves the session; under the command line's join, ends the program too.
  void Cancel() override;

  // Before each join: no players, no chat, no colour marks, not ready.
  void Reset();

  // The player table, for the join's loading screen. Without a list: 0
  // rows, id -1, a null name and opaque white.
  int32_t GetPlayerCount() const;
  int32_t GetPlayerId(int32_t row) const;
  const wchar_t *GetPlayerName(int32_t row) const;
  uint32_t GetPlayerColour(int32_t row) const;

  // CDPClientLobbyCallback
  void OnPlayerAdded(int32_t playerId, const std::wstring &name) override;
  void OnPlayerRemoved(int32_t playerId) override;
  void OnColourReserved(int32_t playerId, int32_t colour) override;
  void OnColourFreed(int32_t playerId, int32_t colour) override;
  void OnLobbyMessage(const std::wstring &sender, const std::wstring &text, int32_t colour) override;
  void OnReadyChanged(int32_t playerId, int32_t ready) override;
  void OnStartLoading() override;
  void OnConnectionEnded(platform::Net_Result reason) override;
  void OnSettingsReceived(int32_t maximumUnits, int32_t food, int32_t wood, int32_t gold,
                          uint8_t victoryCondition) override;
  void OnMapInfo(const std::string &fileName, const std::wstring &displayName) override;

  // The commands of the colour selector and the ready button. Return 1.
  int32_t On_Colour_Chosen(CPwWidget *sender);
  int32_t On_Ready_Clicked(CPwWidget *sender);

  // Null until the window is created.
  Retail_list_box *Get_Players_List() const { return playersList; }
  CLobbyMsgList *Get_Chat_List() const { return chatList; }
  CMessageEditBox *Get_Chat_Edit_Box() const { return chatEditBox; }
  CPwRadioButton *Get_Ready_Button() const { return readyButton; }
  CColourSelector *Get_Colour_Selector() const { return colourSelector; }
  CPwTabCtrl *Get_Tab_Control() const { return tabControl; }
  CPwTabPageContent *Get_Chat_Page() const { return chatPage; }
  CPwTabPageContent *Get_Settings_Page() const { return settingsPage; }
  CPwEditBox *Get_Max_Units_Box() const { return maxUnitsBox; }
  CPwEditBox *Get_Food_Box() const { return foodBox; }
  CPwEditBox *Get_Wood_Box() const { return woodBox; }
  CPwEditBox *Get_Gold_Box() const { return goldBox; }
  CPwEditBox *Get_Map_Name_Box() const { return mapNameBox; }
  CPwLabel *Get_Max_Units_Label() const { return maxUnitsLabel; }
  CPwLabel *Get_Victory_Text() const { return victoryText; }
  CPwBitmap *Get_Map_Preview() const { return mapPreview; }

 protected:
  ~CRetailMultiplayerClientLobby() override = default;

 private:
  void Create_Chat_Page();
  void Create_Settings_Page();
  // The row of that player, or -1.
  int32_t Find_Row(int32_t playerId) const;
  void Set_Row_Colour(int32_t playerId, int32_t colour);

  Retail_list_box *playersList = nullptr;
  CLobbyMsgList *chatList = nullptr;
  CMessageEditBox *chatEditBox = nullptr;
  CPwLabel *chatLabel = nullptr;
  CPwRadioButton *readyButton = nullptr;
  CColourSelector *colourSelector = nullptr;
  TPwCommand<CRetailMultiplayerClientLobby> colourCommand;
  TPwCommand<CRetailMultiplayerClientLobby> readyCommand;
  CPwLabel *startResourcesLabel = nullptr;
  CPwBitmap *foodImage = nullptr;
  CPwEditBox *foodBox = nullptr;
  CPwBitmap *woodImage = nullptr;
  CPwEditBox *woodBox = nullptr;
  CPwBitmap *goldImage = nullptr;
  CPwEditBox *goldBox = nullptr;
  CPwLabel *victoryLabel = nullptr;
  CPwLabel *victoryText = nullptr;
  CPwLabel *maxUnitsLabel = nullptr;
  CPwBitmap *maxUnitsImage = nullptr;
  CPwEditBox *maxUnitsBox = nullptr;
  CPwLabel *mapNameLabel = nullptr;
  CPwEditBox *mapNameBox = nullptr;
  CPwBitmap *mapPreview = nullptr;
  CPwTabCtrl *tabControl = nullptr;
  CPwTabPageContent *chatPage = nullptr;
  CPwTabPageContent *settingsPage = nullptr;
};
