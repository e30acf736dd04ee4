/*
 * Runs a joining machine's network session: it searches for hosts, connects to one and hands what
 * the host sends to the listeners that are set. Pump polls transport events, translates them into
 * Network_App_Item objects, queues these in a ring and acts on them in order, setting fields and
 * calling listeners. Connect blocks, but drives the same Pump in a loop and reads its outcome from
 * the fields that Act fills in. Create has to come before a search or a connect, and Connect takes
 * a host key from the list that the search filled.
 */
#include "clientserver/CDirectPlay8Client.h"

#include "clientserver/CDPClientGameCallback.h"
#include "clientserver/CDPClientInGameCallback.h"
#include "clientserver/CDPClientLobbyCallback.h"
#include "clientserver/CDPConnectWaitCallback.h"
#include "clientserver/CDPHostEnumCallback.h"
#include "clientserver/CNetworkLoadProgressCallback.h"
#include "clientserver/Network_App_Item.h"
#include "clientserver/Network_App_Message.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_Encoding.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

using platform::Net_Bytes;
using platform::Net_Event;
using platform::Net_Event_Type;
using platform::Net_Result;

namespace {

// The transport gives up on a connect by itself well before this; the limit
// only keeps a host that never sends the session from holding the player.
constexpr int64_t CONNECT_WAIT_LIMIT_MILLISECONDS = 30000;
// The pause between two passes of a connect wait, so that the loop does not spin while it polls.
constexpr int64_t WAIT_STEP_MILLISECONDS = 2;

const char *const WAIT_FONT = "Fonts\\Morpheus\\15\\Morpheus - 15";

// Ready and colour words are read by their low byte; a colour of -1 keeps
// its meaning.
int32_t Low_Byte(const int32_t word) { return word & 0xFF; }
// The cast through int8_t sign-extends the low byte: -1 masks to 255 and comes back as -1, colour
// 3 stays 3, and a word of 200 would become -56. Low_Byte would turn the same -1 into 255.
int32_t Colour_Byte(const int32_t word) { return static_cast<int8_t>(word & 0xFF); }

// A player as the lobby adds it: its name, then its ready mark and colour.
void Add_Player_Items(const Lobby_Player_Entry &entry, std::vector<Network_App_Item *> &items) {
  // The player has to be queued ahead of its marks, because the listener is told in queue order
  // and would otherwise hear a ready mark or colour for a player it has not been given yet.
  Network_App_Item *const added = new Network_App_Item(NETWORK_ITEM_ADD_PLAYER);
  added->player = entry;
  items.push_back(added);
  items.push_back(Network_App_Item::Player_Value(NETWORK_ITEM_READY_CHANGED, entry.playerId, Low_Byte(entry.ready)));
  items.push_back(
      Network_App_Item::Player_Value(NETWORK_ITEM_RESERVE_COLOUR, entry.playerId, Colour_Byte(entry.colour)));
}

void Sleep_Wait_Step() {
  std::this_thread::sleep_for(std::chrono::milliseconds(WAIT_STEP_MILLISECONDS));
}

}  // namespace

CDirectPlay8Client::CDirectPlay8Client(const DirectPlay_Settings &settings) : settings(settings) {}

// The enumeration listener is called from here, so it must outlive this object or be unset before.
CDirectPlay8Client::~CDirectPlay8Client() {
  Close();
  if (hostEnumListener != nullptr) {
    hostEnumListener->OnHostsCleared();
  }
}

// A repeated call keeps the session that exists, so a running search or connection is not
// disturbed.
Net_Result CDirectPlay8Client::Create() {
  if (!session) {
    session = std::make_unique<platform::Net_Client>();
  }
  return Net_Result::Ok;
}

// Starts from an empty list: the old search is stopped, the listener drops its rows, and the
// records behind them go last. Keys from an earlier search must not be used after this call.
// Without a prior Create it returns Not_Connected and leaves the list as it was.
Net_Result CDirectPlay8Client::Start_Enumeration(const std::string &hostName) {
  if (!session) {
    return Net_Result::Not_Connected;
  }
  session->Cancel_Enumeration();
  if (hostEnumListener != nullptr) {
    hostEnumListener->OnHostsCleared();
  }
  hosts.Clear();
  return session->Start_Enumeration(hostName, settings.port, NETWORK_APPLICATION_GUID);
}

void CDirectPlay8Client::Cancel_Enumeration() {
  if (session) {
    session->Cancel_Enumeration();
  }
}

// Blocks until the host has accepted the player and sent the session, or until one of the two
// waits fails. Listeners are called from inside it, because the waits pump: the lobby can hear of
// its first players before this returns. An unknown key or a missing session gives
// Invalid_Argument with no failure box.
Net_Result CDirectPlay8Client::Connect(const int32_t hostKey, const std::wstring &name) {
  const DirectPlay_Host_Record *const host = hosts.Find(hostKey);
  if (!session || host == nullptr) {
    return Net_Result::Invalid_Argument;
  }
  session->Cancel_Enumeration();
  playerName = name;
  // What a former attempt left behind is wiped before the first Pump, since the waits below take
  // these fields as news of this attempt. A stale connectCompleted, for one, would end the first
  // wait on its first pass.
  initialised = false;
  localPlayerId = -1;
  connectResult = Net_Result::Ok;
  connectCompleted = false;
  sessionEnded = false;
  endTold = false;
  hostDropped = false;
  replyText.clear();

  platform::Net_Connect_Request request;
  request.application = NETWORK_APPLICATION_GUID;
  request.connectData = Network_App_Message::Encode_Connect_Data(
      Connect_Data{settings.profileGuid, settings.versionMajor, settings.versionMinor});
  std::u16string units = Wide_To_Utf16(name);
  // The limit leaves one unit spare: a name of exactly NETWORK_PLAYER_NAME_UNITS units loses its
  // last one, and a name one unit shorter goes out whole. playerName keeps the uncut name.
  if (units.size() >= NETWORK_PLAYER_NAME_UNITS) {
    units.resize(NETWORK_PLAYER_NAME_UNITS - 1);
  }
  request.playerName = units;
  // The host record is read here, ahead of the first Pump, because answers acted on by a pump can
  // change the list that the pointer leads into.
  const Net_Result started = session->Connect(host->answer.address, host->answer.port, request);
  if (started != Net_Result::Ok) {
    Report_Connect_Failure(started);
    return started;
  }

  if (connectWait != nullptr) {
    connectWait->Open_Wait(WAIT_FONT, "NETWORK_CONNECTING_TO_SERVER");
  }
  if (!Wait_Until_Connected()) {
    // With a completed connect, the transport's own result is the reason. Otherwise the player
    // cancelled, the limit ran out or the session ended first, and all three come out as
    // Closed_Locally.
    const Net_Result failure = connectCompleted ? connectResult : Net_Result::Closed_Locally;
    if (connectWait != nullptr) {
      connectWait->Close_Wait();
    }
    session->Close();
    // endTold means that the lobby listener has already heard of the end through
    // OnConnectionEnded, so a box here would tell the player the same thing twice.
    if (!endTold) {
      Report_Connect_Failure(failure);
    }
    return failure;
  }
  // Set before the second wait, which takes a cleared connected as the sign that the session
  // ended, and which may have to send an acknowledgement from Act.
  connected = true;
  const bool ready = Wait_Until_Initialised();
  if (connectWait != nullptr) {
    connectWait->Close_Wait();
  }
  if (!ready) {
    // A wait that ends without a session end was cancelled or ran out of time; both are returned
    // as Timed_Out.
    const Net_Result failure = sessionEnded ? Net_Result::Connection_Lost : Net_Result::Timed_Out;
    Close();
    if (!endTold) {
      Report_Connect_Failure(failure);
    }
    return failure;
  }
  // This has to wait for the session data, because localPlayerId is -1 until the host's
  // Init_Client record has been acted on.
  Send_Record(Network_App_Message::Encode_Player_Guid(Player_Guid_Message{localPlayerId, settings.profileGuid}));
  return Net_Result::Ok;
}

// A completed connect settles the wait whether it succeeded or not, so the result is checked
// afterwards.
bool CDirectPlay8Client::Wait_Until_Connected() {
  return Wait_Until([this] { return connectCompleted; }) && connectResult == Net_Result::Ok;
}

bool CDirectPlay8Client::Wait_Until_Initialised() {
  // A lost connection also settles the wait, which spares the player the rest of the limit; the
  // second test then tells that case from success.
  return Wait_Until([this] { return initialised || !connected; }) && initialised;
}

// Pumps until settled holds. The condition is tested before sessionEnded, so an outcome that
// arrives in the same pump as the end of the session still counts. The clock starts anew for each
// call: at 30000 ms the wait goes on, at 30001 ms it gives up, and the two waits of Connect can
// together take about a minute.
bool CDirectPlay8Client::Wait_Until(const std::function<bool()> &settled) {
  const int64_t start = platform::Net_Now_Milliseconds();
  for (;;) {
    Pump();
    if (settled()) {
      return true;
    }
    if (sessionEnded) {
      return false;
    }
    if (connectWait != nullptr && !connectWait->Keep_Waiting()) {
      return false;
    }
    if (platform::Net_Now_Milliseconds() - start > CONNECT_WAIT_LIMIT_MILLISECONDS) {
      return false;
    }
    Sleep_Wait_Step();
  }
}

void CDirectPlay8Client::Report_Connect_Failure(const Net_Result result) {
  if (connectWait == nullptr) {
    return;
  }
  if (result == Net_Result::Host_Rejected) {
    // replyText holds the words that came with the host's refusal; when there are none, the box
    // falls back on the text of the last key.
    connectWait->Show_Connect_Failure("NETWORK_QUELLVANE_CLIENT", replyText, "NETWORK_SERVER_REFUSED_CONNECTION");
  } else {
    connectWait->Show_Connect_Failure("NETWORK_QUELLVANE_CLIENT", std::wstring(), "NETWORK_SERVER_IS_FULL");
  }
}

// The order matters when a host is dropped for a bad record or a flood: what it sent before that
// is still acted on, and the listeners hear of the end last. hostDropped is cleared before
// End_Session, so a listener that pumps again from its callback does not end the session a second
// time.
void CDirectPlay8Client::Pump() {
  Translate_Events();
  Act_On_Waiting_Items();
  if (hostDropped) {
    hostDropped = false;
    End_Session(dropReason);
  }
}

void CDirectPlay8Client::Act_On_Waiting_Items() {
  for (Network_App_Item *item = ring.Pop(); item != nullptr; item = ring.Pop()) {
    Act(*item);
    // Released after Act and not before, because listeners are handed references into the item,
    // such as a game frame or a name.
    item->Release();
  }
}

void CDirectPlay8Client::Translate_Events() {
  Net_Event event;
  while (session && session->Poll(event)) {
    std::vector<Network_App_Item *> items;
    Translate(event, items);
    Queue(items, event.type == Net_Event_Type::Received);
  }
}

// Turns one transport event into the items it stands for and leaves them in the caller's vector.
// An event may yield none, as with an ignored answer or the player events, which do not concern a
// joining machine.
void CDirectPlay8Client::Translate(Net_Event &event, std::vector<Network_App_Item *> &items) {
  switch (event.type) {
    case Net_Event_Type::Host_Found: {
      Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_HOST_FOUND);
      Network_Host_Answer &host = item->host;
      if (!Network_App_Message::Decode_Enumeration_Answer(event.data.data(), static_cast<uint32_t>(event.data.size()),
                                                          host.currentPlayers, host.maximumPlayers)) {
        // Not a host of ours; nothing to drop but the answer.
        Diagnostic_Trace("Enumeration answer of %zu bytes ignored\n", event.data.size());
        // The item is not in the vector yet, so nobody else would release it.
        item->Release();
        return;
      }
      host.address = event.hostAddress;
      host.port = event.hostPort;
      host.latencyMilliseconds = event.latencyMilliseconds;
      host.search = event.search;
      host.instance = event.instance;
      host.application = NETWORK_APPLICATION_GUID;
      host.sessionName = Utf16_To_Wide(event.name);
      items.push_back(item);
      return;
    }
    case Net_Event_Type::Connect_Complete: {
      Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_CONNECT_COMPLETE);
      item->result = event.result;
      // Decoded for any result, but shown to the player just when the result is Host_Rejected.
      item->text = Network_App_Message::Decode_Rejection_Text(event.data.data(), static_cast<uint32_t>(event.data.size()));
      items.push_back(item);
      return;
    }
    case Net_Event_Type::Session_Ended: {
      Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_SESSION_ENDED);
      item->result = event.result;
      items.push_back(item);
      return;
    }
    case Net_Event_Type::Received:
      if (!Translate_Record(event.data, items)) {
        Diagnostic_Trace("Malformed record %u of %zu bytes from the host\n",
                         Network_App_Message::Id(event.data.data(), static_cast<uint32_t>(event.data.size())),
                         event.data.size());
        // A record counts as a whole or not at all: items made before the fault was found are
        // released, so no half-decoded one reaches the ring.
        for (Network_App_Item *const item : items) {
          item->Release();
        }
        items.clear();
        Drop_Host(Net_Result::Protocol_Error);
      }
      return;
    case Net_Event_Type::Enumeration_Failed:
      std::fprintf(stderr, "quellvane: warning: the search for games could not be sent to %s: %s\n",
                   event.hostAddress.c_str(), event.reason.c_str());
      // This news skips the ring, so the listener hears it ahead of items that are still queued.
      if (hostEnumListener != nullptr) {
        hostEnumListener->OnEnumerationFailed(event.hostAddress, event.reason);
      }
      return;
    case Net_Event_Type::Player_Created:
    case Net_Event_Type::Player_Destroyed:
      return;
  }
}

// Returns false for a malformed record, which costs the host its connection. Several cases put
// their item into the vector before decoding into it, so that on failure the caller finds it there
// and releases it. An id that is not handled yields true and no items.
bool CDirectPlay8Client::Translate_Record(Net_Bytes &record, std::vector<Network_App_Item *> &items) {
  const uint8_t *const bytes = record.data();
  const uint32_t size = static_cast<uint32_t>(record.size());
  const uint32_t id = Network_App_Message::Id(bytes, size);
  switch (id) {
    case NETWORK_MSGID_ADDPLAYER: {
      Lobby_Player_Entry entry;
      if (!Network_App_Message::Decode_Add_Player(bytes, size, entry)) {
        return false;
      }
      Add_Player_Items(entry, items);
      return true;
    }
    case NETWORK_MSGID_INIT_CLIENT: {
      Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_INIT_CLIENT);
      // The session item goes in ahead of its players, so localPlayerId is known by the time the
      // lobby hears OnPlayerAdded and can tell which player is its own.
      items.push_back(item);
      if (!Network_App_Message::Decode_Init_Client(bytes, size, item->init)) {
        return false;
      }
      for (const Lobby_Player_Entry &entry : item->init.players) {
        Add_Player_Items(entry, items);
      }
      return true;
    }
    case NETWORK_MSGID_DELETE_PLAYER:
    case NETWORK_MSGID_CLIENT_HAS_LOADED:
    case NETWORK_MSGID_SET_ACTIVE_CLIENT: {
      int32_t number = 0;
      if (!Network_App_Message::Decode_Number(id, bytes, size, number)) {
        return false;
      }
      const int32_t code = id == NETWORK_MSGID_DELETE_PLAYER     ? NETWORK_ITEM_DELETE_PLAYER
                           : id == NETWORK_MSGID_CLIENT_HAS_LOADED ? NETWORK_ITEM_CLIENT_HAS_LOADED
                                                                   : NETWORK_ITEM_SET_ACTIVE_CLIENT;
      // The one number of these records lands where Act looks for it: the active player's id in
      // value, the id of a removed or loaded player in playerId.
      items.push_back(code == NETWORK_ITEM_SET_ACTIVE_CLIENT ? Network_App_Item::Player_Value(code, 0, number)
                                                             : Network_App_Item::Player_Value(code, number, 0));
      return true;
    }
    case NETWORK_MSGID_START_LOADING_GAME: {
      Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_START_LOADING);
      items.push_back(item);
      const Start_Loading_Message &start = item->startLoading;
      // The paths are tested once decoding has filled them in. One that is not data-relative makes
      // the whole record malformed, so the host is dropped and loading does not start.
      return Network_App_Message::Decode_Start_Loading(bytes, size, item->startLoading) &&
             Network_App_Message::Is_Data_Relative_Path(start.gameSetPath) &&
             Network_App_Message::Is_Data_Relative_Path(start.scenarioName);
    }
    case NETWORK_MSGID_RESERVE_COLOUR:
    case NETWORK_MSGID_FREE_COLOUR:
    case NETWORK_MSGID_PLAYER_READY_CHANGED: {
      Player_Value_Message message;
      if (!Network_App_Message::Decode_Player_Value(id, bytes, size, message)) {
        return false;
      }
      if (id == NETWORK_MSGID_PLAYER_READY_CHANGED) {
        items.push_back(
            Network_App_Item::Player_Value(NETWORK_ITEM_READY_CHANGED, message.playerId, Low_Byte(message.value)));
      } else {
        const int32_t code = id == NETWORK_MSGID_RESERVE_COLOUR ? NETWORK_ITEM_RESERVE_COLOUR : NETWORK_ITEM_FREE_COLOUR;
        items.push_back(Network_App_Item::Player_Value(code, message.playerId, Colour_Byte(message.value)));
      }
      return true;
    }
    case NETWORK_MSGID_LOBBY_MESSAGE: {
      Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_LOBBY_MESSAGE);
      items.push_back(item);
      return Network_App_Message::Decode_Lobby_Message(bytes, size, item->chat);
    }
    case NETWORK_MSGID_GAME_PACKET: {
      Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_GAME_PACKET);
      items.push_back(item);
      // The item takes the bytes because the frame is delivered later, from the ring, when the
      // event that brought them is gone.
      item->Set_Frame_Bytes(std::move(record));
      return item->Frame().Is_Valid();
    }
    case NETWORK_MSGID_LOAD_PROGRESS_UPDATE: {
      Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_LOAD_PROGRESS);
      items.push_back(item);
      return Network_App_Message::Decode_Load_Progress(bytes, size, item->progress);
    }
    case NETWORK_MSGID_GAME_SETTINGS: {
      Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_GAME_SETTINGS);
      items.push_back(item);
      return Network_App_Message::Decode_Game_Settings(bytes, size, item->settings);
    }
    case NETWORK_MSGID_SELECTED_MAP: {
      Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_SELECTED_MAP);
      items.push_back(item);
      return Network_App_Message::Decode_Selected_Map(bytes, size, item->map) &&
             Network_App_Message::Is_Data_Relative_Path(item->map.fileName);
    }
    default:
      // Keep-alives carry nothing; records a host does not send, and ids of
      // another version, are passed over.
      return true;
  }
}

// Hands the items over to the ring, which owns them from a successful Push on. When the ring is
// full, a host's record costs it the connection: with five items and a failure at the third, the
// first two stay queued and the other three are released. For the session's own events the ring is
// emptied instead, so listeners may be called from within Translate_Events.
void CDirectPlay8Client::Queue(std::vector<Network_App_Item *> &items, const bool fromHost) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (ring.Push(items[i])) {
      continue;
    }
    if (fromHost) {
      // Thousands of records within one frame: the host is flooding.
      Diagnostic_Trace("The host filled the message ring\n");
      for (size_t rest = i; rest < items.size(); ++rest) {
        items[rest]->Release();
      }
      Drop_Host(Net_Result::Protocol_Error);
      break;
    }
    // The session's own news is never dropped: make room by acting on
    // what came before it.
    Act_On_Waiting_Items();
    ring.Push(items[i]);
  }
  items.clear();
}

// Closes the transport at once but leaves telling the listeners to Pump, since this runs in the
// middle of translation with older items still queued. A second call before then changes nothing,
// so the first reason is the one reported.
void CDirectPlay8Client::Drop_Host(const Net_Result reason) {
  if (!session || hostDropped) {
    return;
  }
  session->Close();
  hostDropped = true;
  dropReason = reason;
}

// Applies one item to the fields and the listeners. A listener that is not set misses the news, as
// nothing is kept for a later one; what is stored in fields, such as the paths and ids, is kept
// either way.
void CDirectPlay8Client::Act(Network_App_Item &item) {
  const Player_Value_Message &value = item.playerValue;
  switch (item.code) {
    case NETWORK_ITEM_ADD_PLAYER:
      if (lobbyListener != nullptr) {
        lobbyListener->OnPlayerAdded(item.player.playerId, item.player.name);
      }
      break;
    case NETWORK_ITEM_DELETE_PLAYER:
      if (lobbyListener != nullptr) {
        lobbyListener->OnPlayerRemoved(value.playerId);
      }
      if (loadListener != nullptr) {
        loadListener->OnPlayerRemoved(value.playerId);
      }
      if (inGameListener != nullptr) {
        inGameListener->On_Player_Left(value.playerId);
      }
      break;
    case NETWORK_ITEM_READY_CHANGED:
      if (lobbyListener != nullptr) {
        lobbyListener->OnReadyChanged(value.playerId, value.value);
      }
      break;
    case NETWORK_ITEM_RESERVE_COLOUR:
      if (lobbyListener != nullptr) {
        lobbyListener->OnColourReserved(value.playerId, value.value);
      }
      break;
    case NETWORK_ITEM_FREE_COLOUR:
      if (lobbyListener != nullptr) {
        lobbyListener->OnColourFreed(value.playerId, value.value);
      }
      break;
    case NETWORK_ITEM_LOBBY_MESSAGE:
      if (lobbyListener != nullptr) {
        lobbyListener->OnLobbyMessage(item.chat.name, item.chat.text, item.chat.senderValue);
      }
      break;
    case NETWORK_ITEM_CLIENT_HAS_LOADED:
      if (loadListener != nullptr) {
        loadListener->OnPlayerLoaded(value.playerId);
      }
      break;
    case NETWORK_ITEM_CONNECT_COMPLETE:
      // This just records the outcome; Connect picks it up when its wait next tests the condition.
      connectCompleted = true;
      connectResult = item.result;
      replyText = item.text;
      break;
    case NETWORK_ITEM_INIT_CLIENT:
      localPlayerId = item.init.ownId;
      lobbyText = item.init.lobbyText;
      maximumPlayers = item.init.maximumPlayers;
      sessionName = item.init.sessionName;
      initialised = true;
      break;
    case NETWORK_ITEM_START_LOADING:
      // Stored before the call, because OnStartLoading carries no paths and its listener fetches
      // them from this object.
      gameSetPath = item.startLoading.gameSetPath;
      scenarioName = item.startLoading.scenarioName;
      if (lobbyListener != nullptr) {
        lobbyListener->OnStartLoading();
      }
      break;
    case NETWORK_ITEM_GAME_PACKET:
      if (gameListener != nullptr) {
        gameListener->Receive_Frame(item.Frame());
      }
      break;
    case NETWORK_ITEM_SESSION_ENDED:
      End_Session(item.result);
      break;
    case NETWORK_ITEM_HOST_FOUND:
      Update_Host_List(item.host);
      break;
    case NETWORK_ITEM_GAME_SETTINGS:
      if (lobbyListener != nullptr) {
        const Game_Settings_Message &settingsMessage = item.settings;
        lobbyListener->OnSettingsReceived(settingsMessage.maximumUnits, settingsMessage.food, settingsMessage.wood,
                                          settingsMessage.gold, settingsMessage.victoryCondition);
      }
      break;
    case NETWORK_ITEM_SELECTED_MAP:
      if (lobbyListener != nullptr) {
        lobbyListener->OnMapInfo(item.map.fileName, item.map.displayName);
      }
      break;
    case NETWORK_ITEM_SET_ACTIVE_CLIENT:
      activePlayerId = value.value;
      // The game learns its player before the acknowledgement goes out, so the host does not hear
      // of a switch that this machine has yet to make.
      if (gameListener != nullptr) {
        gameListener->Set_Active_Player(activePlayerId);
      }
      if (connected) {
        Send_Record(Network_App_Message::Encode_Empty(NETWORK_MSGID_ACTIVE_CLIENT_ACK));
      }
      break;
    case NETWORK_ITEM_LOAD_PROGRESS:
      // The local progress was reported when it was sent.
      if (loadListener != nullptr && item.progress.playerId != localPlayerId) {
        loadListener->OnLoadProgress(item.progress.playerId, item.progress.stage, item.progress.value);
      }
      break;
    default:
      break;
  }
}

// Merges one answer into the bounded list and tells the listener what changed. The list is kept up
// to date without a listener too; in that case no host counts as chosen, and a row may be dropped
// to make room.
void CDirectPlay8Client::Update_Host_List(const Network_Host_Answer &answer) {
  CDPHostEnumCallback *const listener = hostEnumListener;
  const DirectPlay_Host_List::Change change = hosts.Update(answer, [listener](const int32_t key) {
    return listener != nullptr && listener->Is_Host_Chosen(key);
  });
  // A negative key means that the answer got no row, so there is nothing to tell the listener.
  // Both counts are compared with exactly 1, which keeps the warnings from being repeated as the
  // counts grow.
  if (change.key < 0) {
    if (hosts.Waited() == 1) {
      std::fprintf(stderr,
                   "quellvane: warning: the list of games is full of games that keep answering; more games answer "
                   "than it shows, and those wait for room\n");
    }
    if (hosts.Unremembered() == 1) {
      std::fprintf(stderr,
                   "quellvane: warning: more games wait for room in the list of games than the %zu it remembers; "
                   "those it does not remember are listed only when a row goes quiet\n",
                   DirectPlay_Host_List::WAITING_REMEMBERED);
    }
    return;
  }
  if (listener == nullptr) {
    return;
  }
  // The lost row is reported first, so the listener can take it out before the newcomer's row goes
  // in.
  if (change.dropped >= 0) {
    listener->OnHostLost(change.dropped);
  }
  const DirectPlay_Host_Record *const record = hosts.Find(change.key);
  if (record == nullptr) {
    return;
  }
  if (change.added) {
    listener->OnHostFound(record->key, record->answer.sessionName, record->answer.instance);
  } else {
    listener->OnHostInfo(record->key, record->answer.latencyMilliseconds, record->answer.currentPlayers,
                         record->answer.maximumPlayers);
  }
}

// The fields change before the listeners are called, so a listener that tries to send from its
// callback gets Not_Connected. endTold is set for the lobby listener alone: without one, Connect
// still has to show the failure itself.
void CDirectPlay8Client::End_Session(const Net_Result reason) {
  connected = false;
  sessionEnded = true;
  if (lobbyListener != nullptr) {
    endTold = true;
    lobbyListener->OnConnectionEnded(reason);
  }
  if (inGameListener != nullptr) {
    inGameListener->On_Connection_Lost(reason);
  }
}

Net_Result CDirectPlay8Client::Send(const uint8_t *const bytes, const uint32_t size) {
  if (!session || !connected) {
    return Net_Result::Not_Connected;
  }
  const Net_Result result = session->Send(bytes, size);
  // A failed send leaves the time alone, so it does not put off the next keep-alive.
  if (result == Net_Result::Ok) {
    lastSendTime = Now();
  }
  return result;
}

Net_Result CDirectPlay8Client::Send_Record(const Net_Bytes &record) {
  return Send(record.data(), static_cast<uint32_t>(record.size()));
}

// Gives -1 when there is no connection, which callers must tell apart from a true age of 0 or
// more.
int64_t CDirectPlay8Client::Milliseconds_Since_Received() const {
  return connected && session ? session->Milliseconds_Since_Received() : -1;
}

// Meant to be called regularly: it sends when more than NETWORK_KEEP_ALIVE_MILLISECONDS have
// passed since the last successful send, so a machine with other traffic adds no keep-alives.
void CDirectPlay8Client::Send_Keep_Alive() {
  if (!connected || Now() - lastSendTime <= NETWORK_KEEP_ALIVE_MILLISECONDS) {
    return;
  }
  Send_Record(Network_App_Message::Encode_Empty(NETWORK_MSGID_KEEP_ALIVE));
}

// Limits how often progress goes out. A call too soon after the last accepted one is dropped
// whole, neither sent nor shown. Without a connection the local listener is still told.
void CDirectPlay8Client::Send_Load_Progress(const int32_t stage, const int32_t value) {
  const uint32_t now = Now();
  if (now - lastProgressTime < NETWORK_PROGRESS_MILLISECONDS) {
    return;
  }
  if (connected) {
    Send_Record(Network_App_Message::Encode_Load_Progress(Load_Progress_Message{localPlayerId, stage, value}));
  }
  if (loadListener != nullptr) {
    loadListener->OnLoadProgress(localPlayerId, stage, value);
  }
  lastProgressTime = now;
}

// Finds a host by its instance guid, which comes from the host's answer, whereas the key is this
// list's own. Gives -1 when no listed host has it.
int32_t CDirectPlay8Client::Find_Host_Key(const platform::Net_Guid &instance) const {
  for (const DirectPlay_Host_Record &record : hosts.Hosts()) {
    if (record.answer.instance == instance) {
      return record.key;
    }
  }
  return -1;
}

// An unknown key gives a value-initialised guid, so callers that need to know whether the host is
// listed must find out another way.
platform::Net_Guid CDirectPlay8Client::Host_Guid(const int32_t key) const {
  const DirectPlay_Host_Record *const record = hosts.Find(key);
  return record != nullptr ? record->answer.instance : platform::Net_Guid{};
}

// Ends the connection without telling the listeners, unlike End_Session. The session object stays,
// so a new search or connect can follow without another Create.
void CDirectPlay8Client::Close() {
  if (session) {
    session->Close();
  }
  connected = false;
}
