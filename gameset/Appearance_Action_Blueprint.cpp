/*
 * Carries out the script actions that change how objects look, whether they can be picked or
 * targeted, and what they play when idle. The constructors read the words in script order, and
 * those that look up a name clear OK and stop when it is unknown. When run, the message actions
 * write one packet and send it to the physical objects found, while the others call the server
 * object directly.
 */
#include "gameset/Appearance_Action_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Physical_Object_Blueprint.h"

namespace {

// A quoted name from a declared list, compared exactly; -1 when undeclared.
int32_t Read_Declared(Text_File_Parser &parser, const Name_Registry &names) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  return names.Find(name, true);
}

}  // namespace

void Appearance_Message_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  // Leaves before a packet is built when there is nobody to tell.
  if (found.empty()) {
    return;
  }
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  // Written before the loop, so the content cannot depend on which object receives it.
  Write_Message(packet);
  for (Server_Side_Object *const object : found) {
    void *part = nullptr;
    // The query serves only as a test for a physical object; the pointer it fills is not used.
    if (object->Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part)) {
      object->Send_Packet(packet);
    }
  }
}

Adopt_Appearance_For_Blueprint::Adopt_Appearance_For_Blueprint(Text_File_Parser &parser) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  blueprint = gameSet != nullptr ? dynamic_cast<Physical_Object_Blueprint *>(gameSet->Parse_Blueprint_Reference(parser))
                                 : nullptr;
  // Null covers both a missing game set and a reference to another kind of blueprint, for which
  // the cast fails.
  if (blueprint == nullptr) {
    OK = false;
    return;
  }
  parser.Read_Quoted_String(subtypeName, CONSUME);
  variant = Read_Declared(parser, Game_Set::Appearance_Tags);
  if (variant < 0) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Adopt_Appearance_For_Blueprint::Write_Message(Network_Packet &packet) const {
  packet.Write_Bytes(&MESSAGE_ADOPT_APPEARANCE, 1);
  // Needs a valid action, as blueprint is null after a failed parse.
  packet.Write_Int32(blueprint->Get_Id());
  packet.Write_String(subtypeName);
  packet.Write_Int32(variant);
}

void Adopt_Default_Appearance_For_Blueprint::Write_Message(Network_Packet &packet) const {
  packet.Write_Bytes(&MESSAGE_ADOPT_APPEARANCE, 1);
  // Takes the place of the blueprint id under the same message byte, and no subtype or variant
  // follows. A reader has to test this number before reading on.
  packet.Write_Int32(-1);
}

void Shadow_Blueprint::Write_Message(Network_Packet &packet) const {
  const uint8_t value = on ? 1 : 0;
  packet.Write_Bytes(&MESSAGE_SHADOW, 1);
  packet.Write_Bytes(&value, 1);
}

Switch_Appearance_Blueprint::Switch_Appearance_Blueprint(Text_File_Parser &parser)
    : variant(Read_Declared(parser, Game_Set::Appearance_Tags)) {
  if (variant < 0) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Switch_Appearance_Blueprint::Act(Server_Side_Object &object) const { object.Switch_Appearance(variant); }

Switch_Footprint_Blueprint::Switch_Footprint_Blueprint(Text_File_Parser &parser)
    : footprint(Footprint_Blueprint::Registry.Find_From_Parser(parser)) {
  if (footprint == nullptr) {
    OK = false;
  }
}

void Switch_Footprint_Blueprint::Execute(Server_Side_Object *const context) {
  if (context != nullptr) {
    context->Switch_Footprint(footprint);
  }
}

Display_Flag_Blueprint::Display_Flag_Blueprint(Text_File_Parser &parser) {
  int32_t value = 0;
  parser.Read_Int(value, CONSUME);
  // Any number but 0 sets the flag, so 2 and -1 count as true.
  flag = value != 0;
  Read_Own_Finder(parser);
}

void Set_Renderable_Blueprint::Act(Server_Side_Object &object) const {
  object.Set_Renderable(flag);
  // The later action wins: SET_RENDERABLE 1 after SET_SELECTABLE 0 makes the object selectable
  // again. A visible object that cannot be picked needs SET_SELECTABLE 0 second.
  object.Set_Selectable(flag);
}

void Set_Selectable_Blueprint::Act(Server_Side_Object &object) const { object.Set_Selectable(flag); }

void Set_Targetable_Blueprint::Act(Server_Side_Object &object) const { object.Set_Targetable(flag); }

Play_Animation_If_Idle_Blueprint::Play_Animation_If_Idle_Blueprint(Text_File_Parser &parser) {
  const int32_t index = Read_Declared(parser, Game_Set::Animation_Tags);
  // Tested before the cast, which would turn 256 into 0, a valid tag, and 255 into the value for
  // none.
  if (index < 0 || index > MAX_TAG) {
    OK = false;
    return;
  }
  tag = static_cast<uint8_t>(index);
  Read_Own_Finder(parser);
}

void Play_Animation_If_Idle_Blueprint::Act(Server_Side_Object &object) const { object.Play_Animation_If_Idle(tag); }
