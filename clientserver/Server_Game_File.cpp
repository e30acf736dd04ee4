// The Server's levels and saved games: loading, starting a level for the
// clients, and the save flow in which every client adds its own state.

#include "clientserver/Abandon_Frame.h"
#include "clientserver/Client.h"
#include "clientserver/Client_World.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Menu_Pause.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Time_Manager.h"
#include "core/Character_Kinds.h"
#include "core/Diagnostic_Trace.h"
#include "core/Game_file_manager.h"
#include "core/Keyword_Table.h"
#include "core/Printable_Text.h"
#include "core/Save_Game_Parser.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Writer.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <vector>

namespace {

bool gamePausedByMenu = false;

}  // namespace

void Set_Game_Paused_By_Menu(const bool paused) { gamePausedByMenu = paused; }

bool Is_Game_Paused_By_Menu() { return gamePausedByMenu; }

namespace {

constexpr const wchar_t *TEMPORARY_SAVE_WIDE = L"Save_Games\\Save Game.tmp";
constexpr const char *SAVE_FOLDER = "Save_Games\\";

void Write_Game_File_Code(Network_Packet &packet, const uint8_t code) { packet.Write_Bytes(&code, 1); }

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](const wchar_t c) { return std::towlower(c); });
  return text;
}

bool Ends_With(const std::wstring &text, const std::wstring &end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<Server_Side_Object *> Objects_In_Order(const CNetworkObjectList &objects) {
  std::vector<Server_Side_Object *> list;
  list.reserve(objects.Count());
  CNetworkObjectList::Iterator iterator;
  for (Network_Aware_Object *object = objects.First(iterator); object != nullptr; object = objects.Next(iterator)) {
    list.push_back(static_cast<Server_Side_Object *>(object));
  }
  return list;
}

// A save name from a client becomes a file in the saved games' folder: a
// leaf only, so that no client can write anywhere else.
bool Is_Leaf_Name(const std::wstring &name) {
  if (name.empty() || name == L"." || name.find(L"..") != std::wstring::npos) {
    return false;
  }
  return std::none_of(name.begin(), name.end(), [](const wchar_t c) {
    return !Is_Name_Character(static_cast<char32_t>(c)) || c == L'\\' || c == L'/' || c == L':';
  });
}

// A name in a save's failure text, which travels and is shown as UTF-8: a
// name refused may hold the very characters that made it unfit.
std::string Shown_Name(const std::wstring &text) { return Printable_Utf8(text); }

// A client's state goes into the save as it stands: a line of it that
// opened or closed one of the save's blocks would cut the save apart.
bool Is_Block_Word(const std::string_view word) {
  const int32_t id = Server::Level_Keywords().Get_Id(word);
  return id == Server::KEYWORD_CLIENT_STATE || id == Server::KEYWORD_END_CLIENT_STATE || id == Server::KEYWORD_LEVEL ||
         id == Server::KEYWORD_END_LEVEL || id == Server::KEYWORD_TIME_MANAGER_STATE ||
         id == Server::KEYWORD_END_TIME_MANAGER_STATE;
}

bool Holds_Save_Frame_Word(const std::string &text) {
  size_t lineStart = 0;
  while (lineStart < text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string::npos) {
      lineEnd = text.size();
    }
    size_t wordStart = lineStart;
    while (wordStart < lineEnd && (text[wordStart] == ' ' || text[wordStart] == '\t' || text[wordStart] == '\r')) {
      ++wordStart;
    }
    size_t wordEnd = wordStart;
    while (wordEnd < lineEnd && text[wordEnd] != ' ' && text[wordEnd] != '\t' && text[wordEnd] != '\r') {
      ++wordEnd;
    }
    const std::string_view word(text.data() + wordStart, wordEnd - wordStart);
    if (!word.empty() && Is_Block_Word(word)) {
      return true;
    }
    lineStart = lineEnd + 1;
  }
  return false;
}

}  // namespace

const Keyword_Table &Server::Level_Keywords() {
  static const Keyword_Table table = {
      {KEYWORD_SCENARIO, "SCENARIO"},
      {KEYWORD_LEVEL, "LEVEL"},
      {KEYWORD_END_LEVEL, "END_LEVEL"},
      {KEYWORD_GAME_SET, "GAME_SET"},
      {KEYWORD_LEVEL_PAUSED, "LEVEL_PAUSED"},
      {KEYWORD_SEND_ON_LEVEL_START_EVENT, "SEND_ON_LEVEL_START_EVENT"},
      {KEYWORD_NUM_HUMAN_PLAYERS, "NUM_HUMAN_PLAYERS"},
      {KEYWORD_CLIENT_STATE, "CLIENT_STATE"},
      {KEYWORD_END_CLIENT_STATE, "END_CLIENT_STATE"},
      {KEYWORD_TIME_MANAGER_STATE, "TIME_MANAGER_STATE"},
      {KEYWORD_END_TIME_MANAGER_STATE, "END_TIME_MANAGER_STATE"},
      {KEYWORD_UPDATE_ID, "UPDATE_ID"},
      {KEYWORD_NEXT_UPDATE_TIME_STAMP, "NEXT_UPDATE_TIME_STAMP"},
      {KEYWORD_TIME_STAMP_OF_LAST_FULL_SERVER_UPDATE, "TIME_STAMP_OF_LAST_FULL_SERVER_UPDATE"},
      {KEYWORD_SERVER_TIME_AT_LAST_UPDATE, "SERVER_TIME_AT_LAST_UPDATE"},
  };
  return table;
}

bool Server::Read_Level_Header(Text_File_Parser &parser) {
  if (!parser.Next_Keyword() || parser.Get_Keyword() != HEADER_FORMAT ||
      !parser.Read_Expected_Keyword(KEYWORD_SCENARIO, CONSUME)) {
    return false;
  }
  if (!parser.Next_Keyword() || parser.Get_Keyword() != HEADER_VERSION || !parser.Read_Expected_Float(1.0f, CONSUME)) {
    return false;
  }
  return parser.Next_Keyword() && parser.Get_Keyword() == HEADER_MODE && parser.Read_Keyword(CONSUME) != HEADER_BINARY;
}

void Server::Write_Level_Header(Text_File_Writer &writer) {
  writer.Write_Indented_Keywords(HEADER_FORMAT, KEYWORD_SCENARIO, LINE_END);
  writer.Write_Indented_Keyword(HEADER_VERSION, NO_LINE_END);
  writer.Write_Text("1.0", LINE_END);
  writer.Write_Indented_Keywords(HEADER_MODE, HEADER_TEXT, BLANK_LINE_END);
}

std::wstring Server::Loaded_Game_Name(const std::wstring &fileName) {
  const size_t bracket = fileName.find(L'[');
  if (bracket != std::wstring::npos && fileName.compare(bracket, std::wstring::npos, L"[auto save].sav") == 0) {
    return fileName.substr(0, bracket) + L".sav";
  }
  return fileName;
}

// Cut at the first "." of the file's own name: a folder's dot is not its
// extension.
std::wstring Server::Auto_Save_Name(const std::wstring &fileName) {
  const size_t leaf = fileName.find_last_of(L'\\');
  const size_t dot = fileName.find(L'.', leaf == std::wstring::npos ? 0 : leaf + 1);
  if (dot == std::wstring::npos) {
    return fileName;
  }
  return fileName.substr(0, dot) + L"[auto save].sav";
}

bool Server::Load_Game(const std::string &fileName) {
  Time_Manager &clock = Time_Manager::Server_Clock();
  clock.Reset();
  clock.Lock();
  loadFailure = {};
  if (loadReader != nullptr) {
    loadFailure.text = "A game is already being loaded";
    return false;
  }
  const std::wstring wideName = Utf8_To_Wide(fileName);
  loadReader = std::make_unique<Save_Game_Parser>(wideName, &Level_Keywords());
  loadReader->Add_Keyword_Table(&Header_Keyword_Table());
  if (!loadReader->OK) {
    loadReader.reset();
    loadFailure.text = "Cannot open " + Printable_Text(fileName);
    return false;
  }
  if (!Read_Level(*loadReader)) {
    loadReader.reset();
    if (loadFailure.text.empty()) {
      loadFailure.text = Printable_Text(fileName) + " is not a level or saved game that can be read";
    }
    return false;
  }
  world.Set_Level_File_Name(Loaded_Game_Name(wideName));
  return true;
}

bool Server::Check_Game_File(const std::string &fileName, std::string &why) {
  Save_Game_Parser parser(Utf8_To_Wide(fileName), &Level_Keywords());
  parser.Add_Keyword_Table(&Header_Keyword_Table());
  if (!parser.OK) {
    why = "Cannot open " + Printable_Text(fileName);
    return false;
  }
  if (!Read_Level_Header(parser)) {
    why = "The file has no level header (FORMAT SCENARIO, VERSION 1.0, MODE TEXT)";
    return false;
  }
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == KEYWORD_LEVEL) {
      return true;
    }
  }
  why = "The file ends before its LEVEL line";
  return false;
}

bool Server::Read_Level(Save_Game_Parser &parser) {
  nextTickTimeRead = false;
  clockRead = false;
  if (!Read_Level_Header(parser)) {
    loadFailure.text = "The file has no level header (FORMAT SCENARIO, VERSION 1.0, MODE TEXT)";
    return false;
  }
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == KEYWORD_LEVEL) {
      return Read_Level_Object(parser);
    }
    if (!Read_Level_Line(parser)) {
      return false;
    }
  }
  loadFailure.text = "The file ends before its LEVEL line";
  return false;
}

bool Server::Read_Level_Line(Save_Game_Parser &parser) {
  Time_Manager &clock = Time_Manager::Server_Clock();
  switch (parser.Get_Keyword()) {
    case KEYWORD_GAME_SET: {
      std::string path;
      parser.Read_Quoted_String(path, CONSUME);
      return world.Load_Game_Set(path, loadFailure.text);
    }
    case KEYWORD_TIME_MANAGER_STATE: {
      std::string refusal;
      if (!parser.Begin_Block(KEYWORD_END_TIME_MANAGER_STATE) || !clock.Read_State(parser, refusal)) {
        loadFailure.text = refusal.empty() ? "The server clock's block does not end" : refusal;
        return false;
      }
      parser.End_Block();
      // A saved game keeps the tick rhythm it was saved with, so that a save
      // loaded and saved again is the same file; a level's first tick falls
      // due as soon as its clock runs.
      if (!nextTickTimeRead) {
        nextTickMs = clock.Current_Milliseconds();
      }
      clockRead = true;
      return Next_Tick_Falls_Due();
    }
    case KEYWORD_UPDATE_ID:
      parser.Read_Int(updateId, CONSUME);
      return true;
    case KEYWORD_NEXT_UPDATE_TIME_STAMP:
      parser.Read_Float(savedNextTickTime, CONSUME);
      nextTickMs = Time_Manager::Seconds_To_Milliseconds(savedNextTickTime);
      nextTickTimeRead = true;
      nextTickTimeLine = parser.Get_Located_Line();
      while (!nextTickTimeLine.empty() && (nextTickTimeLine.back() == '\n' || nextTickTimeLine.back() == '\r')) {
        nextTickTimeLine.pop_back();
      }
      return Next_Tick_Falls_Due();
    case KEYWORD_TIME_STAMP_OF_LAST_FULL_SERVER_UPDATE: {
      float seconds = 0.0f;
      parser.Read_Float(seconds, CONSUME);
      lastTickMs = Time_Manager::Seconds_To_Milliseconds(seconds);
      return true;
    }
    case KEYWORD_SERVER_TIME_AT_LAST_UPDATE: {
      int32_t milliseconds = 0;
      parser.Read_Int(milliseconds, CONSUME);
      lastTickMs = static_cast<uint32_t>(std::max(milliseconds, 0));
      return true;
    }
    default:
      return true;
  }
}

// A save's next tick falls due at most a tick after the time it was saved
// at; one later would hold the game still until it came. Both times come
// through the file's floats, each rounded from the millisecond it was
// written from: up to the float one step past the latest time, read back as
// the file's floats are, is the slack (near the latest time a save holds a
// step is a quarter second, more than the tick itself). A time within it is
// taken as due a tick after the clock.
bool Server::Next_Tick_Falls_Due() {
  if (!nextTickTimeRead || !clockRead) {
    return true;
  }
  const Time_Manager &clock = Time_Manager::Server_Clock();
  const uint32_t latestMs = clock.Current_Milliseconds() + TICK_MS;
  const float latest = Time_Manager::Milliseconds_To_Seconds(latestMs);
  const uint32_t slackEndMs =
      std::max(latestMs, Time_Manager::Seconds_To_Milliseconds(std::nextafter(latest, INFINITY)));
  if (!std::isnan(savedNextTickTime) && nextTickMs <= slackEndMs) {
    nextTickMs = std::min(nextTickMs, latestMs);
    return true;
  }
  loadFailure.text = nextTickTimeLine + " : the next tick must fall due by " + std::to_string(latest) +
                     " seconds, a tick after the clock's time";
  return false;
}

bool Server::Read_Level_Object(Save_Game_Parser &parser) {
  int32_t networkId = 0;
  std::string name;
  parser.Read_Int(networkId, CONSUME);
  parser.Read_Quoted_String(name, CONSUME);
  world.Add_Level_Keyword_Tables(parser);
  if (!world.Read_Level_Block(parser, networkId, name, loadFailure)) {
    return false;
  }
  Finish_Level_Load();
  return true;
}

void Server::Finish_Level_Load() {
  const std::vector<Server_Side_Object *> all = Objects_In_Order(objects);
  int32_t largest = 0;
  for (const Server_Side_Object *const object : all) {
    largest = std::max(largest, object->Network_Id());
  }
  world.Set_Next_Network_Id(all.empty() ? 0 : largest + 1);
  world.Finish_Level_Load();
  if (loadReader != nullptr) {
    loadReader->Resolve_Object_References();
  }
  for (Server_Side_Object *const object : all) {
    object->Resolve_References();
  }
  levelLoaded = true;
  world.Register_Start_Up_Names();
}

bool Server::Start_Level() {
  autoSave = false;
  Time_Manager &clock = Time_Manager::Server_Clock();
  const Network_Packet_Pool::Lease gameSetLease = packets.Take();
  Network_Packet &gameSet = *gameSetLease;
  Write_Game_File_Code(gameSet, MESSAGE_GAME_SET);
  gameSet.Write_String(world.Game_Set_Path());
  Broadcast(0, gameSet);

  const Network_Packet_Pool::Lease worldStateLease = packets.Take();
  Network_Packet &worldState = *worldStateLease;
  worldState.Set_Time_Stamp(clock.Current_Milliseconds());
  Write_World_State(worldState);
  Broadcast(0, worldState);

  // A level starts running; a saved game keeps the pause it was saved with.
  if (Ends_With(Lower(world.Level_File_Name()), L".lvl")) {
    clock.Resume();
  }
  const Network_Packet_Pool::Lease serverClockLease = packets.Take();
  Network_Packet &serverClock = *serverClockLease;
  Write_Game_File_Code(serverClock, MESSAGE_SERVER_CLOCK);
  clock.Write_To_Packet(serverClock);
  Broadcast(0, serverClock);

  Add_Local_Player_Frame();
  Broadcast_Message_Code(MESSAGE_CHOOSE_PLAYER);
  const std::vector<Server_Side_Object *> all = Objects_In_Order(objects);
  for (Server_Side_Object *const object : all) {
    object->Send_Orders_To_Client();
  }
  Send_Client_States();
  loadReader.reset();
  for (Server_Side_Object *const object : all) {
    object->Start();
  }
  for (Server_Side_Object *const object : all) {
    object->Resolve_Late_References();
  }
  world.Announce_Corpses();
  levelStarted = true;
  return true;
}

// A network host gives each joined player its frame as it joins; in a game
// of one machine the level's second player is the one played here.
void Server::Add_Local_Player_Frame() {
  if (host != nullptr) {
    return;
  }
  const std::vector<Server_Side_Object *> players = world.Level_Players();
  if (players.size() > 1 && !Has_Player(players[1])) {
    Add_Player(players[1], LOCAL_PLAYER_ID);
  }
}

void Server::Write_World_State(Network_Packet &packet) {
  Write_Game_File_Code(packet, MESSAGE_WORLD_STATE);
  const int32_t last = world.Take_Network_Id();
  const int32_t blueprints = world.Blueprint_Count();
  packet.Write_Int32(last);
  std::vector<Server_Side_Object *> shown;
  for (Server_Side_Object *const object : Objects_In_Order(objects)) {
    if (!Withhold_If_Hidden(*object)) {
      shown.push_back(object);
    }
  }
  for (Server_Side_Object *const object : shown) {
    packet.Write_Ranged(object->Network_Id(), 0, last);
    packet.Write_Ranged(world.Blueprint_Index(*object), 0, blueprints);
  }
  packet.Write_Ranged(0, 0, last);
  Server_Side_Object *const level = world.Level();
  Server_Side_Object *const landscape = world.Level_Landscape();
  packet.Write_Ranged(level != nullptr ? level->Network_Id() : 0, 0, last);
  for (Server_Side_Object *const first : {level, landscape}) {
    if (first != nullptr && !Is_Withheld(first->Network_Id())) {
      packet.Write_Ranged(first->Network_Id(), 0, last);
      first->Write_Creation_State(packet);
    }
  }
  for (Server_Side_Object *const object : shown) {
    if (object != level && object != landscape) {
      packet.Write_Ranged(object->Network_Id(), 0, last);
      object->Write_Creation_State(packet);
    }
  }
  packet.Write_Ranged(0, 0, last);
  world.Write_Missile_Flights(packet);
  packet.Write_Int32(0);
}

void Server::Send_Client_States() {
  if (loadReader == nullptr) {
    return;
  }
  Save_Game_Parser &parser = *loadReader;
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() != KEYWORD_CLIENT_STATE) {
      continue;
    }
    int32_t playerId = 0;
    parser.Read_Int(playerId, CONSUME);
    const int32_t blockLine = parser.Get_Line_Number();
    std::wstring saveName;
    parser.Get_File_Name(saveName);
    std::string text;
    parser.Copy_Block_Bytes(KEYWORD_END_CLIENT_STATE, text);
    Server_Side_Object *const player = Find_Object(playerId);
    if (player == nullptr || !Has_Player(player)) {
      continue;
    }
    Network_Packet state(static_cast<uint32_t>(text.size()) + 16);
    Write_Game_File_Code(state, MESSAGE_CLIENT_STATE);
    state.Write_Int32(playerId);
    state.Write_Int32(static_cast<int32_t>(text.size()));
    state.Write_Bytes(text.data(), static_cast<uint32_t>(text.size()));
    // Where the state stands in the save, for the client's warnings.
    state.Write_Wide_String(saveName);
    state.Write_Int32(blockLine);
    Send_To_Player(player, 0, state);
  }
}

bool Server::Is_Saving() const { return saveStarted; }

void Server::Auto_Save() {
  autoSave = true;
  chosenSaveName.clear();
  Start_Save(true);
}

void Server::Start_Save(const bool allowLevelFiles) {
  const std::wstring target = chosenSaveName.empty() ? world.Level_File_Name() : chosenSaveName;
  if (!allowLevelFiles && Ends_With(Lower(target), L".lvl")) {
    Send_Save_Failed(
        "Cannot save '.lvl' files unless you are in DESIGNER MODE!\n"
        "If you loaded this as a '.lvl' file, the 'On Level Start' has already been sent!");
    return;
  }
  if (saveStarted) {
    Diagnostic_Trace("A save was asked for while one is in progress; it is not started\n");
    return;
  }
  Broadcast_Message_Code(MESSAGE_LOCK_CLOCK);
  Time_Manager::Server_Clock().Lock();
  saveStarted = true;
  clientStatesReceived.clear();
  Broadcast_Message_Code(MESSAGE_SEND_CLIENT_STATE);
  world.Post_Save_Writer_Request();
}

void Server::Begin_Save() {
  if (!saveStarted) {
    return;
  }
  if (saveWriter != nullptr) {
    Abort_Save("Writer already open - for 'Save_Games\\Save Game.tmp' (Read only/Open?).");
    return;
  }
  saveWriter = std::make_unique<Text_File_Writer>(TEMPORARY_SAVE, &Header_Keyword_Table());
  if (!saveWriter->OK) {
    Abort_Save("Failed to create Writer for 'Save_Games\\Save Game.tmp' (Read only/Open?).");
    return;
  }
  temporarySaveOurs = true;
  saveWriter->Add_Keyword_Table(&Level_Keywords());
  // An incomplete level would replace a good save with a broken one.
  if (!Write_Save(*saveWriter)) {
    Abort_Save("Failed to write the level into 'Save_Games\\Save Game.tmp'.");
  }
}

bool Server::Write_Save(Text_File_Writer &writer) {
  Write_Level_Header(writer);
  writer.Write_Keyword_Quoted(KEYWORD_GAME_SET, world.Game_Set_Path(), BLANK_LINE_END);
  const std::vector<int32_t> humans = world.Human_Player_Ids();
  writer.Write_Indented_Keyword(KEYWORD_NUM_HUMAN_PLAYERS, NO_LINE_END);
  writer.Write_Int(static_cast<int32_t>(humans.size()), humans.empty() ? BLANK_LINE_END : NO_LINE_END);
  for (size_t i = 0; i < humans.size(); ++i) {
    writer.Write_Int(humans[i], i + 1 == humans.size() ? BLANK_LINE_END : NO_LINE_END);
  }
  writer.Write_Indented_Keyword(KEYWORD_UPDATE_ID, NO_LINE_END);
  writer.Write_Int(updateId, LINE_END);
  writer.Write_Indented_Keyword(KEYWORD_NEXT_UPDATE_TIME_STAMP, NO_LINE_END);
  writer.Write_Float(Time_Manager::Milliseconds_To_Seconds(nextTickMs), LINE_END);
  writer.Write_Indented_Keyword(KEYWORD_TIME_STAMP_OF_LAST_FULL_SERVER_UPDATE, NO_LINE_END);
  writer.Write_Float(Time_Manager::Milliseconds_To_Seconds(lastTickMs), BLANK_LINE_END);
  writer.Write_Indented_Keyword(KEYWORD_TIME_MANAGER_STATE, LINE_END);
  writer.Indent();
  Time_Manager &clock = Time_Manager::Server_Clock();
  // The menu's own pause is not the player's: the clock is written running
  // and paused again for the menu.
  const bool menuPause = clock.Is_Paused() && Is_Game_Paused_By_Menu();
  if (menuPause) {
    clock.Resume();
  }
  clock.Write_State(writer);
  if (menuPause) {
    clock.Pause();
  }
  writer.Unindent();
  writer.Write_Indented_Keyword(KEYWORD_END_TIME_MANAGER_STATE, BLANK_LINE_END);
  world.Add_Level_Keyword_Tables(writer);
  return world.Write_Level_Block(writer) && writer.OK;
}

bool Server::Is_Host_Client(const Server_Side_Object *sender) const {
  return sender != nullptr && sender == Player_Of(LOCAL_PLAYER_ID);
}

// Machines joined over the network each have a frame; without a host only
// the Client of this process answers.
int32_t Server::Expected_Client_States() const {
  if (host != nullptr) {
    return static_cast<int32_t>(playerFrames.size());
  }
  return Client::Instance() != nullptr ? 1 : 0;
}

void Server::Save_Message(Server_Side_Object *sender) {
  if (!Is_Host_Client(sender)) {
    Diagnostic_Trace("Only the host's own client saves the game; request ignored\n");
    return;
  }
  chosenSaveName.clear();
  autoSave = false;
  Start_Save(false);
}

bool Server::Save_As_Message(Network_Packet &packet, Server_Side_Object *sender) {
  std::wstring name;
  packet.Read_Wide_String(name);
  if (packet.Has_Error()) {
    return false;
  }
  if (!Is_Host_Client(sender)) {
    Diagnostic_Trace("Only the host's own client saves the game; request ignored\n");
    return true;
  }
  // The save dialog names the file with its folder; other callers give the
  // file alone. Either way only a file directly in the folder is written.
  const std::wstring folder = Ansi_To_Wide(SAVE_FOLDER);
  if (Lower(name.substr(0, folder.size())) == Lower(folder)) {
    name.erase(0, folder.size());
  }
  if (!Is_Leaf_Name(name)) {
    Send_Save_Failed("'" + Shown_Name(name) + "' is not the name of a saved game.");
    return true;
  }
  if (!Ends_With(Lower(name), L".sav")) {
    name += L".sav";
  }
  chosenSaveName = Ansi_To_Wide(SAVE_FOLDER) + name;
  autoSave = false;
  Start_Save(false);
  return true;
}

bool Server::Receive_Client_State(Network_Packet &packet, Server_Side_Object *sender) {
  const int32_t playerId = packet.Read_Int32();
  const uint32_t count = static_cast<uint32_t>(packet.Read_Int32());
  const bool fits = !packet.Has_Error() && count <= MAX_CLIENT_STATE_BYTES &&
                    static_cast<uint64_t>(count) * 8 <= packet.Stream().Unread_Bit_Count();
  std::string text;
  if (fits) {
    text.resize(count);
    packet.Read_Bytes(text.data(), count);
  } else {
    // Nothing after a count that runs past its packet can be found.
    Abandon_Rest_Of_Frame(packet);
  }
  if (!saveStarted) {
    Diagnostic_Trace("Client state of player %d outside a save ignored\n", playerId);
    return fits;
  }
  if (!fits) {
    Abort_Save("The client state of player " + std::to_string(playerId) + " does not fit its message.");
    return false;
  }
  if (saveWriter == nullptr) {
    Abort_Save("Some how _active_save_game_writer was NULL in Server::Receive_Client_State!\nAborting save.");
    return true;
  }
  if (sender == nullptr || sender->Network_Id() != playerId || clientStatesReceived.count(playerId) != 0) {
    Diagnostic_Trace("Client state for player %d not from that player's client, or again; ignored\n", playerId);
    return true;
  }
  if (Holds_Save_Frame_Word(text)) {
    Abort_Save("The client state of player " + std::to_string(playerId) + " holds a line of the save itself.");
    return true;
  }
  clientStatesReceived.insert(playerId);
  Write_Client_State_Block(*saveWriter, playerId, text);
  if (static_cast<int32_t>(clientStatesReceived.size()) >= Expected_Client_States()) {
    Finish_Save();
  }
  return true;
}

void Server::Finish_Save() {
  saveWriter->Flush();
  const bool written = saveWriter->OK;
  saveWriter.reset();
  if (!written) {
    Abort_Save("Failed to write 'Save_Games\\Save Game.tmp' (Disk full?).");
    return;
  }
  std::wstring target = chosenSaveName.empty() ? world.Level_File_Name() : chosenSaveName;
  if (autoSave) {
    target = Auto_Save_Name(target);
  }
  // Moved over the old save in one step: until then the old one stays whole.
  Game_file_manager *const files = Game_file_manager::Get();
  if (files == nullptr || !files->Replace_Saved_File(TEMPORARY_SAVE_WIDE, target)) {
    Abort_Save("Failed to rename 'Save_Games\\Save Game.tmp' to '" + Shown_Name(target) + "'");
    return;
  }
  temporarySaveOurs = false;
  const size_t leaf = target.find_last_of(L'\\');
  world.Store_Last_Map_Name(leaf == std::wstring::npos ? target : target.substr(leaf + 1));
  if (!chosenSaveName.empty()) {
    Rename_Game(chosenSaveName);
  }
  saveStarted = false;
  clientStatesReceived.clear();
  Broadcast_Message_Code(MESSAGE_SAVED);
  Broadcast_Message_Code(MESSAGE_UNLOCK_CLOCK);
  Time_Manager::Server_Clock().Unlock();
}

void Server::Write_Client_State_Block(Text_File_Writer &writer, const int32_t playerId, const std::string &text) {
  writer.Write_Indented_Keyword(KEYWORD_CLIENT_STATE, NO_LINE_END);
  writer.Write_Int(playerId, LINE_END);
  writer.Write_Bytes(text.data(), text.size());
  if (!text.empty() && text.back() != '\n') {
    writer.Write_Newline();
  }
  writer.Write_Indented_Keyword(KEYWORD_END_CLIENT_STATE, BLANK_LINE_END);
}

void Server::Rename_Game(const std::wstring &name) {
  world.Set_Level_File_Name(name);
  if (Server_Side_Object *const level = world.Level()) {
    const Network_Packet_Pool::Lease renamedLease = packets.Take();
    Network_Packet &renamed = *renamedLease;
    Write_Game_File_Code(renamed, MESSAGE_GAME_RENAMED);
    renamed.Write_Wide_String(name);
    Broadcast(level->Network_Id(), renamed);
  }
}

// Written in one step, outside the save flow: the only client is this
// process's own, whose state is at hand.
bool Server::Write_Running_Game(const std::string &fileName) {
  const Client *const client = Client::Instance();
  if (host != nullptr || saveStarted || world.Level() == nullptr || client == nullptr) {
    return false;
  }
  const std::string state = client->Own_State();
  if (Holds_Save_Frame_Word(state)) {
    return false;
  }
  bool opened = false;
  bool written = false;
  {
    Text_File_Writer writer(Utf8_To_Wide(fileName), &Header_Keyword_Table());
    opened = writer.OK;
    if (opened) {
      writer.Add_Keyword_Table(&Level_Keywords());
    }
    if (opened && Write_Save(writer)) {
      Write_Client_State_Block(writer, client->World().Local_Player_Id(), state);
      writer.Flush();
      written = writer.OK;
    }
  }
  // A copy cut short (a full disk) must not pass for the game: it goes.
  // What could not be opened was never ours to delete.
  if (opened && !written) {
    if (Game_file_manager *const files = Game_file_manager::Get()) {
      files->Delete_Saved_File(Utf8_To_Wide(fileName));
    }
  }
  return written;
}

void Server::Send_Save_Failed(const std::string &text) {
  const Network_Packet_Pool::Lease failedLease = packets.Take();
  Network_Packet &failed = *failedLease;
  Write_Game_File_Code(failed, MESSAGE_SAVE_FAILED);
  failed.Write_String(text);
  Broadcast(0, failed);
}

// Each failure after the clock was locked unlocks it exactly once. A
// temporary file this save made goes with it (a file cut short by a full
// disk, or one whose save name was refused); one it could not open was
// never its own.
void Server::Abort_Save(const std::string &text) {
  saveWriter.reset();
  std::string told = text;
  if (temporarySaveOurs) {
    temporarySaveOurs = false;
    Game_file_manager *const files = Game_file_manager::Get();
    if (files == nullptr || files->Delete_Saved_File(TEMPORARY_SAVE_WIDE) < 0) {
      told += "\n'Save_Games\\Save Game.tmp' could not be removed.";
    }
  }
  saveStarted = false;
  clientStatesReceived.clear();
  Send_Save_Failed(told);
  Broadcast_Message_Code(MESSAGE_UNLOCK_CLOCK);
  Time_Manager::Server_Clock().Unlock();
}
