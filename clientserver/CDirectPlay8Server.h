#pragma once

#include "clientserver/CNetworkAppMsgList.h"
#include "clientserver/DirectPlay_Admission.h"
#include "clientserver/DirectPlay_Connection_Info.h"
#include "clientserver/DirectPlay_Player_Record.h"
#include "clientserver/DirectPlay_Settings.h"
#include "platform/Net_Server.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CDedicatedServerCallback;
class CDPServerGameCallback;
class CDPServerLobbyCallback;
class CNetworkLoadProgressCallback;
class Network_App_Item;
class Network_Player_Object;

// The hosting machine's side of a network game: hosts the session, admits
// players of its own version, keeps the player table (its own entry first,
// id 0) with colours and ready and loaded marks, relays the lobby and the
// loading progress, seats the players in the level's slots and carries the
// game's frames. Everything a player sends is taken as coming from the
// player whose connection it arrived on. Main thread only; Pump, once per
// frame, acts on what arrived and tells the listeners, each only when set.
class CDirectPlay8Server {
 public:
  // The player colour indexes a player may reserve.
  static constexpr int32_t FIRST_COLOUR = 1;
  static constexpr int32_t LAST_COLOUR = 8;
  // Players a session can hold, the host's own entry included: as many as
  // the session record for a new player lists.
  static constexpr int32_t MOST_PLAYERS = 16;
  // A player whose send queue holds more bytes than this is congested.
  static constexpr int64_t CONGESTION_BYTES = 4096;

  explicit CDirectPlay8Server(const DirectPlay_Settings &settings);
  // Ends the session for every player.
  virtual ~CDirectPlay8Server();
  CDirectPlay8Server(const CDirectPlay8Server &) = delete;
  CDirectPlay8Server &operator=(const CDirectPlay8Server &) = delete;

  // Makes the session object; Host needs it.
  platform::Net_Result Create();
  // maximumPlayers counts the host's own entry; a dedicated host takes part
  // as no player and the session gets one place more. Between 2 and
  // MOST_PLAYERS places in all.
  platform::Net_Result Host(const std::wstring &playerName, const std::wstring &sessionName, int32_t maximumPlayers,
                            bool dedicated);
  // The port the session listens on; 0 when not hosting.
  uint16_t Port() const;
  void Pump();

  platform::Net_Result Send_To_All(const uint8_t *bytes, uint32_t size);
  platform::Net_Result Send_To_Player(int32_t playerId, const uint8_t *bytes, uint32_t size);
  // When nothing was sent to all for more than 10000 ms.
  void Send_Keep_Alive();
  // The host's own progress (id 0) at most once per 5000 ms; a player's at once.
  void Send_Load_Progress(int32_t playerId, int32_t stage, int32_t value);
  void Reserve_Colour(int32_t playerId, int32_t colour);
  void Set_Ready(int32_t playerId, int32_t ready);
  void Send_Lobby_Message(const std::wstring &name, const std::wstring &text, int32_t senderValue);
  // Ends a player's connection; never the host's own entry.
  void Kick_Player(int32_t playerId);
  // A locked session admits nobody; a hidden one answers no enumeration.
  void Set_Locked(bool flag);
  void Set_Hidden(bool flag);
  // The game is loading: searching machines no longer find the session,
  // which can take nobody new from here on. Until Level_Sent, a player who
  // leaves gives its seat up without ending the level's player object: the
  // other machines have not been sent the level, and the level's start lets
  // the object go as one nobody took part as.
  void Start_Loading_Game();
  // The level has gone out to every player: a player who leaves from here
  // on ends its player object.
  void Level_Sent();

  // The players, less the host's own entry on a dedicated host.
  int32_t Player_Count() const;
  // In joining order; null past the end.
  DirectPlay_Player_Record *Player_At(int32_t index);
  DirectPlay_Player_Record *Find_Player(int32_t playerId);
  DirectPlay_Player_Record *Find_Player_Unlocked(int32_t playerId);
  bool All_Ready() const;
  bool All_Loaded() const;
  // The player is being cut off for sending more within one frame than the
  // host takes in; true until the listeners have been told of its leaving.
  bool Was_Cut_For_Flooding(int32_t playerId) const;
  // The host player's own name.
  const std::wstring &Player_Name() const { return hostPlayerName; }
  bool Is_Dedicated() const { return dedicated; }
  int32_t Maximum_Players() const { return maximumPlayers; }
  // Players who answered their seat assignment, each counted once.
  uint32_t Acknowledgement_Count() const { return acknowledgementCount; }
  uint32_t Last_Send_Time() const { return lastSendTime; }
  bool Is_Congested() const;
  // Time since the player's last record; -1 for the host's own entry and
  // for an id with no connection.
  int64_t Milliseconds_Since_Received(int32_t playerId) const;
  // Fills the kept connection record for a remote player and returns it;
  // the record stays valid until the next call. Null when not hosting or
  // when no player has the id (the host's own entry, 0, has no connection).
  const DirectPlay_Connection_Info *Connection_Info(int32_t playerId);

  // The host's own news, such as its load completion: the ring takes the
  // item's reference; false (and the item released) when the ring is full.
  bool Push_Item(Network_App_Item *item);

  // Deals the level's player slots meant for humans out to the players in
  // random order; a dedicated host's own entry gets none.
  void Shuffle_Player_Slots(const std::vector<int32_t> &slots);
  // Seats the level's player object with the player dealt its slot: the
  // record then holds the object and the object takes the player's name.
  // Null when no player was dealt that slot.
  DirectPlay_Player_Record *Find_Player_For_Slot(Network_Player_Object &object);
  const std::vector<int32_t> &Slot_Table() const { return slotTable; }

  void Set_Lobby_Listener(CDPServerLobbyCallback *listener) { lobbyListener = listener; }
  void Set_Load_Listener(CNetworkLoadProgressCallback *listener) { loadListener = listener; }
  void Set_Dedicated_Listener(CDedicatedServerCallback *listener) { dedicatedListener = listener; }
  void Set_Game_Listener(CDPServerGameCallback *listener) { gameListener = listener; }

 private:
  void Translate_Events();
  bool Translate_Record(uint32_t sender, platform::Net_Bytes &record, std::vector<Network_App_Item *> &items);
  void Queue(std::vector<Network_App_Item *> &items, bool fromPlayer, uint32_t sender);
  void Drop_Player(uint32_t playerId);
  void Act_On_Waiting_Items();
  void Act(Network_App_Item &item);
  void Add_Player(int32_t playerId, const std::wstring &name);
  void Remove_Player(int32_t playerId);
  void Free_Colour(int32_t playerId);
  void Relay_Chat(uint32_t sender, const std::wstring &text);
  void Mark_Loaded(int32_t playerId);
  void Acknowledge(uint32_t sender);
  void Send_Init_Client(const DirectPlay_Player_Record &player);
  void Update_Enumeration_Answer();
  platform::Net_Result Send_Record_To_All(const platform::Net_Bytes &record);
  uint32_t Now() const { return DirectPlay_Tick_Count(settings); }

  const DirectPlay_Settings settings;
  std::unique_ptr<platform::Net_Server> session;
  std::unique_ptr<DirectPlay_Admission> admission;
  std::vector<std::unique_ptr<DirectPlay_Player_Record>> players;
  DirectPlay_Connection_Info connectionInfo;
  mutable std::mutex playerLock;
  std::wstring sessionName;
  std::wstring hostPlayerName;
  int32_t maximumPlayers = 0;
  bool dedicated = false;
  bool locked = false;
  // Between Start_Loading_Game and Level_Sent.
  bool levelUnsent = false;
  uint32_t lastProgressTime = 0;
  uint32_t lastSendTime = 0;
  std::vector<int32_t> slotTable;
  uint32_t acknowledgementCount = 0;
  CNetworkAppMsgList ring;
  // Players being disconnected for breaking the protocol: what they still
  // sent is passed over until their connection is gone.
  std::set<uint32_t> droppedPlayers;
  // Of those, the ones that filled the message ring.
  std::set<uint32_t> floodCut;

  CDPServerLobbyCallback *lobbyListener = nullptr;
  CNetworkLoadProgressCallback *loadListener = nullptr;
  CDedicatedServerCallback *dedicatedListener = nullptr;
  CDPServerGameCallback *gameListener = nullptr;
};
