/*
 * Runs the hosting machine's side of a network game: it opens the session, keeps the list of
 * players with their colours and their ready and loaded marks, and passes each change on to the
 * connected machines. Pump works in two stages: session events become items on a message ring,
 * then the items are popped in order and acted on, which changes the list, tells the listeners
 * that are set and sends records out. Create has to come before Host, which puts the host's own
 * record in the list as player 0. Records are added and removed under playerLock, and the lock is
 * released before a listener is called.
 */
#include "clientserver/CDirectPlay8Server.h"

#include "clientserver/CDedicatedServerCallback.h"
#include "clientserver/CDPServerGameCallback.h"
#include "clientserver/CDPServerLobbyCallback.h"
#include "clientserver/CNetworkLoadProgressCallback.h"
#include "clientserver/Network_App_Item.h"
#include "clientserver/Network_App_Message.h"
#include "clientserver/Network_Player_Object.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_Encoding.h"

#include <algorithm>
#include <random>
#include <utility>

using platform::Net_Bytes;
using platform::Net_Event;
using platform::Net_Event_Type;
using platform::Net_Result;

namespace {

// Counts draws, not swaps: a draw that picks one place twice, or a place without a slot, changes
// nothing.
constexpr int32_t SLOT_SWAPS = 200;

// The record's words are 32 bits wide: counters wrap as such counters do.
uint32_t Low_Word(const uint64_t value) {
  // The cast keeps the value modulo 2^32, so 4294967301 reads as 5.
  return static_cast<uint32_t>(value);
}

// Names are kept as they travel, so that every lobby shows the same text.
std::wstring Cut_Name(const std::wstring &name) {
  // The limit counts UTF-16 units, not wchar_t, whose width differs between platforms. At most
  // NETWORK_PLAYER_NAME_UNITS - 1 units are kept.
  std::u16string units = Wide_To_Utf16(name);
  if (units.size() >= NETWORK_PLAYER_NAME_UNITS) {
    units.resize(NETWORK_PLAYER_NAME_UNITS - 1);
    // The cut may fall inside a surrogate pair. A leading half on its own is not valid text, so it
    // goes too and the name ends one unit shorter.
    if (units.back() >= 0xD800 && units.back() <= 0xDBFF) {
      units.pop_back();
    }
  }
  return Utf16_To_Wide(units);
}

// A player may speak only for itself: the id inside its record must be the
// id of the connection the record came on.
bool Speaks_For_Itself(const uint32_t sender, const int32_t playerId) {
  // Compared in 64 bits so that a negative id never matches: as unsigned 32-bit values, sender
  // 4294967295 and player -1 would be equal.
  if (static_cast<int64_t>(sender) == playerId) {
    return true;
  }
  Diagnostic_Trace("Record of player %u naming player %d dropped\n", sender, playerId);
  return false;
}

}  // namespace

CDirectPlay8Server::CDirectPlay8Server(const DirectPlay_Settings &settings) : settings(settings) {}

// The body runs before the members are destroyed, so the session closes while the admission object
// it was given in Host still exists.
CDirectPlay8Server::~CDirectPlay8Server() {
  if (session) {
    session->Close();
  }
}

// A second call keeps the session object that is there and also returns Ok.
Net_Result CDirectPlay8Server::Create() {
  if (!session) {
    session = std::make_unique<platform::Net_Server>();
  }
  return Net_Result::Ok;
}

Net_Result CDirectPlay8Server::Host(const std::wstring &playerName, const std::wstring &name,
                                    const int32_t requestedPlayers, const bool dedicatedHost) {
  if (!session) {
    return Net_Result::Not_Connected;
  }
  // Tested before any member is written: replacing admission during a game would destroy the
  // object the running session points to.
  if (session->Is_Hosting()) {
    return Net_Result::Busy;
  }
  // Places include the host's own entry. Eight requested players make 8 places on a playing host,
  // 7 of them for clients, and 9 on a dedicated host, 8 of them for clients. One requested player
  // is enough only for a dedicated host.
  const int32_t places = requestedPlayers + (dedicatedHost ? 1 : 0);
  if (requestedPlayers < 1 || places < 2 || places > MOST_PLAYERS) {
    return Net_Result::Invalid_Argument;
  }
  dedicated = dedicatedHost;
  maximumPlayers = places;
  sessionName = name;
  hostPlayerName = playerName;
  acknowledgementCount = 0;
  admission = std::make_unique<DirectPlay_Admission>(settings.versionMajor, settings.versionMinor,
                                                     settings.incompatibleVersionsText);
  // Set_Locked may have been called before there was an admission object; the remembered flag is
  // applied here.
  admission->Set_Locked(locked);

  platform::Net_Server_Settings hosting;
  hosting.bindAddress = settings.bindAddress;
  hosting.port = settings.port;
  hosting.application = NETWORK_APPLICATION_GUID;
  hosting.sessionName = Wide_To_Utf16(name);
  if (hosting.sessionName.size() >= NETWORK_SESSION_NAME_UNITS) {
    hosting.sessionName.resize(NETWORK_SESSION_NAME_UNITS - 1);
  }
  // The host's own entry takes one of the places.
  hosting.maximumClients = static_cast<uint32_t>(maximumPlayers - 1);
  hosting.admission = admission.get();
  hosting.limits = settings.hostLimits;
  // Gives the session an answer before hosts can be searched for; the real counts follow once the
  // host's own record is in the list.
  session->Set_Enumeration_Answer(Network_App_Message::Encode_Enumeration_Answer(0, 0));
  const Net_Result result = session->Host(hosting);
  // The host's record has not been added yet, so a failed start leaves the player list as it was.
  if (result != Net_Result::Ok) {
    return result;
  }

  auto own = std::make_unique<DirectPlay_Player_Record>();
  own->profileGuid = settings.profileGuid;
  own->name = Cut_Name(std::wstring(dedicated ? L"(sd) " : L"(s) ") + playerName);
  own->playerId = 0;
  own->host = true;
  // The host is ready from the start, so All_Ready waits only for the others.
  own->ready = true;
  // Refers to the record itself, not to the pointer that is moved into the list, so it stays valid
  // after the move and when the vector grows.
  const DirectPlay_Player_Record &record = *own;
  {
    const std::lock_guard<std::mutex> guard(playerLock);
    players.push_back(std::move(own));
  }
  Update_Enumeration_Answer();
  if (lobbyListener != nullptr) {
    lobbyListener->OnPlayerJoined(record);
    lobbyListener->OnReadyChanged(0, 1);
  }
  return Net_Result::Ok;
}

uint16_t CDirectPlay8Server::Port() const {
  return session ? session->Port() : 0;
}

// Translating first means that what arrived before this frame is acted on within the same frame.
void CDirectPlay8Server::Pump() {
  Translate_Events();
  Act_On_Waiting_Items();
}

void CDirectPlay8Server::Translate_Events() {
  Net_Event event;
  while (session && session->Poll(event)) {
    std::vector<Network_App_Item *> items;
    switch (event.type) {
      case Net_Event_Type::Player_Created: {
        Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_ADD_PLAYER);
        item->senderId = event.playerId;
        item->player.playerId = static_cast<int32_t>(event.playerId);
        item->player.name = Cut_Name(Utf16_To_Wide(event.name));
        items.push_back(item);
        Queue(items, false, event.playerId);
        break;
      }
      case Net_Event_Type::Player_Destroyed:
        // The connection is gone, so the id no longer has to be held back from the Received case.
        droppedPlayers.erase(event.playerId);
        items.push_back(Network_App_Item::Player_Value(NETWORK_ITEM_DELETE_PLAYER,
                                                       static_cast<int32_t>(event.playerId), 0, event.playerId));
        Queue(items, false, event.playerId);
        break;
      case Net_Event_Type::Received:
        // Records that were already waiting when the player was dropped are ignored until the
        // session reports the player destroyed.
        if (droppedPlayers.count(event.playerId) != 0) {
          break;
        }
        if (Translate_Record(event.playerId, event.data, items)) {
          Queue(items, true, event.playerId);
        } else {
          Diagnostic_Trace("Malformed record from player %u\n", event.playerId);
          // A failed translation may already have put an item in the list; nothing else owns it at
          // this point.
          for (Network_App_Item *const item : items) {
            item->Release();
          }
          Drop_Player(event.playerId);
        }
        break;
      case Net_Event_Type::Connect_Complete:
      case Net_Event_Type::Session_Ended:
      case Net_Event_Type::Host_Found:
      case Net_Event_Type::Enumeration_Failed:
        break;
    }
  }
}

// False means the record is malformed, and the caller then drops the player. A well-formed record
// that names another player returns true without adding an item: the record is lost but the
// connection stays.
bool CDirectPlay8Server::Translate_Record(const uint32_t sender, Net_Bytes &record,
                                          std::vector<Network_App_Item *> &items) {
  const uint8_t *const bytes = record.data();
  const uint32_t size = static_cast<uint32_t>(record.size());
  const uint32_t id = Network_App_Message::Id(bytes, size);
  switch (id) {
    case NETWORK_MSGID_RESERVE_COLOUR:
    case NETWORK_MSGID_FREE_COLOUR:
    case NETWORK_MSGID_PLAYER_READY_CHANGED: {
      Player_Value_Message message;
      if (!Network_App_Message::Decode_Player_Value(id, bytes, size, message)) {
        return false;
      }
      if (Speaks_For_Itself(sender, message.playerId)) {
        const int32_t code = id == NETWORK_MSGID_RESERVE_COLOUR ? NETWORK_ITEM_RESERVE_COLOUR
                             : id == NETWORK_MSGID_FREE_COLOUR  ? NETWORK_ITEM_FREE_COLOUR
                                                                : NETWORK_ITEM_READY_CHANGED;
        // Only the low byte of a ready value counts: 256 becomes 0, not ready, and 257 becomes 1.
        // Colours keep their full value, and Reserve_Colour checks their range.
        const int32_t value = code == NETWORK_ITEM_READY_CHANGED ? (message.value & 0xFF) : message.value;
        items.push_back(Network_App_Item::Player_Value(code, message.playerId, value, sender));
      }
      return true;
    }
    case NETWORK_MSGID_LOBBY_MESSAGE: {
      Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_LOBBY_MESSAGE);
      item->senderId = sender;
      // Listed before it is decoded, so that the caller releases it if decoding fails.
      items.push_back(item);
      return Network_App_Message::Decode_Lobby_Message(bytes, size, item->chat);
    }
    case NETWORK_MSGID_CLIENT_HAS_LOADED: {
      int32_t playerId = 0;
      if (!Network_App_Message::Decode_Number(id, bytes, size, playerId)) {
        return false;
      }
      if (Speaks_For_Itself(sender, playerId)) {
        items.push_back(Network_App_Item::Player_Value(NETWORK_ITEM_CLIENT_HAS_LOADED, playerId, 0, sender));
      }
      return true;
    }
    case NETWORK_MSGID_GAME_PACKET: {
      Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_GAME_PACKET);
      item->senderId = sender;
      items.push_back(item);
      // The bytes move into the item, so record, bytes and size must not be used after this line.
      // The frame can be checked only once the item holds them.
      item->Set_Frame_Bytes(std::move(record));
      return item->Frame().Is_Valid();
    }
    case NETWORK_MSGID_ACTIVE_CLIENT_ACK:
      if (!Network_App_Message::Decode_Empty(id, bytes, size)) {
        return false;
      }
      // The record carries no player id, so the id of its connection is used and there is nothing
      // to compare it with.
      items.push_back(
          Network_App_Item::Player_Value(NETWORK_ITEM_ACTIVE_CLIENT_ACK, static_cast<int32_t>(sender), 0, sender));
      return true;
    case NETWORK_MSGID_LOAD_PROGRESS_UPDATE: {
      Load_Progress_Message progress;
      if (!Network_App_Message::Decode_Load_Progress(bytes, size, progress)) {
        return false;
      }
      if (Speaks_For_Itself(sender, progress.playerId)) {
        Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_LOAD_PROGRESS);
        item->senderId = sender;
        item->progress = progress;
        items.push_back(item);
      }
      return true;
    }
    case NETWORK_MSGID_UPDATE_PLAYER_GUID: {
      Player_Guid_Message guid;
      if (!Network_App_Message::Decode_Player_Guid(bytes, size, guid)) {
        return false;
      }
      if (Speaks_For_Itself(sender, guid.playerId)) {
        Network_App_Item *const item = new Network_App_Item(NETWORK_ITEM_PLAYER_GUID);
        item->senderId = sender;
        item->playerGuid = guid;
        items.push_back(item);
      }
      return true;
    }
    case NETWORK_MSGID_KEEP_ALIVE:
      // A keep-alive adds no item; only its form is checked.
      return Network_App_Message::Decode_Empty(id, bytes, size);
    default:
      // Records only a host sends, and ids of another version, are passed over.
      return true;
  }
}

// Takes over the items in the list: each one goes to the ring or is released, and the list ends
// empty. A full ring is handled differently for a player's records, which can be refused, and for
// session events, which cannot.
void CDirectPlay8Server::Queue(std::vector<Network_App_Item *> &items, const bool fromPlayer, const uint32_t sender) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (ring.Push(items[i])) {
      continue;
    }
    if (fromPlayer) {
      // Thousands of records within one frame: the player is flooding.
      Diagnostic_Trace("Player %u filled the message ring\n", sender);
      // Items before i already belong to the ring and will still be acted on; only the rest are
      // released here.
      for (size_t rest = i; rest < items.size(); ++rest) {
        items[rest]->Release();
      }
      // The mark stays until Remove_Player has told its listeners, so they can still ask
      // Was_Cut_For_Flooding why the player left.
      floodCut.insert(sender);
      Drop_Player(sender);
      break;
    }
    // Players joining and leaving are never dropped: make room by acting on
    // what came before.
    Act_On_Waiting_Items();
    // The call above popped until the ring was empty, so there is room now.
    ring.Push(items[i]);
  }
  items.clear();
}

// Ends the connection and silences the player, but leaves the player's record in the list. That
// goes when the Player_Destroyed event is acted on, which is also when the other machines are
// told.
void CDirectPlay8Server::Drop_Player(const uint32_t playerId) {
  droppedPlayers.insert(playerId);
  if (session) {
    session->Close_Player(playerId);
  }
}

// Takes over the item whatever the result: when the ring is full the item is released here, so the
// caller must not touch it after false.
bool CDirectPlay8Server::Push_Item(Network_App_Item *const item) {
  if (item == nullptr) {
    return false;
  }
  if (!ring.Push(item)) {
    item->Release();
    return false;
  }
  return true;
}

void CDirectPlay8Server::Act_On_Waiting_Items() {
  // Runs until the ring is empty, so items pushed while acting are handled in the same call.
  // Release comes after Act, which reads the item by reference.
  for (Network_App_Item *item = ring.Pop(); item != nullptr; item = ring.Pop()) {
    Act(*item);
    item->Release();
  }
}

void CDirectPlay8Server::Act(Network_App_Item &item) {
  const Player_Value_Message &value = item.playerValue;
  switch (item.code) {
    case NETWORK_ITEM_ADD_PLAYER:
      Add_Player(item.player.playerId, item.player.name);
      break;
    case NETWORK_ITEM_DELETE_PLAYER:
      Remove_Player(value.playerId);
      break;
    case NETWORK_ITEM_READY_CHANGED:
      Set_Ready(value.playerId, value.value);
      break;
    case NETWORK_ITEM_RESERVE_COLOUR:
      Reserve_Colour(value.playerId, value.value);
      break;
    case NETWORK_ITEM_FREE_COLOUR:
      Free_Colour(value.playerId);
      break;
    case NETWORK_ITEM_LOBBY_MESSAGE:
      Relay_Chat(item.senderId, item.chat.text);
      break;
    case NETWORK_ITEM_CLIENT_HAS_LOADED:
      Mark_Loaded(value.playerId);
      break;
    case NETWORK_ITEM_GAME_PACKET:
      if (gameListener != nullptr) {
        gameListener->Receive_From_Client(static_cast<int32_t>(item.senderId), item.Frame());
      }
      break;
    case NETWORK_ITEM_PLAYER_GUID: {
      // The player may have left since the record was sent; the guid is then ignored.
      DirectPlay_Player_Record *const player = Find_Player(item.playerGuid.playerId);
      if (player != nullptr) {
        player->profileGuid = item.playerGuid.guid;
      }
      break;
    }
    case NETWORK_ITEM_ACTIVE_CLIENT_ACK:
      Acknowledge(item.senderId);
      break;
    case NETWORK_ITEM_LOAD_PROGRESS:
      // Relays a client's report to everyone. Its id is not 0, so the rate limit for the host's
      // own reports does not hold it back.
      Send_Load_Progress(item.progress.playerId, item.progress.stage, item.progress.value);
      break;
    default:
      break;
  }
}

// The record is stored first, so the enumeration answer and the player list in Send_Init_Client
// both include the newcomer. The lobby listener hears of the join before it is asked for the lobby
// text, which can therefore already reflect it.
void CDirectPlay8Server::Add_Player(const int32_t playerId, const std::wstring &name) {
  auto added = std::make_unique<DirectPlay_Player_Record>();
  added->name = name;
  added->playerId = playerId;
  const DirectPlay_Player_Record &record = *added;
  {
    const std::lock_guard<std::mutex> guard(playerLock);
    players.push_back(std::move(added));
  }
  Update_Enumeration_Answer();
  // The last two values announce a player who is not ready (0) and has no colour (-1).
  Send_Record_To_All(Network_App_Message::Encode_Add_Player(Lobby_Player_Entry{playerId, name, 0, -1}));
  if (lobbyListener != nullptr) {
    lobbyListener->OnPlayerJoined(record);
  }
  Send_Init_Client(record);
}

// Sends one player the whole state of the lobby: its own id, the number of places, the texts and
// every listed player, the receiver and the host included. Later changes reach it as single
// records.
void CDirectPlay8Server::Send_Init_Client(const DirectPlay_Player_Record &player) {
  Init_Client_Message init;
  init.ownId = player.playerId;
  init.maximumPlayers = maximumPlayers;
  if (lobbyListener != nullptr) {
    init.lobbyText = lobbyListener->GetSessionInfoText();
  }
  init.sessionName = sessionName;
  for (const auto &record : players) {
    init.players.push_back(Lobby_Player_Entry{record->playerId, record->name, record->ready ? 1 : 0, record->colour});
  }
  const Net_Bytes bytes = Network_App_Message::Encode_Init_Client(init);
  Send_To_Player(player.playerId, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The listeners are told first, while the player's record is still in the list and can be looked
// up. The record is erased last, after the other machines have been sent the deletion.
void CDirectPlay8Server::Remove_Player(const int32_t playerId) {
  if (lobbyListener != nullptr) {
    lobbyListener->OnPlayerLeft(playerId);
  }
  if (loadListener != nullptr) {
    loadListener->OnPlayerRemoved(playerId);
  }
  if (dedicatedListener != nullptr) {
    dedicatedListener->OnPlayerRemoved(playerId);
  }
  if (gameListener != nullptr) {
    gameListener->Player_Left(playerId);
  }
  DirectPlay_Player_Record *const player = Find_Player(playerId);
  if (player != nullptr) {
    // Needs the record to be in the list still, and lets the other machines see the colour freed
    // before the player is deleted.
    Free_Colour(playerId);
    // Ending an object the other machines have not been sent would reach
    // them ahead of the level, which they would then fail to read.
    if (player->playerObject != nullptr && !levelUnsent) {
      player->playerObject->Leave();
    }
    player->playerObject = nullptr;
  }
  Send_Record_To_All(Network_App_Message::Encode_Number(NETWORK_MSGID_DELETE_PLAYER, playerId));
  {
    const std::lock_guard<std::mutex> guard(playerLock);
    players.erase(std::remove_if(players.begin(), players.end(),
                                 [playerId](const auto &record) { return record->playerId == playerId; }),
                  players.end());
  }
  // Erased only after the listeners have run, because they may ask for the mark.
  floodCut.erase(static_cast<uint32_t>(playerId));
  Update_Enumeration_Answer();
}

// Does nothing for an unknown player or one without a colour, so callers need not test first. The
// record keeps its colour until the listener and the other machines have been told.
void CDirectPlay8Server::Free_Colour(const int32_t playerId) {
  DirectPlay_Player_Record *const player = Find_Player(playerId);
  if (player == nullptr || player->colour == -1) {
    return;
  }
  const int32_t colour = player->colour;
  if (lobbyListener != nullptr) {
    lobbyListener->OnColourFreed(playerId, colour);
  }
  Send_Record_To_All(
      Network_App_Message::Encode_Player_Value(NETWORK_MSGID_FREE_COLOUR, Player_Value_Message{playerId, colour}));
  player->colour = -1;
}

// The first player to ask gets the colour. A refused request gets no answer; the asking machine
// simply sees no reserve record.
void CDirectPlay8Server::Reserve_Colour(const int32_t playerId, const int32_t colour) {
  DirectPlay_Player_Record *const player = Find_Player(playerId);
  if (player == nullptr) {
    return;
  }
  if (colour < FIRST_COLOUR || colour > LAST_COLOUR) {
    Diagnostic_Trace("Player %d asked for colour %d, which is no player colour\n", playerId, colour);
    return;
  }
  // The player's own record is searched too, so asking again for the colour already held changes
  // nothing and sends nothing.
  for (const auto &record : players) {
    if (record->colour == colour) {
      return;
    }
  }
  // The old colour is freed only once the new one is certain. Player 3 changing from colour 2 to a
  // free colour 5 causes a free record (3, 2) and then a reserve record (3, 5), so no machine sees
  // the player with two colours.
  Free_Colour(playerId);
  if (lobbyListener != nullptr) {
    lobbyListener->OnColourReserved(playerId, colour);
  }
  Send_Record_To_All(
      Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{playerId, colour}));
  player->colour = colour;
}

void CDirectPlay8Server::Set_Ready(const int32_t playerId, const int32_t ready) {
  DirectPlay_Player_Record *const player = Find_Player(playerId);
  if (player == nullptr) {
    return;
  }
  player->ready = ready != 0;
  // Any nonzero value is passed on as 1, so listeners and clients see only 0 or 1.
  const int32_t mark = player->ready ? 1 : 0;
  if (lobbyListener != nullptr) {
    lobbyListener->OnReadyChanged(playerId, mark);
  }
  Send_Record_To_All(Network_App_Message::Encode_Player_Value(NETWORK_MSGID_PLAYER_READY_CHANGED,
                                                              Player_Value_Message{playerId, mark}));
}

void CDirectPlay8Server::Relay_Chat(const uint32_t sender, const std::wstring &text) {
  const DirectPlay_Player_Record *const player = Find_Player(static_cast<int32_t>(sender));
  if (player == nullptr) {
    return;
  }
  // Name and colour come from the host's own record, not from the chat record, so a player cannot
  // write under another's name. The colour is -1 while none is reserved.
  Send_Lobby_Message(player->name, text, player->colour);
}

void CDirectPlay8Server::Send_Lobby_Message(const std::wstring &name, const std::wstring &text,
                                           const int32_t senderValue) {
  if (lobbyListener != nullptr) {
    lobbyListener->OnLobbyMessage(name, text, senderValue);
  }
  Send_Record_To_All(Network_App_Message::Encode_Lobby_Message(Lobby_Chat_Message{senderValue, name, text}));
}

void CDirectPlay8Server::Mark_Loaded(const int32_t playerId) {
  DirectPlay_Player_Record *const player = Find_Player(playerId);
  // Repeats stop here, so the listener and the clients hear of each player's loading once.
  if (player == nullptr || player->loaded) {
    return;
  }
  player->loaded = true;
  if (loadListener != nullptr) {
    loadListener->OnPlayerLoaded(playerId);
  }
  Send_Record_To_All(Network_App_Message::Encode_Number(NETWORK_MSGID_CLIENT_HAS_LOADED, playerId));
}

void CDirectPlay8Server::Acknowledge(const uint32_t sender) {
  DirectPlay_Player_Record *const player = Find_Player(static_cast<int32_t>(sender));
  // Counts a player once, however many acknowledgements it sends.
  if (player == nullptr || player->acknowledged) {
    return;
  }
  player->acknowledged = true;
  ++acknowledgementCount;
}

void CDirectPlay8Server::Send_Load_Progress(const int32_t playerId, const int32_t stage, const int32_t value) {
  const uint32_t now = Now();
  // Only the host's own reports, id 0, are limited. The unsigned difference stays right when the
  // tick count wraps: now 5 and last 4294967290 give 11.
  if (playerId == 0 && now - lastProgressTime < NETWORK_PROGRESS_MILLISECONDS) {
    return;
  }
  Send_Record_To_All(Network_App_Message::Encode_Load_Progress(Load_Progress_Message{playerId, stage, value}));
  if (loadListener != nullptr) {
    loadListener->OnLoadProgress(playerId, stage, value);
  }
  lastProgressTime = now;
}

Net_Result CDirectPlay8Server::Send_Record_To_All(const Net_Bytes &record) {
  return Send_To_All(record.data(), static_cast<uint32_t>(record.size()));
}

Net_Result CDirectPlay8Server::Send_To_All(const uint8_t *const bytes, const uint32_t size) {
  if (!session) {
    return Net_Result::Not_Connected;
  }
  const Net_Result result = session->Send_To_All(bytes, size);
  if (result == Net_Result::Ok) {
    // Only a successful send to all counts. Send_To_Player leaves the time alone, because the
    // other players have heard nothing and may still need a keep-alive.
    lastSendTime = Now();
  }
  return result;
}

Net_Result CDirectPlay8Server::Send_To_Player(const int32_t playerId, const uint8_t *const bytes,
                                              const uint32_t size) {
  // Id 0 is the host itself, which has no connection to send on.
  if (!session || playerId <= 0) {
    return Net_Result::Unknown_Player;
  }
  return session->Send_To_Player(static_cast<uint32_t>(playerId), bytes, size);
}

void CDirectPlay8Server::Send_Keep_Alive() {
  // A successful keep-alive moves lastSendTime and so restarts the wait; after a failed one, the
  // next call tries again.
  if (Now() - lastSendTime <= NETWORK_KEEP_ALIVE_MILLISECONDS) {
    return;
  }
  Send_Record_To_All(Network_App_Message::Encode_Empty(NETWORK_MSGID_KEEP_ALIVE));
}

int64_t CDirectPlay8Server::Milliseconds_Since_Received(const int32_t playerId) const {
  return session && playerId > 0 ? session->Milliseconds_Since_Received(static_cast<uint32_t>(playerId)) : -1;
}

void CDirectPlay8Server::Kick_Player(const int32_t playerId) {
  const DirectPlay_Player_Record *const player = Find_Player(playerId);
  // The host's own record has no connection to close. Unlike Drop_Player, a kick does not silence
  // the player: records already received are still acted on.
  if (player == nullptr || player->host || !session) {
    return;
  }
  session->Close_Player(static_cast<uint32_t>(playerId));
}

void CDirectPlay8Server::Set_Locked(const bool flag) {
  locked = flag;
  if (admission) {
    admission->Set_Locked(flag);
  }
}

void CDirectPlay8Server::Start_Loading_Game() {
  Set_Hidden(true);
  // Until Level_Sent clears this, Remove_Player does not end the object of a player who leaves.
  levelUnsent = true;
}

void CDirectPlay8Server::Level_Sent() { levelUnsent = false; }

void CDirectPlay8Server::Set_Hidden(const bool flag) {
  if (session) {
    session->Set_Hidden(flag);
  }
}

int32_t CDirectPlay8Server::Player_Count() const {
  const std::lock_guard<std::mutex> guard(playerLock);
  const int32_t records = static_cast<int32_t>(players.size());
  // A dedicated host's own record is not a player: 5 records count as 4. The test for an empty
  // list keeps the count from becoming -1 before Host.
  return dedicated && records > 0 ? records - 1 : records;
}

// The index counts every record, a dedicated host's included. The list holds pointers, so the
// returned record stays in place until it is removed.
DirectPlay_Player_Record *CDirectPlay8Server::Player_At(const int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(players.size())) {
    return nullptr;
  }
  return players[static_cast<size_t>(index)].get();
}

// The lock covers only the search. The pointer outlives it and is good until Remove_Player erases
// the record.
DirectPlay_Player_Record *CDirectPlay8Server::Find_Player(const int32_t playerId) {
  const std::lock_guard<std::mutex> guard(playerLock);
  return Find_Player_Unlocked(playerId);
}

// For callers that hold playerLock already: std::mutex cannot be locked twice by one thread, so
// they must not call Find_Player.
DirectPlay_Player_Record *CDirectPlay8Server::Find_Player_Unlocked(const int32_t playerId) {
  for (const auto &record : players) {
    if (record->playerId == playerId) {
      return record.get();
    }
  }
  return nullptr;
}

bool CDirectPlay8Server::All_Ready() const {
  const std::lock_guard<std::mutex> guard(playerLock);
  return std::all_of(players.begin(), players.end(), [](const auto &record) { return record->ready; });
}

bool CDirectPlay8Server::Was_Cut_For_Flooding(const int32_t playerId) const {
  return playerId > 0 && floodCut.count(static_cast<uint32_t>(playerId)) != 0;
}

// The host's own record counts too, so this stays false until player 0 is marked as loaded. An
// empty list gives true.
bool CDirectPlay8Server::All_Loaded() const {
  const std::lock_guard<std::mutex> guard(playerLock);
  return std::all_of(players.begin(), players.end(), [](const auto &record) { return record->loaded; });
}

bool CDirectPlay8Server::Is_Congested() const {
  if (!session) {
    return false;
  }
  const std::lock_guard<std::mutex> guard(playerLock);
  for (const auto &record : players) {
    // One player with a long send queue is enough. The host is skipped because it has no
    // connection.
    if (!record->host && session->Send_Queue_Bytes(static_cast<uint32_t>(record->playerId)) > CONGESTION_BYTES) {
      return true;
    }
  }
  return false;
}

// The result points to a member that the next successful call overwrites, so copy what has to
// last. Null means no session, the host's own id or a failed query.
const DirectPlay_Connection_Info *CDirectPlay8Server::Connection_Info(const int32_t playerId) {
  platform::Net_Link_Statistics link;
  if (!session || playerId <= 0 ||
      session->Link_Statistics(static_cast<uint32_t>(playerId), link) != Net_Result::Ok) {
    return nullptr;
  }
  connectionInfo = DirectPlay_Connection_Info();
  // Not measured yet (the first echo is a round trip away from joining) reads as 0.
  connectionInfo.roundTripLatencyMilliseconds =
      static_cast<uint32_t>(std::clamp<int64_t>(link.roundTripMilliseconds, 0, UINT32_MAX));
  connectionInfo.bytesSentGuaranteed = Low_Word(link.bytesSent);
  connectionInfo.packetsSentGuaranteed = Low_Word(link.recordsSent);
  connectionInfo.messagesTransmittedNormalPriority = Low_Word(link.recordsSent);
  connectionInfo.bytesReceivedGuaranteed = Low_Word(link.bytesReceived);
  connectionInfo.packetsReceivedGuaranteed = Low_Word(link.recordsReceived);
  connectionInfo.messagesReceived = Low_Word(link.recordsReceived);
  return &connectionInfo;
}

void CDirectPlay8Server::Update_Enumeration_Answer() {
  if (!session) {
    return;
  }
  // Leaves out a dedicated host just as Player_Count does, so the two numbers fit together: 9
  // places with one client joined are announced as 1 of 8.
  const int32_t places = dedicated ? maximumPlayers - 1 : maximumPlayers;
  session->Set_Enumeration_Answer(Network_App_Message::Encode_Enumeration_Answer(
      static_cast<uint32_t>(Player_Count()), static_cast<uint32_t>(places)));
}

// Deals the slots to places in list order and then mixes them, so that slotTable[i] is the slot of
// the player at index i. With 5 places, slots 1 to 4 and a dedicated host at index 0, the table
// starts as -1, 1, 2, 3, 4.
void CDirectPlay8Server::Shuffle_Player_Slots(const std::vector<int32_t> &slots) {
  // Places no slot was dealt to stay -1 and are never swapped, so every
  // dealt slot stays with a player.
  slotTable.assign(static_cast<size_t>(std::max(maximumPlayers, 0)), -1);
  size_t next = 0;
  for (size_t i = 0; i < slotTable.size() && next < slots.size(); ++i) {
    const DirectPlay_Player_Record *const record = Player_At(static_cast<int32_t>(i));
    if (dedicated && record != nullptr && record->host) {
      continue;
    }
    slotTable[i] = slots[next++];
  }
  // The remainder below would otherwise divide by zero.
  if (slotTable.empty()) {
    return;
  }
  // Seeded from the tick count, so the order differs from game to game.
  std::minstd_rand random(Now());
  const uint32_t count = static_cast<uint32_t>(slotTable.size());
  for (int32_t swap = 0; swap < SLOT_SWAPS; ++swap) {
    const uint32_t a = static_cast<uint32_t>(random()) % count;
    const uint32_t b = static_cast<uint32_t>(random()) % count;
    if (slotTable[a] != -1 && slotTable[b] != -1) {
      std::swap(slotTable[a], slotTable[b]);
    }
  }
}

// Finds the object's slot in the table and takes the player at the same index, then ties the two
// together. The table matches the list by position, so it holds for the list order it was dealt
// for.
DirectPlay_Player_Record *CDirectPlay8Server::Find_Player_For_Slot(Network_Player_Object &object) {
  const int32_t slot = object.Player_Slot();
  // In the table -1 marks a place without a slot; an object without one would otherwise match the
  // first such place.
  if (slot == -1) {
    return nullptr;
  }
  const auto found = std::find(slotTable.begin(), slotTable.end(), slot);
  if (found == slotTable.end()) {
    return nullptr;
  }
  DirectPlay_Player_Record *const record = Player_At(static_cast<int32_t>(found - slotTable.begin()));
  // A slot may have been dealt to a place beyond the end of the player list.
  if (record == nullptr) {
    return nullptr;
  }
  // Remove_Player uses this link to make the object leave with its player. The record does not own
  // the object.
  record->playerObject = &object;
  object.Set_Player_Name(record->name);
  return record;
}
