/*
 * Puts overlay models into the client's scene and takes them out again. A constructor sets the
 * model first, then places it level and shows it; lines, spheres and rings afterwards stretch or
 * turn that model. The factory functions hand back raw pointers that the caller must delete, and
 * the symbol and arrow factories give null when their model does not load. Models and textures
 * come from the game set's services, so without services nothing is loaded or released.
 */
#include "objects/Schematic.h"

#include "clientserver/Client_Side_Object.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Services.h"
#include "objects/Client_Owner.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Renderable_decal.h"
#include "v/Structures/Scene_manager.h"

#include <array>
#include <cmath>

namespace {

// The symbols of groups stand this many times their model's size.
constexpr float SYMBOL_SCALE = 15.0f;
// A line this short or shorter shows as a stub of STUB_LENGTH.
constexpr float SHORTEST_LINE = 1.0f;
// Keeps the z scale positive when offsets use up the whole line; zero would flatten the model and
// a negative length would mirror it.
constexpr float STUB_LENGTH = 2.0f;
// Tiles are 5 units square.
constexpr float TILE_SIDE = 5.0f;

// No separator is put between the root and the folder, so a root that is not empty has to end in
// its own.
std::string Model_Path(const char *name) { return Game_Set::Get_Root_Folder() + Schematic::FOLDER + name; }

// Without a current game set the path is built from the root folder, so a model can still be asked
// for.
std::string Textures_Folder() {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet != nullptr ? gameSet->Get_Textures_Folder() : Game_Set::Get_Root_Folder() + "Textures\\";
}

// One more reference of the model of that data path; null when it does not
// load or nothing loads models.
Animation_resource *Load_Model(const std::string &path) {
  Game_Set_Services *const services = Game_Set::Get_Services();
  return services != nullptr ? services->Load_Animation(path, Textures_Folder()) : nullptr;
}

// Does nothing for null or once the services are gone, so destructors may call it at any time.
void Release_Model(Animation_resource *model) {
  Game_Set_Services *const services = Game_Set::Get_Services();
  if (model != nullptr && services != nullptr) {
    services->Release_Animation(model);
  }
}

// The player whose colour a symbol takes: the object itself when it is a
// player, else the player controlling it.
const Client_Owner *Owning_Player(Client_Side_Object &object) {
  if (const auto *const player = dynamic_cast<const Client_Owner *>(&object)) {
    return player;
  }
  return dynamic_cast<const Client_Owner *>(object.Controller());
}

// The constructor has already put the symbol into the scene, so when there is no model, deleting
// it also takes it out again. An object without an owning player keeps the default mesh variant;
// otherwise the owner's colour index selects it.
Schematic *Create_Symbol(const char *modelName, const Vec3<float> &position, Client_Side_Object &object) {
  auto *const symbol = new Schematic(Model_Path(modelName), position);
  if (symbol->Model() == nullptr) {
    delete symbol;
    return nullptr;
  }
  if (const Client_Owner *const owner = Owning_Player(object)) {
    symbol->meshVariant = static_cast<uint32_t>(owner->Colour_Index());
  }
  symbol->Set_Scale({SYMBOL_SCALE, SYMBOL_SCALE, SYMBOL_SCALE});
  symbol->Set_Represented_Object(&object);
  // Has to come after construction, because Place turns picking off.
  symbol->Set_Flag(Renderable::PICK_TARGET, true);
  return symbol;
}

// A tile square holding its own reference of its texture, so that the
// texture lasts as long as the square shows it.
class Placement_Tile_Decal : public Renderable_decal {
 public:
  Placement_Tile_Decal(Scene_manager &scene, Sprite *texture) : Renderable_decal(scene) { Set_Sprite(texture); }
  // The sprite is detached before it is freed, so the base destructor, which runs afterwards, does
  // not find a freed texture.
  ~Placement_Tile_Decal() override {
    Sprite *const texture = Get_Sprite();
    Set_Sprite(nullptr);
    if (Game_Set_Services *const services = Game_Set::Get_Services(); services != nullptr && texture != nullptr) {
      services->Free_Sprite(texture);
    }
  }
};

// The texture of the colour's tile, by the colour's RGB part.
const char *Tile_Texture(const uint32_t colour) {
  // The mask drops alpha, so 0x80FF0000 is still red. The match is exact: a slightly different red
  // such as 0x00FE0000 falls through to black.
  switch (colour & 0x00FFFFFFu) {
    case 0x00FF0000u:
      return "Red_Tile.tga";
    case 0x0000FF00u:
      return "Green_Tile.tga";
    case 0x000000FFu:
      return "Blue_Tile.tga";
    case 0x00FFFF00u:
      return "Yellow_Tile.tga";
    case 0x00FFFFFFu:
      return "White_Tile.tga";
    default:
      return "Black_Tile.tga";
  }
}

}  // namespace

Schematic::Schematic() { Place({0.0f, 0.0f, 0.0f}); }

Schematic::Schematic(const std::string &modelName, const Vec3<float> &position) {
  Set_Model_By_Name(modelName);
  Place(position);
}

Schematic::Schematic(Animation_resource *const model, const Vec3<float> &position) {
  Set_Model(model, 0);
  Place(position);
}

// The schematic leaves the view's picks and its holder while its model is still set; the model
// reference goes last, so nothing can draw a released model.
Schematic::~Schematic() {
  if (clientView != nullptr) {
    clientView->Forget_Renderable(*this);
  }
  Hide();
  Drop_Own_Model();
}

// Made level at the place, unpickable, and shown in the client's scene.
void Schematic::Place(const Vec3<float> &position) {
  set_position(position, 0);
  const float level[2] = {0.0f, 0.0f};
  set_direction(level);
  Set_Flag(PICK_TARGET, false);
  Show();
}

void Schematic::Drop_Own_Model() {
  if (ownModel == nullptr) {
    return;
  }
  // A model that was set later from elsewhere is left showing; only the one about to be released
  // is cleared.
  if (Model() == ownModel) {
    Set_Model(nullptr, 0);
  }
  Release_Model(ownModel);
  ownModel = nullptr;
}

void Schematic::Set_Model_By_Name(const std::string &modelName) {
  Animation_resource *const model = Load_Model(modelName);
  if (model == nullptr) {
    return;
  }
  Set_Model(model, 0);
  Drop_Own_Model();
  ownModel = model;
}

// Any holder counts, not just the scene, so a schematic attached to something else is not moved
// into the scene.
void Schematic::Show() {
  if (Parent() != nullptr) {
    return;
  }
  if (Scene_manager *const scene = Client_Landscape::Scene()) {
    scene->Add_Renderable(*this);
  }
}

// Detaches from whatever the holder is, and runs the removal hook only if there was one, so a
// second call changes nothing.
void Schematic::Hide() {
  if (Hierarchy *const holder = Parent()) {
    holder->remove_child(this);
    on_removed_from_scene();
  }
}

void Schematic::Set_Colour(const uint32_t colour) { Set_Schematic_Colour(*this, colour); }

// Takes any renderable, not just schematics. The flag marks the tint as the renderable's own.
void Set_Schematic_Colour(Renderable &renderable, const uint32_t colour) {
  renderable.tint = Colour(colour);
  renderable.Set_Flag(Renderable::OWN_TINT, true);
}

// The base constructor has already placed the model at the start point, so if both points are
// equal the line stays there unstretched.
Schematic_Line::Schematic_Line(const std::string &modelName, const Vec3<float> &from, const Vec3<float> &to,
                               const float startOffset, const float endExtension)
    : Schematic(modelName, from) {
  Set_Ends(from, to, startOffset, endExtension);
}

Schematic_Line::Schematic_Line(Animation_resource *const model, const Vec3<float> &from, const Vec3<float> &to,
                               const float startOffset, const float endExtension)
    : Schematic(model, from) {
  Set_Ends(from, to, startOffset, endExtension);
}

// The model runs from its origin along its own z axis, which the turn
// points away from the far end; so the far end lies at model z = -1.
void Schematic_Line::Set_Ends(const Vec3<float> &newFrom, const Vec3<float> &newTo, const float startOffset,
                              const float endExtension) {
  // Equal points give no direction, and their distance of 0 would be a divisor below.
  if (newFrom == newTo) {
    return;
  }
  from = newFrom;
  to = newTo;
  const Vec3<float> d = {to.x - from.x, to.y - from.y, to.z - from.z};
  const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // With a distance of 10, a start offset of 2 and an extension of -1, the length is 7: the line
  // starts a fifth of the way along and ends 1 short of the far point.
  float length = startOffset == 0.0f && endExtension == 0.0f ? distance : distance - startOffset + endExtension;
  Vec3<float> start = from;
  // The stub ignores the start offset: a distance of 3 with an offset of 2.5 leaves 0.5, which is
  // drawn with length 2 from the unshifted start.
  if (length <= SHORTEST_LINE) {
    length = STUB_LENGTH;
  } else if (startOffset != 0.0f) {
    const float along = startOffset / distance;
    start = {from.x + along * d.x, from.y + along * d.y, from.z + along * d.z};
  }
  set_position(start, 0);
  Set_Scale({WIDTH_SCALE, WIDTH_SCALE, length});
  const Vec3<float> back = {-d.x, -d.y, -d.z};
  float angles[2] = {0.0f, 0.0f};
  back.Get_X_And_Z_Angles(angles[0], angles[1]);
  set_direction(angles);
}

Schematic_Line *Schematic_Line::Create_Arrow(const Vec3<float> &from, const Vec3<float> &to, const uint32_t colour,
                                             const float startOffset, const float endExtension) {
  // The arrow model is white, so the tint alone gives the colour.
  auto *const arrow = new Schematic_Line(Model_Path("White_Arrow.MESH3"), from, to, startOffset, endExtension);
  if (arrow->Model() == nullptr) {
    delete arrow;
    return nullptr;
  }
  arrow->Set_Colour(colour);
  return arrow;
}

// A model that does not load is not reported here: the sphere then exists without one, which
// Model() shows as null. The ring behaves the same way.
Schematic_Sphere::Schematic_Sphere(const Vec3<float> &position, const float size)
    : Schematic(Model_Path("Sphere.MESH3"), position) {
  Set_Scale({size, size, size});
}

Schematic_Ring::Schematic_Ring(const Vec3<float> &position, const float size)
    : Schematic(Model_Path("Ring.MESH3"), position) {
  Set_Scale({size, size, size});
}

// The five symbol factories differ only in the model file; scale, colour, picking and the null
// result come from Create_Symbol.
Schematic *Create_Player_Schematic(const Vec3<float> &position, Client_Side_Object &player) {
  return Create_Symbol("Player.MESH3", position, player);
}

Schematic *Create_Village_Schematic(const Vec3<float> &position, Client_Side_Object &village) {
  return Create_Symbol("Village.MESH3", position, village);
}

Schematic *Create_City_Schematic(const Vec3<float> &position, Client_Side_Object &city) {
  return Create_Symbol("City.MESH3", position, city);
}

Schematic *Create_Army_Schematic(const Vec3<float> &position, Client_Side_Object &army) {
  return Create_Symbol("Army.MESH3", position, army);
}

Schematic *Create_Formation_Schematic(const Vec3<float> &position, Client_Side_Object &formation) {
  return Create_Symbol("Formation.MESH3", position, formation);
}

// Coordinates compare as unsigned, so that a tile left of or above the play
// area is as far outside it as one beyond its far edge.
Renderable_decal *Create_Placement_Tile_Decal(const int32_t x, const int32_t z, const uint32_t colour) {
  const Landscape *const ground = Landscape::Current();
  Scene_manager *const scene = Client_Landscape::Scene();
  // A landscape smaller than its two borders is refused first, so that the subtractions below
  // cannot drop under zero.
  if (ground == nullptr || scene == nullptr || ground->Width() < 2 * ground->Edge() ||
      ground->Height() < 2 * ground->Edge()) {
    return nullptr;
  }
  // The border is left out on both sides: with a width of 100 and an edge of 10, tiles 0 to 79
  // pass. An x of -1 becomes 4294967295 and fails.
  if (static_cast<uint32_t>(x) >= ground->Width() - 2 * ground->Edge() ||
      static_cast<uint32_t>(z) >= ground->Height() - 2 * ground->Edge()) {
    return nullptr;
  }
  Game_Set_Services *const services = Game_Set::Get_Services();
  // Without services the square is still made, with a null texture that its destructor skips.
  Sprite *const texture = services != nullptr ? services->Load_Sprite(Model_Path(Tile_Texture(colour))) : nullptr;
  auto *const decal = new Placement_Tile_Decal(*scene, texture);
  // The decal is placed by the tile's middle: tile 3 gives 3 * 5 + 2.5 = 17.5.
  decal->x = static_cast<float>(x) * TILE_SIDE + TILE_SIDE * 0.5f;
  decal->z = static_cast<float>(z) * TILE_SIDE + TILE_SIDE * 0.5f;
  decal->width = TILE_SIDE;
  decal->depth = TILE_SIDE;
  return decal;
}
