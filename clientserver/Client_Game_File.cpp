// The Client's side of levels and saved games: the world the server sends
// when a level starts, and the client's own state in saves.

#include "clientserver/Abandon_Frame.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Script_Windows.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Client_World.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Manifestation_Presentation.h"
#include "clientserver/Network_Packet.h"
#include "core/Diagnostic_Trace.h"
#include "core/File_in_memory.h"
#include "core/Printable_Text.h"
#include "core/Keyword_Table.h"
#include "core/Save_Game_Parser.h"
#include "core/Text_File_Writer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Three numbers of the current line; false, leaving the point, when the
// line ends before them.
bool Read_Point(Text_File_Parser &parser, Vec3<float> &point) {
  Vec3<float> read{};
  std::string word;
  for (float *const axis : {&read.x, &read.y, &read.z}) {
    // Peeked before it is consumed, so the end of the line shows as an empty word and not as a
    // number that failed to read.
    parser.Read_Word(word, PEEK);
    if (word.empty()) {
      return false;
    }
    parser.Read_Float(*axis, CONSUME);
  }
  point = read;
  return true;
}

// Writes one line in the order Read_Placement takes it back: position x, y, z, then direction x,
// y. The numbers carry no labels, so the two functions must change together.
void Write_Placement(Text_File_Writer &writer, const int32_t keyword, const Vec3<float> &position,
                     const Vec2<float> &direction) {
  writer.Write_Indented_Keyword(keyword, NO_LINE_END);
  writer.Write_Float(position.x, NO_LINE_END);
  writer.Write_Float(position.y, NO_LINE_END);
  writer.Write_Float(position.z, NO_LINE_END);
  writer.Write_Float(direction.x, NO_LINE_END);
  writer.Write_Float(direction.y, LINE_END);
}

// The text goes into the middle of a one-line warning, so the line ends at its back are cut off.
std::string Located_Line(const Text_File_Parser &parser) {
  std::string located = parser.Get_Located_Line();
  while (!located.empty() && (located.back() == '\n' || located.back() == '\r')) {
    located.pop_back();
  }
  return located;
}

// False, with a warning naming the line, for a place that is no finite
// number: the camera would take it and write it into the next save.
bool Read_Placement(Text_File_Parser &parser, Vec3<float> &position, Vec2<float> &direction) {
  const std::string located = Located_Line(parser);
  parser.Read_Float(position.x, CONSUME);
  parser.Read_Float(position.y, CONSUME);
  parser.Read_Float(position.z, CONSUME);
  parser.Read_Float(direction.x, CONSUME);
  parser.Read_Float(direction.y, CONSUME);
  // isfinite refuses infinities as well as NaN, and one bad value of the five refuses the whole
  // place. By then position and direction are already overwritten, so a caller may use them only
  // when this returns true.
  for (const float value : {position.x, position.y, position.z, direction.x, direction.y}) {
    if (!std::isfinite(value)) {
      Diagnostic_Trace("Warning: %s: a camera place that is not a finite number is passed over\n", located.c_str());
      return false;
    }
  }
  return true;
}

// Reads count ids, or refuses a count larger than the ids the line holds.
bool Read_Ids(Text_File_Parser &parser, const int32_t count, std::vector<int32_t> &ids) {
  std::string word;
  // The ids are added one at a time and no room is reserved for count, so a damaged count of two
  // billion costs no memory: the loop stops at the first id that is missing. A count of 0 succeeds
  // with no ids.
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    if (!parser.Read_Word(word, PEEK) || word.empty() || !parser.Read_Int(id, CONSUME)) {
      return false;
    }
    ids.push_back(id);
  }
  return true;
}

// A count that the rest of the packet cannot hold.
bool Runs_Past(Network_Packet &packet, const uint32_t bytes) {
  // Widened to 64 bits before multiplying: 536870912 bytes times 8 is 4294967296 bits, which would
  // wrap to 0 in 32 bits and seem to fit.
  return packet.Has_Error() || static_cast<uint64_t>(bytes) * 8 > packet.Stream().Unread_Bit_Count();
}

}  // namespace

// Writers and parsers share this one table, so a keyword is read back under the same number it was
// written with. Being static, it outlives every writer and parser that is handed its address.
const Keyword_Table &Client::State_Keywords() {
  static const Keyword_Table table = {
      {STATE_GROUP, "GROUP"},
      {STATE_MISSION_OBJECTIVES_WINDOW, "MISSION_OBJECTIVES_WINDOW"},
      {STATE_END_MISSION_OBJECTIVES_WINDOW, "END_MISSION_OBJECTIVES_WINDOW"},
      {STATE_CAMERA_POSITION, "CAMERA_POSITION"},
      {STATE_STORED_CAMERA_POSITION, "STORED_CAMERA_POSITION"},
      {STATE_GAME_INTERFACE_DISABLED, "GAME_INTERFACE_DISABLED"},
      {STATE_GAME_TEXT_WINDOW, "GAME_TEXT_WINDOW"},
      {STATE_CAMERA_PATH_IN_PROGRESS, "CAMERA_PATH_IN_PROGRESS"},
      {STATE_CAMERA_INTERPOLATION_IN_PROGRESS, "CAMERA_INTERPOLATION_IN_PROGRESS"},
      {STATE_APP_TIME, "APP_TIME"},
      {STATE_GAME_TIME, "GAME_TIME"},
      {STATE_UPDATE_ID, "UPDATE_ID"},
      {STATE_DIPLOMACY_WINDOW_ENABLED, "DIPLOMACY_WINDOW_ENABLED"},
      {STATE_DIPLOMATIC_REPORT_WINDOW_ENABLED, "DIPLOMATIC_REPORT_WINDOW_ENABLED"},
      {STATE_TRIBUTES_WINDOW_ENABLED, "TRIBUTES_WINDOW_ENABLED"},
      {STATE_ATTACHED_LOOPING_SPECIAL_EFFECTS, "ATTACHED_LOOPING_SPECIAL_EFFECTS"},
      {STATE_GAME_INTERFACE_DISABLE_COUNT, "GAME_INTERFACE_DISABLE_COUNT"},
      {STATE_GAME_INTERFACE_HARD_DISABLED, "GAME_INTERFACE_HARD_DISABLED"},
  };
  return table;
}

// Sets the place at once but does not end a camera move under way; Load_State calls
// End_Camera_Move before it for that reason.
void Client::Place_Camera(const Vec3<float> &position, const Vec2<float> &direction) {
  cameraPosition = position;
  cameraDirection = direction;
}

// The flag is what makes Save_State write a stored place at all; until it is set, the line is left
// out.
void Client::Store_Camera(const Vec3<float> &position, const Vec2<float> &direction) {
  hasStoredCamera = true;
  storedCameraPosition = position;
  storedCameraDirection = direction;
}

// The frame counter and the camera's place are written every time, the rest only when there is
// something to restore. The reader must therefore manage without any of those other lines.
void Client::Save_State(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(STATE_UPDATE_ID, NO_LINE_END);
  writer.Write_Int(frameCounter, LINE_END);
  if (interfaceDisableCount > 0) {
    // Before the count, which it qualifies; an older reader passes it over
    // and takes the count as a script's.
    if (hardDisable) {
      writer.Write_Indented_Keyword(STATE_GAME_INTERFACE_HARD_DISABLED, LINE_END);
    }
    writer.Write_Indented_Keyword(STATE_GAME_INTERFACE_DISABLE_COUNT, NO_LINE_END);
    writer.Write_Int(interfaceDisableCount, LINE_END);
  }
  for (const std::unique_ptr<Client_Group> &group : groups) {
    writer.Write_Indented_Keyword(STATE_GROUP, NO_LINE_END);
    writer.Write_Int(group->Number(), NO_LINE_END);
    // Each list is its count followed by that many ids, and an empty list still writes its 0.
    // Group 3 with members 17 and 20 and the parked object 25 becomes 3 2 17 20 1 25.
    for (const std::vector<Client_Side_Object *> *const objects : {&group->Members(), &group->Parked()}) {
      writer.Write_Int(static_cast<int32_t>(objects->size()), NO_LINE_END);
      for (const Client_Side_Object *const object : *objects) {
        writer.Write_Int(object->Network_Id(), NO_LINE_END);
      }
    }
    writer.Write_Line_End(LINE_END);
  }
  Write_Placement(writer, STATE_CAMERA_POSITION, cameraPosition, cameraDirection);
  if (hasStoredCamera) {
    Write_Placement(writer, STATE_STORED_CAMERA_POSITION, storedCameraPosition, storedCameraDirection);
  }
  if (hasCameraMove) {
    writer.Write_Indented_Keyword(STATE_CAMERA_INTERPOLATION_IN_PROGRESS, NO_LINE_END);
    writer.Write_Vec3(cameraMove.position, NO_LINE_END);
    writer.Write_Vec2(cameraMove.direction, NO_LINE_END);
    writer.Write_Float(cameraMove.duration, NO_LINE_END);
    // Load_State reads this number back as the move's startOffset, so the move goes on from where
    // it was saved instead of from its beginning.
    writer.Write_Int(cameraMoveReached, NO_LINE_END);
    writer.Write_Keyword(cameraMove.gameTime ? STATE_GAME_TIME : STATE_APP_TIME, LINE_END);
  }
  const struct {
    Window_Flag window;
    int32_t keyword;
  } windows[] = {{DIPLOMACY_WINDOW, STATE_DIPLOMACY_WINDOW_ENABLED},
                 {DIPLOMATIC_REPORT_WINDOW, STATE_DIPLOMATIC_REPORT_WINDOW_ENABLED},
                 {TRIBUTES_WINDOW, STATE_TRIBUTES_WINDOW_ENABLED}};
  // These lines have no value: the keyword being there is the whole message, and a window that is
  // not enabled leaves no line.
  for (const auto &window : windows) {
    if (Is_Window_Enabled(window.window)) {
      writer.Write_Indented_Keyword(window.keyword, LINE_END);
    }
  }
  Save_Script_State(writer);
  if (const Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed()) {
    for (const Manifestation_Presentation::Saved_Looping_Effect &effect : presentation->Saved_Looping_Effects()) {
      writer.Write_Indented_Keyword(STATE_ATTACHED_LOOPING_SPECIAL_EFFECTS, NO_LINE_END);
      writer.Write_Int(effect.objectId, NO_LINE_END);
      writer.Write_Quoted_String(effect.effectName, NO_LINE_END);
      // The count goes before the points, three numbers each: two points give 2 and then six
      // numbers, which Read_State_Looping_Effects takes three at a time.
      writer.Write_Int(static_cast<int32_t>(effect.points.size()), NO_LINE_END);
      for (const Vec3<float> &point : effect.points) {
        writer.Write_Vec3(point, NO_LINE_END);
      }
      writer.Write_Line_End(LINE_END);
    }
  }
}

bool Client::Save_State(const std::string &fileName) {
  Text_File_Writer writer(fileName, &State_Keywords());
  if (!writer.OK) {
    return false;
  }
  Save_State(writer);
  writer.Flush();
  // OK is asked again after the flush, so a write that failed after the file was opened is
  // reported too.
  return writer.OK;
}

// Builds the group apart from the client's list and adds it only at the end, so a refused line
// leaves the groups as they were. Ids that name no object, or one of an unsuitable kind, are
// passed over singly without losing the others. The world's objects must therefore exist before a
// state is loaded.
void Client::Read_State_Group(Text_File_Parser &parser) {
  const std::string located = Located_Line(parser);
  int32_t number = 0;
  int32_t count = 0;
  if (!parser.Read_Int(number, CONSUME) || !parser.Read_Int(count, CONSUME)) {
    return;
  }
  // Only the digit keys make and select groups.
  if (number < 1 || number > 9) {
    Diagnostic_Trace("Warning: %s: group %d is none a key selects; the group is passed over\n", located.c_str(),
                     static_cast<int>(number));
    return;
  }
  // The members, then the objects disabled when the game was saved, which
  // wait for their enabling; a line without the second count has none.
  std::vector<int32_t> members;
  std::vector<int32_t> parked;
  std::string word;
  int32_t parkedCount = 0;
  // A line may end after the members or go on with a second count and its ids. So 3 1 17 is group
  // 3 with the member 17 and nothing parked, while 3 1 17 2 25 is refused, because the second
  // count promises two ids and one follows.
  const bool read = Read_Ids(parser, count, members) &&
                    (!parser.Read_Word(word, PEEK) || word.empty() ||
                     (parser.Read_Int(parkedCount, CONSUME) && Read_Ids(parser, parkedCount, parked)));
  if (!read) {
    Diagnostic_Trace("Warning: %s: a count is larger than the ids the line holds; the group is passed over\n",
                     located.c_str());
    return;
  }
  auto group = std::make_unique<Client_Group>();
  group->Set_Number(number);
  for (const int32_t id : members) {
    void *part = nullptr;
    Client_Side_Object *const object = Find_Object(id);
    if (object == nullptr) {
      continue;
    }
    // The order matters for an object that answers both ids: it goes in as a formation, with its
    // characters marked, and not as a single body. Both ways of adding refuse an object that is
    // not the local player's.
    if (object->Query_Interface(Client_Group::FORMATION_ID, &part)) {
      group->Add_Member_Selecting_All(object);
    } else if (object->Query_Interface(Client_Manifestation::CLIENT_MANIFESTATION_ID, &part)) {
      group->Add_Member(object);
    }
  }
  for (const int32_t id : parked) {
    void *part = nullptr;
    Client_Side_Object *const object = Find_Object(id);
    if (object != nullptr && object->Query_Interface(Client_Manifestation::CLIENT_MANIFESTATION_ID, &part)) {
      // Holds the object without marking it selected, and refuses one this group already has, so
      // an id repeated in the line does no harm.
      group->Adopt_Parked(object);
    }
  }
  // A stored group is not the selection: its members do not show selected.
  group->Select_All();
  group->Deselect_All();
  // A group of that number read twice keeps the later one.
  if (Client_Group *const old = Find_Group(number); old != nullptr && old != currentSelection) {
    std::erase_if(groups, [old](const std::unique_ptr<Client_Group> &g) { return g.get() == old; });
  }
  groups.push_back(std::move(group));
}

void Client::Read_State_Camera_Path(Text_File_Parser &parser) {
  std::string name;
  int32_t reached = 0;
  parser.Read_Quoted_String(name, CONSUME);
  parser.Read_Int(reached, CONSUME);
  // Anything other than GAME_TIME, a missing word included, counts as application time.
  const bool gameTime = parser.Read_Keyword(CONSUME) == STATE_GAME_TIME;
  std::string key = name;
  // Only A to Z are lowered, so the result does not depend on the locale and other bytes pass
  // unchanged. The name keeps its own spelling for the warning below.
  std::transform(key.begin(), key.end(), key.begin(),
                 [](const char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  const int32_t pathId = world.Camera_Path_Id(key);
  if (pathId < 0) {
    Diagnostic_Trace("The saved camera path \"%s\" is not in the game set; the camera stays.\n",
                     Printable_Text(name).c_str());
    return;
  }
  // The server restarts the path where it was, for this player.
  Network_Packet packet(13);
  // The code takes 1 byte and the three numbers 4 each, which makes the 13 given to the packet.
  const uint8_t code = MESSAGE_ASK_CAMERA_PATH;
  packet.Write_Bytes(&code, 1);
  packet.Write_Int32(pathId);
  packet.Write_Int32(reached);
  // The clock is sent as 0 for game time and 1 for application time, the reverse of the flag's own
  // value.
  packet.Write_Int32(gameTime ? 0 : 1);
  Queue_Message(world.Local_Player_Id(), packet);
}

// An effect the game set does not name, or an object that is no body,
// skips the rest of its line; a count larger than the line holds ends at
// the line's end.
void Client::Read_State_Looping_Effects(Text_File_Parser &parser) {
  int32_t id = 0;
  std::string effect;
  int32_t count = 0;
  parser.Read_Int(id, CONSUME);
  parser.Read_Quoted_String(effect, CONSUME);
  parser.Read_Int(count, CONSUME);
  Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed();
  Client_Side_Object *const object = Find_Object(id);
  if (presentation == nullptr || object == nullptr) {
    return;
  }
  Vec3<float> point{};
  // The count is tested first, so no number beyond the last counted point is consumed. A refused
  // point ends the whole line, because the points after it share the same object and effect.
  for (int32_t i = 0; i < count && Read_Point(parser, point); ++i) {
    if (!presentation->Restart_Looping_Effect(*object, effect, point)) {
      return;
    }
  }
}

// Applies each line as soon as it is read, so later lines act on what earlier ones did and nothing
// is undone if a later one is refused. Both a state file and the state sent by the server come
// through here.
void Client::Load_State(Text_File_Parser &parser) {
  // Carries the hard-disable line over to the count line after it, the order in which Save_State
  // writes the two.
  bool hardDisableRead = false;
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case STATE_UPDATE_ID:
        parser.Read_Int(frameCounter, CONSUME);
        break;
      case STATE_GROUP:
        Read_State_Group(parser);
        break;
      case STATE_CAMERA_POSITION: {
        Vec3<float> position{0.0f, 0.0f, 0.0f};
        Vec2<float> direction{0.0f, 0.0f};
        // A level file's camera is where its players start, not a saved one.
        if (Read_Placement(parser, position, direction) && !world.Level_Is_Level_File()) {
          // A move still under way would otherwise go on and take the camera away from the place
          // just read.
          End_Camera_Move();
          Place_Camera(position, direction);
        }
        break;
      }
      case STATE_STORED_CAMERA_POSITION: {
        Vec3<float> position{0.0f, 0.0f, 0.0f};
        Vec2<float> direction{0.0f, 0.0f};
        // Unlike the camera's own place, a stored one is taken from a level file as well.
        if (Read_Placement(parser, position, direction)) {
          Store_Camera(position, direction);
        }
        break;
      }
      case STATE_CAMERA_PATH_IN_PROGRESS:
        Read_State_Camera_Path(parser);
        break;
      case STATE_CAMERA_INTERPOLATION_IN_PROGRESS: {
        // The duration keeps its fraction: a 2.5 s move resumes as 2.5 s.
        Camera_Interpolation move{};
        parser.Read_Vec3(move.position, CONSUME);
        parser.Read_Vec2(move.direction, CONSUME);
        parser.Read_Float(move.duration, CONSUME);
        parser.Read_Int(move.startOffset, CONSUME);
        move.gameTime = parser.Read_Keyword(CONSUME) == STATE_GAME_TIME;
        // The CAMERA_POSITION case ends any move, so this line has to come after that one in the
        // state, as it does when Save_State writes it.
        Interpolate_Camera_To(move);
        break;
      }
      // Save_State writes the count instead of this keyword; a state that has it gets one plain
      // disabling for each such line.
      case STATE_GAME_INTERFACE_DISABLED:
        Disable_Game_Interface(false);
        break;
      case STATE_GAME_INTERFACE_DISABLE_COUNT: {
        int32_t count = 0;
        if (parser.Read_Int(count, CONSUME)) {
          // One call brings the interface into its disabled state, then the count is overwritten
          // with the saved one: a saved 3 is back at 3 after a single call. A count that does not
          // read changes nothing.
          Disable_Game_Interface(hardDisableRead);
          interfaceDisableCount = count;
        }
        break;
      }
      case STATE_GAME_INTERFACE_HARD_DISABLED:
        hardDisableRead = true;
        break;
      case STATE_DIPLOMACY_WINDOW_ENABLED:
        Enable_Window(DIPLOMACY_WINDOW);
        break;
      case STATE_DIPLOMATIC_REPORT_WINDOW_ENABLED:
        Enable_Window(DIPLOMATIC_REPORT_WINDOW);
        break;
      case STATE_TRIBUTES_WINDOW_ENABLED:
        Enable_Window(TRIBUTES_WINDOW);
        break;
      case STATE_GAME_TEXT_WINDOW:
        Read_State_Text_Window(parser);
        break;
      case STATE_ATTACHED_LOOPING_SPECIAL_EFFECTS:
        Read_State_Looping_Effects(parser);
        break;
      case STATE_MISSION_OBJECTIVES_WINDOW:
        Read_State_Objectives(parser);
        break;
      // A keyword the table knows but no case handles is passed over, and the loading goes on with
      // the next one.
      default:
        break;
    }
  }
}

// What the server's scripts have shown: the camera flight under way, the
// open text windows at their pages and the mission objectives.
void Client::Save_Script_State(Text_File_Writer &writer) const {
  // The path is saved by its name and elapsed time, not by its id. Read_State_Camera_Path looks
  // the id up again, so a save does not depend on how the game set numbers its paths.
  if (cameraPaths.Is_Playing()) {
    const Client_Camera_Path &path = cameraPaths.Current();
    writer.Write_Indented_Keyword(STATE_CAMERA_PATH_IN_PROGRESS, NO_LINE_END);
    writer.Write_Quoted_String(path.name, NO_LINE_END);
    writer.Write_Int(cameraPaths.Elapsed(), NO_LINE_END);
    // Only APPLICATION_CLOCK is written as application time; every other play mode is saved as
    // game time.
    writer.Write_Keyword(path.playMode == Client_Camera_Path::APPLICATION_CLOCK ? STATE_APP_TIME : STATE_GAME_TIME,
                         LINE_END);
  }
  // The rest belongs to the script windows; a client without them has still saved its camera
  // flight above.
  if (scriptWindows == nullptr) {
    return;
  }
  for (const Client_Script_Windows::Open_Text_Window &window : scriptWindows->Open_Text_Windows()) {
    writer.Write_Indented_Keyword(STATE_GAME_TEXT_WINDOW, NO_LINE_END);
    writer.Write_Quoted_String(window.name, NO_LINE_END);
    writer.Write_Quoted_String(window.pageKey, LINE_END);
  }
  if (!scriptWindows->Has_Objectives()) {
    return;
  }
  // The objectives form a block of their own. The closing keyword tells Read_State_Objectives
  // where it stops, and the indent is taken back before that keyword so the lines after it keep
  // their level.
  writer.Write_Indented_Keyword(STATE_MISSION_OBJECTIVES_WINDOW, LINE_END);
  writer.Indent();
  scriptWindows->Save_Objectives(writer);
  writer.Unindent();
  writer.Write_Indented_Keyword(STATE_END_MISSION_OBJECTIVES_WINDOW, LINE_END);
}

void Client::Read_State_Text_Window(Text_File_Parser &parser) {
  std::string name;
  std::string pageKey;
  parser.Read_Quoted_String(name, CONSUME);
  // The page key is one word; older saves carry it bare, ours in quotes.
  if (parser.Peek_Character() == '"') {
    parser.Read_Quoted_String(pageKey, CONSUME);
  } else {
    parser.Read_Word(pageKey, CONSUME);
  }
  // A client without script windows and a window that cannot be restored end the same way: a
  // warning, and the rest of the state is still read.
  if (scriptWindows == nullptr || !scriptWindows->Restore_Game_Text_Window(name, pageKey)) {
    Diagnostic_Trace("The saved game text window \"%s\" is not opened again\n", Printable_Text(name).c_str());
  }
}

// Once the block has begun, each way out goes through End_Block. Without it the parser would still
// be inside the block when Load_State asks for the lines after the objectives.
void Client::Read_State_Objectives(Text_File_Parser &parser) {
  if (!parser.Begin_Block(STATE_END_MISSION_OBJECTIVES_WINDOW)) {
    return;
  }
  if (scriptWindows != nullptr && scriptWindows->Load_Objectives(parser)) {
    parser.End_Block();
    return;
  }
  Diagnostic_Trace("The saved mission objectives are not shown again\n");
  // Whatever the objectives left unread of their block.
  if (parser.Get_Keyword() != END_OF_BLOCK) {
    // Called only while the end is not yet the current keyword; otherwise nothing of the block is
    // left to skip.
    parser.Skip_To_Block_End();
  }
  parser.End_Block();
}

// False means only that the file could not be opened for reading. A line refused inside the state
// does not change the result, so true does not promise that everything was restored.
bool Client::Load_State(const std::string &fileName) {
  Save_Game_Parser parser(fileName, &State_Keywords());
  if (!parser.OK) {
    return false;
  }
  Load_State(parser);
  return true;
}

// The state is written in memory: no file is left behind for another game
// in the same folder to pick up.
std::string Client::Own_State() const {
  auto *const state = new File_in_memory(L"Client State.tmp", {});
  // This function's own reference keeps the file alive after the writer is gone, since the bytes
  // are read only then.
  state->Add_Reference();
  {
    // The inner block ends the writer before the bytes are read. No Flush is called here, so text
    // the writer still holds must reach the file through its destructor.
    Text_File_Writer writer(state, &State_Keywords());
    Save_State(writer);
  }
  const std::vector<uint8_t> &bytes = state->Bytes();
  // Copied before the Release below, after which the file and its bytes may no longer exist.
  std::string text(bytes.begin(), bytes.end());
  state->Release();
  return text;
}

bool Client::Send_Client_State() {
  const std::string state = Own_State();
  // Room for the text and 12 bytes more; the code, the player's id and the size take 1 + 4 + 4 = 9
  // of them.
  Network_Packet packet(static_cast<uint32_t>(state.size()) + 12);
  const uint8_t code = MESSAGE_CLIENT_STATE;
  packet.Write_Bytes(&code, 1);
  packet.Write_Int32(world.Local_Player_Id());
  packet.Write_Int32(static_cast<int32_t>(state.size()));
  packet.Write_Bytes(state.data(), static_cast<uint32_t>(state.size()));
  Queue_Own_Message(packet);
  return true;
}

// Takes a state in the layout Send_Client_State uses after its code, followed by the save's name
// and the state's line in it. The first number is read only to step over it.
bool Client::Client_State_Message(Network_Packet &packet) {
  packet.Read_Int32();
  const uint32_t count = static_cast<uint32_t>(packet.Read_Int32());
  // Tested before the vector is made, or a damaged count would ask for that much memory. A count
  // of -1 becomes 4294967295 as unsigned and fails the same test.
  if (Runs_Past(packet, count) || count > MAX_STATE_BYTES) {
    // Where this message ends is no longer known, so nothing after it in the frame can be read as
    // a message either.
    Abandon_Rest_Of_Frame(packet);
    return false;
  }
  std::vector<uint8_t> bytes(count);
  packet.Read_Bytes(bytes.data(), count);
  // The state's warnings name the save it came from and the lines there.
  std::wstring saveName;
  packet.Read_Wide_String(saveName);
  const int32_t blockLine = packet.Read_Int32();
  if (packet.Has_Error()) {
    Abandon_Rest_Of_Frame(packet);
    return false;
  }
  // The state's own lines follow its line in the save, and the lines of a
  // save are counted in 32 bits.
  if (blockLine < 0 || blockLine > std::numeric_limits<int32_t>::max() - static_cast<int32_t>(count)) {
    Diagnostic_Trace("Warning: the server's client state names line %d of '%s', past what a save holds; not taken\n",
                     static_cast<int>(blockLine), Printable_Utf8(saveName).c_str());
    // The message has been read to its end, so only the state is dropped and the rest of the frame
    // is not abandoned.
    return false;
  }
  // The bytes move into the file here, so the vector must not be used after this line.
  Text_File_Parser parser(new File_in_memory(saveName, std::move(bytes)), &State_Keywords());
  // Set before the loading, so that a warning names the line in the save and not the line within
  // the state.
  parser.Set_Line_Number(blockLine);
  Load_State(parser);
  return true;
}

bool Client::Save_Failed_Message(Network_Packet &packet) {
  std::string text;
  packet.Read_String(text);
  if (packet.Has_Error()) {
    return false;
  }
  // Reached only when the text has been read whole, so the world is not told of a failure with
  // half a message.
  world.Save_Failed(text);
  return true;
}

// Read whole before it takes effect: a world state cut short builds nothing.
bool Client::Read_World_State(Network_Packet &packet) {
  // Serves as the upper bound for the ranged object ids in the parts that follow, which is why it
  // has to be read first.
  const int32_t last = packet.Read_Int32();
  if (packet.Has_Error() || last < 0) {
    return false;
  }
  std::vector<Client_Side_Object *> created;
  // The parts come in this order in the packet, and the first failure stops the rest. All objects
  // are made before any state is read, so a state can refer to an object listed after its own.
  const bool read = Read_Created_Objects(packet, last, created) && Read_Creation_States(packet, last) &&
                    Read_Missile_Flights(packet);
  if (!read) {
    Diagnostic_Trace("World state cut short; the %d objects it made are dropped\n", static_cast<int>(created.size()));
    // The level pointer must not outlive its object. A level that was there before this message is
    // not in created and stays.
    if (level != nullptr && std::find(created.begin(), created.end(), level) != created.end()) {
      level = nullptr;
    }
    // Only the objects this message made are deleted; those that existed before it were never put
    // in the list.
    for (Client_Side_Object *const object : created) {
      Delete_Object(object);
    }
    Abandon_Rest_Of_Frame(packet);
    return false;
  }
  CNetworkObjectList::Iterator iterator;
  // Goes over every object, also those from before this message, and only after all creation
  // states have been read.
  for (Network_Aware_Object *object = objects.First(iterator); object != nullptr; object = objects.Next(iterator)) {
    static_cast<Client_Side_Object *>(object)->Reapply_Disable();
  }
  world.Finish_World();
  return true;
}

// Reads all pairs of id and blueprint and then the level's id before it makes anything, so a
// packet cut short in this part leaves no object behind.
bool Client::Read_Created_Objects(Network_Packet &packet, const int32_t last,
                                  std::vector<Client_Side_Object *> &created) {
  const int32_t blueprints = world.Blueprint_Count();
  std::vector<std::pair<int32_t, int32_t>> list;
  for (;;) {
    const int32_t id = packet.Read_Ranged(0, last);
    if (packet.Has_Error()) {
      return false;
    }
    // An id of 0 ends the list, so 0 cannot stand for an object.
    if (id == 0) {
      break;
    }
    const int32_t blueprint = packet.Read_Ranged(0, blueprints);
    if (packet.Has_Error()) {
      return false;
    }
    list.emplace_back(id, blueprint);
  }
  const int32_t levelId = packet.Read_Ranged(0, last);
  if (packet.Has_Error()) {
    return false;
  }
  for (const auto &[id, blueprint] : list) {
    // An object already known under this id is kept as it is and not put in created, which
    // protects it from being deleted if a later part fails.
    if (Find_Object(id) != nullptr) {
      continue;
    }
    // A blueprint that gives no object is passed over here, but a creation state for its id will
    // then fail in Read_Creation_States.
    if (Client_Side_Object *const object = world.Create_Object(blueprint, id)) {
      created.push_back(object);
    }
  }
  Client_Side_Object *const levelObject = Find_Object(levelId);
  // A missing or refused level object is no failure: level keeps the value it had.
  if (levelObject != nullptr && world.Take_Level(*levelObject)) {
    level = levelObject;
  }
  return true;
}

// Only the object itself knows how long its state is. One that is missing or does not read leaves
// the start of the next unknown, so the whole world state is refused. An id of 0 ends the list.
bool Client::Read_Creation_States(Network_Packet &packet, const int32_t last) {
  for (;;) {
    const int32_t id = packet.Read_Ranged(0, last);
    if (packet.Has_Error()) {
      return false;
    }
    if (id == 0) {
      return true;
    }
    Client_Side_Object *const object = Find_Object(id);
    if (object == nullptr || !object->Read_Creation_State(packet) || packet.Has_Error()) {
      Diagnostic_Trace("World state: object %d's creation state does not read\n", static_cast<int>(id));
      return false;
    }
  }
}

// Each flight is a key, a player and whatever the world reads after them; a key of 0 ends the
// list. Keys are plain 32-bit numbers, not bounded by last as the object ids are.
bool Client::Read_Missile_Flights(Network_Packet &packet) {
  for (;;) {
    const int32_t key = packet.Read_Int32();
    if (packet.Has_Error()) {
      return false;
    }
    if (key == 0) {
      return true;
    }
    const int32_t player = packet.Read_Int32();
    if (packet.Has_Error() || !world.Read_Missile_Flight(packet, key, player)) {
      return false;
    }
  }
}
