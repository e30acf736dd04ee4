/*
 * Renders one landscape per call in a fixed order: ground tiles, pending sky, models, ground
 * shadows and decals, then water with its own shadows and decals. The visible tile spans found at
 * the start feed the block flags, the tile passes and the clipping of each shadow or decal. Tiles,
 * shadows and decals are drawn in grid-local coordinates under a pushed camera transform, while
 * sky and models use the camera as it came. Shadow receivers are queued by pass and last for one
 * frame.
 */
#include "terrain/Landscape_instance.h"

#include "terrain/Landscape.h"
#include "terrain/Landscape_block_bounds.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Renderable_decal.h"
#include "v/Structures/Scene_pass.h"
#include "v/Structures/Sprite.h"
#include "v/Structures/Viewport.h"

namespace {

// The shadow blob among the display's standard materials.
constexpr uint32_t SHADOW_BLOB_MATERIAL = 5;

// Row 0 yields ground x and row 1 yields ground z; the third column is the translation.
Ground_transform_2d From_Matrix(const Matrix2x3_template<float> &m) {
  return {m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2]};
}

// The transform's four ground corners, at the unit square's corners.
std::array<Vec2<float>, 4> Ground_Quad(const Ground_transform_2d &t) {
  std::array<Vec2<float>, 4> quad{};
  // The corners go round the square, so the quad comes out as an outline that does not cross
  // itself.
  const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  for (size_t i = 0; i < 4; i++) {
    const float u = corners[i][0];
    const float v = corners[i][1];
    quad[i] = {t.a * u + t.b * v + t.tx, t.c * u + t.d * v + t.tz};
  }
  return quad;
}

// A sprite's image lies in a rectangle of its page: the decal's unit square
// goes onto that rectangle, so the transform is taken from page
// coordinates instead.
Ground_transform_2d Onto_Page(const Ground_transform_2d &t, const Sprite_piece &piece) {
  // An empty rectangle or page would lead to a division by zero below, so the transform stays as
  // it is.
  if (piece.page_width == 0 || piece.page_height == 0 || piece.right <= piece.left || piece.bottom <= piece.top) {
    return t;
  }
  const float su = (piece.right - piece.left) / static_cast<float>(piece.page_width);
  const float sv = (piece.bottom - piece.top) / static_cast<float>(piece.page_height);
  const float u0 = piece.left / static_cast<float>(piece.page_width);
  const float v0 = piece.top / static_cast<float>(piece.page_height);
  Ground_transform_2d out;
  // With a page 256 wide and a piece from 64 to 128, su and u0 are both 0.25. For a = 10 and b =
  // 0, out.a is 40 and tx drops by 10, so page coordinate 0.25 lands where 0 did and 0.5 where 1
  // did.
  out.a = t.a / su;
  out.b = t.b / sv;
  out.c = t.c / su;
  out.d = t.d / sv;
  out.tx = t.tx - out.a * u0 - out.b * v0;
  out.tz = t.tz - out.c * u0 - out.d * v0;
  return out;
}

// A non-null result also proves that the sprite, its image and its first piece exist; Draw_Decals
// relies on this when it dereferences them.
Cached_material *Sprite_Material(const Sprite *sprite) {
  if (sprite == nullptr || sprite->image == nullptr || sprite->image->first_piece == nullptr) {
    return nullptr;
  }
  return sprite->image->first_piece->cached_material;
}

const Engine_options *Options_Of(const Landscape &landscape) { return landscape.Options(); }

}  // namespace

Landscape_instance::Landscape_instance(Landscape &landscape)
    : Ground_scene_node(landscape), landscape(landscape), lighting(landscape) {
  landscape.Set_Instance(this);
}

Landscape_instance::~Landscape_instance() {
  // Another node may have registered itself since; its registration must survive this one's end.
  if (landscape.Instance() == this) {
    landscape.Set_Instance(nullptr);
  }
}

// Without options nothing is queued, whereas render treats missing options as ground drawing
// switched on.
void Landscape_instance::Add_Shadow_Receiver(Renderable &renderable) {
  const Engine_options *const options = Options_Of(landscape);
  if (options == nullptr || options->enable_dynamic_shadows.Get() == 0) {
    return;
  }
  receivers[(renderable.Flags() & Renderable::CHARACTER) != 0 ? WATER_PASS : GROUND_PASS].push_back(&renderable);
}

Terrain_renderer *Landscape_instance::Renderer(Rasteriser_driver &driver) {
  if (renderer == nullptr || rendererDriver != &driver || landscape.Rebuild_Requested()) {
    // The old renderer goes before the new one is made, so the two never exist together.
    renderer.reset();
    renderer = driver.create_terrain_renderer(landscape);
    rendererDriver = &driver;
    // Left set, the request would rebuild the renderer on every call.
    landscape.Clear_Rebuild_Request();
  }
  return renderer.get();
}

void Landscape_instance::render(Render_context &context) {
  report = {};
  report.levelOfDetailFactor = context.levelOfDetailFactor;
  if (!landscape.Is_Built() || context.camera == nullptr) {
    Ground_scene_node::render(context);
    return;
  }
  if (landscape.Lighting_Refresh_Requested()) {
    landscape.Refresh_Tile_Lighting();
  }
  Camera &camera = *context.camera;
  const Engine_options *const options = Options_Of(landscape);
  const bool drawGround = options == nullptr || options->enable_landscape_rendering.Get() != 0;
  const bool lakes = landscape.Lakes_Enabled();
  Terrain_renderer *const tiles = context.driver != nullptr ? Renderer(*context.driver) : nullptr;

  // Both context fields are restored at the end, so whatever renders next with this context sees
  // its own node and lighting again.
  Ground_scene_node *const outerNode = context.landscapeNode;
  const Lighting *const outerLighting = context.lighting;
  context.landscapeNode = this;
  const float offset = Landscape::TILE_SIZE * static_cast<float>(landscape.Edge());
  Matrix3x4_template<float> toWorld = Matrix3x4_template<float>::Identity;
  // Grid coordinates start at 0, the world's lie Edge() tiles lower: with 5-unit tiles and an edge
  // of 16, grid x 80 is world x 0.
  toWorld.m[0][3] = -offset;
  toWorld.m[2][3] = -offset;
  const bool pushed = camera.Push_Multiply(toWorld);

  // Must come before the flags and all tile drawing, since they read these spans.
  landscape.Visible_Tile_Spans(camera.View_Frustum(), visible);
  // Only the side planes are passed, so depth has no influence on a block's flag.
  const Plane sides[4] = {camera.View_Frustum().planes[Frustum::LEFT], camera.View_Frustum().planes[Frustum::RIGHT],
                          camera.View_Frustum().planes[Frustum::TOP],
                          camera.View_Frustum().planes[Frustum::BOTTOM]};
  landscape.Block_Bounds()->Compute_Flags(visible, sides);
  if (pushed && drawGround && tiles != nullptr) {
    Draw_Tiles(context, *tiles, false);
  }
  // Popped before the sky and the models, which are not in grid-local coordinates.
  if (pushed) {
    camera.Pop();
  }
  Scene_pass::Draw_Pending_Sky(context);

  // The ground's lighting is set only now, so the tile pass and the sky still had the caller's.
  context.lighting = &lighting;
  Ordered_scene_node::render(context);
  if (context.driver != nullptr) {
    context.driver->flush();
  }
  // Ground shadows and decals come before the water so that lakes are drawn over them. The tiles
  // pointer is non-null only with a driver, which is why the flush below needs no test of its own.
  if (camera.Push_Multiply(toWorld)) {
    Draw_Shadow_Receivers(context, tiles, GROUND_PASS);
    if (tiles != nullptr) {
      Draw_Decals(context, *tiles, GROUND_PASS);
    }
    if (lakes && drawGround && tiles != nullptr) {
      context.driver->flush();
      Draw_Tiles(context, *tiles, true);
    }
    camera.Pop();
  }
  // The water list is not touched when the water pass is skipped, so both are emptied here to keep
  // borrowed pointers out of the next frame.
  receivers[GROUND_PASS].clear();
  receivers[WATER_PASS].clear();
  context.lighting = outerLighting;
  context.landscapeNode = outerNode;
}

// The ground: every visible tile, unless the lowest water detail leaves
// out those wholly under a lake. The water: the visible tiles with any
// water, then what lies on the water.
void Landscape_instance::Draw_Tiles(Render_context &context, Terrain_renderer &tiles, const bool waterPass) {
  const Engine_options *const options = Options_Of(landscape);
  if (!waterPass) {
    const bool everyTile = !landscape.Lakes_Enabled() || options == nullptr || options->water_detail_level.Get() != 0;
    const Tile_span *rows = &visible;
    if (!everyTile) {
      filtered = {};
      landscape.Lakes().Filter_Spans(visible, filtered, true);
      rows = &filtered;
    }
    if (rows->rowCount == 0) {
      return;
    }
    tiles.Draw_Landscape(context, *rows, false);
    report.landTiles = tiles.Last_Counts().tiles;
    report.landBuckets = tiles.Last_Counts().buckets;
    return;
  }
  filtered = {};
  // With no water in view, the shadows and decals of the water pass are skipped too.
  if (!landscape.Lakes().Filter_Spans(visible, filtered, false)) {
    return;
  }
  tiles.Draw_Landscape(context, filtered, true);
  report.waterTiles = tiles.Last_Counts().tiles;
  Draw_Shadow_Receivers(context, &tiles, WATER_PASS);
  Draw_Decals(context, tiles, WATER_PASS);
}

void Landscape_instance::Draw_Shadow_Receivers(Render_context &context, Terrain_renderer *const tiles,
                                               const Pass pass) {
  std::vector<Renderable *> &list = receivers[pass];
  const Display_system *const display =
      context.viewport != nullptr ? context.viewport->Facade().Display() : nullptr;
  Cached_material *const blob = display != nullptr ? display->Standard_Entry(SHADOW_BLOB_MATERIAL) : nullptr;
  // Without a renderer or blob material the queue is still emptied.
  if (list.empty() || tiles == nullptr || blob == nullptr) {
    list.clear();
    return;
  }
  context.driver->flush();
  tiles->Begin(context, blob, pass == WATER_PASS);
  const float offset = Landscape::TILE_SIZE * static_cast<float>(landscape.Edge());
  for (Renderable *const renderable : list) {
    if ((renderable->Flags() & Renderable::DYNAMIC_SHADOW) == 0 || renderable->Model_Mesh() == nullptr) {
      continue;
    }
    // Passing the offset for both axes gives a footprint in grid-local coordinates, as the tile
    // spans need.
    const Ground_transform_2d ground = From_Matrix(renderable->World_Footprint(context.time, offset, offset));
    Draw_Under(*tiles, Ground_Quad(ground), ground, pass);
  }
  tiles->End();
  list.clear();
}

void Landscape_instance::Draw_Decals(Render_context &context, Terrain_renderer &tiles, const Pass pass) {
  const float offset = Landscape::TILE_SIZE * static_cast<float>(landscape.Edge());
  for (const Decal_group &group : Decals(pass)) {
    Cached_material *const material = Sprite_Material(group.sprite);
    if (material == nullptr) {
      continue;
    }
    const Sprite_piece &piece = *group.sprite->image->first_piece;
    tiles.Begin(context, material, pass == WATER_PASS);
    for (const Renderable_decal *const decal : group.decals) {
      Matrix2x3_template<float> transform{};
      decal->Get_Transform(offset, offset, transform);
      const Ground_transform_2d ground = From_Matrix(transform);
      // The outline comes from the plain transform and the texture from the page transform: the
      // decal covers its unit square on the ground but samples only its piece of the page.
      Draw_Under(tiles, Ground_Quad(ground), Onto_Page(ground, piece), pass);
    }
    tiles.End();
  }
}

void Landscape_instance::Draw_Under(Terrain_renderer &tiles, const std::array<Vec2<float>, 4> &quad,
                                    const Ground_transform_2d &transform, const Pass pass) {
  // The first call fills scratch with the tiles under the quad, the second cuts it down to the
  // visible ones. If either leaves nothing, no draw is made or counted.
  if (!landscape.Quad_Tile_Spans(quad, scratch) || !Tile_span::Clip(visible, scratch)) {
    return;
  }
  tiles.Draw_Tiles(transform, scratch, pass == WATER_PASS, &quad);
  report.tileListDraws[pass]++;
}
