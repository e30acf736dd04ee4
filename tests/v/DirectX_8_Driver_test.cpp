/*
 * Drives the DirectX 8 driver against a recording device and judges it by the calls and parameters
 * that reach the log. A test sets options and device capabilities first, then makes a windowed
 * driver, because creation already reads many of them. Drawing goes between begin_frame and
 * end_frame, and present follows. Primitives are gathered into runs, so a draw appears in the log
 * only after a flush, the end of the frame or something that breaks the run. The fixture's display
 * owns the driver; the tests hold plain pointers to it.
 */
#include "Engine_Fixture.h"
#include "Recording_Rasteriser_driver.h"

#include "platform/Recording_Device.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Enumeration_Device.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_texture.h"
#include "v/Rasteriser/DirectX_8/Screen_batch.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Pixel_format.h"
#include "v/Structures/Sprite.h"

#include <cstring>
#include <functional>
#include <memory>

namespace directx_8_driver_test {

namespace {

using platform::Device_Type;
using platform::Recorded_Call;
using platform::Render_Result;
using platform::Render_State;
using platform::Surface_Format;

// Holds the larger of the two layouts drawn here, 28 bytes. Untextured draws fill only the first
// 20, up to the colour, and leave u and v zero.
struct Drawn_vertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  float u = 0.0f, v = 0.0f;
};

class Driver_Test : public Engine_Fixture {
 protected:
  // A windowed 640 x 480 driver on the recording system; null when none
  // could be made.
  DirectX_8::Driver *Windowed_Driver(const uint32_t width = 640, const uint32_t height = 480) {
    display = Make_Display();
    DirectX_8::Driver::Creation outcome = DirectX_8::Driver::Creation::Failed;
    auto made = DirectX_8::Driver::Create_Windowed(*display, System(), Device_Type::Hal, width, height, outcome);
    // The plain pointer is taken before ownership moves to the display. It stays good until the
    // display is replaced, by Fresh_System or by another call of this method.
    DirectX_8::Driver *const driver = made.get();
    if (made != nullptr) {
      display->Install_Driver(std::move(made));
    }
    return driver;
  }

  const Recorded_Call *Last(const char *name) const {
    const auto calls = log->Find(name);
    return calls.empty() ? nullptr : calls.back();
  }

  static std::vector<Drawn_vertex> Vertices(const Recorded_Call &draw) {
    // The recorded arguments are primitive type, primitive count, stride and vertex format. The
    // stride must not exceed the size of Drawn_vertex, since that many bytes are copied into one.
    const uint32_t stride = draw.args[2];
    std::vector<Drawn_vertex> vertices;
    for (size_t at = 0; at + stride <= draw.data.size(); at += stride) {
      Drawn_vertex vertex{};
      std::memcpy(&vertex, draw.data.data() + at, stride);
      vertices.push_back(vertex);
    }
    return vertices;
  }

  // The previous display, with the system it owns, goes first.
  void Fresh_System() {
    // Options and services are not renewed here, so values set for one case carry over to the next
    // unless they are set again. Driver pointers from before are no longer valid afterwards, and
    // log must point to the new system's record.
    display.reset();
    system = std::make_unique<platform::Recording_System>();
    systemView = nullptr;
    log = system->Shared_Log();
  }

  // One frame as the facade draws it; false when it could not begin.
  bool Frame(DirectX_8::Driver &driver) {
    // A frame that cannot begin is neither ended nor presented.
    if (!driver.begin_frame()) {
      return false;
    }
    driver.end_frame();
    driver.present();
    return true;
  }

  std::unique_ptr<Display_system> display;
};

}  // namespace

TEST_F(Driver_Test, Presentation_Takes_Samples_From_Two_And_The_First_Depth_Format_Offered) {
  struct Case {
    int32_t samples;
    std::vector<Surface_Format> depths;
    bool made;
    uint32_t expectedSamples;
    Surface_Format expectedDepth;
  } cases[] = {
      {0, {Surface_Format::D16, Surface_Format::D24X8}, true, 0, Surface_Format::D16},
      {1, {Surface_Format::D24X8, Surface_Format::D16}, true, 0, Surface_Format::D16},
      {2, {Surface_Format::D24X8, Surface_Format::D32}, true, 2, Surface_Format::D32},
      {16, {Surface_Format::D15S1}, true, 16, Surface_Format::D15S1},
      {0, {}, false, 0, Surface_Format::Unknown},
  };
  for (const Case &c : cases) {
    Fresh_System();
    options.number_of_samples_per_pixel.Set(c.samples);
    System().depthFormats = c.depths;
    DirectX_8::Driver *const driver = Windowed_Driver();
    ASSERT_EQ(c.made, driver != nullptr) << c.samples;
    if (!c.made) {
      // With no usable depth format the driver gives up before it asks for a device at all.
      EXPECT_EQ(nullptr, Last("Create_Device"));
      continue;
    }
    const platform::Present_Parameters &made = Device().Parameters();
    EXPECT_EQ(c.expectedSamples, made.multiSampleType) << c.samples;
    EXPECT_EQ(c.expectedDepth, made.autoDepthStencilFormat) << c.samples;
    EXPECT_TRUE(made.windowed);
    EXPECT_EQ(Surface_Format::X8R8G8B8, made.backBufferFormat) << "the desktop's format";
    EXPECT_EQ(640u, made.backBufferWidth);
  }
}

TEST_F(Driver_Test, Capabilities_Become_The_Settings_Bits_And_Texture_Limits) {
  struct Case {
    uint32_t textureOps, stages, src, dest, maxSide;
    uint32_t bits, deviceMax;
  } cases[] = {
      {0x10, 2, 0x1, 0x8 | 0x20, 2048, 0x7, 2048},
      {0x10, 1, 0x1, 0x8, 3000, 0x2, 2048},
      {0x08, 2, 0x2, 0x3FF, 0, 0x0, 256},
      {0x10, 2, 0x1, 0x20, 1024, 0x5, 1024},
  };
  for (const Case &c : cases) {
    Fresh_System();
    platform::Device_Caps &caps = System().adapters[0].devices[0];
    caps.textureOpCaps = c.textureOps;
    caps.maxSimultaneousTextures = c.stages;
    caps.srcBlendCaps = c.src;
    caps.destBlendCaps = c.dest;
    caps.maxTextureWidth = c.maxSide;
    // The height differs from the width, so the expected limits show that the smaller side
    // decides.
    caps.maxTextureHeight = c.maxSide == 0 ? 0 : 4096;
    DirectX_8::Driver *const driver = Windowed_Driver();
    ASSERT_NE(nullptr, driver);
    EXPECT_EQ(c.bits, driver->Current_Graphics_Settings().capabilities) << c.maxSide;
    EXPECT_EQ(c.deviceMax, driver->max_texture_size(0)) << c.maxSide;
    EXPECT_EQ(c.deviceMax, driver->max_texture_size(1)) << "options allow 4096";
  }
}

TEST_F(Driver_Test, Little_Texture_Memory_Keeps_Textures_To_256) {
  // The boundary is 16 MiB: one byte less counts as little memory, exactly 16 MiB does not.
  for (const auto &[bytes, low] : {std::pair{(16u << 20) - 1, true}, {16u << 20, false}}) {
    Fresh_System();
    System().deviceSettings.availableTextureMemory = bytes;
    DirectX_8::Driver *const driver = Windowed_Driver();
    ASSERT_NE(nullptr, driver);
    EXPECT_EQ(low, driver->Low_Texture_Memory()) << bytes;
    EXPECT_EQ(low ? 256u : 2048u, driver->max_texture_size(1)) << bytes;
  }
}

TEST_F(Driver_Test, Frames_Clear_To_The_Options_Colour_Or_Pulse_Or_Only_Depth) {
  DirectX_8::Driver *const driver = Windowed_Driver();
  ASSERT_NE(nullptr, driver);
  struct Case {
    int32_t clear, pulse;
    float red;
    uint32_t flags, colour;
  } cases[] = {
      {1, 0, 0.0f, 0x3, 0x000099},   // 0.6 x 255 for blue
      {1, 0, 0.5f, 0x3, 0x7F0099},   // 127.5 rounds down
      {1, 1, 0.0f, 0x3, 0x3456FF},   // low bytes of three draws
      {0, 1, 0.0f, 0x2, 0x000000},
  };
  for (const Case &c : cases) {
    // One driver serves these cases, so the clear options have to be read anew each frame and not
    // just at creation.
    options.clear_screen.Set(c.clear);
    options.pulse_background.Set(c.pulse);
    options.cls_red.Set(c.red);
    // Refilled for each case so that a pulse starts from the same three numbers: 0x1234 gives red
    // 0x34, 0x56 gives green and 0x7FFF gives blue 0xFF.
    services.randoms = {0x1234, 0x56, 0x7FFF};
    ASSERT_TRUE(Frame(*driver));
    const Recorded_Call *clear = Last("Clear");
    ASSERT_NE(nullptr, clear);
    EXPECT_EQ(c.flags, clear->args[0]);
    EXPECT_EQ(c.colour, clear->args[1]) << std::hex << clear->args[1];
    EXPECT_EQ(1.0f, clear->Float_Arg(2));
  }
}

TEST_F(Driver_Test, Primitives_Send_Their_Vertices_As_Lists) {
  DirectX_8::Driver *const driver = Windowed_Driver();
  ASSERT_NE(nullptr, driver);
  ASSERT_TRUE(driver->begin_frame());
  const Colour a(0xFF102030u);
  const Colour b(0x80405060u);
  struct Case {
    const char *what;
    std::function<void()> draw;
    platform::Primitive_Type type;
    uint32_t count, stride, fvf;
    std::vector<Drawn_vertex> vertices;
  } cases[] = {
      {"triangle", [&] { driver->triangle({1, 2}, {3, 4}, {5, 6}, a, b, a); },
       platform::Primitive_Type::Triangle_List, 1, 20, 0x44,
       {{1, 2, 0, 1, a.argb}, {3, 4, 0, 1, b.argb}, {5, 6, 0, 1, a.argb}}},
      {"point", [&] { driver->point({7, 8, 0.5f, 2}, b); }, platform::Primitive_Type::Point_List, 1, 20, 0x44,
       {{7, 8, 0.5f, 2, b.argb}}},
      {"line2c", [&] { driver->line2c({1, 1, 0, 1}, a, {9, 9, 0.25f, 1}, b); }, platform::Primitive_Type::Line_List,
       1, 20, 0x44, {{1, 1, 0, 1, a.argb}, {9, 9, 0.25f, 1, b.argb}}},
      {"line", [&] { driver->line({1, 1, 0, 1}, {9, 9, 0, 1}, b); }, platform::Primitive_Type::Line_List, 1, 20,
       0x44, {{1, 1, 0, 1, b.argb}, {9, 9, 0, 1, b.argb}}},
      // Quads are two triangles sharing the diagonal from bottom right to top left.
      {"rect in front", [&] { driver->rect({10, 20, 30, 40}, {0.1f, 0.2f, 0.3f, 0.4f}, a, false); },
       platform::Primitive_Type::Triangle_List, 2, 28, 0x144,
       {{30, 40, 0, 1, a.argb, 0.3f, 0.4f},
        {10, 40, 0, 1, a.argb, 0.1f, 0.4f},
        {10, 20, 0, 1, a.argb, 0.1f, 0.2f},
        {30, 40, 0, 1, a.argb, 0.3f, 0.4f},
        {10, 20, 0, 1, a.argb, 0.1f, 0.2f},
        {30, 20, 0, 1, a.argb, 0.3f, 0.2f}}},
      {"rect at the back", [&] { driver->rect({10, 20, 30, 40}, {0, 0, 1, 1}, a, true); },
       platform::Primitive_Type::Triangle_List, 2, 28, 0x144,
       {{30, 40, 0.99f, 1, a.argb, 1, 1},
        {10, 40, 0.99f, 1, a.argb, 0, 1},
        {10, 20, 0.99f, 1, a.argb, 0, 0},
        {30, 40, 0.99f, 1, a.argb, 1, 1},
        {10, 20, 0.99f, 1, a.argb, 0, 0},
        {30, 20, 0.99f, 1, a.argb, 1, 0}}},
      {"textured quad", [&] { driver->textured_quad({10, 20, 30, 40}, {0, 0}, {1, 0}, {0, 1}, {1, 1}); },
       platform::Primitive_Type::Triangle_List, 2, 28, 0x144,
       {{30, 40, 0, 1, Colour::White.argb, 1, 1},
        {10, 40, 0, 1, Colour::White.argb, 0, 1},
        {10, 20, 0, 1, Colour::White.argb, 0, 0},
        {30, 40, 0, 1, Colour::White.argb, 1, 1},
        {10, 20, 0, 1, Colour::White.argb, 0, 0},
        {30, 20, 0, 1, Colour::White.argb, 1, 0}}},
  };
  for (const Case &c : cases) {
    log->Clear();
    c.draw();
    // Without the flush the primitive would still be waiting in its run and the log would hold no
    // draw.
    driver->flush();
    const Recorded_Call *draw = Last("Draw_Primitive_Up");
    ASSERT_NE(nullptr, draw) << c.what;
    EXPECT_EQ((std::vector<uint32_t>{static_cast<uint32_t>(c.type), c.count, c.stride, c.fvf}), draw->args)
        << c.what;
    const std::vector<Drawn_vertex> drawn = Vertices(*draw);
    ASSERT_EQ(c.vertices.size(), drawn.size()) << c.what;
    for (size_t i = 0; i < drawn.size(); ++i) {
      // Compares raw bytes over the stride only, so the unused coordinates of a 20-byte vertex are
      // not looked at.
      EXPECT_EQ(0, std::memcmp(&c.vertices[i], &drawn[i], c.stride)) << c.what << " vertex " << i;
    }
  }
  driver->end_frame();
}

TEST_F(Driver_Test, Sprites_Are_Drawn_At_Rounded_Positions_Unless_Both_Are_Negative) {
  DirectX_8::Driver *const driver = Windowed_Driver();
  ASSERT_NE(nullptr, driver);
  ASSERT_TRUE(driver->begin_frame());
  Plain_material material;
  // The piece covers 16 x 16 of a 64 x 64 page. Sprite, image, piece and material are linked by
  // pointers, so they are kept alive for the whole test.
  Sprite_piece piece;
  piece.page_width = 64;
  piece.page_height = 64;
  piece.right = 16;
  piece.bottom = 16;
  piece.material = &material;
  const Sprite_image image{16, 16, &piece};
  const Sprite sprite{&image};
  const Vec2<float> offset = {2.0f, -3.0f};
  struct Case {
    float x, y;
    const Vec2<float> *offset;
    bool drawn;
    float left = 0, top = 0;
  } cases[] = {
      {-5, -5, nullptr, false},
      {-5, -5, &offset, false},
      {-5, 10.4f, nullptr, true, 0, 10},  // cut at the screen's left edge
      {10.6f, -2, &offset, true, 13, 0},
      {100.2f, 50.5f, &offset, true, 102, 48},
  };
  for (const Case &c : cases) {
    driver->Set_Viewport_Rect(Screen_rect{});
    log->Clear();
    driver->draw_sprite(c.x, c.y, sprite, c.offset);
    driver->flush();
    EXPECT_EQ(640u, driver->Viewport_Width()) << "the whole screen";
    const Recorded_Call *draw = Last("Draw_Primitive_Up");
    ASSERT_EQ(c.drawn, draw != nullptr) << c.x << "," << c.y;
    if (draw != nullptr) {
      const std::vector<Drawn_vertex> drawn = Vertices(*draw);
      // Vertex 2 of a quad is its top left corner, in the order the primitives test lays down.
      EXPECT_EQ(c.left, drawn[2].x) << c.x;
      EXPECT_EQ(c.top, drawn[2].y) << c.y;
    }
  }
  driver->end_frame();
}

TEST_F(Driver_Test, Guard_Bands_Apply_Only_On_Edges_That_Lie_On_The_Screen_Edge) {
  // The limits have to be in the capabilities before the driver is made from them.
  platform::Device_Caps &caps = System().adapters[0].devices[0];
  caps.guardBandLeft = -100;
  caps.guardBandTop = -50;
  caps.guardBandRight = 100;
  caps.guardBandBottom = 50;
  DirectX_8::Driver *const driver = Windowed_Driver();
  ASSERT_NE(nullptr, driver);
  struct Case {
    float x, y, width, height;
    Rect guard;
  } cases[] = {
      {0, 0, 640, 480, {-100, -50, 740, 530}},
      {10, 0, 630, 480, {10, -50, 740, 530}},
      {0, 20, 600, 400, {-100, 20, 600, 420}},
  };
  for (const Case &c : cases) {
    Screen_rect rect;
    rect.flags = Screen_rect::X_IN_PIXELS | Screen_rect::Y_IN_PIXELS | Screen_rect::WIDTH_IN_PIXELS |
                 Screen_rect::HEIGHT_IN_PIXELS | Screen_rect::DEFAULT_FLAGS;
    rect.x = c.x;
    rect.y = c.y;
    rect.width = c.width;
    rect.height = c.height;
    driver->Set_Viewport_Rect(rect);
    const DirectX_8::Clip_rectangles &state = driver->Clip_State();
    EXPECT_EQ(c.guard, state.guard) << c.x << "," << c.y;
    EXPECT_TRUE(state.anyGuardBand);
  }
  // The whole screen in device coordinates: 100 pixels is 100/320 of half a width.
  driver->Set_Viewport_Rect(Screen_rect::Full_Screen());
  EXPECT_FLOAT_EQ(-1.3125f, driver->Clip_State().guardLeftNdc);
  EXPECT_FLOAT_EQ(1.3125f, driver->Clip_State().guardRightNdc);
  // The top is positive because y points up in device coordinates, though in pixels it lies at
  // -50.
  EXPECT_FLOAT_EQ(50.0f / 240.0f + 1.0f, driver->Clip_State().guardTopNdc);
  // The option takes effect when the viewport is next set, hence the second call. The guard then
  // equals the viewport itself.
  options.enable_guard_bands.Set(0);
  driver->Set_Viewport_Rect(Screen_rect::Full_Screen());
  EXPECT_FALSE(driver->Clip_State().anyGuardBand);
  EXPECT_EQ((Rect{0, 0, 640, 480}), driver->Clip_State().guard);
}

TEST_F(Driver_Test, Gamma_Loads_A_Clamped_Ramp) {
  System().adapters[0].devices[0].caps2 |= platform::Caps2::CAN_CALIBRATE_GAMMA;
  DirectX_8::Driver *const driver = Windowed_Driver();
  ASSERT_NE(nullptr, driver);
  driver->set_gamma(2.0f);
  // The value is stored in the options as well, and after clamping: asking for 20 further down
  // leaves 8 there.
  EXPECT_EQ(2.0f, options.gamma.Get());
  const platform::Gamma_Ramp &ramp = Device().Last_Gamma_Ramp();
  EXPECT_EQ(0, ramp.red[0]);
  EXPECT_EQ(46431, ramp.green[128]);  // 255 (128/255)^(1/2), scaled to 16 bits, cut
  EXPECT_EQ(65535, ramp.blue[255]);
  // Calibration is requested because the capability was switched on before the driver was made.
  EXPECT_EQ(static_cast<uint32_t>(platform::Gamma_Calibration::Calibrate), Last("Set_Gamma_Ramp")->args[0]);
  driver->set_gamma(20.0f);
  EXPECT_EQ(8.0f, options.gamma.Get());
  EXPECT_EQ(60125, Device().Last_Gamma_Ramp().red[128]);  // 255 (128/255)^(1/8)
}

TEST_F(Driver_Test, Default_States_Follow_Every_Present) {
  DirectX_8::Driver *const driver = Windowed_Driver();
  ASSERT_NE(nullptr, driver);
  options.wireframe.Set(1);
  // The second pass loses the device just before the present, to show that the defaults are set on
  // that path too.
  for (const bool lose : {false, true}) {
    ASSERT_TRUE(driver->begin_frame());
    // Values that differ from the defaults, so the checks after the present cannot pass on states
    // nobody restored.
    Device().Set_Render_State(Render_State::Alpha_Ref, 7);
    Device().Set_Render_State(Render_State::Src_Blend, 7);
    driver->end_frame();
    if (lose) {
      Device().Simulate_Device_Loss(0);
    }
    driver->present();
    EXPECT_EQ(lose, driver->Is_Lost());
    EXPECT_EQ(240u, Device().Get_Render_State(Render_State::Alpha_Ref)) << lose;
    // The materials' default block is applied whole after the device defaults.
    EXPECT_EQ(2u, Device().Get_Render_State(Render_State::Src_Blend)) << lose;
    // Fill mode 2 is wireframe in Direct3D, so this default follows the option. Stage 7 is the
    // last of the eight texture stages, which shows that the stage defaults run to the end.
    EXPECT_EQ(2u, Device().Get_Render_State(Render_State::Fill_Mode)) << "wireframe";
    EXPECT_EQ(3u, Device().Get_Texture_Stage_State(7, platform::Texture_Stage_State::Address_W));
  }
}

TEST_F(Driver_Test, A_Lost_Device_Is_Released_Once_And_Reset_Every_Frame_Until_It_Comes_Back) {
  DirectX_8::Driver *const driver = Windowed_Driver();
  ASSERT_NE(nullptr, driver);
  ASSERT_TRUE(Frame(*driver));
  // The device refuses two resets and accepts the third, which gives the three steps below.
  Device().Simulate_Device_Loss(2);
  // Lost at present: the frame itself still began.
  EXPECT_TRUE(Frame(*driver));
  EXPECT_TRUE(driver->Is_Lost());
  EXPECT_FALSE(driver->Is_Released());

  struct Step {
    bool begins;
    // Releasing sends device states, so a Set_Render_State ahead of the Reset marks the frame in
    // which it happened. The second failing frame must go straight to the reset.
    bool releases;  // device states sent before the reset
  } steps[] = {{false, true}, {false, false}, {true, false}};
  for (const Step &step : steps) {
    log->Clear();
    EXPECT_EQ(step.begins, Frame(*driver));
    const auto calls = log->Calls();
    ASSERT_FALSE(calls.empty());
    const auto reset = std::find_if(calls.begin(), calls.end(), [](const Recorded_Call &c) { return c.name == "Reset"; });
    ASSERT_NE(calls.end(), reset) << "a reset every frame";
    EXPECT_EQ(1u, log->Count("Reset"));
    const bool statesBeforeReset = std::any_of(calls.begin(), reset, [](const Recorded_Call &c) {
      return c.name == "Set_Render_State";
    });
    EXPECT_EQ(step.releases, statesBeforeReset) << "released once";
    EXPECT_EQ(step.begins ? 1u : 0u, log->Count("Begin_Scene"));
    // The driver counts as released for as long as the resets fail, and a frame that begins has
    // ended that.
    EXPECT_EQ(!step.begins, driver->Is_Released());
  }
  EXPECT_FALSE(driver->Is_Lost());
  // The successful reset must keep the size the driver was created with.
  EXPECT_EQ(640u, Device().Parameters().backBufferWidth);
}

TEST_F(Driver_Test, Presents_Keep_At_Least_The_Minimum_Frame_Time_Apart) {
  options.min_frame_time_in_milliseconds.Set(30);
  DirectX_8::Driver *const driver = Windowed_Driver();
  ASSERT_NE(nullptr, driver);
  std::vector<uint32_t> presentTimes;
  for (int frame = 0; frame < 6; ++frame) {
    ASSERT_TRUE(driver->begin_frame());
    // The work takes 10 of the 30 milliseconds, so the driver has to wait out the other 20 before
    // the next frame's work starts.
    services.now += 10;  // the frame's work
    driver->end_frame();
    // Noted before present, so a wait inside it counts towards the following interval.
    presentTimes.push_back(services.now);
    driver->present();
  }
  for (size_t i = 1; i < presentTimes.size(); ++i) {
    EXPECT_EQ(30u, presentTimes[i] - presentTimes[i - 1]) << i;
  }
  // With no minimum nothing sleeps.
  options.min_frame_time_in_milliseconds.Set(0);
  // Fresh_System leaves the services alone, so the waits recorded above must be cleared by hand.
  services.sleeps.clear();
  Fresh_System();
  DirectX_8::Driver *const unlimited = Windowed_Driver();
  ASSERT_NE(nullptr, unlimited);
  ASSERT_TRUE(Frame(*unlimited));
  EXPECT_TRUE(services.sleeps.empty());
}

// The interface draws its text, sprites and frames a few primitives at a
// time; each run of them in unchanged states reaches the device as one draw.
TEST_F(Driver_Test, Screen_Primitives_Join_One_Draw_Until_Something_Must_Come_Between) {
  DirectX_8::Driver *const driver = Windowed_Driver();
  ASSERT_NE(nullptr, driver);
  Plain_material first;
  Plain_material second;
  Bitmap pixels;
  ASSERT_TRUE(pixels.Allocate(8, 8, Pixel_format::Colour_32(true)));
  std::unique_ptr<Rasteriser_texture> texture = driver->create_texture(pixels, 0, 0, 0, 0);
  ASSERT_NE(nullptr, texture);
  const Rect whole = {0, 0, 1, 1};
  using Type = platform::Primitive_Type;
  struct Case {
    const char *what;
    std::function<void()> between;
    std::vector<uint32_t> types;
  } cases[] = {
      {"nothing", [] {}, {4}},
      {"the same material again", [&] { driver->set_material_state(first); }, {4}},
      {"another material and back", [&] { driver->set_material_state(second); driver->set_material_state(first); },
       {4, 4}},
      {"a flush", [&] { driver->flush(); }, {4, 4}},
      {"a line", [&] { driver->line({0, 0, 0, 1}, {5, 5, 0, 1}, Colour::White); }, {4, 2, 4}},
      {"new pixels for a texture", [&] { texture->Upload(pixels, 0, 0, nullptr); }, {4, 4}},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(driver->begin_frame());
    driver->set_material_state(first);
    // Cleared after the first material is set, so the log holds only what the two rectangles and
    // the step between them cause.
    log->Clear();
    driver->rect({0, 0, 8, 8}, whole, Colour::White, false);
    c.between();
    driver->rect({8, 0, 16, 8}, whole, Colour::White, false);
    // Ending the frame sends the last run, so no flush is needed here.
    driver->end_frame();
    std::vector<uint32_t> types;
    uint32_t triangles = 0;
    for (const Recorded_Call *draw : log->Find("Draw_Primitive_Up")) {
      types.push_back(draw->args[0]);
      triangles += draw->args[0] == static_cast<uint32_t>(Type::Triangle_List) ? draw->args[1] : 0;
    }
    EXPECT_EQ(c.types, types) << c.what;
    // Two rectangles of two triangles each: however the runs are split, nothing may be lost or
    // drawn twice.
    EXPECT_EQ(4u, triangles) << c.what;
    driver->present();
  }
}

// What is asked outside a scene would have been refused by the device; it
// is not kept to show up in the next frame.
TEST_F(Driver_Test, Screen_Primitives_Outside_A_Scene_Are_Refused_And_Not_Kept) {
  DirectX_8::Driver *const driver = Windowed_Driver();
  ASSERT_NE(nullptr, driver);
  const Rect whole = {0, 0, 1, 1};
  EXPECT_FALSE(driver->rect({0, 0, 8, 8}, whole, Colour::White, false));
  ASSERT_TRUE(driver->begin_frame());
  log->Clear();
  EXPECT_TRUE(driver->rect({8, 0, 16, 8}, whole, Colour::White, false));
  driver->end_frame();
  // end_frame already closes the scene; a primitive asked for between it and the present is
  // refused as well.
  EXPECT_FALSE(driver->rect({16, 0, 24, 8}, whole, Colour::White, false));
  driver->present();
  // An empty second frame, in which a rectangle kept by mistake would show up as another draw.
  ASSERT_TRUE(driver->begin_frame());
  driver->end_frame();
  const auto draws = log->Find("Draw_Primitive_Up");
  ASSERT_EQ(1u, draws.size());
  // Vertex 1 is the bottom left corner. The three rectangles start at x = 0, 8 and 16, so 8 can
  // only be the middle one.
  EXPECT_EQ(8.0f, Vertices(*draws[0])[1].x) << "the rectangle drawn in the scene";
}

// A run is sent in pieces of at most MAX_VERTICES vertices.
TEST_F(Driver_Test, A_Run_Longer_Than_The_Batch_Is_Sent_In_Two_Draws) {
  DirectX_8::Driver *const driver = Windowed_Driver();
  ASSERT_NE(nullptr, driver);
  constexpr uint32_t LIMIT = DirectX_8::Screen_batch::MAX_VERTICES;
  // A run that fills the batch exactly must go out as one draw, without an empty second one; one
  // point more needs a draw of its own.
  for (const uint32_t points : {LIMIT, LIMIT + 1}) {
    ASSERT_TRUE(driver->begin_frame());
    log->Clear();
    for (uint32_t i = 0; i < points; ++i) {
      // The points fill the screen row by row: point 641 lies at x = 1, y = 1.
      driver->point({static_cast<float>(i % 640), static_cast<float>(i / 640), 0, 1}, Colour::White);
    }
    driver->end_frame();
    std::vector<uint32_t> counts;
    for (const Recorded_Call *draw : log->Find("Draw_Primitive_Up")) {
      // For a point list the primitive count equals the vertex count, so it can be compared with
      // the limit directly.
      counts.push_back(draw->args[1]);
    }
    const std::vector<uint32_t> expected =
        points == LIMIT ? std::vector<uint32_t>{LIMIT} : std::vector<uint32_t>{LIMIT, 1};
    EXPECT_EQ(expected, counts);
    driver->present();
  }
}

}  // namespace directx_8_driver_test
