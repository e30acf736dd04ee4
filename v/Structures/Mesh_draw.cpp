/*
 * Draws a renderable's mesh in stages: it advances the animation, culls the bounding sphere, picks
 * a level, decodes that level into the shared scratch buffers, offers the result to picking,
 * stages the points, lights the normals and hands out the face groups. The render context carries
 * state both ways, since Draw reads the camera, driver and sky from it and writes back the
 * animation fields and drawChildren. Points must be staged before the groups are drawn, because a
 * group's request holds point indices and not positions. Install makes Draw the function
 * renderables call.
 */
#include "v/Structures/Mesh_draw.h"

#include "core/Normal_Palette.h"
#include "core/Triangle.h"
#include "core/Vec3_Arithmetic.h"
#include "core/View_Volume.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Mesh_draw_request.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Sky.h"
#include "v/Rasteriser/DirectX_8/Vertex_staging.h"
#include "v/Structures/Animation.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Atmosphere.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Ground_scene_node.h"
#include "v/Structures/Lighting.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Renderable.h"

#include <algorithm>
#include <cmath>

namespace {

// The decoded level, shared by every draw.
struct Scratch {
  // Sized once for the largest level and not grown afterwards, so Draw clamps its counts to
  // MAX_LEVEL_ENTRIES. Entries past the current counts still hold an earlier draw's data.
  std::vector<Vec3<float>> points = std::vector<Vec3<float>>(Mesh::MAX_LEVEL_ENTRIES);
  std::vector<Vec3<float>> normals = std::vector<Vec3<float>>(Mesh::MAX_LEVEL_ENTRIES);
  std::vector<Colour> colours = std::vector<Colour>(Mesh::MAX_LEVEL_ENTRIES);
  // Refilled by Pick for each face group with that group's corners in world space.
  std::vector<Vec3<float>> gathered;
};

Scratch &Shared_Scratch() {
  static Scratch scratch;
  return scratch;
}

// Pick marks corners it can't resolve with NaN, and this test is what later drops the faces that
// use them.
bool Finite(const Vec3<float> &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A zero edge, or two equal edges, means that two corners coincide, so the triangle has no area to
// hit.
bool Usable_Triangle(const Triangle &t) {
  return Finite(t.vertex) && Finite(t.edge1) && Finite(t.edge2) && t.edge1 != Vec3<float>::Zero &&
         t.edge2 != Vec3<float>::Zero && t.edge1 != t.edge2;
}

// Callers pass a positive nDotL, so the sum can't fall below the base. Base 100 with light 200 at
// 0.5 gives 200; at 0.9 it would be 280 and is capped to 255.
uint8_t Channel_Sum(const uint8_t base, const uint8_t light, const float nDotL) {
  const long sum = static_cast<long>(base) + std::lround(static_cast<float>(light) * nDotL);
  return static_cast<uint8_t>(std::min(sum, 255L));
}

// The base colour, and the light's strength at the model's place.
Colour Base_Colour(const Renderable &renderable, const Render_context &context,
                   const Matrix3x4_template<float> &world, uint8_t &intensity) {
  intensity = 255;
  Colour colour = renderable.ambient;
  // Unlit models, and contexts without lighting, keep the ambient colour and full intensity. The
  // place is the x and z of the world matrix's translation column.
  if ((renderable.Flags() & Renderable::LIT) != 0 && context.lighting != nullptr) {
    context.lighting->colour_at(colour, world.m[0][3], world.m[2][3], intensity);
  }
  return colour;
}

// A direction of the world in the model's own axes, unit length.
Vec3<float> Into_Model(const Matrix3x4_template<float> &world, const Vec3<float> &direction) {
  // Multiplies by the transpose of the rotation part, which for a pure rotation is its inverse. A
  // uniform scale in the matrix only changes the length, which the division below removes.
  Vec3<float> local{world.m[0][0] * direction.x + world.m[1][0] * direction.y + world.m[2][0] * direction.z,
                    world.m[0][1] * direction.x + world.m[1][1] * direction.y + world.m[2][1] * direction.z,
                    world.m[0][2] * direction.x + world.m[1][2] * direction.y + world.m[2][2] * direction.z};
  const float length = local.Length();
  // A matrix that collapses the direction to zero length gives the world direction back unchanged
  // and avoids a division by zero.
  return length > 0.0f ? Vec3<float>{local.x / length, local.y / length, local.z / length} : direction;
}

// The sky's light as the model sees it: its first colour scaled by the
// light's intensity at the model, and its direction turned into model space.
// Without a sky the light is white from straight above.
void Light_From_Sky(const Sky *sky, const Matrix3x4_template<float> &world, const uint8_t intensity,
                    Mesh_draw_request &request) {
  if (sky == nullptr) {
    request.lightColour = Colour(0x00FFFFFFu);
    request.lightDirection = {0.0f, 1.0f, 0.0f};
    return;
  }
  const Colour colour = sky->First_Colour();
  const auto scaled = [intensity](const uint8_t channel) {
    // Widened to 32 bits before multiplying. A channel of 200 at intensity 128 gives 100; dividing
    // by 256 means that 255 at full intensity comes out as 254.
    return static_cast<uint8_t>(uint32_t{channel} * intensity / 256);
  };
  request.lightColour.Set_ARGB(0, scaled(colour.Get_Red()), scaled(colour.Get_Green()), scaled(colour.Get_Blue()));
  request.lightDirection = Into_Model(world, sky->Direction());
}

// Carries the level's points through the combined matrix into the driver's
// staged positions, where the renderers find them by point index. False
// when the driver stages nothing.
bool Stage_Points(Render_context &context, const Camera &camera, const Vec3<float> *points, const uint32_t count) {
  Rasteriser_driver *const driver = context.driver;
  // The stack's depth is checked here because Top is read below and needs at least one matrix.
  if (driver == nullptr || driver->Transformed_Vertices() == nullptr || camera.Stacks().Combined().Depth() == 0) {
    return false;
  }
  const Viewport_record viewport{context.halfViewportWidth, context.halfViewportHeight, context.viewportLeft,
                                 context.viewportTop};
  Vertex_staging *const staging = driver->vertex_staging(&camera, viewport);
  if (staging == nullptr || staging->transform_points == nullptr) {
    return false;
  }
  staging->transform_points(driver->Transformed_Vertices(), points, count, camera.Stacks().Combined().Top(),
                            viewport);
  return true;
}

// Hands each face group with faces to its material's renderer, in
// vertex-list order.
void Draw_Groups(Render_context &context, const Mesh &mesh, const Mesh_level &level, Mesh_draw_request &request) {
  static_assert(sizeof(std::array<uint16_t, 3>) == 3 * sizeof(uint16_t), "faces are read as packed indices");
  // Group g uses vertex list g, so skipping a group must not shift the index; the shorter of the
  // two arrays ends the loop.
  for (size_t g = 0; g < level.groups.size() && g < mesh.vertexLists.size(); ++g) {
    const Mesh_face_group &group = level.groups[g];
    if (group.faces.empty() || group.material >= mesh.materials.size()) {
      continue;
    }
    Cached_material *const material = mesh.materials[group.material].material;
    if (material == nullptr || material->Material() == nullptr) {
      continue;
    }
    const Mesh_vertex_list &list = mesh.vertexLists[g];
    // One request serves all groups: these four fields change per group, while colours, fog and
    // light stay as Draw set them.
    request.material = material;
    request.pointIndices = list.points.data();
    request.normalIndices = list.normals.data();
    request.textureCoordinateIndices = list.textureCoordinates.data();
    const uint32_t faceCount = static_cast<uint32_t>(group.faces.size());
    // The faces lie in memory as packed triples, so 10 faces are passed as one run of 30 indices.
    // Taking front is valid because empty groups were skipped above.
    material->Material()->Draw_Mesh_Part(*context.driver, request, group.vertexCount,
                                         std::span<const uint16_t>(group.faces.front().data(), size_t{faceCount} * 3),
                                         faceCount);
  }
}

}  // namespace

void Mesh_draw::Install() { Renderable::meshDraw = &Mesh_draw::Draw; }

// With thresholds 0, 10 and 30, distance 5 gives level 0, 10 gives level 1, and 30 or more gives
// level 2. The first level's own threshold is not consulted. A mesh without levels also gives 0,
// so the caller must check the index against the level count.
uint32_t Mesh_draw::Choose_Level(const Mesh &mesh, const float distance) {
  const uint32_t count = static_cast<uint32_t>(mesh.levels.size());
  for (uint32_t i = 0; i + 1 < count; ++i) {
    if (mesh.levels[i + 1].threshold > distance) {
      return i;
    }
  }
  return count == 0 ? 0 : count - 1;
}

float Mesh_draw::Level_Distance(const float nearDistance, const float lodFactor, const Camera &camera) {
  // A near distance of 40 with factor 0.5 and projection 2 gives 10. A larger projection factor
  // shrinks the measure and so favours finer levels; one that isn't positive gives 0 instead of
  // dividing.
  const float projection = camera.Projection_Factor();
  return projection > 0.0f ? nearDistance * lodFactor / projection : 0.0f;
}

uint32_t Mesh_draw::Fog_Word(const Atmosphere &atmosphere, const float distance) {
  // The fog byte sits in the top eight bits, so 0x80 becomes 0x80000000.
  return static_cast<uint32_t>(atmosphere.Fog_Byte(distance)) << 24;
}

void Mesh_draw::Light_Vertices(const std::span<Colour> out, const std::span<const Vec3<float>> normals,
                               const Colour base, const Colour lightColour, const Vec3<float> &direction) {
  const size_t count = std::min(out.size(), normals.size());
  for (size_t i = 0; i < count; ++i) {
    const float nDotL = normals[i].Dot(direction);
    if (nDotL <= 0.0f) {
      out[i] = base;
      continue;
    }
    out[i].Set_ARGB(0, Channel_Sum(base.Get_Red(), lightColour.Get_Red(), nDotL),
                    Channel_Sum(base.Get_Green(), lightColour.Get_Green(), nDotL),
                    Channel_Sum(base.Get_Blue(), lightColour.Get_Blue(), nDotL));
  }
}

// Goes from coarse to fine: sphere, then box, then triangles. A sphere result of 1 is a hit and
// any other than -1 a miss; only -1 needs the finer tests. Whatever is settled before the
// triangles leaves fraction at 1.
bool Mesh_draw::Pick(const Mesh &mesh, const Camera &camera, const Matrix3x4_template<float> &world,
                     const Sphere &worldSphere, const std::span<const Vec3<float>> points, const uint32_t level,
                     const bool pickByBox, float &fraction) {
  fraction = 1.0f;
  const int side = camera.Pick_Volume().Test_Sphere(worldSphere);
  if (side != -1) {
    return side == 1;
  }
  View_Volume local;
  // A copy of the pick volume is taken into model space, so the mesh's box can be tested as stored
  // and the camera's own volume stays untouched.
  local.Assign(camera.Pick_Volume());
  local.Transform_To_Local(world);
  if (local.Box_Outside(mesh.box)) {
    return false;
  }
  // Outside precise mode, reaching the box is enough for a hit. In precise mode a level that
  // doesn't exist leaves the answer to pickByBox.
  if (camera.Pick_Mode() != Camera::PICK_PRECISE || level >= mesh.levels.size()) {
    return camera.Pick_Mode() != Camera::PICK_PRECISE || pickByBox;
  }
  const Ray ray = {camera.Pick_Ray_Start(), camera.Pick_Ray_Direction()};
  std::vector<Vec3<float>> &gathered = Shared_Scratch().gathered;
  const std::vector<Mesh_face_group> &groups = mesh.levels[level].groups;
  for (size_t g = 0; g < groups.size() && g < mesh.vertexLists.size(); ++g) {
    const Mesh_vertex_list &list = mesh.vertexLists[g];
    const Mesh_face_group &group = groups[g];
    // Corners start as NaN, so one without a list entry, or whose point index lies beyond the
    // points, makes its triangles unusable instead of placing them at the origin.
    gathered.assign(group.vertexCount, Vec3<float>{NAN, NAN, NAN});
    for (uint32_t v = 0; v < group.vertexCount && v < list.points.size(); ++v) {
      if (list.points[v] < points.size()) {
        Matrix3x4_Transform_Point(gathered[v], world, points[list.points[v]]);
      }
    }
    for (const std::array<uint16_t, 3> &face : group.faces) {
      if (face[0] >= gathered.size() || face[1] >= gathered.size() || face[2] >= gathered.size()) {
        continue;
      }
      const Triangle triangle = Triangle_Set(gathered[face[0]], gathered[face[1]], gathered[face[2]]);
      float t = 0.0f;
      // Starting from 1, only a nearer hit replaces the fraction: hits at 0.6, 0.3 and 0.5 leave
      // 0.3, and one at exactly 1 doesn't count.
      if (Usable_Triangle(triangle) && Intersect_Ray_Triangle(triangle, ray, t) && t >= 0.0f && t < fraction) {
        fraction = t;
      }
    }
  }
  return fraction < 1.0f || pickByBox;
}

// Needs a camera in the context, with the model's matrix on top of its world stack. Returns the
// ambient colour when the model is culled or its level is empty, and the lit base colour
// otherwise, even if there is no driver to draw with.
Colour Mesh_draw::Draw(Renderable &renderable, const Mesh &mesh, Render_context &context) {
  const Animation *animation = context.animation;
  int32_t time = 0;
  if (animation != nullptr) {
    time = renderable.Animation_Time(context.time);
    context.animationTime = static_cast<uint32_t>(time);
    // A variant that has run past its end and isn't played once gives way to the next. Animation
    // and time are both fetched again, since the old ones describe the finished variant.
    if ((renderable.Flags() & Renderable::PLAY_ONCE) == 0 && animation->length != 0 &&
        time > static_cast<int32_t>(animation->length)) {
      renderable.Next_Variant(context.time, time);
      animation = renderable.Variant();
      context.animation = animation;
      time = renderable.Animation_Time(context.time);
    }
  }
  Camera &camera = *context.camera;
  const Matrix3x4_template<float> &world = camera.Stacks().World().Top();
  // An animation brings its own sphere, as its points may leave the still mesh's sphere. Scaling
  // the radius by the largest scale keeps an unevenly scaled model enclosed.
  Sphere sphere = animation != nullptr ? animation->points.sphere : mesh.sphere;
  sphere.radius *= renderable.Largest_Scale();
  // The source is a temporary copy because the result is written into the same centre.
  Matrix3x4_Transform_Point(sphere.centre, world, Vec3<float>(sphere.centre));
  float nearDistance = 0.0f;
  int inside = camera.View_Frustum().Test_Sphere(sphere, nearDistance);
  if (inside == 0) {
    context.drawChildren = 0;
    return renderable.ambient;
  }
  float ignored = 0.0f;
  // A sphere that crosses the view frustum but lies wholly within the guard band counts as inside,
  // which selects batch mode 0 below. The distance from this second test is dropped, so
  // nearDistance stays the view frustum's.
  if (inside == -1 && camera.Has_Guard_Band() && camera.Guard_Band_Frustum().Test_Sphere(sphere, ignored) == 1) {
    inside = 1;
  }
  context.drawChildren = 1;
  // Registered before the level is checked, so a visible model with an empty level is still a
  // shadow receiver.
  if ((renderable.Flags() & Renderable::DYNAMIC_SHADOW) != 0 && context.landscapeNode != nullptr) {
    context.landscapeNode->Add_Shadow_Receiver(renderable);
  }

  const uint32_t levelIndex = Choose_Level(mesh, Level_Distance(nearDistance, context.levelOfDetailFactor, camera));
  if (levelIndex >= mesh.levels.size() || mesh.levels[levelIndex].pointCount == 0) {
    return renderable.ambient;
  }
  const Mesh_level &level = mesh.levels[levelIndex];

  Mesh_draw_request request;
  uint8_t lightIntensity = 255;
  const Colour baseColour = Base_Colour(renderable, context, world, lightIntensity);
  const Vec3<float> eye = camera.Get_Position();
  // Measured from the eye to the sphere's centre, so the whole model shares one fog value.
  const float distance = Vec3_Subtract(sphere.centre, eye).Length();
  request.fog = context.atmosphere != nullptr ? Fog_Word(*context.atmosphere, distance) : 0xFF000000u;

  Scratch &scratch = Shared_Scratch();
  const uint32_t pointCount = std::min<uint32_t>(level.pointCount, Mesh::MAX_LEVEL_ENTRIES);
  const uint32_t normalCount = std::min<uint32_t>(level.normalCount, Mesh::MAX_LEVEL_ENTRIES);
  // Levels share one array of points and one of normals, each level using the first entries up to
  // its counts.
  if (animation == nullptr) {
    for (uint32_t i = 0; i < normalCount && i < mesh.normalCodes.size(); ++i) {
      scratch.normals[i] = Normal_Palette[mesh.normalCodes[i]];
    }
    std::copy_n(mesh.points.begin(), std::min<size_t>(pointCount, mesh.points.size()), scratch.points.begin());
  } else {
    const uint32_t flags = renderable.Flags();
    context.animationLength = animation->length;
    context.playOnce = flags & Renderable::PLAY_ONCE;
    context.parameterFlag = (flags & Renderable::HOLD) != 0 ? 1 : 0;
    // A negative time is raised to 0 before it becomes unsigned, where -1 would turn into a huge
    // time.
    uint32_t t = static_cast<uint32_t>(std::max(time, 0));
    if (context.parameterFlag != 0) {
      context.animationParameter = renderable.Hold_Percentage();
      // The hold percentage caps the time: 25 percent of a length of 2000 lets the animation run
      // to 500 and stay there.
      const uint32_t hold = static_cast<uint32_t>(renderable.Hold_Percentage() * animation->length * 0.01);
      t = std::min(t, hold);
    }
    const bool loop = context.playOnce == 0;
    animation->points.Decode(scratch.points.data(), pointCount, t, loop);
    animation->normals.Decode(scratch.normals.data(), normalCount, t, loop, true);
  }
  request.normals = scratch.normals.data();
  // Lighting is worked out per normal, so there are as many colours as normals.
  request.colourCount = normalCount;

  // Uses the points just decoded, so picking follows the animated pose, and comes before the
  // driver check, so it doesn't depend on one.
  if ((renderable.Flags() & Renderable::PICK_TARGET) != 0 && camera.Pick_Mode() != Camera::NO_PICK) {
    float fraction = 1.0f;
    if (Pick(mesh, camera, world, sphere, std::span(scratch.points.data(), pointCount), levelIndex,
             (renderable.Flags() & Renderable::PICK_BY_BOX) != 0, fraction) &&
        pickOffer != nullptr) {
      pickOffer(context.viewport, renderable, fraction);
    }
  }

  if (!mesh.textureCoordinateSets.empty()) {
    // A variant beyond the last set uses the last: variant 5 with three sets takes set 2.
    const size_t set = std::min<size_t>(context.meshVariant, mesh.textureCoordinateSets.size() - 1);
    request.textureCoordinates = mesh.textureCoordinateSets[set].data();
    request.textureCoordinateCount = static_cast<uint32_t>(mesh.textureCoordinateSets[set].size());
  }
  if (context.driver == nullptr) {
    return baseColour;
  }
  context.driver->batch_mode(inside == 1 ? 0 : 1);
  if (!Stage_Points(context, camera, scratch.points.data(), pointCount)) {
    return baseColour;
  }
  Light_From_Sky(context.sky, world, lightIntensity, request);
  const std::span<Colour> colours(scratch.colours.data(), normalCount);
  if (context.sky != nullptr) {
    Light_Vertices(colours, std::span(scratch.normals.data(), normalCount), baseColour, request.lightColour,
                   request.lightDirection);
  } else {
    // Without a sky's directional light every vertex takes the base colour.
    std::fill(colours.begin(), colours.end(), baseColour);
  }
  request.vertexColours = scratch.colours.data();
  const Matrix3x4_template<float> &view = camera.Get_Matrix();
  // The third column of the camera's matrix, turned into model space like the light's direction so
  // that it can be compared with the untransformed normals.
  request.viewDirection = Into_Model(world, {view.m[0][2], view.m[1][2], view.m[2][2]});
  Draw_Groups(context, mesh, level, request);
  return baseColour;
}
