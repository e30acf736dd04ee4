#pragma once

#include "platform/Gl_Render_System.h"
#include "platform/Render_Device.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A 64 x 64 window with a device drawing into it, and helpers that draw
// quads in the engine's vertex formats and check colours of regions.
class Gl_Test_Device : public ::testing::Test {
 public:
  static constexpr uint32_t SIDE = 64;

  struct Rgb {
    int r;
    int g;
    int b;
  };

  // A vertex with every field any engine format has; Pack keeps those of
  // the format.
  struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.5f;
    float rhw = 1.0f;
    uint32_t diffuse = 0xFFFFFFFFu;
    uint32_t specular = 0xFF000000u;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
  };

 protected:
  void SetUp() override;
  void TearDown() override;

  static platform::Present_Parameters Parameters(uint32_t width, uint32_t height);
  static std::vector<uint8_t> Pack(const std::vector<Vertex> &vertices, uint32_t fvf);
  // A clockwise quad from (x0, y0) to (x1, y1), texture coordinates 0..1
  // in both sets.
  static std::vector<Vertex> Quad(float x0, float y0, float x1, float y1, uint32_t diffuse);

  // Draws the quad as a fan in the format inside a scene of its own.
  void Draw(const std::vector<Vertex> &quad, uint32_t fvf);
  // Clears to the colour, then draws the quad over the whole target.
  void Clear_And_Draw_Full(const Vertex &corner, uint32_t fvf, uint32_t clearColour = 0);
  // A texture of the format filled from rows of 0xAARRGGBB pixels.
  std::unique_ptr<platform::Render_Texture> Make_Texture(
      platform::Surface_Format format, uint32_t width, uint32_t height,
      const std::vector<uint32_t> &argb, uint32_t levels = 1);
  void Set_Stage(uint32_t stage, uint32_t colourOp, uint32_t arg1, uint32_t arg2,
                 uint32_t alphaOp = 1, uint32_t alphaArg1 = 2, uint32_t alphaArg2 = 1);

  // Every pixel of the rectangle within the tolerance of the colour.
  void Expect_Region(uint32_t x, uint32_t y, uint32_t w, uint32_t h, Rgb expected,
                     int tolerance = 2);

  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::Gl_Render_System> system;
  std::unique_ptr<platform::Render_Device> device;
};
