/*
 * Gives a finder tree a name, reads it from a definition or from a reference inside another
 * definition, and runs it for a context object. References resolve to shared blueprints: role
 * words and written names are looked up in the registry, while inline kinds are interned under a
 * name made from their description. The searches keep the context on a stack while the tree runs.
 * The First and most of the Average methods try the single-object answer before they build a
 * result list.
 */
#include "gameset/Object_Finder_Blueprint.h"

#include "gameset/Object_Places.h"

#include "core/Text_File_Parser.h"
#include "gameset/Finder_Context.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder.h"

namespace {

// Maps a role word to the name of the registered blueprint that stands for it. The name must match
// the registered one, or the lookup in Parse_Reference misses.
struct Role_Word {
  int32_t keyword;
  const char *name;
};

constexpr Role_Word ROLE_WORDS[] = {
    {GSK_FINDER_SELF, "Self"},
    {GSK_FINDER_TARGET, "Target"},
    {GSK_FINDER_CONTROLLER, "Controller"},
    {GSK_FINDER_PLAYER, "Player"},
    {GSK_FINDER_CREATOR, "Creator"},
    {GSK_FINDER_ORDER_GIVER, "Order Giver"},
    {GSK_FINDER_CANDIDATE, "Candidate"},
    {GSK_FINDER_COLLISION_SUBJECT, "Collision Subject"},
    {GSK_FINDER_CHAIN_ORIGINAL_SELF, "Chain Original Self"},
    {GSK_FINDER_PACKAGE_SENDER, "Package Sender"},
    {GSK_FINDER_PACKAGE_RELATED_PARTY, "Package Related Party"},
    {GSK_FINDER_SELECTED_OBJECT, "Selected Object"},
    {GSK_FINDER_LEVEL, "Level"},
    {GSK_FINDER_USER, "User"},
    {GSK_FINDER_SEQUENCE_EXECUTOR, "Sequence Executor"},
};

// The one-line kinds that a reference may write in place of a name.
constexpr int32_t INLINE_KINDS[] = {
    GSK_FINDER_REFERENCERS,
    GSK_FINDER_SPECIFIC_ID,
    GSK_FINDER_ASSOCIATES,
    GSK_FINDER_ASSOCIATORS,
    GSK_FINDER_ALIAS,
    GSK_FINDER_DISABLED_ASSOCIATES,
    GSK_FINDER_BEING_TRANSFERRED_TO_ME,
    GSK_FINDER_METRE_RADIUS,
    GSK_FINDER_TILE_RADIUS,
    GSK_FINDER_NEAREST_TO_SATISFY,
    GSK_FINDER_WITHIN_HORIZ_DISTANCE,
};

bool Is_Inline_Kind(const int32_t keyword) {
  for (const int32_t kind : INLINE_KINDS) {
    if (kind == keyword) {
      return true;
    }
  }
  return false;
}

}  // namespace

Object_Finder_Blueprint::Object_Finder_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

Object_Finder_Blueprint::Object_Finder_Blueprint(const std::string &name) : Named_Blueprint(name) {}

// Defaulted here, where Object_Finder is a complete type, as deleting it through a unique_ptr
// requires.
Object_Finder_Blueprint::~Object_Finder_Blueprint() = default;

// Takes any keyword but an end word as the start of a finder, so it returns true even for an
// unknown word; failure is reported through OK. Nothing here sets OK back to true, so a good line
// after a bad one does not rescue the definition.
bool Object_Finder_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  const int32_t keyword = parser.Get_Keyword();
  if (keyword == GSK_END_OBJECT_FINDER_DEFINITION || keyword == END_OF_BLOCK) {
    // A definition that ends without having read a finder is invalid.
    if (finder == nullptr) {
      OK = false;
    }
    return true;
  }
  Set_Finder(Object_Finder::Create_From_Keyword(keyword, parser));
  if (finder == nullptr) {
    OK = false;
  } else {
    finder->Set_Owner(this);
  }
  return true;
}

// The one place where finder is replaced, so that fixedObject is renewed with it; a finder
// assigned directly would leave the cached kind of the old tree in use.
void Object_Finder_Blueprint::Set_Finder(std::unique_ptr<Object_Finder> newFinder) {
  finder = std::move(newFinder);
  fixedObject = finder != nullptr ? finder->Finds_Fixed_Object() : Object_Finder::Fixed_Object::NONE;
}

bool Object_Finder_Blueprint::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  if (finder == nullptr) {
    return false;
  }
  // The push has to be a named local so that it lasts until the finder has returned; a temporary
  // would end with its own statement.
  const Finder_Stack_Push push(Finder_Context::Server_Finder_Context_Stack, &context);
  return finder->Find_Server(context, results);
}

bool Object_Finder_Blueprint::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  if (finder == nullptr) {
    return false;
  }
  const Finder_Stack_Push push(Finder_Context::Client_Finder_Context_Stack, &context);
  return finder->Find_Client(context, results);
}

// Tries three forms in turn: a role word, a results word followed by a finder's name, and an
// inline kind whose parameters follow. Any other keyword gives null.
Object_Finder_Blueprint *Object_Finder_Blueprint::Parse_Reference(Text_File_Parser &parser) {
  const int32_t keyword = parser.Read_Keyword(CONSUME);
  for (const Role_Word &role : ROLE_WORDS) {
    if (role.keyword == keyword) {
      return Registry.Find_By_Name(role.name);
    }
  }
  if (keyword == GSK_FINDER_RESULTS || keyword == GSK_FINDER_RESULTS_COUNT) {
    return Find(parser);
  }
  if (Is_Inline_Kind(keyword)) {
    return Intern_Inline(keyword, parser);
  }
  return nullptr;
}

Object_Finder_Blueprint *Object_Finder_Blueprint::Find(Text_File_Parser &parser) {
  return Registry.Find_From_Parser(parser);
}

void Object_Finder_Blueprint::Collect_References(Definition_References &references) const {
  if (finder != nullptr) {
    finder->Collect_References(references);
  }
}

Object_Finder_Blueprint *Object_Finder_Blueprint::Intern_Inline(const int32_t keyword, Text_File_Parser &parser) {
  std::unique_ptr<Object_Finder> inlineFinder = Object_Finder::Create_From_Keyword(keyword, parser);
  if (inlineFinder == nullptr) {
    return nullptr;
  }
  // Must run before the name is built, since the description is the identity of the finder: two
  // references with equal text share one blueprint. A kind's Describe therefore has to include
  // every parameter that changes what it finds.
  inlineFinder->Describe();
  const std::string name = "Finder " + inlineFinder->Get_Description();
  // The first "Being Transferred To Me" registers "Finder Being Transferred To Me"; the second is
  // parsed, found here and dropped, and both references get the first blueprint.
  if (Object_Finder_Blueprint *const existing = Registry.Find_By_Name(name)) {
    return existing;
  }
  // The game set's table owns it from here, and deletes it with the set.
  auto *const blueprint = new Object_Finder_Blueprint(name);
  // The registry has not taken the blueprint on this path, so it is deleted here.
  if (!blueprint->OK || !Registry.Add_With_Name(blueprint)) {
    delete blueprint;
    return nullptr;
  }
  // The owner is set before the move, because inlineFinder is null afterwards.
  inlineFinder->Set_Owner(blueprint);
  blueprint->Set_Finder(std::move(inlineFinder));
  return blueprint;
}

namespace {

// Sums what the found objects with a spatial part have, in list order.
template <typename List>
bool Average_Found(const List &found, Vec3<float> &position, float direction[2]) {
  Vec3<float> sum{0.0f, 0.0f, 0.0f};
  float angles[2] = {0.0f, 0.0f};
  int32_t count = 0;
  for (auto *const object : found) {
    Vec3<float> at{};
    float pitch = 0.0f;
    float heading = 0.0f;
    if (Spatial_Of(*object, at, pitch, heading)) {
      sum.x += at.x;
      sum.y += at.y;
      sum.z += at.z;
      angles[0] += pitch;
      angles[1] += heading;
      ++count;
    }
  }
  // The outputs are written before the count is tested, so a false return can leave zeros in them.
  // Callers must go by the answer.
  position = sum;
  if (direction != nullptr) {
    direction[0] = angles[0];
    direction[1] = angles[1];
  }
  if (count == 0) {
    return false;
  }
  // A single object keeps its exact values. For two objects at x 2 and 6 the sum is 8 and the
  // share 0.5, which gives 4. Objects without a spatial part are not in the count and do not pull
  // the average towards zero.
  if (count > 1) {
    const float share = 1.0f / static_cast<float>(count);
    position = position.Scaled(share);
    if (direction != nullptr) {
      direction[0] *= share;
      direction[1] *= share;
    }
  }
  return true;
}

}  // namespace

Server_Side_Object *Object_Finder_Blueprint::First_Server(Server_Side_Object &context) const {
  Server_Side_Object *single = nullptr;
  // True means that the kind answers without a list, and single may still be null for nothing
  // found.
  if (Single_Server(context, single)) {
    return single;
  }
  Server_Finder_Result_List found;
  // Both tests are needed, as a finder may answer true without appending anything, and front() on
  // an empty list is undefined.
  return Find_Server(context, found) && !found.empty() ? found.front() : nullptr;
}

Client_Side_Object *Object_Finder_Blueprint::First_Client(Client_Side_Object &context) const {
  Client_Side_Object *single = nullptr;
  if (Single_Client(context, single)) {
    return single;
  }
  Client_Finder_Result_List found;
  return Find_Client(context, found) && !found.empty() ? found.front() : nullptr;
}

bool Object_Finder_Blueprint::Average_Found_Server(Server_Side_Object &context, Vec3<float> &position) const {
  Server_Finder_Result_List found;
  return Find_Server(context, found) && Average_Found(found, position, nullptr);
}

bool Object_Finder_Blueprint::Average_Position_Client(Client_Side_Object &context, Vec3<float> &position) const {
  Client_Side_Object *single = nullptr;
  if (Single_Client(context, single)) {
    // Spatial_Of also delivers the angles, which are not wanted here.
    float pitch = 0.0f;
    float heading = 0.0f;
    return single != nullptr && Spatial_Of(*single, position, pitch, heading);
  }
  Client_Finder_Result_List found;
  return Find_Client(context, found) && Average_Found(found, position, nullptr);
}

bool Object_Finder_Blueprint::Average_Facing_Server(Server_Side_Object &context, float direction[2]) const {
  Vec3<float> position{};
  return Average_Spatial_Server(context, position, direction);
}

// direction must not be null: the single-object path writes straight into its two elements, pitch
// first and heading second.
bool Object_Finder_Blueprint::Average_Spatial_Server(Server_Side_Object &context, Vec3<float> &position,
                                                     float direction[2]) const {
  Server_Side_Object *single = nullptr;
  if (Single_Server(context, single)) {
    return single != nullptr && Spatial_Of(*single, position, direction[0], direction[1]);
  }
  Server_Finder_Result_List found;
  return Find_Server(context, found) && Average_Found(found, position, direction);
}
