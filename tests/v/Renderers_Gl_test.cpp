// Each of the eight renderers draws a known scene into a 64 x 64 frame on the
// GL device, compared region by region with its golden image in
// tests/fixtures/renderers/. Library versions round differently at edges and
// in filtering, so regions are compared by their mean colour, never byte for
// byte. To make the golden images again after a deliberate change, run
//   QV_UPDATE_GOLDEN_IMAGES=1 ctest -R Renderers_Gl
// in the build folder and look at the new images before committing them.
#include "Gl_Display.h"
#include "Test_services.h"
#include "Texture_Files.h"

#include "platform/Registry.h"
#include "platform/Window.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Renderers.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Driver_dynamic_texture.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/Mesh_draw_request.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Tga_File.h"
#include "tests/Test_Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace renderers_gl_test {

namespace {

using DirectX_8::Geometry_batcher;

constexpr uint32_t SIDE = 64;
// Regions of 8 x 8 pixels, each judged by the mean of its inner 4 x 4 so
// that an edge one pixel off moves no region.
constexpr uint32_t REGION = 8;
constexpr uint32_t INNER_FROM = 2;
constexpr uint32_t INNER = 4;
constexpr int32_t REGION_TOLERANCE = 12;

constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t NO_FOG = 0xFF000000u;

struct Rect {
  float left, top, right, bottom;
};

struct One_texture_vertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};

struct Two_texture_vertex {
  One_texture_vertex first;
  float u2, v2;
};

struct Rgb {
  int32_t red, green, blue;
};

Rgb Mean_Of_Region(const Bitmap &picture, const uint32_t column, const uint32_t row) {
  Rgb sum{0, 0, 0};
  for (uint32_t y = 0; y < INNER; ++y) {
    for (uint32_t x = 0; x < INNER; ++x) {
      const uint32_t argb = picture.Get_Pixel(column * REGION + INNER_FROM + x, row * REGION + INNER_FROM + y).argb;
      sum.red += static_cast<int32_t>((argb >> 16) & 0xFFu);
      sum.green += static_cast<int32_t>((argb >> 8) & 0xFFu);
      sum.blue += static_cast<int32_t>(argb & 0xFFu);
    }
  }
  constexpr int32_t count = INNER * INNER;
  return {sum.red / count, sum.green / count, sum.blue / count};
}

bool Near(const Rgb &a, const Rgb &b, const int32_t tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

std::string Text(const Rgb &c) {
  return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
}

std::string Golden_Path(const std::string &renderer) {
  return std::string(QV_FIXTURES_DIR) + "/renderers/" + renderer + ".tga";
}

bool Updating_Golden_Images() {
  const char *value = std::getenv("QV_UPDATE_GOLDEN_IMAGES");
  return value != nullptr && std::string(value) == "1";
}

// What a region must look like whatever the golden image says: the meaning
// of the scene, so that a golden image made from a wrong render is caught.
struct Expected_region {
  uint32_t x, y;  // a pixel inside the region
  Rgb colour;
  int32_t tolerance;
};

class Renderers_Gl_Test : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    // Red, green, blue and white quarters.
    Write_Texture("Quarters.tga", [](uint32_t x, uint32_t y) {
      static constexpr uint32_t QUARTERS[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
      return QUARTERS[(y / 8) * 2 + x / 8];
    });
    Write_Texture("Blue.tga", [](uint32_t, uint32_t) { return 0xFF0000FFu; });
    Write_Texture("White.tga", [](uint32_t, uint32_t) { return 0xFFFFFFFFu; });
    Write_Texture("Grey.tga", [](uint32_t, uint32_t) { return 0xFF404040u; });
    Write_Texture("Grey_GlossMap.tga", [](uint32_t, uint32_t) { return 0xFFFFFFFFu; });
    Write_Texture("Orange.tga", [](uint32_t, uint32_t) { return 0xFFFF8000u; });
    Write_Texture("Up_Normals.tga", [](uint32_t, uint32_t) { return 0xFF8080FFu; });
    // White, half see-through.
    Write_Texture("Glass.tga", [](uint32_t, uint32_t) { return 0x80FFFFFFu; });
  }

  void TearDown() override {
    for (Cached_material *&material : materials) {
      display->Materials().Release(material);
    }
    dynamicTextures.clear();
  }

  void Open(const uint32_t textureStages = 0) {
    options.enable_gloss_maps = 1;
    options.enable_dot3_bumpmapping = 1;
    options.enable_static_shadows = 1;
    options.water_detail_level = 1;
    ASSERT_TRUE(Open_Gl_Display(window, options, services, SIDE, display, driver, textureStages));
  }

  void Write_Texture(const std::string &name, const std::function<uint32_t(uint32_t, uint32_t)> &argb) {
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.Allocate(16, 16, Pixel_format::Colour_32(true)));
    for (uint32_t y = 0; y < 16; ++y) {
      for (uint32_t x = 0; x < 16; ++x) {
        bitmap.Set_Pixel(x, y, Colour(argb(x, y)));
      }
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Tga_File::Write(bitmap, bytes));
    files.Write(name, std::string(bytes.begin(), bytes.end()));
  }

  // A 16 x 16 dynamic texture (a shadow page or a sphere map) holding the
  // colours given.
  Driver_dynamic_texture *Dynamic_Texture(const std::function<uint32_t(uint32_t, uint32_t)> &argb) {
    uint32_t width = 16;
    uint32_t height = 16;
    constexpr uint32_t ARGB_8888 = 4;
    auto texture = driver->create_dynamic_texture(width, height, ARGB_8888, 0, 0);
    if (texture == nullptr) {
      return nullptr;
    }
    Bitmap pixels;
    if (!pixels.Allocate(width, height, Pixel_format::Colour_32(true))) {
      return nullptr;
    }
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        pixels.Set_Pixel(x, y, Colour(argb(x * 16 / width, y * 16 / height)));
      }
    }
    texture->Upload_Region(pixels, {0, 0, width, height}, 0, 0);
    dynamicTextures.push_back(std::move(texture));
    return dynamicTextures.back().get();
  }

  Cached_material *Keep(Cached_material *material) {
    if (material != nullptr) {
      materials.push_back(material);
    }
    return material;
  }

  Cached_material *By_Base_Name(const std::string &name, const bool fog = false, const uint32_t underWater = 0,
                                const uint32_t waterSurface = 0, Driver_dynamic_texture *sphereMap = nullptr) {
    return Keep(display->Materials().Get_By_Base_Name(name, false, false, fog, true, nullptr, underWater,
                                                      waterSurface, 0, sphereMap, 1));
  }

  // A screen-space quad written straight into the material's batch: corner
  // colours top-left, top-right, bottom-left, bottom-right; the texture
  // spans the quad once.
  void Quad(Cached_material &material, const Rect &r, const float z, const uint32_t (&diffuse)[4],
            const uint32_t specular = NO_FOG, const Rect &sphere = {0, 0, 1, 1}, const bool twoTextures = false) {
    const Geometry_batcher::Pool pool = twoTextures ? Geometry_batcher::TWO_TEXTURES : Geometry_batcher::ONE_TEXTURE;
    uint8_t *out = driver->Batcher()->Lock_Vertices(pool, material, 4, 2);
    ASSERT_NE(out, nullptr);
    const float xs[2] = {r.left, r.right};
    const float ys[2] = {r.top, r.bottom};
    const float us[2] = {sphere.left, sphere.right};
    const float vs[2] = {sphere.top, sphere.bottom};
    const uint32_t stride = driver->Batcher()->Stride(pool);
    for (uint32_t i = 0; i < 4; ++i) {
      const uint32_t column = i % 2;
      const uint32_t row = i / 2;
      const Two_texture_vertex v{{xs[column], ys[row], z, 1.0f, diffuse[i], specular, static_cast<float>(column),
                                  static_cast<float>(row)},
                                 us[column],
                                 vs[row]};
      std::memcpy(out + size_t{i} * stride, &v, stride);
    }
    const uint16_t triangles[6] = {0, 1, 2, 2, 1, 3};
    driver->Batcher()->Append_Indices(pool, triangles);
  }

  void Quad(Cached_material &material, const Rect &r, const float z, const uint32_t diffuse = WHITE) {
    Quad(material, r, z, {diffuse, diffuse, diffuse, diffuse});
  }

  // The same quad as a mesh part through the renderer's own gathering: one
  // colour per normal (two normals: up, and sideways), the fog word, the
  // light and view of gloss.
  void Mesh_Quad(Cached_material &material, const Rect &r, const float z, const uint32_t colour,
                 const uint16_t normal = 0, const uint32_t fog = NO_FOG) {
    Vec4<float> *staged = driver->Transformed_Vertices();
    ASSERT_NE(staged, nullptr);
    staged[0] = {r.left, r.top, z, 1.0f};
    staged[1] = {r.right, r.top, z, 1.0f};
    staged[2] = {r.left, r.bottom, z, 1.0f};
    staged[3] = {r.right, r.bottom, z, 1.0f};
    const Colour colours[2] = {Colour(colour), Colour(colour)};
    const uint16_t points[4] = {0, 1, 2, 3};
    const uint16_t normalIndices[4] = {normal, normal, normal, normal};
    const Vec3<float> normals[2] = {{0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    const Vec2<float> coordinates[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    Mesh_draw_request request;
    request.material = &material;
    request.fog = fog;
    request.vertexColours = colours;
    request.pointIndices = points;
    request.normalIndices = normalIndices;
    request.textureCoordinateIndices = points;
    request.normals = normals;
    request.colourCount = 2;
    request.textureCoordinates = coordinates;
    request.textureCoordinateCount = 4;
    request.lightColour = Colour(0x00808080u);
    request.lightDirection = {0.0f, 1.0f, 0.0f};
    request.viewDirection = {0.0f, -1.0f, 0.0f};
    const uint16_t triangles[6] = {0, 1, 2, 2, 1, 3};
    material.Material()->Draw_Mesh_Part(*driver, request, 4, triangles, 2);
  }

  // Draws the scene in a frame of its own, reads it back and compares it
  // with the renderer's golden image and with what the scene must show.
  void Check(const char *renderer, Cached_material *material, const std::function<void()> &scene,
             std::initializer_list<Expected_region> expected) {
    ASSERT_NE(material, nullptr);
    ASSERT_STREQ(DirectX_8::Renderers::Renderer_Name(*material->Material()), renderer);
    ASSERT_TRUE(driver->begin_frame());
    driver->batch_mode(0);
    scene();
    driver->end_frame();
    Bitmap picture;
    ASSERT_TRUE(driver->Read_Back_Buffer(picture));
    driver->present();
    ASSERT_EQ(picture.Get_Width(), SIDE);
    for (const Expected_region &region : expected) {
      const Rgb mean = Mean_Of_Region(picture, region.x / REGION, region.y / REGION);
      EXPECT_TRUE(Near(mean, region.colour, region.tolerance))
          << renderer << " at " << region.x << ", " << region.y << ": " << Text(mean) << ", expected "
          << Text(region.colour);
    }
    const std::string path = Golden_Path(renderer);
    if (Updating_Golden_Images()) {
      // A frame that does not show what the scene means makes no golden image.
      ASSERT_FALSE(HasFailure()) << "not written: " << path;
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(Tga_File::Write(picture, bytes));
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      ASSERT_TRUE(out.good()) << path;
      return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << "no golden image " << path << "; make it with QV_UPDATE_GOLDEN_IMAGES=1";
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bitmap golden;
    ASSERT_TRUE(Tga_File::Read(bytes, golden)) << path;
    ASSERT_EQ(golden.Get_Width(), SIDE);
    ASSERT_EQ(golden.Get_Height(), SIDE);
    for (uint32_t row = 0; row < SIDE / REGION; ++row) {
      for (uint32_t column = 0; column < SIDE / REGION; ++column) {
        const Rgb drawn = Mean_Of_Region(picture, column, row);
        const Rgb wanted = Mean_Of_Region(golden, column, row);
        EXPECT_TRUE(Near(drawn, wanted, REGION_TOLERANCE))
            << renderer << " region " << column << ", " << row << ": " << Text(drawn) << ", golden " << Text(wanted);
      }
    }
  }

  Texture_Files files;
  platform::Window window{"renderers", SIDE, SIDE, false};
  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  std::unique_ptr<Display_system> display;
  DirectX_8::Driver *driver = nullptr;
  std::vector<Cached_material *> materials;
  std::vector<std::unique_ptr<Driver_dynamic_texture>> dynamicTextures;
};

constexpr Rect WHOLE = {0, 0, 64, 64};

}  // namespace

// The texture times the vertex colour, then fogged by the specular alpha.
TEST_F(Renderers_Gl_Test, Plain_Textured_Gouraud_And_Fog) {
  Open();
  Cached_material *quarters = By_Base_Name("Quarters.tga", true);
  driver->set_fog_colour(Colour(0x00FF00FFu));
  Check("Gouraud_fogged_single_textured", quarters,
        [&] {
          Mesh_Quad(*quarters, {0, 0, 64, 32}, 0.5f, WHITE);
          Mesh_Quad(*quarters, {0, 32, 32, 64}, 0.5f, 0xFF808080u);
          Mesh_Quad(*quarters, {32, 32, 64, 64}, 0.5f, WHITE, 0, 0x00000000u);
        },
        {{4, 4, {255, 0, 0}, 8},
         {60, 4, {0, 255, 0}, 8},
         {4, 28, {0, 0, 255}, 8},
         {60, 28, {255, 255, 255}, 8},
         {4, 36, {128, 0, 0}, 12},
         {60, 60, {255, 0, 255}, 8}});
}

// Half see-through by the vertex alpha over what lies behind.
TEST_F(Renderers_Gl_Test, Water_Surface_Blends_Over_The_Ground) {
  Open();
  Cached_material *ground = By_Base_Name("Blue.tga");
  Cached_material *water = By_Base_Name("Quarters.tga", false, 0, 1);
  Check("Gouraud_fogged_single_textured_water_surface", water,
        [&] {
          Mesh_Quad(*ground, WHOLE, 0.5f, WHITE);
          Mesh_Quad(*water, {0, 16, 64, 48}, 0.25f, 0x80FFFFFFu);
        },
        {{4, 4, {0, 0, 255}, 8}, {4, 20, {128, 0, 127}, 12}, {60, 44, {128, 128, 255}, 12}});
}

// The layers, then the specular colour laid over by the vertex alpha.
TEST_F(Renderers_Gl_Test, Under_Water_Tints_By_The_Vertex_Alpha) {
  Open();
  Cached_material *under = By_Base_Name("Quarters.tga", false, 1);
  const uint32_t tint = 0xFF00C0C0u;
  Check("Gouraud_fogged_single_textured_under_water", under,
        [&] {
          Quad(*under, {0, 0, 32, 64}, 0.5f, {WHITE, WHITE, WHITE, WHITE}, tint);
          Quad(*under, {32, 0, 64, 64}, 0.5f, {0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu}, tint);
        },
        {{4, 4, {0, 192, 192}, 8}, {60, 4, {0, 255, 0}, 8}, {60, 60, {255, 255, 255}, 8}});
}

// The light vector in the vertex colour dotted with the normal map, times
// the diffuse map.
TEST_F(Renderers_Gl_Test, Dot3_Lights_Where_The_Light_Meets_The_Normal) {
  Open();
  Material_description description;
  description.Set_Single_Texture("Orange.tga", false, false);
  description.normal_map = "Up_Normals.tga";
  description.diffuse_map = "Orange.tga";
  Cached_material *bumped = Keep(display->Materials().Get(description));
  Check("Dot3_bump_mapping", bumped,
        [&] {
          Quad(*bumped, {0, 0, 32, 64}, 0.5f, 0xFF8080FFu);  // towards the normal
          Quad(*bumped, {32, 0, 64, 64}, 0.5f, 0xFFFF8080u);  // across it
        },
        {{4, 4, {255, 128, 0}, 12}, {60, 60, {0, 0, 0}, 12}});
}

// The base texture lit by the vertex colour, then the gloss map added with
// the reflected light: the normal facing the viewer shines.
TEST_F(Renderers_Gl_Test, Gloss_Adds_The_Reflected_Light) {
  Open();
  Cached_material *glossy = By_Base_Name("Grey.tga");
  Check("Gloss_mapping", glossy,
        [&] {
          Mesh_Quad(*glossy, {0, 0, 32, 64}, 0.5f, WHITE, 0);
          Mesh_Quad(*glossy, {32, 0, 64, 64}, 0.5f, WHITE, 1);
        },
        {{4, 4, {0xC0, 0xC0, 0xC0}, 10}, {60, 60, {0x40, 0x40, 0x40}, 10}});
}

// The shadow page's alpha times the vertex alpha darkens what lies under it.
TEST_F(Renderers_Gl_Test, Shadow_Map_Darkens_By_The_Page) {
  Open();
  Cached_material *ground = By_Base_Name("White.tga");
  Driver_dynamic_texture *page = Dynamic_Texture([](uint32_t x, uint32_t) { return x < 8 ? 0xFF000000u : 0u; });
  ASSERT_NE(page, nullptr);
  Material_description description;
  description.Set_Single_Texture("White.tga", false, false);
  description.static_shadows = page;
  Cached_material *shadow = Keep(display->Materials().Get(description));
  Check("Shadow_map", shadow,
        [&] {
          Quad(*ground, WHOLE, 0.5f);
          Quad(*shadow, {0, 0, 64, 32}, 0.5f, WHITE);
          Quad(*shadow, {0, 32, 64, 64}, 0.5f, 0x80FFFFFFu);
        },
        {{4, 4, {0, 0, 0}, 8}, {60, 4, {255, 255, 255}, 8}, {4, 60, {127, 127, 127}, 12}, {60, 60, {255, 255, 255}, 8}});
}

// The base texture over what lies behind, then the sphere map added by the
// base's alpha (kept in four bits: 0x80 becomes 0x88).
TEST_F(Renderers_Gl_Test, Sphere_Map_Is_Added_Over_The_Base) {
  Open();
  Cached_material *ground = By_Base_Name("Quarters.tga");
  Driver_dynamic_texture *sphere =
      Dynamic_Texture([](uint32_t, uint32_t y) { return y < 8 ? 0xFF000080u : 0xFF800000u; });
  ASSERT_NE(sphere, nullptr);
  Cached_material *shiny = By_Base_Name("Glass.tga", false, 0, 0, sphere);
  Check("Spherical_map_renderer", shiny,
        [&] {
          Quad(*ground, WHOLE, 0.5f);
          Quad(*shiny, {16, 16, 48, 48}, 0.75f, {WHITE, WHITE, WHITE, WHITE}, NO_FOG, {0, 0, 1, 1}, true);
        },
        {{4, 4, {255, 0, 0}, 8}, {20, 20, {255, 136, 204}, 12}, {44, 44, {255, 255, 255}, 8}});
}

// On a device of one stage: the base texture alone, blended over what lies
// behind whatever the depth.
TEST_F(Renderers_Gl_Test, Simple_Sphere_Map_Blends_The_Base_Alone) {
  Open(1);
  Cached_material *ground = By_Base_Name("Quarters.tga");
  Driver_dynamic_texture *sphere = Dynamic_Texture([](uint32_t, uint32_t) { return 0xFF000080u; });
  ASSERT_NE(sphere, nullptr);
  Cached_material *shiny = By_Base_Name("Glass.tga", false, 0, 0, sphere);
  Check("Simple_spherical_map", shiny,
        [&] {
          Quad(*ground, WHOLE, 0.5f);
          Quad(*shiny, {16, 16, 48, 48}, 0.75f);
        },
        {{4, 4, {255, 0, 0}, 8}, {20, 20, {255, 136, 136}, 12}, {44, 44, {255, 255, 255}, 8}});
}

}  // namespace renderers_gl_test
