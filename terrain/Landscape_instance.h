#pragma once

#include "core/Vec2.h"
#include "terrain/Landscape_lighting.h"
#include "v/Rasteriser/DirectX_8/Terrain_renderer.h"
#include "v/Rasteriser/DirectX_8/Tile_span.h"
#include "v/Structures/Ground_scene_node.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Cached_material;
class Landscape;
class Rasteriser_driver;
class Renderable;

// The scene node that draws a landscape in every viewport: each frame it
// finds the rows of tiles the camera can see, marks the blocks wholly in
// view, has the rasteriser's terrain renderer draw the ground, draws the
// models standing on it in the ground's light, then their shadow blobs and
// the decals over the tiles they cover, and last the lakes with what lies
// on their water.
class Landscape_instance : public Ground_scene_node {
 public:
  // What the last frame drew through this node.
  struct Frame_report {
    // The ground pass: tiles and the buckets they went in.
    uint32_t landTiles = 0;
    uint32_t landBuckets = 0;
    uint32_t waterTiles = 0;
    // Tile-list draws of shadow blobs and decals, by pass.
    uint32_t tileListDraws[2] = {0, 0};
    // The display's level-of-detail factor the frame's models were drawn with.
    float levelOfDetailFactor = 0.0f;
  };

  // Borrowed; the landscape outlives the node and knows it as its instance
  // while the node lives.
  explicit Landscape_instance(Landscape &landscape);
  ~Landscape_instance() override;

  void render(Render_context &context) override;
  // Kept for this frame's shadow pass while dynamic shadows are on.
  void Add_Shadow_Receiver(Renderable &renderable) override;

  const Tile_span &Visible_Tiles() const { return visible; }
  const Frame_report &Last_Frame() const { return report; }
  const std::vector<Renderable *> &Shadow_Receivers(Pass pass) const { return receivers[pass]; }
  Landscape &Get_Landscape() const { return landscape; }

 private:
  // The renderer of the context's driver, made again when the driver or
  // the graphics settings changed; null when the driver draws no terrain.
  Terrain_renderer *Renderer(Rasteriser_driver &driver);
  void Draw_Tiles(Render_context &context, Terrain_renderer &renderer, bool waterPass);
  void Draw_Shadow_Receivers(Render_context &context, Terrain_renderer *renderer, Pass pass);
  void Draw_Decals(Render_context &context, Terrain_renderer &renderer, Pass pass);
  // The tiles under a ground quadrilateral (grid-local) that are in view,
  // cut to it and drawn with the transform from texture to grid-local
  // ground: a texture shows over its own quadrilateral alone.
  void Draw_Under(Terrain_renderer &renderer, const std::array<Vec2<float>, 4> &quad,
                  const Ground_transform_2d &transform, Pass pass);

  Landscape &landscape;
  Landscape_lighting lighting;
  std::unique_ptr<Terrain_renderer> renderer;
  Rasteriser_driver *rendererDriver = nullptr;
  Tile_span visible;
  Tile_span scratch;
  Tile_span filtered;
  std::vector<Renderable *> receivers[2];
  Frame_report report;
};
