#pragma once

#include "frontend/Retail_menu_window.h"

#include "clientserver/CDPHostEnumCallback.h"
#include "platform/Net_Types.h"

#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class CPwButton;
class CPwEditBox;
class CPwLabel;
class CRetailLookingForServerWnd;
class CRetailMultiplayerClientLobby;
class Retail_list_box;

// The host browser: the games the joining session finds, their player
// counts and latencies, the player's name, and joining the chosen game,
// which opens the client lobby. Started to join one address, it looks
// there only, hides behind the looking-for-host window and joins the first
// game that answers.
class Retail_browse_multiplayer_games : public Retail_menu_window, public CDPHostEnumCallback {
 public:
  // Names longer than this cannot be typed, and a profile name is cut to it.
  static constexpr uint32_t PLAYER_NAME_CHARACTERS = 15;

  explicit Retail_browse_multiplayer_games(Retail_front_end *frontEnd);

  void OnCreate() override;
  void OnDestroy() override;
  // Makes the joining session when there is none and starts looking.
  void OnShow() override;
  // Remembers the player's name.
  void OnHide() override;
  // Joins the selected game and opens the client lobby over the browser;
  // always 0: the browser stays below the lobby.
  int32_t OK() override;
  // Leaves the joining session.
  void Cancel() override;

  // Lists the games anew. Returns 1.
  int32_t Refresh(CPwWidget *sender);
  // Remembers the selected game so that it is selected again once it
  // answers after a refresh. Returns 1.
  int32_t Selection_Changed(CPwWidget *sender);

  void OnHostFound(int32_t key, const std::wstring &sessionName, const platform::Net_Guid &instance) override;
  void OnHostInfo(int32_t key, uint32_t latencyMilliseconds, uint32_t players, uint32_t maximumPlayers) override;
  void OnHostsCleared() override;
  // The lost game's row is left to the game found next, so that no other
  // row moves under the player's pointer.
  void OnHostLost(int32_t key) override;
  // The selected row's game and the one under the pointer.
  bool Is_Host_Chosen(int32_t key) const override;
  // Said on the screen under the list until the next search.
  void OnEnumerationFailed(const std::string &address, const std::string &reason) override;

  // Null until the browser is created; the looking-for-host window only
  // when the command line asked to join an address.
  CRetailMultiplayerClientLobby *Get_Client_Lobby() const { return clientLobby; }
  CRetailLookingForServerWnd *Get_Looking_For_Server_Window() const { return lookingForServer; }
  CPwLabel *Get_Name_Label() const { return nameLabel; }
  // The line telling where the search could not be sent; empty while it
  // could.
  CPwLabel *Get_Search_Label() const { return searchLabel; }
  CPwButton *Get_Refresh_Button() const { return refreshButton; }
  Retail_list_box *Get_Sessions_List() const { return sessionsList; }
  CPwEditBox *Get_Name_Box() const { return nameBox; }
  // A game as the browser remembers the player's choice: where it answered
  // from and its instance.
  struct Remembered_Host {
    std::string address;
    uint16_t port = 0;
    platform::Net_Guid instance{};
    bool operator==(const Remembered_Host &) const = default;
  };
  // The game selected last; an empty address and an all-zero instance
  // when none.
  const Remembered_Host &Get_Remembered_Host() const { return rememberedHost; }
  // Where the browser looks when the command line named no address: empty
  // searches the local network; tests name a loopback address.
  void Set_Local_Search_Address(const std::string &address) { localSearchAddress = address; }

  // How long a join from the command line looks for its game.
  static constexpr uint32_t JOIN_WAIT_MS = 20000;
  // Once a frame: a join from the command line that found no game within
  // JOIN_WAIT_MS gives up, says so and goes back to the multiplayer menu.
  static void Step_Command_Line_Join(uint32_t now);

 protected:
  ~Retail_browse_multiplayer_games() override = default;

 private:
  int32_t Row_Of_Key(int32_t key) const;
  // The game of the row; -1 for none and for a row left by a lost game.
  int32_t Key_Of_Row(int32_t row) const;
  // The game of the key as the list has it; the instance alone for a key
  // the session does not list.
  Remembered_Host Identity(int32_t key, const platform::Net_Guid &instance) const;
  void Delete_All_Rows();
  // The players and latency cells of a listed game's row.
  void Show_Host_Info(int32_t row, uint32_t latencyMilliseconds, uint32_t players, uint32_t maximumPlayers);
  void Hide_Behind_Looking_Window();
  void Step_Join(uint32_t now);

  CRetailMultiplayerClientLobby *clientLobby = nullptr;
  CRetailLookingForServerWnd *lookingForServer = nullptr;
  CPwLabel *nameLabel = nullptr;
  CPwLabel *searchLabel = nullptr;
  CPwButton *refreshButton = nullptr;
  TPwCommand<Retail_browse_multiplayer_games> refreshCommand;
  TPwCommand<Retail_browse_multiplayer_games> selectionCommand;
  Retail_list_box *sessionsList = nullptr;
  CPwEditBox *nameBox = nullptr;
  // Parallel to the list's rows: the key of each row's game, -1 for a row
  // whose game was lost and that waits for the next.
  std::vector<int32_t> rowKeys;
  Remembered_Host rememberedHost;
  // Set while the browser selects a stand-in row itself.
  bool selectingByItself = false;
  std::string localSearchAddress;
  // The command line's address is looked at until that look gives up.
  bool lookAtCommandLineAddress = false;
  uint32_t lookingSince = 0;
  bool lookingTimed = false;
};
