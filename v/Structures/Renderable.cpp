/*
 * Holds a scene model's state and draws it: which animation resource it plays and at what time,
 * where it stands, how it follows the ground. Setters that re-model, move, turn or scale it call
 * Lift_Shadow before the change and Restore_Shadow after, because Bake_Shadow works from the
 * current state and a removal matches the earlier bake only while that state is unchanged. Bounds
 * and footprints come from the variant played at the animation time. render pushes the world
 * transform onto the camera's stacks, draws the mesh, then the children, and puts back the context
 * fields it changed.
 */
#include "v/Structures/Renderable.h"

#include "core/Vec3_Arithmetic.h"
#include "v/Structures/Animation.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Attachment_key.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Footprint_tilt.h"
#include "v/Structures/Ground_heights.h"
#include "v/Structures/Ground_scene_node.h"
#include "v/Structures/Lighting.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Placed_box_hit.h"
#include "v/Structures/Render_context.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A tile is five world units; heights of neighbouring grid vertices become
// a slope per world unit by this.
constexpr float PER_TILE = 0.2f;
// Raised models stand this much above a sheared ground.
constexpr float RAISE = 0.5f;

Matrix3x4_template<float> Plain_Rotation(const float pitch, const float heading) {
  Matrix3x4_template<float> rotation;
  Matrix3x4_Set_Rotation_From_Angles(rotation, pitch, heading);
  return rotation;
}

// Scales the columns, so the scale acts along the model's own axes before the matrix turns and
// places it. Column 3, the translation, is left alone.
Matrix3x4_template<float> Scaled_Matrix(const Matrix3x4_template<float> &matrix, const Vec3<float> &scale) {
  Matrix3x4_template<float> out = matrix;
  for (int r = 0; r < 3; ++r) {
    out.m[r][0] *= scale.x;
    out.m[r][1] *= scale.y;
    out.m[r][2] *= scale.z;
  }
  return out;
}

Matrix3x4_template<float> Product(const Matrix3x4_template<float> &a, const Matrix3x4_template<float> &b) {
  Matrix3x4_template<float> out;
  Matrix3x4_Multiply(out, a, b);
  return out;
}

}  // namespace

Renderable::Renderable() : Scene_node(RENDERABLE), creationSerial(++lastCreationSerial) {}

Renderable::~Renderable() {
  // This has to happen here and not in a base destructor: once this destructor ends, virtual calls
  // no longer reach Renderable::set_parent, which takes the static shadow off the ground.
  if (Parent() != nullptr) {
    Parent()->remove_child(this);
  }
}

// The address stored is that of the Renderable, so the caller must cast the void pointer back to
// exactly that type; with two base classes another cast could give a wrong address. Any other id
// stores null.
bool Renderable::query_interface(const uint32_t id, void **const out) {
  *out = id == INTERFACE_ID ? this : nullptr;
  return id == INTERFACE_ID;
}

// ---- Animation

int32_t Renderable::Animation_Time(const uint32_t now) const {
  // Unsigned subtraction, so a clock that wraps past its maximum still gives the right elapsed
  // time. With start 1000, now 1500 and speed 0.5 the elapsed 500 becomes 250, to which both
  // offsets are added. At speed 1 a start still in the future comes out negative.
  const uint32_t elapsed = now - start;
  const double scaled = std::trunc(static_cast<double>(elapsed) * static_cast<double>(speed));
  return static_cast<int32_t>(static_cast<int64_t>(scaled)) + variantOffset + animationOffset;
}

void Renderable::Set_Model(Animation_resource *const newModel, const uint32_t newStart) {
  // Must come first: the old shadow is removed using the old mesh and variant, which are gone once
  // the fields below change.
  Lift_Shadow();
  Hierarchy *readdTo = nullptr;
  if (newModel != model && Parent() != nullptr) {
    const Mesh_handle *const newMesh = newModel != nullptr && newModel->bundle != nullptr ? newModel->bundle->mesh
                                                                                          : nullptr;
    // Models that share a mesh keep their place under the parent; only a change of mesh needs the
    // removal and the later add_child.
    if (newMesh != Mesh_Key()) {
      // So that an ordered parent files it under its new mesh.
      readdTo = Parent();
      readdTo->remove_child(this);
    }
  }
  // The old nodes go before new ones are made, since both kinds carry the same marker and could
  // not be told apart afterwards.
  if (model != nullptr) {
    Remove_Attachment_Nodes();
  }
  flags &= ~static_cast<uint32_t>(PLAY_ONCE | HOLD);
  start = newStart;
  model = newModel;
  speed = 1.0f;
  animationOffset = 0;
  variantOffset = 0;
  holdPercentage = 0;
  // A new model ends the shear modes; the footprint tilt stays.
  for (const uint32_t shear : {SHEAR_X, SHEAR_Z}) {
    if ((flags & shear) != 0) {
      Lift_Shadow();
      flags &= ~shear;
      Restore_Shadow();
    }
  }
  variantIndex = model != nullptr && model->bundle != nullptr ? model->bundle->Random_Index() : 0;
  Make_Attachment_Nodes();
  if (readdTo != nullptr) {
    readdTo->add_child(this);
  }
  // Does nothing if the shadow was already put back on the way, because SHADOW_LIFTED is then
  // clear; it is never baked twice.
  Restore_Shadow();
}

void Renderable::Set_Model_Flagged(Animation_resource *const newModel, const uint32_t newStart) {
  Set_Model(newModel, newStart);
  // Set after Set_Model, which clears PLAY_ONCE.
  flags |= PLAY_ONCE;
}

void Renderable::Change_Model_Keep_Time(Animation_resource *const newModel, const uint32_t now) {
  (void)now;
  if (newModel == nullptr) {
    Set_Model(nullptr, 0);
    return;
  }
  if (newModel == model) {
    return;
  }
  // Set_Model resets the timing, so start, speed, both offsets and PLAY_ONCE are saved here and
  // written back after it. HOLD and the variant are not saved: the hold ends and a variant is
  // drawn afresh.
  const uint32_t keptStart = start;
  const float keptSpeed = speed;
  const int32_t keptVariantOffset = variantOffset;
  const int32_t keptOffset = animationOffset;
  const uint32_t keptOnce = flags & PLAY_ONCE;
  Set_Model(newModel, 0);
  start = keptStart;
  speed = keptSpeed;
  variantOffset = keptVariantOffset;
  animationOffset = keptOffset;
  flags = (flags & ~static_cast<uint32_t>(PLAY_ONCE)) | keptOnce;
}

void Renderable::Set_Animation_Speed(const uint32_t now, const float newSpeed) {
  if (Mesh_Key() == nullptr) {
    return;
  }
  // The time under the old speed is taken first, and the offset then absorbs the jump. With start
  // 0, now 1000 and speed going from 1 to 2, the time would leap from 1000 to 2000, so the offset
  // drops by 1000.
  const int32_t before = Animation_Time(now);
  speed = std::max(newSpeed, 0.0f);
  animationOffset += before - Animation_Time(now);
}

// The variant and variantOffset are not part of the replicated state and stay as they are.
void Renderable::Restore_Animation_State(const Replicated_animation_state &state) {
  Set_Flag(PLAY_ONCE, state.playOnce);
  Set_Flag(HOLD, state.hold);
  holdPercentage = state.holdPercentage;
  start = state.start;
  speed = state.speed;
  animationOffset = state.offset;
}

uint32_t Renderable::Next_Variant(const uint32_t now, const int32_t currentTime) {
  if (model == nullptr || model->bundle == nullptr) {
    return variantIndex;
  }
  const uint32_t chosen = model->bundle->Random_Index();
  // The bounds test guards the lookup below; drawing the current variant again leaves the timing
  // untouched.
  if (chosen == variantIndex || chosen >= model->bundle->animations.size()) {
    return variantIndex;
  }
  const uint32_t length = model->bundle->animations[chosen]->length;
  // A variant without length has no place to start from.
  if (length == 0) {
    return variantIndex;
  }
  variantIndex = chosen;
  // The cast to a signed 64-bit value keeps a negative time from being turned into a huge unsigned
  // one by the modulo. At time 2500 a variant of length 1000 starts at 500, so variantOffset falls
  // by 2000 if Animation_Time(now) is also 2500.
  const int32_t target = static_cast<int32_t>(static_cast<int64_t>(currentTime) % length);
  variantOffset += target - Animation_Time(now);
  return variantIndex;
}

// ---- Transform

Matrix3x4_template<float> Renderable::Rotation(const Ground_heights *const ground) const {
  if (ground != nullptr && (flags & FOOTPRINT_TILT) != 0 && Model_Mesh() != nullptr) {
    Vec2<float> corner;
    Vec2<float> size;
    // Asks for clock time 0 and not the current time, so the tilt does not vary with the clock
    // while the animation plays. The box is unscaled, hence the scaling below; the y of these Vec2
    // values is the world's z.
    Footprint_At(0, corner, size);
    corner = {corner.x * scale.x, corner.y * scale.z};
    size = {size.x * scale.x, size.y * scale.z};
    Matrix3x4_template<float> tilted = Matrix3x4_template<float>::Identity;
    // When no tilt can be found the plain rotation below is used.
    if (Footprint_Tilt_Rotation(*ground, position, heading, corner, size, tilted)) {
      return tilted;
    }
  }
  return Plain_Rotation(pitch, heading);
}

bool Renderable::Shear(const Ground_heights &ground, const Vec3<float> &offset, Matrix3x4_template<float> &shear,
                       float &y) const {
  uint16_t column = 0;
  uint16_t row = 0;
  // Without a tile under the position there are no vertices to read, and World_Transform keeps its
  // unsheared result.
  if (!ground.Tile_At(position.x, position.z, column, row)) {
    return false;
  }
  const bool alongX = (flags & SHEAR_X) != 0;
  const float vertex = ground.Vertex_Height(column, row);
  const float neighbour = alongX ? ground.Vertex_Height(column + 1u, row) : ground.Vertex_Height(column, row + 1u);
  Matrix3x4_template<float> slope = Matrix3x4_template<float>::Identity;
  // Row 1 gives the height, so this entry raises y with x or with z. Vertices at 2 and 3 give a
  // slope of 0.2 per world unit and a height of 2.5, or 3.0 when RAISED. The model's own
  // position.y plays no part.
  slope.m[1][alongX ? 0 : 2] = (neighbour - vertex) * PER_TILE;
  y = (vertex + neighbour) * 0.5f + ((flags & RAISED) != 0 ? RAISE : 0.0f) + offset.y;
  shear = Product(Product(Plain_Rotation(-pitch, -heading), slope), Plain_Rotation(pitch, heading));
  return true;
}

Matrix3x4_template<float> Renderable::World_Transform(const Ground_heights *const ground,
                                                      const Matrix3x4_template<float> &parent,
                                                      const Vec3<float> &offset) const {
  Matrix3x4_template<float> m = Rotation(ground);
  m.m[0][3] = position.x + offset.x;
  m.m[1][3] = position.y + offset.y;
  m.m[2][3] = position.z + offset.z;
  Matrix3x4_template<float> out = Product(m, parent);
  if (ground != nullptr && (flags & (SHEAR_X | SHEAR_Z)) != 0) {
    Matrix3x4_template<float> shear;
    float y = 0.0f;
    if (Shear(*ground, offset, shear, y)) {
      // Only the height is replaced, and only once the shear is known to apply; x, z and the
      // rotation are those set above.
      m.m[1][3] = y;
      out = Product(Product(m, parent), shear);
    }
  }
  // Scaling comes last and touches only the first three columns, so it changes the model's size
  // without moving it.
  return (flags & UNIT_SCALE) != 0 ? out : Scaled_Matrix(out, scale);
}

// ---- Shadows and changes

Ground_heights *Renderable::Parent_Ground() const {
  // Only the direct parent counts: a model hanging under another model finds no ground here and
  // bakes no shadow. The cast also gives null for a null parent.
  const auto *const node = dynamic_cast<const Ground_scene_node *>(Parent());
  return node != nullptr ? &node->Ground() : nullptr;
}

// Adds or removes the shadow for the state the model has right now, so a removal must run before
// any field used by World_Transform or Model_Mesh changes. Without a ground or a mesh it does
// nothing.
void Renderable::Bake_Shadow(const bool add) {
  Ground_heights *const ground = Parent_Ground();
  const Mesh *const mesh = Model_Mesh();
  if (ground == nullptr || mesh == nullptr) {
    return;
  }
  const Vec2<float> offset = ground->Grid_Offset();
  const Matrix3x4_template<float> matrix =
      World_Transform(ground, Matrix3x4_template<float>::Identity, {offset.x, 0.0f, offset.y});
  if (add) {
    ground->Add_Object_Shadow(*mesh, matrix);
  } else {
    ground->Remove_Object_Shadow(*mesh, matrix);
  }
}

// SHADOW_LIFTED keeps a second lift from removing the shadow twice. Pairs do not nest: the first
// Restore_Shadow puts the shadow back, and a change made after that needs a lift of its own.
void Renderable::Lift_Shadow() {
  if ((flags & STATIC_SHADOW) != 0 && (flags & SHADOW_LIFTED) == 0) {
    Bake_Shadow(false);
    flags |= SHADOW_LIFTED;
  }
}

void Renderable::Restore_Shadow() {
  if ((flags & STATIC_SHADOW) != 0 && (flags & SHADOW_LIFTED) != 0) {
    Bake_Shadow(true);
    flags &= ~static_cast<uint32_t>(SHADOW_LIFTED);
  }
}

void Renderable::set_parent(Hierarchy *const newParent) {
  if (newParent == Parent()) {
    return;
  }
  // Lifted while Parent() is still the old ground and restored once it is the new one, so each
  // bake reaches the right shadow mask.
  Lift_Shadow();
  Scene_node::set_parent(newParent);
  Restore_Shadow();
}

void Renderable::set_position(const Vec3<float> &newPosition, const int32_t notify) {
  if (newPosition == position) {
    return;
  }
  Lift_Shadow();
  Positional::set_position(newPosition, notify);
  Restore_Shadow();
}

void Renderable::set_direction(const float angles[2]) {
  if (angles[0] == pitch && angles[1] == heading) {
    return;
  }
  Lift_Shadow();
  Directional::set_direction(angles);
  Restore_Shadow();
}

void Renderable::Set_Scale(const Vec3<float> &newScale) {
  if (newScale == scale) {
    return;
  }
  Lift_Shadow();
  scale = newScale;
  largestScale = std::max({scale.x, scale.y, scale.z});
  // World_Transform skips the scaling while UNIT_SCALE is set, so the flag must be right before
  // Restore_Shadow bakes with the new scale.
  Set_Flag(UNIT_SCALE, scale == Vec3<float>::One);
  Restore_Shadow();
}

// The three terrain modes exclude one another: turning one on clears those in clears, turning one
// off leaves the others alone. With SHEAR_X set, switching SHEAR_Z on drops SHEAR_X in the same
// step, between one lift and one restore.
void Renderable::Set_Terrain_Mode(const uint32_t mode, const bool on, const uint32_t clears) {
  if (((flags & mode) != 0) == on) {
    return;
  }
  Lift_Shadow();
  if (on) {
    flags = (flags & ~clears) | mode;
  } else {
    flags &= ~mode;
  }
  Restore_Shadow();
}

void Renderable::Set_Terrain_Tilt_X(const bool on) { Set_Terrain_Mode(SHEAR_X, on, SHEAR_Z | FOOTPRINT_TILT); }

void Renderable::Set_Terrain_Tilt_Z(const bool on) { Set_Terrain_Mode(SHEAR_Z, on, SHEAR_X | FOOTPRINT_TILT); }

void Renderable::Set_Terrain_Tilt_Footprint(const bool on) {
  Set_Terrain_Mode(FOOTPRINT_TILT, on, SHEAR_X | SHEAR_Z);
}

void Renderable::Set_Raised(const bool on) { Set_Flag(RAISED, on); }

void Renderable::Set_Casts_Shadow(const bool on) {
  if (((flags & STATIC_SHADOW) != 0) == on) {
    return;
  }
  // Bakes directly because Lift_Shadow and Restore_Shadow act only while STATIC_SHADOW is set, and
  // that flag changes last here. If there is no ground or mesh yet nothing is baked, but the flag
  // stays, so a later set_parent or Set_Model bakes the shadow.
  if (on) {
    flags &= ~static_cast<uint32_t>(DYNAMIC_SHADOW);
    Bake_Shadow(true);
  } else {
    Bake_Shadow(false);
  }
  Set_Flag(STATIC_SHADOW, on);
}

void Renderable::Set_Dynamic_Shadow(const bool on) {
  // The baked shadow is removed first, or it would remain on the ground beside the dynamic one.
  // Turning the dynamic shadow off does not bring the static one back.
  if (on && (flags & STATIC_SHADOW) != 0) {
    Bake_Shadow(false);
    flags &= ~static_cast<uint32_t>(STATIC_SHADOW);
  }
  Set_Flag(DYNAMIC_SHADOW, on);
}

void Renderable::Set_Character_Flag(const bool on) { Set_Flag(CHARACTER, on); }

void Renderable::Make_Attachment_Nodes() {
  const Mesh *const mesh = Model_Mesh();
  if (mesh == nullptr) {
    return;
  }
  for (uint32_t index = 0; index < mesh->attachmentPoints.size(); ++index) {
    // Empty slots are skipped but still counted, so the index passed on is the point's place in
    // the mesh's list.
    if (const Attachment_point_factory::Manufacturer *const point = mesh->attachmentPoints[index].get()) {
      Attachment_point_factory::Instantiate(*point, *this, index);
    }
  }
}

void Renderable::Remove_Attachment_Nodes() {
  // Works on a copy, since a deleted child may take itself out of the list being walked, as
  // ~Renderable does.
  const std::vector<Hierarchy *> children(Children().begin(), Children().end());
  for (Hierarchy *const child : children) {
    const auto *const node = dynamic_cast<const Scene_node *>(child);
    // Children without a marker were not made for attachment points and survive a change of model.
    if (node != nullptr && node->attachmentMarker != 0) {
      delete child;
    }
  }
}

// ---- Geometry

const Mesh_handle *Renderable::Mesh_Key() const {
  return model != nullptr && model->bundle != nullptr ? model->bundle->mesh : nullptr;
}

const Mesh *Renderable::Model_Mesh() const {
  // The handle may exist while its mesh pointer is null, so code that needs geometry must test
  // this result and not Mesh_Key.
  const Mesh_handle *const handle = Mesh_Key();
  return handle != nullptr ? handle->mesh.get() : nullptr;
}

const Animation *Renderable::Variant() const {
  if (model == nullptr || model->bundle == nullptr || variantIndex >= model->bundle->animations.size()) {
    return nullptr;
  }
  return model->bundle->animations[variantIndex];
}

Box Renderable::Bounds_At(const uint32_t time) const {
  Box box{};
  if (const Animation *const variant = Variant()) {
    const int32_t t = Animation_Time(time);
    // The time is clamped at 0 before the cast, as a negative one would become a huge unsigned
    // value. With neither variant nor mesh the box stays zero. The result is in model space,
    // without scale.
    variant->points.Bounds_At(box.corner, box.size, static_cast<uint32_t>(std::max(t, 0)), Loop());
  } else if (const Mesh *const mesh = Model_Mesh()) {
    box = mesh->box;
  }
  return box;
}

void Renderable::Footprint_At(const uint32_t time, Vec2<float> &corner, Vec2<float> &size) const {
  const Box box = Bounds_At(time);
  corner = {box.corner.x, box.corner.z};
  size = {box.size.x, box.size.z};
}

Matrix2x3_template<float> Renderable::World_Footprint(const uint32_t time, const float offsetX,
                                                     const float offsetZ) const {
  Vec2<float> corner;
  Vec2<float> size;
  Footprint_At(time, corner, size);
  if ((flags & UNIT_SCALE) == 0) {
    size = {size.x * scale.x, size.y * scale.z};
  }
  const float c = std::cos(heading);
  const float s = std::sin(heading);
  const float x = position.x + offsetX;
  const float z = position.z + offsetZ;
  // Scaled by the size, moved back by half of it, turned, then placed.
  return {{{c * size.x, -s * size.y, (-c * size.x + s * size.y) / 2 + x},
           {s * size.x, c * size.y, (-s * size.x - c * size.y) / 2 + z}}};
}

bool Renderable::fog_hidden(const Ground_heights &ground) const {
  const Vec2<float> offset = ground.Grid_Offset();
  // Rounds down and not towards zero: a sum of 12 gives column 2, and -3 gives column -1, where
  // truncation would put it in column 0.
  const auto column = static_cast<int32_t>(std::floor((offset.x + position.x) * PER_TILE));
  const auto row = static_cast<int32_t>(std::floor((offset.y + position.z) * PER_TILE));
  return !ground.Explored(column, row);
}

bool Renderable::Screen_Position(const uint32_t time, Camera &camera, const Ground_heights *const ground,
                                 const Vec3<float> &offset, Vec2<float> &out) const {
  if (!camera.Push(World_Transform(ground, Matrix3x4_template<float>::Identity, Vec3<float>::Zero))) {
    return false;
  }
  const Box box = Bounds_At(time);
  // The offset is added in model space, so it turns and scales with the model.
  const Vec3<float> centre = {box.corner.x + box.size.x / 2 + offset.x, box.corner.y + box.size.y / 2 + offset.y,
                              box.corner.z + box.size.z / 2 + offset.z};
  Vec4<float> clip;
  Matrix4x4_Transform_Point(camera.Stacks().Combined().Top(), centre, clip);
  // Popped before the tests below, so that every return after the successful push leaves the
  // stacks balanced.
  camera.Pop();
  // Rejects points behind the camera and also guards the division by w.
  if (clip.w <= 0.0f) {
    return false;
  }
  // Maps -1 to 1 onto 0 to 1 and flips y, as fractions run down from the top: (0.5, 0.5) after the
  // division becomes (0.75, 0.25). It is written even when the range test then returns false.
  out = {(clip.x / clip.w + 1.0f) / 2.0f, (1.0f - clip.y / clip.w) / 2.0f};
  return out.x >= 0.0f && out.x <= 1.0f && out.y >= 0.0f && out.y <= 1.0f;
}

Matrix3x4_template<float> Renderable::Own_Transform() const {
  Matrix3x4_template<float> m = Plain_Rotation(pitch, heading);
  m.m[0][3] = position.x;
  m.m[1][3] = position.y;
  m.m[2][3] = position.z;
  return (flags & UNIT_SCALE) != 0 ? m : Scaled_Matrix(m, scale);
}

bool Renderable::Hit_Test(const Ray &segment, const uint32_t time, float &fraction, bool &startsInside) const {
  if (Model_Mesh() == nullptr) {
    return false;
  }
  return Segment_Hits_Placed_Box(Own_Transform(), Bounds_At(time), segment, fraction, startsInside);
}

uint32_t Renderable::Attachment_Points_By_Tag(const uint32_t tagId, std::vector<Attachment_point_place> &out) const {
  const Mesh *const mesh = Model_Mesh();
  if (mesh == nullptr) {
    return 0;
  }
  const std::vector<uint32_t> indices = mesh->Attachment_Points_With_Tag(tagId);
  const Matrix3x4_template<float> world = Own_Transform();
  uint32_t count = 0;
  for (auto index = indices.rbegin(); index != indices.rend(); ++index) {
    const Attachment_point_factory::Manufacturer &point = *mesh->attachmentPoints[*index];
    if (point.restKey.active == 0) {
      continue;
    }
    const Matrix3x4_template<float> matrix = point.restKey.To_Matrix(world);
    // Appends without clearing, so one vector can gather several tags; the count covers only what
    // this call added.
    out.push_back({{matrix.m[0][3], matrix.m[1][3], matrix.m[2][3]}, point.name, *index});
    ++count;
  }
  return count;
}

void Renderable::Fit_In_View(const Camera &camera) {
  const Mesh *const mesh = Model_Mesh();
  if (mesh == nullptr) {
    return;
  }
  const Vec3<float> at = camera.Fit_Sphere(mesh->sphere.radius);
  // position places the model's origin, not its sphere's centre, so the centre is subtracted: a
  // fit at (0, 0, 10) with centre (0, 1, 0) gives (0, -1, 10).
  set_position(Vec3_Subtract(at, mesh->sphere.centre), 0);
}

// ---- Drawing

Colour Renderable::Light_Colour(const Render_context &context) const {
  // Ambient is the starting value handed to the lighting, and the whole answer when LIT is off or
  // there is no lighting.
  Colour colour = ambient;
  if ((flags & LIT) != 0 && context.lighting != nullptr) {
    uint8_t intensity = 0;
    context.lighting->colour_at(colour, position.x, position.z, intensity);
  }
  return colour;
}

void Renderable::render(Render_context &context) {
  if ((flags & VISIBLE) == 0) {
    return;
  }
  if (Hidden_By_Fog_Now(context.landscapeNode != nullptr ? &context.landscapeNode->Ground() : nullptr)) {
    return;
  }
  if (context.camera == nullptr) {
    return;
  }
  // Runs before the transform is computed, so a move made by an override shows in this same pass.
  // Invisible and fog-hidden models return earlier and get no update.
  update(context.viewer);
  const Ground_heights *const ground = context.landscapeNode != nullptr ? &context.landscapeNode->Ground() : nullptr;
  // A model nested deeper than the stacks hold is not drawn, nor is anything
  // on it.
  if (!context.camera->Push(World_Transform(ground, context.camera->Stacks().World().Top(), Vec3<float>::Zero))) {
    return;
  }
  // From here to the end there must be no early return: the camera push and these saved fields are
  // undone at the bottom, and siblings share the same context.
  const Colour savedTint = context.tint;
  const uint32_t savedMeshVariant = context.meshVariant;
  const Animation *const savedAnimation = context.animation;
  if ((flags & OWN_TINT) != 0) {
    context.tint = tint;
  }
  if ((flags & INHERIT_MESH_VARIANT) == 0) {
    context.meshVariant = meshVariant;
  }
  if (const Mesh *const mesh = Model_Mesh()) {
    context.animation = Variant();
    const uint32_t savedDrawChildren = context.drawChildren;
    // Starts at 1 so that a value left by another model does not count against this one.
    context.drawChildren = 1;
    const Colour lit = meshDraw != nullptr ? meshDraw(*this, *mesh, context) : Light_Colour(context);
    // The mesh draw clears the flag for a model outside the view.
    if (context.drawChildren == 1) {
      on_drawn(context.viewer);
    }
    if ((flags & DRAW_CHILDREN) != 0 && context.drawChildren == 1) {
      // Children are lit with the colour the parent's mesh got. The object lives only in this
      // block, so the context must have its old lighting back before the block ends.
      const Default_lighting childLighting(lit);
      const Lighting *const savedLighting = context.lighting;
      context.lighting = &childLighting;
      Scene_node::render(context);
      context.lighting = savedLighting;
    }
    context.drawChildren = savedDrawChildren;
  } else if ((flags & DRAW_CHILDREN) != 0) {
    // Without a mesh the node only groups its children, which keep the inherited lighting and
    // animation; on_drawn is not called.
    Scene_node::render(context);
  }
  context.animation = savedAnimation;
  context.camera->Pop();
  context.tint = savedTint;
  context.meshVariant = savedMeshVariant;
}
