/*
 * Turns terrain tiles, mesh parts and surfaces into vertices and indices in the driver's shared
 * batches. The draw methods choose colours and texture coordinates, then pass them to Emit_Tiles,
 * Gather_Mesh_Part or Gather_Surface, which reserve room under a material and fill it. Vertices
 * are locked before indices are locked or appended, and a null vertex lock ends the draw with
 * nothing written. The terrain methods differ mainly in the callback that fills one tile's corner
 * attributes; a single writer serves the whole bucket, so values left by one tile can serve the
 * next.
 */
#include "v/Rasteriser/DirectX_8/DirectX_8_Renderers.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Landscape_data.h"
#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"
#include "v/Rasteriser/DirectX_8/Mesh_draw_request.h"
#include "v/Rasteriser/DirectX_8/Terrain_landscape.h"
#include "v/Rasteriser/DirectX_8/Terrain_renderer.h"
#include "v/Rasteriser/DirectX_8/Tile_quad_clip.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Flag_effect.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Terrain_tile_augmentation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <typeinfo>

namespace DirectX_8::Renderers {

namespace {

template <typename Renderer>
bool Is(const Rasteriser_material &material) {
  // Compares the exact class. A dynamic_cast would also accept derived classes, so a water surface
  // would be taken for the plain renderer it derives from.
  return typeid(material) == typeid(Renderer);
}

// The memory layout of a batch vertex, 32 bytes: position at 0, diffuse at 16, specular at 20,
// texture coordinates at 24. Gather_Surface writes through these offsets, so the order of the
// fields matters as much as their types.
struct Mesh_batch_vertex {
  float x, y, z, w;
  uint32_t diffuse, specular;
  float u, v;
};

// Gathers the request's vertices into the batch of its material; the
// specular colour of vertex i is specular(normal index). Vertices naming
// anything out of range are written as zeros.
template <typename Specular>
void Gather_Mesh_Part(Rasteriser_driver &rasteriser, const Mesh_draw_request &request, const uint32_t vertexCount,
                      const std::span<const uint16_t> triangles, const uint32_t triangleCount, Specular specular) {
  auto *driver = dynamic_cast<Driver *>(&rasteriser);
  const Vec4<float> *positions = rasteriser.Transformed_Vertices();
  // Everything is tested before the lock, so no room is reserved for a part that cannot be filled.
  // Ten triangles need at least 30 indices; the product is made in size_t so that a large count
  // cannot wrap.
  if (driver == nullptr || driver->Batcher() == nullptr || request.material == nullptr || positions == nullptr ||
      triangles.size() < size_t{triangleCount} * 3) {
    return;
  }
  Geometry_batcher &batcher = *driver->Batcher();
  uint8_t *out = batcher.Lock_Vertices(Geometry_batcher::ONE_TEXTURE, *request.material, vertexCount, triangleCount);
  if (out == nullptr) {
    return;
  }
  // The three index arrays are read for every i without a length test, so each must hold at least
  // vertexCount entries. Only the values found in them are checked.
  for (uint32_t i = 0; i < vertexCount; ++i) {
    const uint16_t point = request.pointIndices[i];
    const uint16_t normal = request.normalIndices[i];
    const uint16_t coordinate = request.textureCoordinateIndices[i];
    // A rejected vertex still takes up its slot. Leaving it out would shift the vertices after it
    // away from the numbers the triangles use.
    Mesh_batch_vertex vertex{};
    if (point < Rasteriser_driver::TRANSFORMED_VERTEX_CAPACITY && normal < request.colourCount &&
        coordinate < request.textureCoordinateCount) {
      const Vec4<float> &p = positions[point];
      const Vec2<float> &uv = request.textureCoordinates[coordinate];
      vertex = {p.x, p.y, p.z, p.w, request.vertexColours[normal].argb, specular(normal), uv.x, uv.y};
    }
    std::memcpy(out + size_t{i} * sizeof vertex, &vertex, sizeof vertex);
  }
  // The span may be longer than needed; just the indices of the triangles reserved above are
  // appended.
  batcher.Append_Indices(Geometry_batcher::ONE_TEXTURE, triangles.first(size_t{triangleCount} * 3));
}

// Has the surface write its streams at the pool's stride straight into the
// batch; the vertex layout is the batch vertex's, with a second pair after it
// in the two-texture pool. Clipped, since nothing keeps a surface on screen.
void Gather_Surface(Rasteriser_driver &rasteriser, Cached_material &key, Flag_effect &surface, const uint32_t time,
                    const Matrix4x4_template<float> &worldToClip, const Geometry_batcher::Pool pool) {
  auto *driver = dynamic_cast<Driver *>(&rasteriser);
  if (driver == nullptr || driver->Batcher() == nullptr) {
    return;
  }
  Geometry_batcher &batcher = *driver->Batcher();
  // Clipping is forced on for the lock alone and put back straight after it, before the null test,
  // so that the early return also leaves the batcher in its former mode.
  const bool clipping = batcher.Clipping();
  batcher.Set_Clipping(true);
  uint8_t *out = batcher.Lock_Vertices(pool, key, surface.Vertex_Count(), surface.Triangle_Count());
  batcher.Set_Clipping(clipping);
  if (out == nullptr) {
    return;
  }
  // A batch holds fewer vertices than 16-bit indices can number.
  uint32_t base = 0;
  // The lock reports in base where this surface's vertices start in the batch. Fill_Indices needs
  // it, because other geometry may lie before them.
  uint16_t *indices = batcher.Lock_Indices(pool, base);
  const uint32_t stride = batcher.Stride(pool);
  // Clip space: the viewport is the clipper's business.
  surface.Transform_Vertices(time, worldToClip, Viewport_record{}, out + offsetof(Mesh_batch_vertex, x), stride);
  surface.Light_Vertices(out + offsetof(Mesh_batch_vertex, diffuse), stride);
  // In Direct3D the specular alpha is the fog factor, and 255 means no fog. The three colour
  // channels are zero, so no highlight is added either.
  const uint32_t noFog = 0xFF000000u;
  for (uint32_t i = 0; i < surface.Vertex_Count(); ++i) {
    std::memcpy(out + size_t{i} * stride + offsetof(Mesh_batch_vertex, specular), &noFog, sizeof noFog);
  }
  surface.Fill_Texture_Coords(out + offsetof(Mesh_batch_vertex, u), stride);
  // The second coordinate pair starts at byte 32, just past the fields of the one-texture vertex.
  // Only the wider stride of the two-texture pool has room for it, hence the test.
  if (pool == Geometry_batcher::TWO_TEXTURES) {
    surface.Fill_Sphere_Map_Coords(out + sizeof(Mesh_batch_vertex), stride);
  }
  surface.Fill_Indices(indices, static_cast<uint16_t>(base));
  // Comes last, when positions, colours, coordinates and indices are all in place.
  batcher.Commit(pool);
}

// Scales one 8-bit channel and returns it in its own place: colour 0x804020 with shift 8 and
// factor 0.5 takes 64, makes it 32 and gives 0x2000. The result is not clamped, so factor must lie
// between 0 and 1, or the value runs into the channel above.
uint32_t Scaled_Channel(const uint32_t colour, const uint32_t shift, const float factor) {
  return static_cast<uint32_t>(std::lround(static_cast<float>((colour >> shift) & 0xFFu) * factor)) << shift;
}

// The grid point of corner i (0 = (x, z), 1 = (x + 1, z), 2 = (x, z + 1),
// 3 = (x + 1, z + 1)) of a tile, as an index into the landscape's per-point
// arrays.
size_t Corner_Point(const Renderable_terrain_tile &tile, const uint32_t i, const uint32_t width) {
  // A row of width tiles has width + 1 points. For width 128, corner 3 of tile (3, 2) is point (4,
  // 3), at index 3 * 129 + 4 = 391.
  return size_t{tile.z + (i >> 1)} * (width + 1) + tile.x + (i & 1);
}

// The light byte scales each channel; alpha (the fog) goes to the specular.
uint32_t Lit(const uint32_t colour, const uint32_t light) {
  // Dividing by 256 and not 255 means that full light darkens slightly: 200 at light 128 gives
  // 100, and at light 255 gives 199. No channel can overflow, and the result's alpha is zero.
  const uint32_t r = ((colour >> 16) & 0xFFu) * light / 256;
  const uint32_t g = ((colour >> 8) & 0xFFu) * light / 256;
  const uint32_t b = (colour & 0xFFu) * light / 256;
  return (r << 16) | (g << 8) | b;
}

// The colour channels are cleared so that, used as a specular colour, the value carries fog
// without adding any light.
uint32_t Fog_Of(const uint32_t colour) { return colour & 0xFF000000u; }

// codes: the landscape's tile codes, row after row of width. written: the
// table whose coordinates the writer holds already (null for none), kept
// across the tiles of one writer: neighbouring tiles mostly share a code.
void Table_Coordinates(const Terrain_draw_context &context, const std::span<const uint8_t> codes,
                       const uint32_t width, const Renderable_terrain_tile &tile, Terrain_tile_writer &writer,
                       const Terrain_landscape::Corner_Coordinates *&written) {
  // A tile past the end of the codes is treated as code 0. The context's own tables, when given,
  // take the place of the landscape's; their entry for each code met must not be null, since it is
  // dereferenced.
  const size_t index = size_t{tile.z} * width + tile.x;
  const uint8_t code = index < codes.size() ? codes[index] : 0;
  const Terrain_landscape::Corner_Coordinates &uv = context.tileCoordinates != nullptr
                                                        ? *context.tileCoordinates[code]
                                                        : context.landscape->Tile_Texture_Coordinates(code);
  // Compares addresses, not contents. The skip is valid because the writer keeps its coordinates
  // between tiles, so a caller must start with a null pointer for each new writer, as the draw
  // methods here do.
  if (&uv == written) {
    return;
  }
  for (uint32_t i = 0; i < 4; ++i) {
    writer.uv[i] = {uv[i][0], uv[i][1]};
  }
  written = &uv;
}

// Writes a bucket of tiles into the material's batch through the shared tile
// emitter; corners fills the writer's corner attributes of each tile.
template <typename Corners>
void Emit_Tiles(Cached_material &key, const Terrain_draw_context &context,
                const std::span<const Renderable_terrain_tile> tiles, const uint32_t vertexCount,
                const uint32_t triangleCount, const bool clipped, Corners corners) {
  auto *const driver = dynamic_cast<Driver *>(context.driver);
  // The combined matrix stack must have an entry because its top is used below; an empty bucket
  // stops here and so never touches the batcher.
  if (driver == nullptr || driver->Batcher() == nullptr || context.landscape == nullptr || context.context == nullptr ||
      context.context->camera == nullptr || context.context->camera->Stacks().Combined().Depth() == 0 ||
      tiles.empty()) {
    return;
  }
  const Terrain_landscape &landscape = *context.landscape;
  const std::span<const float> heights = landscape.Heights();
  // There is one height per grid point, not per tile: a 128 x 128 landscape needs 129 * 129 =
  // 16641 of them.
  if (heights.size() < size_t{landscape.Width() + 1} * (landscape.Height() + 1)) {
    return;
  }
  Geometry_batcher &batcher = *driver->Batcher();
  // The mode must be set before the lock, and unlike in Gather_Surface it stays set afterwards.
  batcher.Set_Clipping(clipped);
  uint8_t *const out = batcher.Lock_Vertices(Geometry_batcher::ONE_TEXTURE, key, vertexCount, triangleCount);
  if (out == nullptr) {
    return;
  }
  Terrain_tile_writer writer;
  writer.stride = batcher.Stride(Geometry_batcher::ONE_TEXTURE);
  writer.vertices = out;
  writer.indices = batcher.Lock_Indices(Geometry_batcher::ONE_TEXTURE, writer.base);
  // This choice has to agree with the clipping mode set above: a clipped batch takes clip-space
  // positions, any other takes positions already on the screen.
  writer.transformed = clipped ? context.clipVertices : context.screenVertices;
  writer.heights = heights.data();
  writer.pointsPerRow = landscape.Width() + 1;
  writer.matrix = &context.context->camera->Stacks().Combined().Top();
  writer.viewport = {context.context->halfViewportWidth, context.context->halfViewportHeight,
                     context.context->viewportLeft, context.context->viewportTop};
  writer.clipped = clipped;
  for (const Renderable_terrain_tile &tile : tiles) {
    // The corner attributes must be in the writer before the tile is emitted. A tile flagged as
    // quad-clipped also needs the context's clipQuad, which is dereferenced without a test.
    corners(tile, writer);
    if ((tile.flags & Renderable_terrain_tile::QUAD_CLIPPED) != 0) {
      Tile_quad_clip::Emit_Clipped_Tile(tile, writer, context.positions, *context.clipQuad);
    } else {
      Terrain_tile_augmentation::Emit_Terrain_Tile(tile, writer, false);
    }
  }
  // The caller's counts are used both to reserve and to commit, so they must match what the
  // emitters write for this bucket, clipped tiles included.
  batcher.Commit(Geometry_batcher::ONE_TEXTURE, vertexCount, triangleCount);
}

// The ground transform's inverse applied to a corner's grid-local place.
Vec2<float> Ground_Coordinates(const Ground_transform_2d &t, const float x, const float z) {
  // Inverts x = a * u + b * v + tx, z = c * u + d * v + tz. With a = d = 2, b = c = 0 and tx = tz
  // = 10, the place (14, 20) has det 4 and gives (2, 5). A determinant of zero has no inverse, so
  // every corner then gets (0, 0).
  const float det = t.a * t.d - t.b * t.c;
  if (det == 0.0f) {
    return {0.0f, 0.0f};
  }
  const float dx = x - t.tx;
  const float dz = z - t.tz;
  return {(t.d * dx - t.b * dz) / det, (t.a * dz - t.c * dx) / det};
}

}  // namespace

void Gouraud_fogged_single_textured::Draw_Landscape_Tiles(Cached_material &key, const Terrain_draw_context &context,
                                                          const std::span<const Renderable_terrain_tile> tiles,
                                                          const uint32_t vertexCount, const uint32_t triangleCount,
                                                          const bool clipped) {
  Terrain_landscape *const landscape = context.landscape;
  if (landscape == nullptr) {
    return;
  }
  const std::span<uint32_t> colours = landscape->Vertex_Colours();
  const std::span<uint8_t> light = landscape->Light_Bytes();
  const std::span<const uint8_t> codes = landscape->Tile_Codes();
  const uint32_t width = landscape->Width();
  const Ground_transform_2d *const ground = context.groundTransform;
  // With a ground transform the tile codes and light bytes play no part: texture coordinates come
  // from the corner's place on the grid, so they run on from tile to tile.
  if (ground != nullptr) {
    Emit_Tiles(key, context, tiles, vertexCount, triangleCount, clipped,
               [&](const Renderable_terrain_tile &tile, Terrain_tile_writer &writer) {
                 for (uint32_t i = 0; i < 4; ++i) {
                   const uint32_t colour = colours[Corner_Point(tile, i, width)];
                   // The fog byte is repeated as a grey diffuse colour, so 0x80 in the alpha gives
                   // 0x808080. The colour channels of the vertex are ignored.
                   const uint32_t grey = colour >> 24;
                   writer.specular[i] = Fog_Of(colour);
                   writer.diffuse[i] = (grey << 16) | (grey << 8) | grey;
                   writer.uv[i] = Ground_Coordinates(*ground, Terrain_landscape::TILE_SIZE * (tile.x + (i & 1)),
                                                     Terrain_landscape::TILE_SIZE * (tile.z + (i >> 1)));
                 }
               });
    return;
  }
  // Tiles mostly follow their left neighbour in a bucket: its right corners,
  // still in the writer, are this tile's left ones.
  const Renderable_terrain_tile *previous = nullptr;
  const Terrain_landscape::Corner_Coordinates *written = nullptr;
  Emit_Tiles(key, context, tiles, vertexCount, triangleCount, clipped,
             [&](const Renderable_terrain_tile &tile, Terrain_tile_writer &writer) {
               Table_Coordinates(context, codes, width, tile, writer, written);
               const auto corner = [&](const uint32_t i) {
                 const size_t point = Corner_Point(tile, i, width);
                 const uint32_t colour = colours[point];
                 writer.specular[i] = Fog_Of(colour);
                 writer.diffuse[i] = Lit(colour, light[point]);
               };
               // Corners 1 and 3 of tile (4, 7) are points (5, 7) and (5, 8), which are corners 0
               // and 2 of tile (5, 7). The copy must come before corner(1) and corner(3) overwrite
               // the old values, and it relies on the emitters leaving the writer's colours alone.
               if (previous != nullptr && tile.z == previous->z && tile.x == previous->x + 1) {
                 writer.diffuse[0] = writer.diffuse[1];
                 writer.diffuse[2] = writer.diffuse[3];
                 writer.specular[0] = writer.specular[1];
                 writer.specular[2] = writer.specular[3];
               } else {
                 corner(0);
                 corner(2);
               }
               corner(1);
               corner(3);
               previous = &tile;
             });
}

void Gouraud_fogged_single_textured_water_surface::Draw_Landscape_Tiles(
    Cached_material &key, const Terrain_draw_context &context, const std::span<const Renderable_terrain_tile> tiles,
    const uint32_t vertexCount, const uint32_t triangleCount, const bool clipped) {
  Terrain_landscape *const landscape = context.landscape;
  if (landscape == nullptr) {
    return;
  }
  const std::span<uint32_t> colours = landscape->Vertex_Colours();
  const std::span<const uint32_t> water = landscape->Water_Colours();
  const uint32_t width = landscape->Width();
  // In corner order: u grows with x, while v falls from 1 to 0 as z grows.
  static constexpr Vec2<float> WHOLE_TEXTURE[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
  Emit_Tiles(key, context, tiles, vertexCount, triangleCount, clipped,
             [&](const Renderable_terrain_tile &tile, Terrain_tile_writer &writer) {
               for (uint32_t i = 0; i < 4; ++i) {
                 const size_t point = Corner_Point(tile, i, width);
                 // The water colour is taken whole, alpha included and without the light byte. Fog
                 // still comes from the ordinary vertex colour of the same point.
                 writer.diffuse[i] = water[point];
                 writer.specular[i] = Fog_Of(colours[point]);
                 writer.uv[i] = WHOLE_TEXTURE[i];
               }
             });
}

void Gouraud_fogged_single_textured_under_water::Draw_Landscape_Tiles(
    Cached_material &key, const Terrain_draw_context &context, const std::span<const Renderable_terrain_tile> tiles,
    const uint32_t vertexCount, const uint32_t triangleCount, const bool clipped) {
  Terrain_landscape *const landscape = context.landscape;
  if (landscape == nullptr) {
    return;
  }
  const std::span<const uint8_t> codes = landscape->Tile_Codes();
  const uint32_t width = landscape->Width();
  const Terrain_landscape::Corner_Coordinates *written = nullptr;
  Emit_Tiles(key, context, tiles, vertexCount, triangleCount, clipped,
             [&](const Renderable_terrain_tile &tile, Terrain_tile_writer &writer) {
               Table_Coordinates(context, codes, width, tile, writer, written);
               std::array<Colour, 4> diffuse;
               std::array<Colour, 4> specular;
               // The landscape supplies both colours for the four corners at once, so neither the
               // vertex colours nor the light bytes are read here.
               landscape->Under_Water_Colours(tile.x, tile.z, diffuse, specular);
               for (uint32_t i = 0; i < 4; ++i) {
                 writer.diffuse[i] = diffuse[i].argb;
                 writer.specular[i] = specular[i].argb;
               }
             });
}

void Dot3_bump_mapping::Draw_Landscape_Tiles(Cached_material &key, const Terrain_draw_context &context,
                                             const std::span<const Renderable_terrain_tile> tiles,
                                             const uint32_t vertexCount, const uint32_t triangleCount,
                                             const bool clipped) {
  Terrain_landscape *const landscape = context.landscape;
  // The cast gives null both for missing data and for data of another driver class; without corner
  // light vectors nothing is drawn.
  const auto *const data =
      landscape != nullptr ? dynamic_cast<const Specific_landscape_data *>(landscape->Landscape_Data()) : nullptr;
  if (data == nullptr) {
    return;
  }
  const std::span<uint32_t> colours = landscape->Vertex_Colours();
  const std::span<uint8_t> light = landscape->Light_Bytes();
  const std::span<const uint8_t> codes = landscape->Tile_Codes();
  const uint32_t width = landscape->Width();
  const Terrain_landscape::Corner_Coordinates *written = nullptr;
  Emit_Tiles(key, context, tiles, vertexCount, triangleCount, clipped,
             [&](const Renderable_terrain_tile &tile, Terrain_tile_writer &writer) {
               Table_Coordinates(context, codes, width, tile, writer, written);
               const std::array<Colour, 4> &vectors = data->Corner_Light_Vectors(tile.x, tile.z);
               for (uint32_t i = 0; i < 4; ++i) {
                 const size_t point = Corner_Point(tile, i, width);
                 // Scales a copy, leaving the stored vector as it is for later draws. The vectors
                 // belong to a tile's corners, not to shared grid points, so the left neighbour's
                 // values are not reused here.
                 Colour vector = vectors[i];
                 writer.diffuse[i] = vector.Scale_Signed(light[point]).argb;
                 writer.specular[i] = Fog_Of(colours[point]);
               }
             });
}

void Shadow_map::Draw_Landscape_Tiles(Cached_material &key, const Terrain_draw_context &context,
                                      const std::span<const Renderable_terrain_tile> tiles, const uint32_t vertexCount,
                                      const uint32_t triangleCount, const bool clipped) {
  Terrain_landscape *const landscape = context.landscape;
  const Driver_landscape_data *const data = landscape != nullptr ? landscape->Landscape_Data() : nullptr;
  // Zero tiles per page would make the division and the remainders below invalid, so such a
  // landscape draws no shadows.
  if (data == nullptr || data->Tiles_Per_Page_Side() == 0) {
    return;
  }
  const uint32_t perPage = data->Tiles_Per_Page_Side();
  const float span = 1.0f / static_cast<float>(perPage);
  const std::span<uint32_t> colours = landscape->Vertex_Colours();
  const uint32_t width = landscape->Width();
  Emit_Tiles(key, context, tiles, vertexCount, triangleCount, clipped,
             [&](const Renderable_terrain_tile &tile, Terrain_tile_writer &writer) {
               // With 32 tiles per page, tile 70 is the seventh on its page: 70 % 32 = 6, so u
               // runs from 0.1875 to 0.21875. Tile 38 gets the same u, so the coordinates cannot
               // tell pages apart and a bucket should hold tiles of one page.
               const float u = static_cast<float>(tile.x % perPage) * span;
               const float v = static_cast<float>(tile.z % perPage) * span;
               for (uint32_t i = 0; i < 4; ++i) {
                 writer.diffuse[i] = colours[Corner_Point(tile, i, width)];
                 // The shadow pass draws without fog: the value is never read.
                 writer.specular[i] = 0;
                 writer.uv[i] = {u + ((i & 1) != 0 ? span : 0.0f), v + ((i >> 1) != 0 ? span : 0.0f)};
               }
             });
}

void Gouraud_fogged_single_textured::Draw_Mesh_Part(Rasteriser_driver &driver, const Mesh_draw_request &request,
                                                    const uint32_t vertexCount,
                                                    const std::span<const uint16_t> triangles,
                                                    const uint32_t triangleCount) {
  // The normal index is ignored: every vertex of the part gets the request's one fog value as its
  // specular colour.
  Gather_Mesh_Part(driver, request, vertexCount, triangles, triangleCount,
                   [fog = request.fog](uint16_t) { return fog; });
}

std::span<const uint32_t> Gloss_mapping::Compute_Gloss(const Mesh_draw_request &request) {
  // The scratch array has MAX_NORMALS entries and is never grown, so the count is capped to stay
  // inside it.
  const uint32_t count = std::min<uint32_t>(request.colourCount, MAX_NORMALS);
  const Vec3<float> &l = request.lightDirection;
  const Vec3<float> &e = request.viewDirection;
  const uint32_t light = request.lightColour.argb;
  for (uint32_t i = 0; i < count; ++i) {
    const Vec3<float> &n = request.normals[i];
    // Reflects the light direction about the normal, r = 2(n.l)n - l. With n = l = (0, 1, 0), r is
    // (0, 1, 0); a view direction of (0.6, -0.8, 0) gives facing 0.8 and factor 0.512, so a light
    // channel of 200 becomes 102. Unit vectors keep the factor within the range Scaled_Channel
    // needs.
    const float nl = 2.0f * n.Dot(l);
    const Vec3<float> r = {nl * n.x - l.x, nl * n.y - l.y, nl * n.z - l.z};
    const float facing = -r.Dot(e);
    uint32_t colour = 0;
    // A reflection turned away from the viewer stays black. Cubing a negative value would keep its
    // sign and give negative channels.
    if (facing > 0.0f) {
      const float factor = facing * facing * facing;
      colour = Scaled_Channel(light, 16, factor) | Scaled_Channel(light, 8, factor) | Scaled_Channel(light, 0, factor);
    }
    // The fog is merged by OR, so it must hold alpha bits alone. The light's own alpha was already
    // left out above.
    glossColours[i] = colour | request.fog;
  }
  // The span points into this renderer's scratch array, so the next call on the same object
  // overwrites it.
  return {glossColours.data(), count};
}

void Gloss_mapping::Draw_Mesh_Part(Rasteriser_driver &driver, const Mesh_draw_request &request,
                                   const uint32_t vertexCount, const std::span<const uint16_t> triangles,
                                   const uint32_t triangleCount) {
  // Without normals no gloss can be worked out, and the part is not drawn at all.
  if (request.normals == nullptr) {
    return;
  }
  const std::span<const uint32_t> gloss = Compute_Gloss(request);
  Gather_Mesh_Part(driver, request, vertexCount, triangles, triangleCount,
                   [gloss, fog = request.fog](const uint16_t normal) { return normal < gloss.size() ? gloss[normal] : fog; });
}

void Spherical_map_renderer::Draw_Surface(Rasteriser_driver &driver, Cached_material &key, Flag_effect &surface,
                                          const uint32_t time, const Matrix4x4_template<float> &worldToClip) {
  // The two-texture pool makes Gather_Surface write sphere map coordinates as well as the base
  // ones.
  Gather_Surface(driver, key, surface, time, worldToClip, Geometry_batcher::TWO_TEXTURES);
}

void Simple_spherical_map::Draw_Surface(Rasteriser_driver &driver, Cached_material &key, Flag_effect &surface,
                                        const uint32_t time, const Matrix4x4_template<float> &worldToClip) {
  // The one-texture pool leaves the sphere map coordinates out.
  Gather_Surface(driver, key, surface, time, worldToClip, Geometry_batcher::ONE_TEXTURE);
}

// Since Is matches exact classes, the order of the tests does not matter. The names are literals,
// so callers may keep the pointer and must not free it.
const char *Renderer_Name(const Rasteriser_material &material) {
  if (Is<Gouraud_fogged_single_textured>(material)) return "Gouraud_fogged_single_textured";
  if (Is<Gouraud_fogged_single_textured_water_surface>(material)) return "Gouraud_fogged_single_textured_water_surface";
  if (Is<Gouraud_fogged_single_textured_under_water>(material)) return "Gouraud_fogged_single_textured_under_water";
  if (Is<Dot3_bump_mapping>(material)) return "Dot3_bump_mapping";
  if (Is<Gloss_mapping>(material)) return "Gloss_mapping";
  if (Is<Shadow_map>(material)) return "Shadow_map";
  if (Is<Spherical_map_renderer>(material)) return "Spherical_map_renderer";
  if (Is<Simple_spherical_map>(material)) return "Simple_spherical_map";
  return "none";
}

}  // namespace DirectX_8::Renderers
