#include "platform/Gl_Device.h"
#include "platform/Window.h"

#include "Gl_Test_Process.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace {

using platform::Gl_Blend;
using platform::Gl_Compare;
using platform::Gl_Device;
using platform::Gl_Format;
using platform::Gl_Image;
using platform::Gl_Primitive;
using platform::Gl_Render_State;
using platform::Gl_Result;
using platform::Gl_Screen_Vertex;

constexpr uint32_t side = 64;

struct Rgb {
  int r;
  int g;
  int b;
};

std::array<Gl_Screen_Vertex, 4> Quad(const float x0, const float y0, const float x1,
                                     const float y1, const float z, const uint32_t colour) {
  // Clockwise on screen, the winding the default cull mode keeps.
  std::array<Gl_Screen_Vertex, 4> quad;
  const float xs[4] = {x0, x1, x1, x0};
  const float ys[4] = {y0, y0, y1, y1};
  for (size_t i = 0; i < 4; ++i) {
    quad[i].x = xs[i];
    quad[i].y = ys[i];
    quad[i].z = z;
    quad[i].diffuse = colour;
    quad[i].u = i == 1 || i == 2 ? 1.0f : 0.0f;
    quad[i].v = i >= 2 ? 1.0f : 0.0f;
  }
  return quad;
}

Gl_Image Solid_Halves(const uint32_t width, const uint32_t height,
                      const std::array<uint8_t, 4> left, const std::array<uint8_t, 4> right) {
  Gl_Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(size_t{width} * height * 4);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const std::array<uint8_t, 4> &pixel = x < width / 2 ? left : right;
      for (size_t c = 0; c < 4; ++c) {
        image.rgba[(size_t{y} * width + x) * 4 + c] = pixel[c];
      }
    }
  }
  return image;
}

class Gl_Device_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Is_Valid()) << window.Error();
    Note_Gl_Window_Opened();
    ASSERT_EQ(device.Creation_Result(), Gl_Result::Ok);
  }

  void Draw_Quad(const std::array<Gl_Screen_Vertex, 4> &quad) {
    ASSERT_EQ(device.Draw_Primitive_Up(Gl_Primitive::Triangle_Fan, 2, quad.data(), 4),
              Gl_Result::Ok);
  }

  // Every pixel of the rectangle within 2 of the colour on each channel.
  void Expect_Region(const uint32_t x, const uint32_t y, const uint32_t w, const uint32_t h,
                     const Rgb expected) {
    Gl_Image pixels;
    ASSERT_TRUE(device.Read_Pixels(x, y, w, h, pixels));
    for (size_t i = 0; i < pixels.rgba.size(); i += 4) {
      const Rgb got = {pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]};
      const bool close = std::abs(got.r - expected.r) <= 2 && std::abs(got.g - expected.g) <= 2 &&
                         std::abs(got.b - expected.b) <= 2;
      ASSERT_TRUE(close) << "pixel " << i / 4 << " of (" << x << "," << y << "," << w << ","
                         << h << ") is " << got.r << "," << got.g << "," << got.b;
    }
  }

  platform::Window window{"device", static_cast<int32_t>(side), static_cast<int32_t>(side), false};
  Gl_Device device{window, side, side};
};

TEST(Gl_Device_Enumeration, OneAdapterWithModes) {
  ASSERT_EQ(Gl_Device::Adapter_Count(), 1u);
  platform::Gl_Adapter_Identifier identifier;
  EXPECT_TRUE(Gl_Device::Adapter_Identifier(0, identifier));
  EXPECT_FALSE(identifier.driver.empty());
  EXPECT_FALSE(Gl_Device::Adapter_Identifier(1, identifier));

  const uint32_t count = Gl_Device::Adapter_Mode_Count(0);
  ASSERT_GT(count, 0u);
  for (uint32_t i = 0; i < count; ++i) {
    platform::Gl_Display_Mode mode;
    ASSERT_TRUE(Gl_Device::Enum_Adapter_Mode(0, i, mode));
    EXPECT_GT(mode.width, 0u);
    EXPECT_GT(mode.height, 0u);
    EXPECT_NE(mode.format, Gl_Format::Unknown);
  }
  platform::Gl_Display_Mode mode;
  EXPECT_FALSE(Gl_Device::Enum_Adapter_Mode(0, count, mode));
  EXPECT_EQ(Gl_Device::Adapter_Mode_Count(1), 0u);
  EXPECT_TRUE(Gl_Device::Adapter_Display_Mode(0, mode));
}

TEST_F(Gl_Device_Test, ClearFillsOnlyTheViewport) {
  ASSERT_EQ(device.Clear(true, true, 0x00336699u, 1.0f), Gl_Result::Ok);
  Expect_Region(0, 0, side, side, {0x33, 0x66, 0x99});

  ASSERT_EQ(device.Set_Viewport(16, 8, 16, 8, 0.0f, 1.0f), Gl_Result::Ok);
  ASSERT_EQ(device.Clear(true, false, 0x00FF0000u, 1.0f), Gl_Result::Ok);
  Expect_Region(16, 8, 16, 8, {0xFF, 0, 0});
  Expect_Region(0, 0, side, 8, {0x33, 0x66, 0x99});
  Expect_Region(32, 8, 32, 8, {0x33, 0x66, 0x99});
  Expect_Region(0, 16, side, 48, {0x33, 0x66, 0x99});
}

TEST_F(Gl_Device_Test, TexturedQuadBlendsByTextureAlpha) {
  Gl_Result result = Gl_Result::Invalid_Call;
  const std::unique_ptr<platform::Gl_Texture> texture =
      device.Create_Texture(4, 4, 1, Gl_Format::A8R8G8B8, result);
  ASSERT_EQ(result, Gl_Result::Ok);
  ASSERT_TRUE(texture);
  ASSERT_TRUE(texture->Upload(0, 0, 0, Solid_Halves(4, 4, {255, 0, 0, 255}, {0, 255, 0, 128})));

  ASSERT_EQ(device.Clear(true, true, 0x000000FFu, 1.0f), Gl_Result::Ok);
  ASSERT_EQ(device.Begin_Scene(), Gl_Result::Ok);
  device.Set_Render_State(Gl_Render_State::Alpha_Blend_Enable, 1);
  device.Set_Render_State(Gl_Render_State::Src_Blend, static_cast<uint32_t>(Gl_Blend::Src_Alpha));
  device.Set_Render_State(Gl_Render_State::Dest_Blend,
                          static_cast<uint32_t>(Gl_Blend::Inv_Src_Alpha));
  ASSERT_EQ(device.Set_Texture(0, texture.get()), Gl_Result::Ok);
  Draw_Quad(Quad(0, 0, 32, 32, 0.5f, 0xFFFFFFFFu));
  ASSERT_EQ(device.End_Scene(), Gl_Result::Ok);

  Expect_Region(2, 2, 12, 28, {255, 0, 0});     // opaque texels
  Expect_Region(18, 2, 12, 28, {0, 128, 127});  // half green over the blue
  Expect_Region(40, 0, 24, 64, {0, 0, 255});    // outside the quad
  Expect_Region(0, 40, 32, 24, {0, 0, 255});
  ASSERT_EQ(device.Set_Texture(0, nullptr), Gl_Result::Ok);
}

TEST_F(Gl_Device_Test, DepthTestHidesFarQuadUnlessDisabled) {
  for (const bool zEnable : {true, false}) {
    SCOPED_TRACE(zEnable ? "z test on" : "z test off");
    ASSERT_EQ(device.Clear(true, true, 0, 1.0f), Gl_Result::Ok);
    ASSERT_EQ(device.Begin_Scene(), Gl_Result::Ok);
    device.Set_Render_State(Gl_Render_State::Z_Enable, zEnable ? 1 : 0);
    Draw_Quad(Quad(0, 0, 32, 64, 0.2f, 0xFFFF0000u));  // near, left half
    Draw_Quad(Quad(0, 0, 64, 64, 0.8f, 0xFF00FF00u));  // far, everywhere
    ASSERT_EQ(device.End_Scene(), Gl_Result::Ok);
    Expect_Region(2, 2, 28, 60, zEnable ? Rgb{255, 0, 0} : Rgb{0, 255, 0});
    Expect_Region(34, 2, 28, 60, {0, 255, 0});
  }
}

TEST_F(Gl_Device_Test, CullsCounterClockwiseTrianglesByDefault) {
  ASSERT_EQ(device.Clear(true, true, 0, 1.0f), Gl_Result::Ok);
  ASSERT_EQ(device.Begin_Scene(), Gl_Result::Ok);
  const std::array<Gl_Screen_Vertex, 4> left = Quad(0, 0, 32, 64, 0.5f, 0xFFFFFFFFu);
  const std::array<Gl_Screen_Vertex, 4> right = Quad(32, 0, 64, 64, 0.5f, 0xFFFFFFFFu);
  const std::array<Gl_Screen_Vertex, 3> clockwise = {left[0], left[1], left[2]};
  const std::array<Gl_Screen_Vertex, 3> counter = {right[0], right[2], right[1]};
  ASSERT_EQ(device.Draw_Primitive_Up(Gl_Primitive::Triangle_List, 1, clockwise.data(), 3),
            Gl_Result::Ok);
  ASSERT_EQ(device.Draw_Primitive_Up(Gl_Primitive::Triangle_List, 1, counter.data(), 3),
            Gl_Result::Ok);
  ASSERT_EQ(device.End_Scene(), Gl_Result::Ok);
  Expect_Region(26, 2, 4, 4, {255, 255, 255});  // upper right of the left quad
  Expect_Region(58, 2, 4, 4, {0, 0, 0});
}

TEST_F(Gl_Device_Test, LostDeviceRefusesWorkUntilResetThenDrawsAgain) {
  Gl_Result result = Gl_Result::Invalid_Call;
  const std::unique_ptr<platform::Gl_Texture> texture =
      device.Create_Texture(2, 2, 1, Gl_Format::X8R8G8B8, result);
  ASSERT_TRUE(texture);
  ASSERT_TRUE(texture->Upload(0, 0, 0, Solid_Halves(2, 2, {10, 200, 30, 255}, {10, 200, 30, 255})));
  device.Set_Render_State(Gl_Render_State::Alpha_Blend_Enable, 1);

  device.Simulate_Device_Loss(2);
  EXPECT_EQ(device.Present(), Gl_Result::Device_Lost);
  EXPECT_EQ(device.Begin_Scene(), Gl_Result::Device_Lost);
  EXPECT_EQ(device.Clear(true, true, 0, 1.0f), Gl_Result::Device_Lost);
  EXPECT_EQ(device.Test_Cooperative_Level(), Gl_Result::Device_Lost);
  EXPECT_EQ(device.Reset(side, side), Gl_Result::Device_Lost);
  EXPECT_EQ(device.Reset(side, side), Gl_Result::Device_Lost);
  EXPECT_EQ(device.Test_Cooperative_Level(), Gl_Result::Device_Not_Reset);
  ASSERT_EQ(device.Reset(side, side), Gl_Result::Ok);
  EXPECT_EQ(device.Test_Cooperative_Level(), Gl_Result::Ok);
  EXPECT_EQ(device.Get_Render_State(Gl_Render_State::Alpha_Blend_Enable), 0u);

  ASSERT_EQ(device.Clear(true, true, 0, 1.0f), Gl_Result::Ok);
  ASSERT_EQ(device.Begin_Scene(), Gl_Result::Ok);
  ASSERT_EQ(device.Set_Texture(0, texture.get()), Gl_Result::Ok);
  Draw_Quad(Quad(0, 0, 32, 32, 0.5f, 0xFFFFFFFFu));
  ASSERT_EQ(device.End_Scene(), Gl_Result::Ok);
  Expect_Region(2, 2, 28, 28, {10, 200, 30});
  Expect_Region(34, 34, 28, 28, {0, 0, 0});
  EXPECT_EQ(device.Present(), Gl_Result::Ok);
  ASSERT_EQ(device.Set_Texture(0, nullptr), Gl_Result::Ok);
}

TEST_F(Gl_Device_Test, RefusesBadCallsWithoutDrawing) {
  const std::array<Gl_Screen_Vertex, 4> quad = Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFFu);
  EXPECT_EQ(device.Draw_Primitive_Up(Gl_Primitive::Triangle_Fan, 2, quad.data(), 4),
            Gl_Result::Invalid_Call);  // outside a scene
  ASSERT_EQ(device.Clear(true, true, 0, 1.0f), Gl_Result::Ok);
  ASSERT_EQ(device.Begin_Scene(), Gl_Result::Ok);
  EXPECT_EQ(device.Begin_Scene(), Gl_Result::Invalid_Call);
  EXPECT_EQ(device.Draw_Primitive_Up(Gl_Primitive::Triangle_List, 2, quad.data(), 4),
            Gl_Result::Invalid_Call);  // needs six vertices
  EXPECT_EQ(device.Draw_Primitive_Up(Gl_Primitive::Triangle_Fan, 3, quad.data(), 4),
            Gl_Result::Invalid_Call);
  ASSERT_EQ(device.End_Scene(), Gl_Result::Ok);
  Expect_Region(0, 0, side, side, {0, 0, 0});

  Gl_Image pixels;
  EXPECT_FALSE(device.Read_Pixels(60, 0, 8, 8, pixels));
  EXPECT_FALSE(device.Read_Pixels(0, 0, 0, 8, pixels));
  EXPECT_EQ(device.Set_Viewport(0, 0, side + 1, side, 0.0f, 1.0f), Gl_Result::Invalid_Call);
  EXPECT_EQ(device.Set_Viewport(0, 0, side, side, 0.8f, 0.2f), Gl_Result::Invalid_Call);
  EXPECT_EQ(device.Set_Texture(9, nullptr), Gl_Result::Invalid_Call);

  Gl_Result result = Gl_Result::Ok;
  EXPECT_FALSE(device.Create_Texture(6, 8, 1, Gl_Format::A8R8G8B8, result));
  EXPECT_EQ(result, Gl_Result::Invalid_Call);
  EXPECT_FALSE(device.Create_Texture(8, 8, 1, Gl_Format::Unknown, result));

  // A full chain of an 8 x 4 texture has four levels; uploads must fit the level.
  const std::unique_ptr<platform::Gl_Texture> texture =
      device.Create_Texture(8, 4, 0, Gl_Format::A8R8G8B8, result);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Level_Count(), 4u);
  const Gl_Image two = Solid_Halves(2, 2, {1, 2, 3, 4}, {1, 2, 3, 4});
  EXPECT_TRUE(texture->Upload(1, 2, 0, two));
  EXPECT_FALSE(texture->Upload(1, 3, 0, two));
  EXPECT_FALSE(texture->Upload(2, 0, 0, two));
  EXPECT_FALSE(texture->Upload(4, 0, 0, Solid_Halves(1, 1, {}, {})));
  Gl_Image torn = two;
  torn.rgba.pop_back();
  EXPECT_FALSE(texture->Upload(0, 0, 0, torn));
}

}  // namespace
