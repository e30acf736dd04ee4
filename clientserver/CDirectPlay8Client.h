#pragma once

#include "clientserver/CNetworkAppMsgList.h"
#include "clientserver/DirectPlay_Host_List.h"
#include "clientserver/DirectPlay_Settings.h"
#include "platform/Net_Client.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDPClientGameCallback;
class CDPClientInGameCallback;
class CDPClientLobbyCallback;
class CDPConnectWaitCallback;
class CDPHostEnumCallback;
class CNetworkLoadProgressCallback;
class Network_App_Item;

// The joining machine's side of a network game: finds hosts, connects to one
// with the player's name and version, follows the lobby, the start of loading
// and the game, and carries the game's frames. Main thread only; Pump, once
// per frame, hands what arrived to the listeners, each called only when set.
class CDirectPlay8Client {
 public:
  explicit CDirectPlay8Client(const DirectPlay_Settings &settings);
  // Leaves the session and tells the host-enumeration listener that the
  // host list is cleared.
  virtual ~CDirectPlay8Client();
  CDirectPlay8Client(const CDirectPlay8Client &) = delete;
  CDirectPlay8Client &operator=(const CDirectPlay8Client &) = delete;

  // Makes the session object; everything else needs it.
  platform::Net_Result Create();
  // Forgets the listed hosts and looks for hosts at hostName (an address or
  // a name; empty searches the local network) on the session port.
  platform::Net_Result Start_Enumeration(const std::string &hostName);
  void Cancel_Enumeration();
  // Connects to a listed host and waits, pumping, until the host has sent
  // the session, the connect fails or the player cancels the wait. Ok once
  // in the lobby; on failure the failure box has been shown, unless the
  // session ended and the lobby listener was told (Ended_Session_Told).
  platform::Net_Result Connect(int32_t hostKey, const std::wstring &playerName);
  void Pump();

  // One guaranteed record to the host, while connected.
  platform::Net_Result Send(const uint8_t *bytes, uint32_t size);
  platform::Net_Result Send_Record(const platform::Net_Bytes &record);
  // When nothing was sent for more than 10000 ms.
  void Send_Keep_Alive();
  // At most one report per 5000 ms, to the host and to the load listener.
  void Send_Load_Progress(int32_t stage, int32_t value);

  // The key of the first listed host of that session instance, or -1.
  int32_t Find_Host_Key(const platform::Net_Guid &instance) const;
  // Null for a key that is not listed.
  const DirectPlay_Host_Record *Find_Host(int32_t key) const { return hosts.Find(key); }
  // Zero bytes for a key that is not listed.
  platform::Net_Guid Host_Guid(int32_t key) const;
  const std::vector<DirectPlay_Host_Record> &Hosts() const { return hosts.Hosts(); }
  void Close();

  void Set_Host_Enum_Listener(CDPHostEnumCallback *listener) { hostEnumListener = listener; }
  void Set_Lobby_Listener(CDPClientLobbyCallback *listener) { lobbyListener = listener; }
  void Set_In_Game_Listener(CDPClientInGameCallback *listener) { inGameListener = listener; }
  void Set_Load_Listener(CNetworkLoadProgressCallback *listener) { loadListener = listener; }
  void Set_Game_Listener(CDPClientGameCallback *listener) { gameListener = listener; }
  void Set_Connect_Wait(CDPConnectWaitCallback *wait) { connectWait = wait; }

  bool Is_Connected() const { return connected; }
  // Time since the host's last record; -1 when not connected.
  int64_t Milliseconds_Since_Received() const;
  bool Is_Initialised() const { return initialised; }
  // The last connect's session ended and the lobby listener heard of it:
  // the player has been told, and no further box is due.
  bool Ended_Session_Told() const { return endTold; }
  platform::Net_Result Connect_Result() const { return connectResult; }
  const std::wstring &Reply_Text() const { return replyText; }
  // The id the host gave this player; -1 until the session arrived.
  int32_t Local_Player_Id() const { return localPlayerId; }
  const std::wstring &Local_Player_Name() const { return playerName; }
  // Written by the lobby screen when it asks for a colour.
  int32_t Local_Colour() const { return localColour; }
  void Set_Local_Colour(const int32_t colour) { localColour = colour; }
  const std::wstring &Session_Name() const { return sessionName; }
  const std::string &Lobby_Text() const { return lobbyText; }
  int32_t Maximum_Players() const { return maximumPlayers; }
  const std::string &Game_Set_Path() const { return gameSetPath; }
  const std::string &Scenario_Name() const { return scenarioName; }
  // The network id of the player object this machine controls; -1 until set.
  int32_t Active_Player_Id() const { return activePlayerId; }
  uint32_t Last_Send_Time() const { return lastSendTime; }

 private:
  void Translate_Events();
  void Translate(platform::Net_Event &event, std::vector<Network_App_Item *> &items);
  bool Translate_Record(platform::Net_Bytes &record, std::vector<Network_App_Item *> &items);
  void Queue(std::vector<Network_App_Item *> &items, bool fromHost);
  void Act_On_Waiting_Items();
  void Drop_Host(platform::Net_Result reason);
  void Act(Network_App_Item &item);
  void Update_Host_List(const Network_Host_Answer &answer);
  void End_Session(platform::Net_Result reason);
  bool Wait_Until_Connected();
  bool Wait_Until_Initialised();
  // Pumps until settled() holds (true), or the session ends, the player
  // stops waiting or the connect time runs out (false).
  bool Wait_Until(const std::function<bool()> &settled);
  void Report_Connect_Failure(platform::Net_Result result);
  uint32_t Now() const { return DirectPlay_Tick_Count(settings); }

  const DirectPlay_Settings settings;
  std::unique_ptr<platform::Net_Client> session;
  DirectPlay_Host_List hosts;
  CNetworkAppMsgList ring;

  platform::Net_Result connectResult = platform::Net_Result::Ok;
  bool connectCompleted = false;
  std::wstring replyText;
  std::wstring sessionName;
  std::wstring playerName;
  std::string lobbyText;
  std::string gameSetPath;
  std::string scenarioName;
  int32_t localPlayerId = -1;
  int32_t maximumPlayers = 0;
  int32_t localColour = -1;
  int32_t activePlayerId = -1;
  uint32_t lastProgressTime = 0;
  uint32_t lastSendTime = 0;
  bool initialised = false;
  bool connected = false;
  bool sessionEnded = false;
  bool endTold = false;
  // Set when the host broke the protocol; the session ends after the pump
  // has acted on what came before.
  bool hostDropped = false;
  platform::Net_Result dropReason = platform::Net_Result::Ok;

  CDPHostEnumCallback *hostEnumListener = nullptr;
  CDPClientLobbyCallback *lobbyListener = nullptr;
  CDPClientInGameCallback *inGameListener = nullptr;
  CNetworkLoadProgressCallback *loadListener = nullptr;
  CDPClientGameCallback *gameListener = nullptr;
  CDPConnectWaitCallback *connectWait = nullptr;
};
