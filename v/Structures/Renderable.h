#pragma once

#include "core/Box.h"
#include "core/Matrix2x3_template.h"
#include "core/Matrix3x4_template.h"
#include "core/Ray.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Scene_node.h"
#include "v/Structures/Emulated_renderable.h"
#include "v/Structures/Spatial.h"

#include <cstdint>
#include <vector>

class Animation;
class Camera;
class Ground_heights;
class Mesh;
class Scene_Viewer;
struct Animation_resource;
struct Mesh_handle;
struct Render_context;

// The animation timing a server object replicates to its client's model.
struct Replicated_animation_state {
  bool playOnce = false;
  bool hold = false;
  uint8_t holdPercentage = 0;
  uint32_t start = 0;
  float speed = 1.0f;
  int32_t offset = 0;
};

// Everything drawn as a model: a node of the scene with a place, a heading,
// a model of the animation cache with its timing, a scale and flags that
// choose visibility, lighting, tint, shadows and how it follows the ground.
// A renderable that casts a static shadow keeps it baked into the shadow
// masks of the ground it hangs under, moving it whenever it moves.
class Renderable : public Scene_node, public Spatial {
 public:
  enum Flag : uint32_t {
    PLAY_ONCE = 0x1,
    HOLD = 0x2,
    LIT = 0x4,
    PICK_TARGET = 0x8,
    UNIT_SCALE = 0x10,
    OWN_TINT = 0x20,
    VISIBLE = 0x40,
    DRAW_CHILDREN = 0x80,
    INHERIT_MESH_VARIANT = 0x100,
    SHEAR_X = 0x200,
    SHEAR_Z = 0x400,
    RAISED = 0x800,
    STATIC_SHADOW = 0x1000,
    DYNAMIC_SHADOW = 0x2000,
    SHADOW_LIFTED = 0x4000,
    FOG_HIDDEN = 0x8000,
    PICK_BY_BOX = 0x20000,
    LOW_PRIORITY_PICK = 0x40000,
    FOOTPRINT_TILT = 0x80000,
    CHARACTER = 0x100000,
  };
  static constexpr uint32_t TERRAIN_MODES = SHEAR_X | SHEAR_Z | FOOTPRINT_TILT;
  // The interface id that answers the renderable itself.
  static constexpr uint32_t INTERFACE_ID = 1100;

  // Draws the model's mesh for the renderable and gives the colour it was
  // lit with; clears the context's draw-children flag when the mesh lies
  // outside the view. Installed by the mesh drawing; without it a model
  // counts as in view and is lit as the mesh draw would light it.
  using Mesh_draw = Colour (*)(Renderable &renderable, const Mesh &mesh, Render_context &context);
  static inline Mesh_draw meshDraw = nullptr;

  Renderable();
  // Leaves its parent first, which lifts its static shadow.
  ~Renderable() override;

  void set_parent(Hierarchy *newParent) override;
  void render(Render_context &context) override;
  virtual bool query_interface(uint32_t id, void **out);
  virtual void on_added_to_scene() {}
  virtual void on_removed_from_scene() {}
  // Whether its tile is unexplored on that ground.
  virtual bool fog_hidden(const Ground_heights &ground) const;
  // Whether the fog of war hides it now: FOG_HIDDEN says only that the fog
  // may hide it; its tile on the ground decides. Nothing hides it without
  // a ground.
  bool Hidden_By_Fog_Now(const Ground_heights *ground) const {
    return (flags & FOG_HIDDEN) != 0 && ground != nullptr && fog_hidden(*ground);
  }
  // Once a frame, before it is drawn, for the player whose eyes the scene
  // is drawn through (null for no one in particular).
  virtual void update(Scene_Viewer *viewer) { (void)viewer; }
  // Each frame its model was drawn, for that player.
  virtual void on_drawn(Scene_Viewer *viewer) { (void)viewer; }
  void set_position(const Vec3<float> &newPosition, int32_t notify) override;
  void set_direction(const float angles[2]) override;

  // Animation. Times are clock milliseconds.
  int32_t Animation_Time(uint32_t now) const;
  // The model is borrowed: whoever sets it keeps its reference. The nodes of
  // the old model's attachment points go, the new model's are made.
  void Set_Model(Animation_resource *newModel, uint32_t newStart);
  void Set_Model_Flagged(Animation_resource *newModel, uint32_t newStart);
  // The animation time runs on unchanged with the other model.
  void Change_Model_Keep_Time(Animation_resource *newModel, uint32_t now);
  // The animation time at now stays; a negative speed stops it.
  void Set_Animation_Speed(uint32_t now, float newSpeed);
  void Restore_Animation_State(const Replicated_animation_state &state);
  // Picks another variant at the end of a loop; the new one starts at the
  // same place of its own cycle. The variant played afterwards.
  uint32_t Next_Variant(uint32_t now, int32_t currentTime);

  // Transform and geometry.
  Matrix3x4_template<float> World_Transform(const Ground_heights *ground, const Matrix3x4_template<float> &parent,
                                            const Vec3<float> &offset) const;
  void Set_Scale(const Vec3<float> &newScale);
  void Set_Terrain_Tilt_X(bool on);
  void Set_Terrain_Tilt_Z(bool on);
  void Set_Terrain_Tilt_Footprint(bool on);
  void Set_Raised(bool on);
  void Set_Casts_Shadow(bool on);
  void Set_Dynamic_Shadow(bool on);
  void Set_Character_Flag(bool on);
  // The model's box (corner and size) at that clock time: the variant
  // played, or the mesh's when it has none.
  Box Bounds_At(uint32_t time) const;
  // Its x and z part.
  void Footprint_At(uint32_t time, Vec2<float> &corner, Vec2<float> &size) const;
  // The map of the x/z plane taking the unit square onto the model's
  // footprint in the world: centred on its place plus the offset, turned by
  // its heading. Rows give x and z.
  Matrix2x3_template<float> World_Footprint(uint32_t time, float offsetX, float offsetZ) const;
  // The centre of the model's box in the viewport as fractions from its top
  // left; false behind the camera, outside the viewport or when the
  // camera's stacks are full.
  bool Screen_Position(uint32_t time, Camera &camera, const Ground_heights *ground, const Vec3<float> &offset,
                       Vec2<float> &out) const;
  // Where the segment (start and direction) first meets the model's box, as
  // a fraction of it, and whether it starts inside; false without a mesh,
  // with a singular transform or when it misses.
  bool Hit_Test(const Ray &segment, uint32_t time, float &fraction, bool &startsInside) const;
  // The active attachment points of a tag in their rest pose, last point
  // first, placed by position, heading and scale only; their number.
  uint32_t Attachment_Points_By_Tag(uint32_t tagId, std::vector<Attachment_point_place> &out) const;
  // Places the model where the camera just sees its mesh's sphere whole.
  void Fit_In_View(const Camera &camera);

  // The mesh every renderable of one model shares; null without one.
  const Mesh_handle *Mesh_Key() const;
  const Mesh *Model_Mesh() const;
  // The variant being played; null without one.
  const Animation *Variant() const;
  Animation_resource *Model() const { return model; }
  // Counts up from 1 as renderables are made: sets of them keep this order,
  // so that what is picked does not depend on where they lie in memory.
  uint64_t Creation_Serial() const { return creationSerial; }
  uint32_t Flags() const { return flags; }
  void Set_Flag(Flag flag, bool on) { flags = on ? flags | flag : flags & ~static_cast<uint32_t>(flag); }
  const Vec3<float> &Scale() const { return scale; }
  float Largest_Scale() const { return largestScale; }
  uint32_t Variant_Index() const { return variantIndex; }
  uint32_t Start() const { return start; }
  float Speed() const { return speed; }
  int32_t Animation_Offset() const { return animationOffset; }
  uint8_t Hold_Percentage() const { return holdPercentage; }

  Colour ambient{0x00FFFFFFu};
  Colour tint{0x00FFFFFFu};
  uint32_t meshVariant = 0;

 private:
  bool Loop() const { return (flags & PLAY_ONCE) == 0; }
  // The ground of the parent, when the parent is a landscape node.
  Ground_heights *Parent_Ground() const;
  Matrix3x4_template<float> Rotation(const Ground_heights *ground) const;
  // Plain rotation, position and scale: no ground, no parent.
  Matrix3x4_template<float> Own_Transform() const;
  // Whether the shear applies; it then fills T and the new height.
  bool Shear(const Ground_heights &ground, const Vec3<float> &offset, Matrix3x4_template<float> &shear,
             float &y) const;
  void Lift_Shadow();
  void Restore_Shadow();
  void Bake_Shadow(bool add);
  void Set_Terrain_Mode(uint32_t mode, bool on, uint32_t clears);
  // One node per attachment point of the model's mesh, in mesh order.
  void Make_Attachment_Nodes();
  void Remove_Attachment_Nodes();
  Colour Light_Colour(const Render_context &context) const;

  static inline uint64_t lastCreationSerial = 0;
  const uint64_t creationSerial;
  uint32_t flags = PICK_TARGET | UNIT_SCALE | VISIBLE | DRAW_CHILDREN;
  uint8_t holdPercentage = 0;
  Animation_resource *model = nullptr;
  uint32_t start = 0;
  float speed = 1.0f;
  int32_t animationOffset = 0;
  int32_t variantOffset = 0;
  uint32_t variantIndex = 0;
  Vec3<float> scale = Vec3<float>::One;
  float largestScale = 1.0f;
};
