#pragma once

#include "core/Vec3.h"
#include "v/Structures/Renderable.h"

#include <cstdint>
#include <string>

class Client_Side_Object;
class Game_view;
class Renderable_decal;
struct Animation_resource;

// An abstract overlay model of the client: a symbol standing for a player or
// one of its groups, an arrow to a member, a sphere or ring round something,
// a building or wall preview. The server knows nothing of them; the client
// makes and deletes them freely. A schematic enters the client's scene when
// it is made (unless something already holds it) and is not pickable unless
// a factory makes it so.
class Schematic : public Renderable {
 public:
  // The game set's folder of schematic models and tile textures, below its
  // root folder.
  static constexpr const char *FOLDER = "Schematics\\";

  // No model, at the origin, level.
  Schematic();
  // The model of that data path; none when no model has the name.
  Schematic(const std::string &modelName, const Vec3<float> &position);
  // A model the caller keeps its own reference of for as long as this shows
  // it; null for none.
  Schematic(Animation_resource *model, const Vec3<float> &position);
  // Leaves the client's view (it can no longer be picked) and its scene.
  ~Schematic() override;
  Schematic(const Schematic &) = delete;
  Schematic &operator=(const Schematic &) = delete;

  // A name with no model leaves the model as it was.
  void Set_Model_By_Name(const std::string &modelName);
  // Into the client's scene when nothing holds it; out of whatever holds it.
  void Show();
  void Hide();

  // The client object the symbol stands for; borrowed, null for none.
  Client_Side_Object *Represented_Object() const { return representedObject; }
  void Set_Represented_Object(Client_Side_Object *object) { representedObject = object; }
  // The colour word: the schematic is drawn in this colour (ARGB) instead of
  // the one its scene gives it.
  void Set_Colour(uint32_t colour);

  // The view whose picks the client's schematics and indicators leave when
  // they go; borrowed, null for none. Set by whoever shows the client's game.
  static void Set_Client_View(Game_view *view) { clientView = view; }
  static Game_view *Client_View() { return clientView; }

 private:
  void Place(const Vec3<float> &position);
  void Drop_Own_Model();

  Client_Side_Object *representedObject = nullptr;
  // The reference this schematic took itself; null when it shows a borrowed
  // model or none.
  Animation_resource *ownModel = nullptr;
  static inline Game_view *clientView = nullptr;
};

// A straight line between two points, drawn by stretching its model along
// the model's z axis to the line's length.
class Schematic_Line : public Schematic {
 public:
  // The width of every line, in units of its model.
  static constexpr float WIDTH_SCALE = 6.0f;

  Schematic_Line(const std::string &modelName, const Vec3<float> &from, const Vec3<float> &to, float startOffset = 0.0f,
                 float endExtension = 0.0f);
  Schematic_Line(Animation_resource *model, const Vec3<float> &from, const Vec3<float> &to, float startOffset = 0.0f,
                 float endExtension = 0.0f);

  // Moves the line: it starts startOffset along the way from `from` and runs
  // endExtension past `to` (negative: short of it). Equal points leave the
  // line as it was; a line of length 1 or less shows as a stub of length 2 at
  // `from`.
  void Set_Ends(const Vec3<float> &from, const Vec3<float> &to, float startOffset = 0.0f, float endExtension = 0.0f);
  // A white arrow in that colour (ARGB); null when the arrow model does not
  // load.
  static Schematic_Line *Create_Arrow(const Vec3<float> &from, const Vec3<float> &to, uint32_t colour,
                                      float startOffset, float endExtension);

  const Vec3<float> &From() const { return from; }
  const Vec3<float> &To() const { return to; }

 private:
  Vec3<float> from{0.0f, 0.0f, 0.0f};
  Vec3<float> to{0.0f, 0.0f, 0.0f};
};

// A sphere round a point, size units in radius.
class Schematic_Sphere : public Schematic {
 public:
  Schematic_Sphere(const Vec3<float> &position, float size);
};

// A flat ring round a point, size units in radius.
class Schematic_Ring : public Schematic {
 public:
  Schematic_Ring(const Vec3<float> &position, float size);
};

// The symbols of a player and its groups: pickable, 15 times their model's
// size, in the colour of the player that owns the object, standing for the
// object. Null when the kind's model does not load (it is tried again next
// time).
Schematic *Create_Player_Schematic(const Vec3<float> &position, Client_Side_Object &player);
Schematic *Create_Village_Schematic(const Vec3<float> &position, Client_Side_Object &village);
Schematic *Create_City_Schematic(const Vec3<float> &position, Client_Side_Object &city);
Schematic *Create_Army_Schematic(const Vec3<float> &position, Client_Side_Object &army);
Schematic *Create_Formation_Schematic(const Vec3<float> &position, Client_Side_Object &formation);

// A coloured square on the tile (x, z) of the client landscape's play area,
// in the client's scene, for the placement display, which owns it. Red,
// green, blue, yellow and white (ARGB, alpha ignored) have their own
// texture, every other colour shows black. Null outside the play area or
// without a client landscape and scene.
Renderable_decal *Create_Placement_Tile_Decal(int32_t x, int32_t z, uint32_t colour);
