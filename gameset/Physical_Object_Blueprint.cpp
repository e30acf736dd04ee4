/*
 * Loads the description of an entity kind with a body in the world and answers questions about it
 * during play. Parse_Keyword takes the lines of the kind's body one at a time, and Late_Resolve
 * then makes sure there is a subtype to draw looks from. The remaining methods read that state:
 * they choose subtypes and appearances, work out scales and idle times, test positions and draw
 * the decal rings. Random choices share Global_Random, so the number and order of draws affect
 * every later user of that generator.
 */
#include "gameset/Physical_Object_Blueprint.h"

#include "core/Lcg_Random.h"
#include "core/Vec2.h"
#include "core/Text_File_Parser.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Physical_Subtype_Blueprint.h"
#include "gameset/Game_Set_Services.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "terrain/Landscape.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"


// Manifestor_Blueprint is a virtual base, so a class derived from this one must initialise it
// itself; the initialiser here then has no effect. The entity folder has to be complete before any
// subtype is built, because each subtype starts its own folder from it.
Physical_Object_Blueprint::Physical_Object_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (gameSet != nullptr) {
    entityFolder = gameSet->Get_Current_Folder();
  }
  std::string subFolder;
  parser.Read_Quoted_String(subFolder, CONSUME);
  // The two parts are joined as they stand, with no separator put between them.
  entityFolder += subFolder;
}

// Gives back the sprite reference that Parse_Ring kept for each ring. The radius expressions are
// freed by their unique_ptr.
Physical_Object_Blueprint::~Physical_Object_Blueprint() {
  Game_Set_Services *const services = Game_Set::Get_Services();
  for (Ring *const ring : {&selectionRing, &stampdownRing}) {
    if (ring->sprite != nullptr && services != nullptr) {
      services->Free_Sprite(ring->sprite);
    }
  }
}

// Tries the flags, then the keywords with values, then the base class. A helper that returns false
// leaves the keyword to the next in line, which is also how a ring that Parse_Ring refuses reaches
// Manifestor_Blueprint.
bool Physical_Object_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  if (Parse_Flag_Keyword(parser) || Parse_Value_Keyword(parser)) {
    return true;
  }
  return Manifestor_Blueprint::Parse_Keyword(parser);
}

// Sorts flag keywords into two kinds: flagRead ones are followed by a boolean in the text, flagSet
// ones turn the flag on by their mere presence. A new flag must go to the right pointer, or the
// parser would read a word too many or too few.
bool Physical_Object_Blueprint::Parse_Flag_Keyword(Text_File_Parser &parser) {
  bool *flagRead = nullptr;
  bool *flagSet = nullptr;
  switch (parser.Get_Keyword()) {
    case GSK_OBJECT_IS_RENDERABLE: flagRead = &renderable; break;
    case GSK_OBJECT_IS_SELECTABLE: flagRead = &selectable; break;
    case GSK_OBJECT_IS_TARGETABLE: flagRead = &targetable; break;
    case GSK_DISPLAY_ON_MINIMAP: flagRead = &shownOnMinimap; break;
    case GSK_HIDDEN_BY_FOG_OF_WAR: flagRead = &hiddenByFogOfWar; break;
    case GSK_AVAILABLE_FOR_STAMPDOWN: flagRead = &availableForStampdown; break;
    case GSK_USE_PATHFINDING: flagRead = &usesPathfinding; break;
    case GSK_CAN_BE_BUILT_UPON: flagRead = &canBeBuiltUpon; break;
    case GSK_FACE_TOWARDS_AFTER_MOVEMENT: flagRead = &facesTargetAfterMovement; break;
    case GSK_HAS_DYNAMIC_SHADOW: flagRead = &dynamicShadow; break;
    case GSK_HAS_STATIC_SHADOW: flagRead = &staticShadow; break;
    case GSK_PERPENDICULAR_TO_LANDSCAPE: flagRead = &perpendicularToLandscape; break;
    case GSK_COLLIDABLE: flagRead = &collidable; break;
    case GSK_RANDOMIZE_STAMPDOWN_ORIENTATION: flagSet = &randomizeStampdownOrientation; break;
    case GSK_SHEAR_MODEL: flagSet = &shearModel; break;
    case GSK_FLOATS_ON_WATER: flagSet = &floatsOnWater; break;
    case GSK_IGNORE_FRIENDLY_MISSILE_COLLISION: flagSet = &ignoresFriendlyMissileCollision; break;
    case GSK_IGNORE_ALL_MISSILE_COLLISION: flagSet = &ignoresAllMissileCollision; break;
    case GSK_GENERATE_SIGHT_RANGE_EVENTS: flagSet = &generatesSightRangeEvents; break;
    case GSK_RECEIVE_SIGHT_RANGE_EVENTS: flagSet = &receivesSightRangeEvents; break;
    default: return false;
  }
  // Unknown keywords have already returned, so exactly one of the two pointers is set here.
  if (flagRead != nullptr) {
    parser.Read_Bool(*flagRead, CONSUME);
  } else {
    *flagSet = true;
  }
  return true;
}

bool Physical_Object_Blueprint::Parse_Value_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_DISABLE_IDLE_ANIMATIONS:
      idleAnimationsEnabled = false;
      return true;
    case GSK_MINIMAP_BRIGHTNESS:
      parser.Read_Int(minimapBrightness, CONSUME);
      return true;
    case GSK_IGNORE_ON_MACHINE_SPEC_BELOW:
      parser.Read_Int(ignoreBelowMachineSpec, CONSUME);
      return true;
    case GSK_AVERAGE_IDLE_INTERVAL_AND_VARIATION: {
      float average = 0.0f;
      float variation = 0.0f;
      parser.Read_Float(average, CONSUME);
      parser.Read_Float(variation, CONSUME);
      // Stored as lower end and width, so that Random_Idle_Interval needs one draw. An average of
      // 40 with a variation of 10 gives a base of 30 and a spread of 20, which are also the
      // defaults, for intervals from 30 to 50.
      idleIntervalBase = average - variation;
      idleIntervalSpread = 2.0f * variation;
      return true;
    }
    case GSK_BOUNDING_VOLUME:
      Parse_Bounding_Volume(parser);
      return true;
    case GSK_SCALE_APPEARANCE:
      // The flag tells readers of the scale that a line was given; without it they leave this
      // factor out.
      appearanceScaleGiven = true;
      parser.Read_Vec3(appearanceScale, CONSUME);
      return true;
    case GSK_VARY_X_SCALE:
      Parse_Vary_Scale(parser, variationLower.x, variationUpper.x);
      return true;
    case GSK_VARY_Y_SCALE:
      Parse_Vary_Scale(parser, variationLower.y, variationUpper.y);
      return true;
    case GSK_VARY_Z_SCALE:
      Parse_Vary_Scale(parser, variationLower.z, variationUpper.z);
      return true;
    case GSK_MINIMAP_DISPLAY_CATEGORY:
      Parse_Minimap_Category(parser);
      return true;
    case GSK_SIGHT_RANGE_EQUATION:
      sightRangeEquation = Equation_Blueprint::Registry.Find_From_Parser(parser);
      return true;
    case GSK_INDIVIDUAL_REACTION:
      Parse_Individual_Reaction(parser);
      return true;
    case GSK_PHYSICAL_SUBTYPE:
      Parse_Physical_Subtype(parser);
      return true;
    case GSK_DISPLAY_SPRITE_WHEN_SELECTED:
      return Parse_Ring(parser, selectionRing);
    case GSK_DISPLAY_SPRITE_WHEN_STAMPING_DOWN:
      return Parse_Ring(parser, stampdownRing);
    default:
      return false;
  }
}

// Stores the sprite and the radius together or not at all, so a ring with a sprite has a radius
// too. A ring that is already filled is refused before anything is read, which keeps its sprite
// reference from being overwritten and lost.
bool Physical_Object_Blueprint::Parse_Ring(Text_File_Parser &parser, Ring &ring) {
  if (ring.sprite != nullptr) {
    return false;
  }
  std::string fileName;
  parser.Read_Quoted_String(fileName, CONSUME);
  Game_Set_Services *const services = Game_Set::Get_Services();
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (fileName.empty() || services == nullptr || gameSet == nullptr) {
    return false;
  }
  Sprite *const sprite = services->Load_Sprite(gameSet->Get_Textures_Folder() + fileName);
  if (sprite == nullptr) {
    return false;
  }
  std::unique_ptr<Value_Determination_Blueprint> radius = Value_Determination_Blueprint::Create_From_Parser(parser);
  if (radius == nullptr) {
    // The sprite was loaded but will not be stored, so the destructor would never see it; its
    // reference has to be given back here.
    services->Free_Sprite(sprite);
    return false;
  }
  ring.sprite = sprite;
  ring.radius = std::move(radius);
  return true;
}

// One flag serves all three axes. An axis without its own line keeps the bounds 1 and 1, and so a
// factor of 1.
void Physical_Object_Blueprint::Parse_Vary_Scale(Text_File_Parser &parser, float &lower, float &upper) {
  scaleVariationGiven = true;
  parser.Read_Float(lower, CONSUME);
  parser.Read_Float(upper, CONSUME);
}

// Only a sphere is understood; another shape leaves the radius as it was. The square is kept
// beside the radius and must change with it: 2.5 gives 6.25.
void Physical_Object_Blueprint::Parse_Bounding_Volume(Text_File_Parser &parser) {
  if (parser.Read_Keyword(CONSUME) != GSK_SPHERE) {
    return;
  }
  parser.Read_Float(boundingRadius, CONSUME);
  boundingRadiusSquared = boundingRadius * boundingRadius;
}

// Categories add up over several lines: ECONOMIC and RESOURCE give 1 | 4 = 5. An unknown word adds
// nothing.
void Physical_Object_Blueprint::Parse_Minimap_Category(Text_File_Parser &parser) {
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_ECONOMIC: minimapCategories |= MINIMAP_ECONOMIC; break;
    case GSK_MILITARY: minimapCategories |= MINIMAP_MILITARY; break;
    case GSK_RESOURCE: minimapCategories |= MINIMAP_RESOURCE; break;
    default: break;
  }
}

// A name that is not found is dropped, so the list holds no null pointers. The reactions are not
// owned by this kind.
void Physical_Object_Blueprint::Parse_Individual_Reaction(Text_File_Parser &parser) {
  const Reaction_Blueprint *const reaction = Reaction_Blueprint::Registry.Find_From_Parser(parser);
  if (reaction != nullptr) {
    individualReactions.push_back(reaction);
  }
}

void Physical_Object_Blueprint::Parse_Physical_Subtype(Text_File_Parser &parser) {
  // An invalid subtype is dropped; the kind itself stays valid.
  auto subtype = std::make_unique<Physical_Subtype_Blueprint>(parser, *this);
  if (subtype->OK) {
    subtypes.push_back(std::move(subtype));
  }
}

// Must run after the body has been read. The default is also made when subtypes were declared but
// every one was dropped as invalid. If even the default fails, the kind itself is marked invalid.
void Physical_Object_Blueprint::Late_Resolve() {
  if (!subtypes.empty()) {
    return;
  }
  auto subtype = std::make_unique<Physical_Subtype_Blueprint>("Default", *this);
  if (!subtype->OK) {
    OK = false;
    return;
  }
  subtypes.push_back(std::move(subtype));
}

// The lower edges belong to the area and the upper ones do not: with x from 0 to 512, 0 is inside
// and 512 is outside. Height is not looked at. Without a landscape no position is allowed.
bool Physical_Object_Blueprint::Position_In_Play_Area(const Vec3<float> &position) const {
  const Landscape *const landscape = Landscape::Current();
  if (landscape == nullptr) {
    return false;
  }
  const Landscape::Box &area = landscape->Play_Area();
  return area.minX <= position.x && position.x < area.maxX && area.minZ <= position.z && position.z < area.maxZ;
}

// Facing and the extra number play no part at this level; client and server apply the same test.
bool Physical_Object_Blueprint::Client_Position_Allowed(const Vec3<float> &position, float, int32_t) const {
  return Position_In_Play_Area(position);
}

bool Physical_Object_Blueprint::Server_Position_Allowed(const Vec3<float> &position, float, int32_t) const {
  return Position_In_Play_Area(position);
}

// Compares addresses, not names, so a subtype of the same name in another kind gives -1.
int32_t Physical_Object_Blueprint::Index_Of_Subtype(const Physical_Subtype_Blueprint *subtype) const {
  for (size_t i = 0; i < subtypes.size(); ++i) {
    if (subtypes[i].get() == subtype) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// When two subtypes share a name, the one declared first is found.
Physical_Subtype_Blueprint *Physical_Object_Blueprint::Find_Subtype_By_Name(const std::string &name) const {
  for (const std::unique_ptr<Physical_Subtype_Blueprint> &subtype : subtypes) {
    if (subtype->Get_Name() == name) {
      return subtype.get();
    }
  }
  return nullptr;
}

Physical_Subtype_Blueprint *Physical_Object_Blueprint::Random_Subtype() const {
  if (subtypes.empty()) {
    return nullptr;
  }
  // A single subtype is returned without a draw, which leaves the global generator where it was.
  if (subtypes.size() == 1) {
    return subtypes.front().get();
  }
  const size_t count = subtypes.size();
  // Scales the draw to an index: with 3 subtypes, 0.7 gives 2.1 and so index 2. Float rounding
  // could bring the product up to the count, hence the clamp on the next line.
  const size_t n = static_cast<size_t>(Global_Random.Next_Float() * static_cast<float>(count));
  return subtypes[n < count ? n : count - 1].get();
}

// Takes the first subtype without a draw, but that subtype may itself draw a look when it has none
// with tag 0.
const Appearance_Blueprint *Physical_Object_Blueprint::Get_Default_Appearance() const {
  return subtypes.empty() ? nullptr : subtypes.front()->Get_Default_Appearance();
}

Animation_resource *Physical_Object_Blueprint::Get_Default_Animation() const {
  const Appearance_Blueprint *const appearance = Get_Default_Appearance();
  return appearance == nullptr ? nullptr : appearance->Get_Animation_Or_Default(0);
}

// The tag is looked for in a randomly chosen subtype as well, yet exactMatch becomes true only
// when both the name and the tag were found. Null comes back when the kind has no subtypes.
const Appearance_Blueprint *Physical_Object_Blueprint::Select_Appearance(const std::string &subtypeName,
                                                                         const int32_t appearanceTag,
                                                                         bool &exactMatch) const {
  exactMatch = false;
  const Physical_Subtype_Blueprint *subtype = Find_Subtype_By_Name(subtypeName);
  const bool named = subtype != nullptr;
  if (!named) {
    subtype = Random_Subtype();
  }
  if (subtype == nullptr) {
    return nullptr;
  }
  const Appearance_Blueprint *const tagged = appearanceTag == -1 ? nullptr : subtype->Find_Appearance(appearanceTag);
  if (tagged != nullptr) {
    exactMatch = named;
    return tagged;
  }
  return subtype->Get_Default_Appearance();
}

const Appearance_Blueprint *Physical_Object_Blueprint::Select_Appearance_For_Request(
    const Appearance_Blueprint *const other) const {
  // No look yet asks as an unnamed subtype would.
  const Physical_Subtype_Blueprint *subtype =
      Find_Subtype_By_Name(other != nullptr ? other->Get_Owner().Get_Name() : std::string());
  if (subtype == nullptr) {
    subtype = Random_Subtype();
  }
  if (subtype == nullptr) {
    return nullptr;
  }
  // Unlike in Select_Appearance, a tag of -1 gets no special treatment here.
  const Appearance_Blueprint *const tagged = other != nullptr ? subtype->Find_Appearance(other->Get_Tag()) : nullptr;
  return tagged != nullptr ? tagged : subtype->Get_Default_Appearance();
}

std::unique_ptr<Renderable> Physical_Object_Blueprint::Make_Stampdown_Preview() const {
  auto preview = std::make_unique<Renderable>();
  preview->Set_Model(Get_Default_Animation(), 0);
  preview->set_position({0.0f, 0.0f, 0.0f}, 0);
  const float angles[2] = {0.0f, 0.0f};
  preview->set_direction(angles);
  // Uses the kind's own scale only. The game set's factor and the random variation of
  // Compute_Object_Scale are left out, so the scale takes no draw.
  preview->Set_Scale(appearanceScaleGiven ? appearanceScale : Vec3<float>{1.0f, 1.0f, 1.0f});
  return preview;
}

void Physical_Object_Blueprint::Draw_Selection_Radius_Decal(Client_Side_Object &object, const Vec3<float> &centre,
                                                            const uint32_t tickMs, Scene_manager &scene,
                                                            Decal_List &decals) const {
  // The ring follows the centre passed in; the object serves only to evaluate the radius. Height
  // is not passed on.
  Draw_Ring(selectionRing, centre.x, centre.z, object, tickMs, scene, decals);
}

void Physical_Object_Blueprint::Draw_Pointer_Radius_Decal(const Vec3<float> &point, Client_Side_Object &object,
                                                          const uint32_t tickMs, Scene_manager &scene,
                                                          Decal_List &decals) const {
  Draw_Ring(stampdownRing, point.x, point.z, object, tickMs, scene, decals);
}

// One decal per 5 units of circumference, each turned along the ring.
void Physical_Object_Blueprint::Draw_Ring(const Ring &ring, const float centreX, const float centreZ,
                                          Client_Side_Object &object, const uint32_t tickMs, Scene_manager &scene,
                                          Decal_List &decals) const {
  if (ring.sprite == nullptr || ring.radius == nullptr) {
    return;
  }
  constexpr float TWO_PI = 6.28318531f;
  float radius = ring.radius->Evaluate_Client(object);
  // Also for a radius that is not a number: a ring of the smallest size.
  if (!(radius >= RING_MIN_RADIUS)) {
    radius = RING_MIN_RADIUS;
  }
  // A radius from the game set could ask for millions of decals.
  constexpr float MAX_DECALS = 2048.0f;
  // Dividing the circumference by 5 and adding a half makes the cast round to nearest: a radius of
  // 5 gives 6.78 and so 6 decals. The limit is applied before the cast, because converting a float
  // too large for int32_t is undefined.
  const float wanted = radius * TWO_PI * 0.2f + 0.5f;
  const int32_t count = static_cast<int32_t>(wanted < MAX_DECALS ? wanted : MAX_DECALS);
  if (count < 1) {
    return;
  }
  // The remainder is taken on whole milliseconds, before the conversion to float, so the turn
  // stays smooth at high tick counts. At 7000 ms the ring has made a quarter turn.
  float angle = static_cast<float>(tickMs % RING_TURN_MS) * (1.0f / static_cast<float>(RING_TURN_MS)) * TWO_PI;
  const float step = TWO_PI / static_cast<float>(count);
  for (int32_t i = 0; i < count; ++i) {
    Vec2<float> offset = {0.0f, radius};
    offset.Rotate(angle);
    auto decal = std::make_unique<Renderable_decal>(scene);
    decal->x = centreX + offset.x;
    decal->z = centreZ + offset.y;
    // The quarter turn takes the decal from pointing outwards to lying along the circle.
    decal->angle = offset.Angle() + TWO_PI * 0.25f;
    // As wide as the stretch of circumference allotted to each decal, so neighbours nearly touch
    // until the count limit spreads them out.
    decal->width = 5.0f;
    decal->depth = 1.25f;
    decal->Set_Sprite(ring.sprite);
    decal->Set_Layer(floatsOnWater ? Renderable_decal::WATER_PASS : 0);
    decals.push_back(std::move(decal));
    angle += step;
  }
}

// The factors multiply, so a game set scale of 2 and a kind scale of 1.5 give 3. Each call draws
// anew when a variation was given, so the result should be kept per object and not recomputed.
Vec3<float> Physical_Object_Blueprint::Compute_Object_Scale() const {
  Vec3<float> scale = {1.0f, 1.0f, 1.0f};
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (gameSet != nullptr) {
    gameSet->Apply_Object_Scale(scale);
  }
  if (appearanceScaleGiven) {
    scale.x *= appearanceScale.x;
    scale.y *= appearanceScale.y;
    scale.z *= appearanceScale.z;
  }
  if (scaleVariationGiven) {
    // All three numbers are drawn, even for axes without a variation. Separate statements fix the
    // order; changing it would give the axes different numbers from the same generator state.
    const float drawZ = Global_Random.Next_Float();
    const float drawY = Global_Random.Next_Float();
    const float drawX = Global_Random.Next_Float();
    // Blends from lower to upper bound: 0.9 and 1.1 with a draw of 0.5 give 1.0.
    scale.z *= variationLower.z + drawZ * (variationUpper.z - variationLower.z);
    scale.y *= variationLower.y + drawY * (variationUpper.y - variationLower.y);
    scale.x *= variationLower.x + drawX * (variationUpper.x - variationLower.x);
  }
  return scale;
}

float Physical_Object_Blueprint::Random_Idle_Interval() const {
  return idleIntervalBase + Global_Random.Next_Float() * idleIntervalSpread;
}

// The display switch overrides the categories. With categories 5, a mask of 4 shows the object and
// a mask of 2 hides it.
bool Physical_Object_Blueprint::Shows_On_Minimap(const uint8_t categoryMask) const {
  if (!shownOnMinimap) {
    return false;
  }
  return minimapCategories == 0 || (minimapCategories & categoryMask) != 0;
}
