/*
 * Sets up a window, render system and device for each test, and supplies the helpers that the
 * device tests share. Vertices go from Quad through Pack, which turns them into the bytes of a
 * vertex format, to Draw, which sends them to the device; Expect_Region then reads the back buffer
 * and compares it. The helpers work on the device held by the fixture, and the states they set
 * stay in force for later draws.
 */
#include "Gl_Test_Device.h"

#include "Gl_Test_Process.h"

#include <cstdlib>
#include <cstring>

using namespace platform;

// Builds from the bottom up, since the system takes the window and the device comes from the
// system. A failed ASSERT leaves the function at once, the test body is then skipped, and the
// members not yet made stay null.
void Gl_Test_Device::SetUp() {
  window = std::make_unique<Window>("device", static_cast<int32_t>(SIDE),
                                    static_cast<int32_t>(SIDE), false);
  ASSERT_TRUE(window->Is_Valid()) << window->Error();
  // Reached only once the window has proved valid.
  Note_Gl_Window_Opened();
  system = std::make_unique<Gl_Render_System>(*window);
  ASSERT_EQ(system->Create_Device(0, Device_Type::Hal, window.get(),
                                  Create::SOFTWARE_VERTEX_PROCESSING, Parameters(SIDE, SIDE),
                                  device),
            Render_Result::Ok);
  ASSERT_TRUE(device);
}

// Releases in the reverse order of SetUp, because the system was given a reference to the window.
// TearDown also runs after a failed SetUp, where resetting an empty pointer does nothing.
void Gl_Test_Device::TearDown() {
  device.reset();
  system.reset();
  window.reset();
}

Present_Parameters Gl_Test_Device::Parameters(const uint32_t width, const uint32_t height) {
  Present_Parameters parameters;
  parameters.backBufferWidth = width;
  parameters.backBufferHeight = height;
  parameters.backBufferFormat = Surface_Format::X8R8G8B8;
  parameters.windowed = true;
  // Asks for a depth buffer along with the back buffer, which the tests need when they clear or
  // test depth. Fields not set here keep their defaults.
  parameters.enableAutoDepthStencil = true;
  parameters.autoDepthStencilFormat = Surface_Format::D16;
  return parameters;
}

// Writes the fields one by one in the order the format prescribes: position, diffuse, specular,
// coordinates. Copying whole Vertex objects would include fields the format lacks and break the
// stride.
std::vector<uint8_t> Gl_Test_Device::Pack(const std::vector<Vertex> &vertices,
                                          const uint32_t fvf) {
  std::vector<uint8_t> bytes;
  // Appends the raw bytes of one value. The size follows from the argument's type, so a field's
  // type in Vertex fixes its width in the packed data.
  const auto put = [&bytes](const auto value) {
    uint8_t raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.insert(bytes.end(), raw, raw + sizeof value);
  };
  for (const Vertex &v : vertices) {
    put(v.x);
    put(v.y);
    put(v.z);
    put(v.rhw);
    if ((fvf & Fvf::DIFFUSE) != 0) {
      put(v.diffuse);
    }
    if ((fvf & Fvf::SPECULAR) != 0) {
      put(v.specular);
    }
    // The number of coordinate pairs is a small count stored inside the format bits, not one flag
    // per pair, so it is masked out and shifted down.
    const uint32_t pairs = (fvf & Fvf::TEX_COUNT_MASK) >> Fvf::TEX_COUNT_SHIFT;
    if (pairs >= 1) {
      put(v.u0);
      put(v.v0);
    }
    if (pairs >= 2) {
      put(v.u1);
      put(v.v1);
    }
  }
  return bytes;
}

// Lists the corners clockwise from the top left. As a fan that gives the triangles 0, 1, 2 and 0,
// 2, 3, both clockwise, so neither is removed by the default culling. Depth and specular keep the
// defaults of Vertex.
std::vector<Gl_Test_Device::Vertex> Gl_Test_Device::Quad(const float x0, const float y0,
                                                         const float x1, const float y1,
                                                         const uint32_t diffuse) {
  std::vector<Vertex> quad(4);
  const float xs[4] = {x0, x1, x1, x0};
  const float ys[4] = {y0, y0, y1, y1};
  for (size_t i = 0; i < 4; ++i) {
    quad[i].x = xs[i];
    quad[i].y = ys[i];
    quad[i].diffuse = diffuse;
    // Corners 1 and 2 are the right edge and get u = 1; corners 2 and 3 are the bottom edge and
    // get v = 1. Both sets start out equal.
    quad[i].u0 = quad[i].u1 = i == 1 || i == 2 ? 1.0f : 0.0f;
    quad[i].v0 = quad[i].v1 = i >= 2 ? 1.0f : 0.0f;
  }
  return quad;
}

// Expects four corners in fan order and opens a scene of its own, so it must not be called while a
// scene is open. A failed ASSERT ends just this helper; the calling test goes on.
void Gl_Test_Device::Draw(const std::vector<Vertex> &quad, const uint32_t fvf) {
  const std::vector<uint8_t> bytes = Pack(quad, fvf);
  ASSERT_EQ(device->Set_Vertex_Shader(fvf), Render_Result::Ok);
  ASSERT_EQ(device->Begin_Scene(), Render_Result::Ok);
  ASSERT_EQ(device->Draw_Primitive_Up(Primitive_Type::Triangle_Fan, 2, bytes, Fvf_Stride(fvf)),
            Render_Result::Ok);
  ASSERT_EQ(device->End_Scene(), Render_Result::Ok);
}

void Gl_Test_Device::Clear_And_Draw_Full(const Vertex &corner, const uint32_t fvf,
                                         const uint32_t clearColour) {
  ASSERT_EQ(device->Clear(Clear_Flag::TARGET | Clear_Flag::Z_BUFFER, clearColour, 1.0f, 0),
            Render_Result::Ok);
  std::vector<Vertex> quad = Quad(0, 0, SIDE, SIDE, corner.diffuse);
  for (Vertex &v : quad) {
    // Quad takes a diffuse colour alone, so specular and depth are copied to the corners
    // afterwards.
    v.specular = corner.specular;
    v.z = corner.z;
  }
  Draw(quad, fvf);
}

// Returns null if creation fails, so callers check the pointer before use. EXPECT is used because
// ASSERT cannot appear in a function that returns a value. The texels are given as 32-bit ARGB
// whatever the format, one for each pixel of the width times height.
std::unique_ptr<Render_Texture> Gl_Test_Device::Make_Texture(const Surface_Format format,
                                                             const uint32_t width,
                                                             const uint32_t height,
                                                             const std::vector<uint32_t> &argb,
                                                             const uint32_t levels) {
  std::unique_ptr<Render_Texture> texture;
  EXPECT_EQ(device->Create_Texture(width, height, levels, 0, format, Memory_Pool::Managed,
                                   texture),
            Render_Result::Ok);
  if (!texture) {
    return texture;
  }
  std::vector<uint8_t> bytes(argb.size() * 4);
  std::memcpy(bytes.data(), argb.data(), bytes.size());
  // Fills level 0 only. The source format is named separately from the texture's own, and a source
  // row is width * 4 bytes long.
  EXPECT_EQ(texture->Load_From_Memory(0, {0, 0, width, height}, bytes, Surface_Format::A8R8G8B8,
                                      width * 4, {0, 0, width, height}, Load_Filter::None),
            Render_Result::Ok);
  return texture;
}

// Writes both operations with both their arguments, so nothing in these six states is left over
// from an earlier call.
void Gl_Test_Device::Set_Stage(const uint32_t stage, const uint32_t colourOp,
                               const uint32_t arg1, const uint32_t arg2, const uint32_t alphaOp,
                               const uint32_t alphaArg1, const uint32_t alphaArg2) {
  using S = Texture_Stage_State;
  ASSERT_EQ(device->Set_Texture_Stage_State(stage, S::Colour_Op, colourOp), Render_Result::Ok);
  ASSERT_EQ(device->Set_Texture_Stage_State(stage, S::Colour_Arg1, arg1), Render_Result::Ok);
  ASSERT_EQ(device->Set_Texture_Stage_State(stage, S::Colour_Arg2, arg2), Render_Result::Ok);
  ASSERT_EQ(device->Set_Texture_Stage_State(stage, S::Alpha_Op, alphaOp), Render_Result::Ok);
  ASSERT_EQ(device->Set_Texture_Stage_State(stage, S::Alpha_Arg1, alphaArg1), Render_Result::Ok);
  ASSERT_EQ(device->Set_Texture_Stage_State(stage, S::Alpha_Arg2, alphaArg2), Render_Result::Ok);
}

void Gl_Test_Device::Expect_Region(const uint32_t x, const uint32_t y, const uint32_t w,
                                   const uint32_t h, const Rgb expected, const int tolerance) {
  Rgba_Image pixels;
  // The rectangle is given by its corners, with right and bottom exclusive, so it holds w * h
  // pixels.
  ASSERT_EQ(device->Read_Pixels({x, y, x + w, y + h}, pixels), Render_Result::Ok);
  // Steps over four bytes per pixel and leaves alpha out of the comparison. The ASSERT stops at
  // the first mismatch, so a wrong region gives one message instead of thousands. The pixel number
  // counts row by row within the region: 33 in a region 32 wide is column 1 of row 1.
  for (size_t i = 0; i < pixels.rgba.size(); i += 4) {
    const Rgb got = {pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]};
    const bool close = std::abs(got.r - expected.r) <= tolerance &&
                       std::abs(got.g - expected.g) <= tolerance &&
                       std::abs(got.b - expected.b) <= tolerance;
    ASSERT_TRUE(close) << "pixel " << i / 4 << " of (" << x << "," << y << "," << w << "," << h
                       << ") is " << got.r << "," << got.g << "," << got.b << ", expected "
                       << expected.r << "," << expected.g << "," << expected.b;
  }
}
