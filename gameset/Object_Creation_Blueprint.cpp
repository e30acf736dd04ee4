/*
 * Reads an object creation block and, when run for a context object, makes server objects of its
 * type or forms existing characters into a formation. Create_Objects finds the type once, then
 * repeats Create_Formation or Create_One; the latter makes an object, sets it up and brings it to
 * life. Scripts run on the way can destroy the context or the new object, so both are held by back
 * references. Release_Safe_Reference clears the pointer to a lost object, and the code looks at
 * the stack or slot again after running scripts.
 */
#include "gameset/Object_Creation_Blueprint.h"

#include "clientserver/Server.h"
#include "clientserver/Server_Directional.h"
#include "clientserver/Server_Manifestation.h"
#include "clientserver/Server_Positional.h"
#include "core/Diagnostic_Trace.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_File_Parser.h"
#include "gameset/Behaviour_Role_Stacks.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Finder_Result_List.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Manifestor_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Object_Places.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "gameset/Running_Context_Stack.h"
#include "gameset/World_Making_Services.h"
#include "terrain/Landscape.h"
#include "v/Structures/Spatial.h"

namespace {

// Adding and releasing must use the same reason, and Release_Safe_Reference accepts no other.
constexpr int32_t CREATION_REASON = Safe_Reference_Reason_Table::UNSPECIFIED;

// A place and a heading to compute a creation place into.
class Creation_Place : public Spatial {};

// The cast from void is unchecked, so Part has to be the type that interfaceId stands for. Null
// when the object does not offer that interface.
template <typename Part>
Part *Creation_Part_Of(Server_Side_Object &object, const int32_t interfaceId) {
  void *part = nullptr;
  return object.Query_Interface(interfaceId, &part) ? static_cast<Part *>(part) : nullptr;
}

}  // namespace

void World_Making_Services::Trace_Missing(const char *const kind, const std::string &name) {
  Diagnostic_Trace("%s \"%s\" did nothing: no world making services are installed\n", kind, name.c_str());
}

Object_Creation_Blueprint::Object_Creation_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

Object_Creation_Blueprint::~Object_Creation_Blueprint() = default;

// One stack serves all object creations. A run started from within another pushes its own context
// on top and pops it before the outer run goes on.
Running_Context_Stack &Object_Creation_Blueprint::Context_Stack() {
  static Running_Context_Stack stack;
  return stack;
}

bool Object_Creation_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_CONTROLLER:
      controller = Object_Finder_Blueprint::Parse_Reference(parser);
      return true;
    case GSK_NUMBER_TO_CREATE:
      Read_Number_To_Create(parser);
      return true;
    case GSK_CREATE_AT:
      Read_Place(parser);
      return true;
    case GSK_TYPE_TO_CREATE:
      Read_Type(parser);
      return true;
    case GSK_MAPPED_TYPE_TO_CREATE:
      Read_Mapped_Type(parser);
      return true;
    case GSK_SUBORDINATES:
      subordinates = Object_Finder_Blueprint::Parse_Reference(parser);
      return true;
    case GSK_NAME_FOR_NEW_OBJECT:
      parser.Read_Quoted_String(nameForNewObject, CONSUME);
      return true;
    case GSK_POST_CREATION_SEQUENCE:
      postCreationSequence.Read(parser, GSK_END_POST_CREATION_SEQUENCE);
      return true;
    case GSK_MATCH_APPEARANCE_OF:
      appearanceSource = Object_Finder_Blueprint::Parse_Reference(parser);
      return true;
    // The checks wait for the end of the block because its lines may come in any order.
    case END_OF_BLOCK:
      Validate();
      return Named_Blueprint::Parse_Keyword(parser);
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

void Object_Creation_Blueprint::Read_Type(Text_File_Parser &parser) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  Blueprint *const read = gameSet != nullptr ? gameSet->Parse_Blueprint_Reference(parser) : nullptr;
  // A cast of null gives null, so a missing game set, a reference that yields nothing and a
  // blueprint of another kind all end in the same test.
  typeToCreate = dynamic_cast<Manifestor_Blueprint *>(read);
  if (typeToCreate == nullptr) {
    OK = false;
  }
}

void Object_Creation_Blueprint::Read_Mapped_Type(Text_File_Parser &parser) {
  std::string tag;
  parser.Read_Quoted_String(tag, CONSUME);
  // The tag must match byte for byte, case included.
  mappedTypeTag = Game_Set::Type_Tags.Find(tag, true);
  mappedTypeSource = Object_Finder_Blueprint::Parse_Reference(parser);
  if (mappedTypeTag < 0 || mappedTypeSource == nullptr) {
    OK = false;
  }
}

// Only the first place counts; later lines are not even read.
void Object_Creation_Blueprint::Read_Place(Text_File_Parser &parser) {
  if (placeRead) {
    return;
  }
  // Set before the place is read, so an invalid first line uses up the only chance too.
  placeRead = true;
  place = Position_Determination_Blueprint::Create_From_Parser(parser);
  if (place == nullptr) {
    OK = false;
  }
}

// Each object made takes a network id for good, even one deleted at once
// for want of a place.
void Object_Creation_Blueprint::Read_Number_To_Create(Text_File_Parser &parser) {
  parser.Read_Int(numberToCreate, CONSUME);
  // Only the upper end is cut. Zero or a negative number stays, and the loop in Create_Objects
  // then makes no pass.
  if (numberToCreate > MAX_NUMBER_TO_CREATE) {
    Diagnostic_Trace("Warning: object creation \"%s\" makes %d objects at a time, cut to %d\n", Get_Name().c_str(),
                     static_cast<int>(numberToCreate), static_cast<int>(MAX_NUMBER_TO_CREATE));
    numberToCreate = MAX_NUMBER_TO_CREATE;
  }
}

// Reports the first fault it meets. Either way of naming a type is enough; a formation reached
// through a mapped type is not seen here, so Create_Formation tests for subordinates again.
void Object_Creation_Blueprint::Validate() {
  const char *fault = nullptr;
  if (controller == nullptr) {
    fault = "it names no CONTROLLER";
  } else if (dynamic_cast<const Formation_Blueprint *>(typeToCreate) != nullptr && subordinates == nullptr) {
    fault = "a formation needs SUBORDINATES to form it";
  } else if (typeToCreate == nullptr && (mappedTypeTag < 0 || mappedTypeSource == nullptr)) {
    fault = "it names no TYPE_TO_CREATE nor MAPPED_TYPE_TO_CREATE";
  }
  if (fault != nullptr) {
    Diagnostic_Trace("Object creation \"%s\" is invalid: %s.\n", Get_Name().c_str(), fault);
    OK = false;
  }
}

// Pushes the context on both stacks, makes up to numberToCreate passes and pops both again.
// Nothing between may return early, or the stacks would be left out of step. The budget is asked
// last in the loop's condition, so a pass already ruled out by the count or a lost context spends
// none.
void Object_Creation_Blueprint::Create_Objects(Server_Side_Object &context) {
  World_Making_Services *const world = World_Making_Services::Get();
  if (world == nullptr) {
    World_Making_Services::Trace_Missing("Object creation", Get_Name());
    return;
  }
  Running_Context_Stack &stack = Context_Stack();
  stack.Push(&context);
  // If the context is destroyed during the run, Release_Safe_Reference clears its stack entry and
  // gives this reference back at that moment.
  context.Add_Back_Reference(this, CREATION_REASON, __LINE__, __FILE__);
  // The new objects' scripts know the context as their creator.
  Behaviour_Role_Stacks::Creator_Stack.push_back(&context);
  if (Manifestor_Blueprint *const type = Type_For(context)) {
    const auto *const formation = dynamic_cast<const Formation_Blueprint *>(type);
    const char *lacked = nullptr;
    // A run whose context is destroyed by a new object's script stops there.
    for (int32_t made = 0; made < numberToCreate && stack.Top() != nullptr && Action_Sequence::Spend_Budget();
         ++made) {
      if (formation != nullptr) {
        Create_Formation(*world, context, *formation);
      } else if (const char *const why = Create_One(*world, context, *type); lacked == nullptr) {
        // Create_One is called in the initialiser of the if, so it runs on every such pass; only
        // the storing depends on lacked. The first reason is therefore the one told.
        lacked = why;
      }
    }
    // Told once a run: a tool or test running without a level or a player
    // would otherwise see its creations make nothing and never know why.
    if (lacked != nullptr) {
      Diagnostic_Trace("Object creation \"%s\" made no object: %s.\n", Get_Name().c_str(), lacked);
    }
  }
  Behaviour_Role_Stacks::Creator_Stack.pop_back();
  // Null here means that the context is gone and its reference already given back, so it is not
  // released twice.
  if (Safe_Reference_Target *const still = stack.Pop()) {
    still->Release_Back_Reference(this, CREATION_REASON, __LINE__, __FILE__);
  }
}

// A fixed type wins over a mapped one. Otherwise the first object found by the source leads
// through its manifestation to its blueprint, which is asked for the tag. Null when any step finds
// nothing, and the run then makes no object.
Manifestor_Blueprint *Object_Creation_Blueprint::Type_For(Server_Side_Object &context) const {
  if (typeToCreate != nullptr) {
    return typeToCreate;
  }
  Server_Side_Object *const source = mappedTypeSource != nullptr ? mappedTypeSource->First_Server(context) : nullptr;
  auto *const manifestation =
      source != nullptr ? Creation_Part_Of<Server_Manifestation>(*source, Server_Manifestation::SERVER_MANIFESTATION_ID) : nullptr;
  const Manifestor_Blueprint *const blueprint = manifestation != nullptr ? manifestation->Blueprint() : nullptr;
  return blueprint != nullptr ? blueprint->Find_Type_Tag_Blueprint(mappedTypeTag) : nullptr;
}

void Object_Creation_Blueprint::Create_Formation(World_Making_Services &world, Server_Side_Object &context,
                                                 const Formation_Blueprint &formation) {
  const Command_Blueprint *const command = formation.Get_Formation_Command();
  const int32_t type = command != nullptr ? command->Get_Formation_Type() : Command_Blueprint::FORMATION_UNKNOWN;
  // A mapped type can bring a formation to this point without subordinates, which Validate could
  // not know.
  if (type == Command_Blueprint::FORMATION_UNKNOWN || subordinates == nullptr || controller == nullptr) {
    return;
  }
  Server_Side_Object *parent = controller->First_Server(context);
  // The context stands in when the controller finder finds none, whereas Create_One gives up its
  // object in that case.
  if (parent == nullptr) {
    parent = &context;
  }
  Server_Finder_Result_List found;
  subordinates->Find_Server(context, found);
  std::vector<Server_Side_Object *> members;
  for (Server_Side_Object *const object : found) {
    if (!Answers(*object, Object_Interface::CHARACTER)) {
      continue;
    }
    world.Cancel_All_Orders(*object);
    members.push_back(object);
  }
  if (members.empty()) {
    return;
  }
  Server_Side_Object *const made = world.Create_Formation(context, members, type, parent);
  // The sequence runs once for the formation, not for each member.
  if (made != nullptr && !postCreationSequence.Empty()) {
    postCreationSequence.Execute(made);
  }
}

// Returns a reason worth telling, else null. Null does not prove success: an object deleted for
// want of a place gives null as well.
const char *Object_Creation_Blueprint::Create_One(World_Making_Services &world, Server_Side_Object &context,
                                                  Manifestor_Blueprint &type) {
  int32_t networkId = 0;
  if (!world.Take_Network_Id(networkId)) {
    return "there is no level to give it a network id";
  }
  Server_Side_Object *const object = type.Create_Server_Object(static_cast<uint32_t>(networkId));
  if (object == nullptr) {
    return "its kind makes no server object";
  }
  // An index is kept because a nested creation can grow the vector and move its entries. If the
  // outer object has slot 0, a nested one takes slot 1 and Let_Go(1) shrinks the vector to one
  // entry, leaving slot 0 as it was.
  const size_t slot = beingCreated.size();
  beingCreated.push_back(object);
  object->Add_Back_Reference(this, CREATION_REASON, __LINE__, __FILE__);
  object->Add_Blueprint_Reactions();
  if (const Set_Up_Result result = Set_Up(world, context, *object); result != Set_Up_Result::PLACED) {
    // Deleted before any client heard of it.
    Let_Go(slot);
    // Let_Go has already given the back reference back, so the object is deleted with none of this
    // blueprint's left on it.
    delete object;
    return result == Set_Up_Result::NO_CONTROLLER ? "its CONTROLLER finds none to take it" : nullptr;
  }
  Bring_To_Life(slot);
  Let_Go(slot);
  return nullptr;
}

Object_Creation_Blueprint::Set_Up_Result Object_Creation_Blueprint::Set_Up(World_Making_Services &world,
                                                                           Server_Side_Object &context,
                                                                           Server_Side_Object &object) const {
  Creation_Place at;
  // The context's own place and angles are the starting values that a CREATE_AT place computes
  // into.
  const bool fromContext = Spatial_Of(context, at.position, at.pitch, at.heading);
  // An object with no place in the world is done here, before the steps for name, controller and
  // ground.
  if (!Answers(object, Object_Interface::SPATIAL)) {
    return Set_Up_Result::PLACED;
  }
  // With a CREATE_AT place its own result decides, even if the context has no position. Without
  // one, the context must have a position.
  if (place != nullptr ? !place->Compute(context, at) : !fromContext) {
    return Set_Up_Result::NO_PLACE;
  }
  const Landscape *const landscape = Landscape::Current();
  // Tests x and z only; with no landscape loaded there are no bounds to test.
  if (landscape != nullptr && !landscape->Contains(at.position.x, at.position.z)) {
    return Set_Up_Result::NO_PLACE;
  }
  if (!nameForNewObject.empty()) {
    object.Set_Name(nameForNewObject);
  }
  if (Server_Side_Object *const holder = controller != nullptr ? controller->First_Server(context) : nullptr) {
    holder->Adopt(&object);
  }
  // Asks the object itself, which covers both a finder that found no holder and an adoption that
  // gave it no controller.
  if (object.Controller() == nullptr) {
    return Set_Up_Result::NO_CONTROLLER;
  }
  const float angles[2] = {at.pitch, at.heading};
  Place_On_Ground(world, object, at.position, angles);
  return Set_Up_Result::PLACED;
}

void Object_Creation_Blueprint::Place_On_Ground(World_Making_Services &world, Server_Side_Object &object,
                                               const Vec3<float> &at, const float angles[2]) const {
  if (auto *const directional = Creation_Part_Of<Server_Directional>(object, Server_Directional::SERVER_DIRECTIONAL_ID)) {
    directional->Set_Facing(angles, true);
  }
  Vec3<float> ground = at;
  // If the world does not set the body down, the height comes from the landscape at x and z. With
  // no landscape either, the computed height stays.
  if (!world.Set_Body_Down(object, appearanceSource, ground)) {
    if (const Landscape *const landscape = Landscape::Current()) {
      ground.y = landscape->Height_At(false, at.x, at.z);
    }
  }
  if (auto *const positional = Creation_Part_Of<Server_Positional>(object, Server_Positional::SERVER_POSITIONAL_ID)) {
    positional->Set_Position(ground, true);
  }
}

// Each step may run scripts that destroy the object, so the slot is read anew before the next one.
// The order is announcement, Start, post-creation sequence, spawn event.
void Object_Creation_Blueprint::Bring_To_Life(const size_t slot) {
  Server_Side_Object *const object = beingCreated[slot];
  if (Server *const server = Server::Instance()) {
    server->Announce_Object(*object);
  }
  object->Start();
  if (beingCreated[slot] != nullptr && !postCreationSequence.Empty()) {
    postCreationSequence.Execute(beingCreated[slot]);
  }
  if (beingCreated[slot] != nullptr) {
    beingCreated[slot]->Raise_Event(EVENT_ON_SPAWN, nullptr);
  }
}

// An empty slot means that the object was destroyed and its reference released then. The resize
// drops this slot and any above it, so slots must be let go in reverse order of creation.
void Object_Creation_Blueprint::Let_Go(const size_t slot) {
  if (Server_Side_Object *const object = beingCreated[slot]) {
    object->Release_Back_Reference(this, CREATION_REASON, __LINE__, __FILE__);
  }
  beingCreated.resize(slot);
}

// Gives up one reference per call, matching one Add_Back_Reference. The context stack is searched
// first, then the objects being created; a target found in neither is reported as unknown.
bool Object_Creation_Blueprint::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != CREATION_REASON) {
    return Report_Unknown_Safe_Reference(reason);
  }
  if (Context_Stack().Clear_First(target)) {
    target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
    return true;
  }
  for (Server_Side_Object *&object : beingCreated) {
    if (object != nullptr && static_cast<Safe_Reference_Target *>(object) == target) {
      // Emptied and not erased, so the slot numbers held by runs in progress stay right.
      object = nullptr;
      target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
      return true;
    }
  }
  return Report_Unknown_Safe_Reference(reason);
}
