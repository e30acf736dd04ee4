/*
 * Reads a radius value and two optional filters, then searches around the context on the server;
 * the client side finds nothing. The search prefers the near-object lookup and measures distances
 * itself, and falls back to the landscape's tiles when the lookup does not answer. On either path
 * a candidate must differ from the context, be live and pass Accept, which combines the player
 * relation with the object class. Parse has to succeed before a search, as the radius is used
 * without a check.
 */
#include "gameset/Object_Finder_Metre_Radius.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Finder_Admission.h"
#include "gameset/Finder_Context.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Places.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "terrain/Landscape_Tile_Grid.h"
#include "terrain/Server_Landscape.h"

#include <cmath>
#include <vector>

namespace {

// The ladder's status at which players are at war.
constexpr int32_t HOSTILE_STATUS = 2;

// Turns a keyword into a player filter. A word that names none gives ANY_PLAYER, which Parse takes
// as the sign that the word belongs to the next setting.
int32_t Player_Filter_Of(const int32_t keyword) {
  switch (keyword) {
    case GSK_SAME_PLAYER_UNITS:
      return Object_Finder_Metre_Radius::SAME_PLAYER_UNITS;
    case GSK_ALLIED_UNITS:
      return Object_Finder_Metre_Radius::ALLIED_UNITS;
    case GSK_ENEMY_UNITS:
      return Object_Finder_Metre_Radius::ENEMY_UNITS;
    case GSK_ORIGINAL_SAME_PLAYER_UNITS:
      return Object_Finder_Metre_Radius::ORIGINAL_SAME_PLAYER_UNITS;
    case GSK_ORIGINAL_ALLIED_UNITS:
      return Object_Finder_Metre_Radius::ORIGINAL_ALLIED_UNITS;
    case GSK_ORIGINAL_ENEMY_UNITS:
      return Object_Finder_Metre_Radius::ORIGINAL_ENEMY_UNITS;
    default:
      return Object_Finder_Metre_Radius::ANY_PLAYER;
  }
}

// An unknown word gives ANY_CLASS, so it widens the search instead of failing the parse.
int32_t Class_Filter_Of(const int32_t keyword) {
  switch (keyword) {
    case GSK_CHARACTERS_ONLY:
      return Object_Finder_Metre_Radius::CHARACTERS_ONLY;
    case GSK_BUILDINGS_ONLY:
      return Object_Finder_Metre_Radius::BUILDINGS_ONLY;
    case GSK_CHARACTERS_AND_BUILDINGS_ONLY:
      return Object_Finder_Metre_Radius::CHARACTERS_AND_BUILDINGS_ONLY;
    default:
      return Object_Finder_Metre_Radius::ANY_CLASS;
  }
}

}  // namespace

bool Object_Finder_Metre_Radius::Parse(Text_File_Parser &parser) {
  if (!Read_Value(parser, radius)) {
    return false;
  }
  // The word is peeked first because the player filter may be left out. With GSK_BUILDINGS_ONLY
  // straight after the radius, this yields ANY_PLAYER, the word stays unread, and the class filter
  // below picks it up.
  playerFilter = Player_Filter_Of(parser.Read_Keyword(PEEK));
  if (playerFilter != ANY_PLAYER) {
    parser.Read_Keyword(CONSUME);
  }
  classFilter = Class_Filter_Of(parser.Read_Keyword(CONSUME));
  return true;
}

bool Object_Finder_Metre_Radius::Find_Client(Client_Side_Object &, Client_Finder_Result_List &) const { return false; }

// Objects without a player stand in no relation to anyone: every player
// filter leaves them out, and a reference without a player finds nothing
// through one.
bool Object_Finder_Metre_Radius::Accept_Player(Server_Side_Object &context, Server_Side_Object &candidate) const {
  if (playerFilter == ANY_PLAYER) {
    return true;
  }
  // Filters 4 to 6 compare with the object on top of the finder context stack, and filters 1 to 3
  // with the context of this search. The two can differ when finders are nested.
  Server_Side_Object *const reference =
      playerFilter >= ORIGINAL_SAME_PLAYER_UNITS ? Finder_Stack_Top(Finder_Context::Server_Finder_Context_Stack)
                                                 : &context;
  Server_Side_Object *const own = reference != nullptr ? reference->Owner() : nullptr;
  Server_Side_Object *const other = candidate.Owner();
  if (own == nullptr || other == nullptr) {
    return false;
  }
  // Folds the original variants onto the plain relations, so that one switch serves both: 4
  // becomes 1, 5 becomes 2 and 6 becomes 3.
  const int32_t relation = playerFilter > ENEMY_UNITS ? playerFilter - ENEMY_UNITS : playerFilter;
  // Objects of one owner satisfy the same-player and the allied filter alike, and no diplomatic
  // status is asked for them.
  if (own == other) {
    return relation != ENEMY_UNITS;
  }
  const int32_t status = Finder_Role_Sources::Current().Diplomatic_Status(*own, *other);
  switch (relation) {
    case SAME_PLAYER_UNITS:
      return false;
    case ALLIED_UNITS:
      return status != HOSTILE_STATUS;
    default:
      return status >= HOSTILE_STATUS;
  }
}

// Armies are refused before any filter is looked at, so even ANY_PLAYER with ANY_CLASS leaves them
// out. The class filter then asks the candidate which interfaces it answers to.
bool Object_Finder_Metre_Radius::Accept(Server_Side_Object &context, Server_Side_Object &candidate) const {
  if (Answers(candidate, Object_Interface::ARMY) || !Accept_Player(context, candidate)) {
    return false;
  }
  switch (classFilter) {
    case CHARACTERS_ONLY:
      return Answers(candidate, Object_Interface::CHARACTER);
    case BUILDINGS_ONLY:
      return Answers(candidate, Object_Interface::BUILDING);
    case CHARACTERS_AND_BUILDINGS_ONLY:
      return Answers(candidate, Object_Interface::CHARACTER) || Answers(candidate, Object_Interface::BUILDING);
    default:
      return true;
  }
}

bool Object_Finder_Metre_Radius::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  Vec3<float> centre{};
  float pitch = 0.0f;
  float heading = 0.0f;
  if (!Spatial_Of(context, centre, pitch, heading)) {
    return false;
  }
  const float r = radius->Evaluate_Server(context);
  // Written as a negated comparison so that a radius that is not a number is turned away together
  // with zero and negative ones.
  if (!(r > 0.0f)) {
    return false;
  }
  bool appended = false;
  // The strip of the lookup holds many more objects than the circle: the
  // distance, the cheapest test, goes first. The list is kept from search
  // to search, as nothing in the loop searches again.
  thread_local std::vector<Finder_Role_Sources::Near_Object> near;
  // The list outlives the call, so what the previous search on this thread left in it has to go
  // first.
  near.clear();
  if (Finder_Role_Sources::Current().Collect_Near(context, static_cast<int32_t>(r), near)) {
    // Distances are compared squared, which spares a root per object. With a radius of 10 the
    // reach is 100, and an object offset by 6, 0 and 8 gives 36 + 64 = 100 and is still inside.
    const float reach = r * r;
    for (const Finder_Role_Sources::Near_Object &found : near) {
      Server_Side_Object *const candidate = found.object;
      const Vec3<float> &at = found.position;
      const Vec3<float> d{at.x - centre.x, at.y - centre.y, at.z - centre.z};
      if (d.Dot(d) <= reach && candidate != &context && Finder_Admission::Is_Live(*candidate) &&
          Accept(context, *candidate)) {
        results.push_back(candidate);
        appended = true;
      }
    }
    return appended;
  }
  // Without the lookup the tiles around stand in for the distance.
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (landscape == nullptr) {
    return false;
  }
  // Rounded up so that a partly covered tile counts as a whole one: a product of 2.1 searches 3
  // tiles.
  const auto tiles = static_cast<uint32_t>(std::ceil(r * Landscape_Tile_Grid::TILES_PER_UNIT));
  Server_Landscape::Object_Set found;
  landscape->Find_Objects_In_Tile_Radius(centre, tiles, tiles, found);
  for (Server_Side_Object *const candidate : found) {
    // The same conditions as above without a distance, since this path works in whole tiles.
    if (candidate != &context && Finder_Admission::Is_Live(*candidate) && Accept(context, *candidate)) {
      results.push_back(candidate);
      appended = true;
    }
  }
  return appended;
}
