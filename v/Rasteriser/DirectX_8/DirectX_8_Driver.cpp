/*
 * Drives one Direct3D 8 device through its whole life: creating it, setting its states, running
 * frames, drawing and recovering it after loss. Screen-space points, lines, triangles and quads
 * collect in screenBatch, while scene geometry goes through the batcher; both are emptied by flush
 * before a scene ends. A frame runs begin_frame, drawing, end_frame, present, and primitives
 * queued outside a begun scene are refused. State changes flush screenBatch first, so that what is
 * pending is drawn under the state it was queued with. A lost device is recovered in begin_frame,
 * where restore releases device objects, resets the device and rebuilds them.
 */
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"

#include "platform/Message_Box.h"
#include "platform/Render_System.h"
#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/DirectX_8/Meshes.h"
#include "v/Particle_system/DirectX_8/Points.h"
#include "v/Particle_system/DirectX_8/Sprites.h"
#include "v/Particle_system/DirectX_8/Streaks.h"
#include "v/Particle_system/Force.h"
#include "v/Font_System/Font_manager.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Dynamic_texture.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Landscape_data.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Sprite_stack.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Terrain_renderer.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Texture.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Material.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_factory.h"
#include "v/Rasteriser/DirectX_8/Mode_finder.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Rasteriser/DirectX_8/System_services.h"
#include "v/Rasteriser/DirectX_8/Vertex_staging.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Sprite.h"
#include "v/Structures/Sprite_manager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

namespace DirectX_8 {

namespace {

using platform::Render_Result;
using platform::Render_State;
using platform::Surface_Format;

constexpr const char *CANNOT_INITIALISE_TITLE = "Quellvane Cannot Initialise";
// Shown by Create_Full_Screen alone, and only for Driver_Internal_Error; the other failures reach
// the caller through outcome without a message.
constexpr const char *DRIVER_INTERNAL_ERROR_TEXT =
    "Your graphics driver has reported the error 'D3DERR_DRIVERINTERNALERROR'\n"
    "in IDirect3D8::CreateDevice.\n"
    "We recommend that you ensure you have the latest version of your graphics driver installed. If you "
    "continue to experience problems, please contact your system vendor.";

// Below this much texture memory, textures are kept to 256 x 256.
constexpr uint32_t LOW_TEXTURE_MEMORY_MIB = 16;
// Applied by max_texture_size on top of the configured and device limits, so it can lower a size
// but never raise one.
constexpr uint32_t LOW_MEMORY_TEXTURE_SIDE = 256;
// A device that reports no texture limit is taken to manage this much.
constexpr uint32_t UNREPORTED_TEXTURE_SIDE = 256;
// A rectangle drawn with the back flag lies at the far end of the depth range.
constexpr float BACK_DEPTH = 0.99f;
constexpr uint32_t MIN_SAMPLES_PER_PIXEL = 2;
constexpr uint32_t MAX_SAMPLES_PER_PIXEL = 16;

// The depth formats tried for the automatic depth buffer, best first.
constexpr Surface_Format DEPTH_FORMATS[] = {Surface_Format::D32,     Surface_Format::D16,  Surface_Format::D24X8,
                                            Surface_Format::D24S8,   Surface_Format::D24X4S4,
                                            Surface_Format::D15S1,   Surface_Format::D16_Lockable};

// The vertices of points, lines and triangles, and of rectangles and quads.
struct Coloured_vertex {
  // These vertices are already in screen space: x and y are pixels, and rhw is the reciprocal of
  // w. The member order has to follow the vertex format they are drawn with, position, then
  // diffuse, then texture coordinates.
  float x, y, z, rhw;
  uint32_t diffuse;
};
struct Textured_vertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  float u, v;
};
// Four floats and a colour make 20 bytes, and two more floats make 28. Queue passes these sizes on
// as strides, so padding or an added member would make the device read vertices from the wrong
// offsets.
static_assert(sizeof(Coloured_vertex) == 20 && sizeof(Textured_vertex) == 28);

// The fourth component of p goes straight into rhw, so callers pass a reciprocal w there, or 1 for
// flat screen drawing.
Coloured_vertex Coloured(const Vec4<float> &p, const Colour colour) { return {p.x, p.y, p.z, p.w, colour.argb}; }

Textured_vertex Textured(const float x, const float y, const float z, const float u, const float v,
                         const Colour colour) {
  return {x, y, z, 1.0f, colour.argb, u, v};
}

// Rounds down to a power of two: 1000 gives 512, 1024 stays 1024, and 0 stays 0, which
// Read_Caps_And_Limits uses to spot a device that reports no limit.
uint32_t Largest_Power_Of_Two_Not_Above(const uint32_t value) { return value == 0 ? 0 : std::bit_floor(value); }

// Size options are stored as exponents, so 8 means a side of 256. The clamp keeps the shift within
// the 32 bits of the type: a negative exponent gives 1, and anything above 31 gives 2 to the power
// 31.
uint32_t Side_Of(const int32_t exponent) { return 1u << std::clamp(exponent, 0, 31); }

// Maps 0 to 1 onto 0 to 255, rounding down: 0.5 gives 127.5 and so 127. Values outside the range
// are pinned to the nearer end.
uint32_t Clear_Channel(const float fraction) {
  return static_cast<uint32_t>(std::clamp(std::floor(fraction * 255.0f), 0.0f, 255.0f));
}

}  // namespace

// Passes no mode finder and an unknown display format, because a window takes its format from the
// desktop when the present parameters are built. On failure the half-made driver is destroyed on
// return, which the destructor allows for by checking the device.
std::unique_ptr<Driver> Driver::Create_Windowed(Display_system &display, platform::Render_System &system,
                                                const platform::Device_Type type, const uint32_t width,
                                                const uint32_t height, Creation &outcome) {
  // Full screen needs its own adapter; a window always goes on the first.
  std::unique_ptr<Driver> driver(
      new Driver(display, system, true, 0, type, width, height, nullptr, Surface_Format::Unknown));
  const Render_Result result = driver->Create_Device();
  if (result != Render_Result::Ok) {
    outcome = result == Render_Result::Out_Of_Video_Memory ? Creation::Out_Of_Video_Memory : Creation::Failed;
    return nullptr;
  }
  outcome = Creation::Made;
  return driver;
}

// The finder is kept by pointer and asked again at each restore, so it must outlive the driver.
// The mode given here supplies the wanted size; the format actually used comes from the finder's
// answer in Build_Present_Parameters.
std::unique_ptr<Driver> Driver::Create_Full_Screen(Display_system &display, platform::Render_System &system,
                                                   const uint32_t adapter, const platform::Device_Type type,
                                                   const platform::Display_Mode &mode, const Mode_finder &finder,
                                                   Creation &outcome) {
  std::unique_ptr<Driver> driver(
      new Driver(display, system, false, adapter, type, mode.width, mode.height, &finder, mode.format));
  const Render_Result result = driver->Create_Device();
  if (result == Render_Result::Driver_Internal_Error) {
    // The player is told; the caller ends the program through its own
    // shutdown rather than at once, so settings and logs are kept.
    platform::Show_Message_Box(CANNOT_INITIALISE_TITLE, DRIVER_INTERNAL_ERROR_TEXT, platform::Message_Box_Buttons::Ok);
    // Recorded before the general failure path below, which still runs: the caller gets
    // Creation::Failed and no driver, and the display holds the reason.
    display.Set_Fatal_Device_Error();
  }
  if (result != Render_Result::Ok) {
    outcome = result == Render_Result::Out_Of_Video_Memory ? Creation::Out_Of_Video_Memory : Creation::Failed;
    return nullptr;
  }
  outcome = Creation::Made;
  return driver;
}

// Only stores settings and makes the two staging objects. No device exists until Create_Device
// succeeds, so methods that use the device directly must not be called before then.
Driver::Driver(Display_system &display_, platform::Render_System &system_, const bool windowed_,
               const uint32_t adapter_, const platform::Device_Type type_, const uint32_t width,
               const uint32_t height, const Mode_finder *const finder_, const Surface_Format displayFormat_)
    : Rasteriser_driver(&display_, display_.Options(), windowed_, width, height),
      services(display_.Services()),
      system(system_),
      deviceType(type_),
      adapter(adapter_),
      displayFormat(displayFormat_),
      clipSpaceStaging(Create_Point_Transformer()),
      projectingStaging(Create_Projecting_Point_Transformer()),
      modeFinder(finder_) {}

Driver::~Driver() {
  // Discarded rather than drawn, and before default_states below, which would otherwise flush the
  // pending primitives to the device.
  screenBatch.Discard();
  // Buffers go before the device that made them.
  batcher.reset();
  // The device is null when creation failed. Otherwise default_states still reaches into the
  // display's texture cache, so the display has to outlive this driver.
  if (device != nullptr) {
    default_states();
  }
}

// Makes the device and, once it exists, everything that depends on it. Parameters that can't be
// built, such as when no depth format fits, are reported as Not_Available without trying the
// device.
Render_Result Driver::Create_Device() {
  platform::Present_Parameters parameters;
  if (!Build_Present_Parameters(parameters)) {
    return Render_Result::Not_Available;
  }
  const Render_Result result = system.Create_Device(adapter, deviceType, services.Window(),
                                                    platform::Create::SOFTWARE_VERTEX_PROCESSING, parameters, device);
  // A result of Ok that comes with no device is turned into Not_Available, so callers that test
  // the result alone never go on with a null device.
  if (result != Render_Result::Ok || device == nullptr) {
    device.reset();
    return result == Render_Result::Ok ? Render_Result::Not_Available : result;
  }
  Set_Up_Device();
  return Render_Result::Ok;
}

// Used both for the first creation and for each reset, so option changes to samples, vsync or
// colour depth take effect at the next restore. The parameters are built in a local and copied to
// out only on success. The full-screen branch also updates the driver's display format, screen
// size and bits per pixel.
bool Driver::Build_Present_Parameters(platform::Present_Parameters &out) {
  platform::Present_Parameters parameters;
  parameters.backBufferCount = 1;
  // Direct3D 8 permits multisampling only with the discard swap effect, so this must stay as it is
  // while multiSampleType may be set below. After a present, the back buffer's contents can't be
  // relied on.
  parameters.swapEffect = platform::Swap_Effect::Discard;
  parameters.windowed = Windowed();
  parameters.enableAutoDepthStencil = true;
  parameters.flags = 0;
  // A setting from 2 to 16 is passed on as the sample count itself; 0, 1, negative values and
  // anything above 16 turn multisampling off.
  const int32_t samples = options.number_of_samples_per_pixel.Get();
  parameters.multiSampleType = samples >= static_cast<int32_t>(MIN_SAMPLES_PER_PIXEL) &&
                                       samples <= static_cast<int32_t>(MAX_SAMPLES_PER_PIXEL)
                                   ? static_cast<uint32_t>(samples)
                                   : platform::MULTISAMPLE_NONE;
  parameters.fullScreenRefreshRate = 0;
  if (Windowed()) {
    platform::Display_Mode current;
    if (system.Adapter_Display_Mode(adapter, current) != Render_Result::Ok) {
      return false;
    }
    parameters.backBufferWidth = Screen_Width();
    parameters.backBufferHeight = Screen_Height();
    // A windowed back buffer takes the format the desktop has now, asked anew each time because
    // the user may change it between resets.
    parameters.backBufferFormat = current.format;
    parameters.presentationInterval = platform::Present_Interval::Default;
  } else {
    const uint32_t bits = options.thirty_two_bit_in_fullscreen.Get() == 1 ? 32u : 16u;
    platform::Display_Mode mode;
    if (modeFinder == nullptr || !modeFinder->Find_Mode(Screen_Width(), Screen_Height(), bits, mode)) {
      return false;
    }
    displayFormat = mode.format;
    // The finder's mode, not the requested size, is what the device will have, so the screen size
    // is brought into line before the back buffer is described.
    Set_Screen_Size_Only(mode.width, mode.height);
    // Taken from the format found rather than from the option, so it tells what was obtained: the
    // two formats with eight bits per channel count as 32, and the others as 16.
    Current_Graphics_Settings().bitsPerPixel =
        mode.format == Surface_Format::X8R8G8B8 || mode.format == Surface_Format::A8R8G8B8 ? 32u : 16u;
    parameters.backBufferWidth = mode.width;
    parameters.backBufferHeight = mode.height;
    parameters.backBufferFormat = mode.format;
    parameters.presentationInterval =
        options.vsync.Get() == 1 ? platform::Present_Interval::One : platform::Present_Interval::Immediate;
  }
  if (!Choose_Depth_Format(parameters)) {
    return false;
  }
  out = parameters;
  return true;
}

// Takes the first entry of DEPTH_FORMATS that passes both checks, so the order of that table
// decides. A format must exist on the adapter as a depth surface and must also work together with
// the back buffer format, hence two questions. If none passes, parameters are left unchanged and
// no device is made or reset.
bool Driver::Choose_Depth_Format(platform::Present_Parameters &parameters) const {
  const Surface_Format target = parameters.backBufferFormat;
  for (const Surface_Format depth : DEPTH_FORMATS) {
    if (system.Check_Device_Format(adapter, deviceType, target, platform::Usage::DEPTH_STENCIL,
                                   platform::Resource_Type::Surface, depth) == Render_Result::Ok &&
        system.Check_Depth_Stencil_Match(adapter, deviceType, target, target, depth) == Render_Result::Ok) {
      parameters.autoDepthStencilFormat = depth;
      return true;
    }
  }
  return false;
}

// The order matters here. Caps are read before the gamma is set, since set_gamma looks in them for
// calibration support, and the batcher is made once the device has its default states.
void Driver::Set_Up_Device() {
  if (!Windowed()) {
    display->Apply_Full_Screen_Window_Style();
  }
  Read_Texture_Memory();
  Read_Caps_And_Limits();
  default_states();
  batcher = std::make_unique<Geometry_batcher>(*this);
  batcher->Create_Buffers();
  // A negative option becomes 0, which turns the frame limit in present off; cast directly to
  // unsigned it would become an enormous wait.
  minFrameTime = static_cast<uint32_t>(std::max(options.min_frame_time_in_milliseconds.Get(), 0));
  lastPresentTime = services.Milliseconds();
  set_gamma(Gamma_Clamped());
  // Setting the colour to its own current value looks idle, but it sends the stored colour to the
  // new device.
  set_fog_colour(get_fog_colour());
}

void Driver::Read_Texture_Memory() {
  // The shift by 20 turns bytes into whole MiB, rounding down: a device with 15.9 MiB free counts
  // as 15 and is low, while one with exactly 16 is not.
  lowTextureMemory = (device->Available_Texture_Memory() >> 20) < LOW_TEXTURE_MEMORY_MIB;
}

// Runs again after each reset, so that limits and capabilities match the device and options of the
// moment.
void Driver::Read_Caps_And_Limits() {
  caps = {};
  device->Get_Device_Caps(caps);
  const uint32_t minSide = Side_Of(options.min_square_texture_size.Get());
  // The smaller of the two sides is used, so one limit serves width and height alike. A device
  // allowing 2048 by 1024 gives 1024.
  uint32_t deviceMax = Largest_Power_Of_Two_Not_Above(std::min(caps.maxTextureWidth, caps.maxTextureHeight));
  if (deviceMax == 0) {
    deviceMax = UNREPORTED_TEXTURE_SIDE;
  }
  // With a device maximum of 2048 and an option exponent of 10, the working maximum is 1024, while
  // the device's own 2048 is passed separately as the last argument.
  Set_Texture_Limits(minSide, std::min(deviceMax, Side_Of(options.max_square_texture_size.Get())), deviceMax);
  const bool zeroSource = (caps.srcBlendCaps & platform::Blend_Caps::ZERO) != 0;
  uint32_t capabilities = 0;
  // The dot product operation alone isn't enough: more than one texture must also be usable in a
  // single pass.
  if ((caps.textureOpCaps & platform::Texture_Op_Caps::DOT_PRODUCT3) != 0 && caps.maxSimultaneousTextures > 1) {
    capabilities |= Graphics_settings::CAN_DOT3_BUMP_MAP;
  }
  // Both inverse-source blends are used with a zero source factor, so each capability needs
  // zeroSource as well as its own destination factor.
  if (zeroSource && (caps.destBlendCaps & platform::Blend_Caps::INV_SRC_COLOUR) != 0) {
    capabilities |= Graphics_settings::CAN_BLEND_INVERSE_SOURCE_COLOUR;
  }
  if (zeroSource && (caps.destBlendCaps & platform::Blend_Caps::INV_SRC_ALPHA) != 0) {
    capabilities |= Graphics_settings::CAN_BLEND_INVERSE_SOURCE_ALPHA;
  }
  Current_Graphics_Settings().capabilities = capabilities;
}

// Starts from the base class's answer for the size class and cuts it to 256 when texture memory is
// low: 1024 becomes 256, and 128 stays 128.
uint32_t Driver::max_texture_size(const uint32_t sizeClass) const {
  const uint32_t side = Rasteriser_driver::max_texture_size(sizeClass);
  return lowTextureMemory && side > LOW_MEMORY_TEXTURE_SIDE ? LOW_MEMORY_TEXTURE_SIDE : side;
}

uint32_t Driver::shadow_density() const {
  return static_cast<uint32_t>(std::max(options.shadow_pixel_density_per_tile.Get(), 0));
}

// Direct3D 8 can't reset a device while resources in its default memory pool are still alive, so
// these are let go first. The batcher itself is kept; only its buffers go, which lets
// Restore_Device_Objects refill the same object.
void Driver::Release_Device_Objects() {
  // Nothing held back survives the reset it would be drawn across.
  screenBatch.Discard();
  if (batcher != nullptr) {
    batcher->Release_Buffers();
  }
  Release_Dynamic_Textures();
  default_states();
  display->Materials().Textures().Release_All();
  display->Fonts().Release_Device_Objects();
}

void Driver::Restore_Device_Objects() {
  if (batcher != nullptr) {
    batcher->Create_Buffers();
  }
  // Textures come back before the sprites and fonts below, for the same reason as dynamic textures
  // do: what is built later may refer to them.
  display->Materials().Textures().Reload_All();
  // Before the sprites: a sprite may show a dynamic texture.
  Restore_Dynamic_Textures();
  // Pages are made by the display's driver; one not yet installed gets
  // them when it is.
  if (display->Driver() == this) {
    display->Sprites().Reload();
    display->Fonts().Recreate_Device_Objects();
  }
}

// Screen primitives go out before the batcher's geometry. Either part may be missing: without a
// device the first does nothing, and without a batcher the second is passed over.
void Driver::flush() {
  Flush_Screen_Batch();
  if (batcher != nullptr) {
    batcher->Flush_All();
  }
}

// The mode is remembered as well as passed on, because vertex_staging picks its transformer by it.
// Both must agree: clipping in the batcher needs clip-space points, which a nonzero mode gives.
void Driver::batch_mode(const uint32_t mode) {
  batchMode = mode;
  if (batcher != nullptr) {
    batcher->Set_Clipping(mode != 0);
  }
}

Particle_system::Particles *Driver::create_particle_points(
    const uint32_t minAge, const uint32_t maxAge, std::unique_ptr<Particle_system::Colour_fn> &colour,
    const std::vector<std::unique_ptr<Particle_system::Force>> &forces, const uint32_t capacity,
    Particle_system::Manager *const manager) {
  // The colour function is moved out only after this check, so when null is returned nothing has
  // been taken from the caller. The same holds for the other particle makers below. The result is
  // made with plain new and isn't kept here.
  if (colour == nullptr) {
    return nullptr;
  }
  return new Particle_system::DirectX_8::Points(*this, minAge, maxAge,
                                                std::move(colour), forces, capacity, manager);
}

Particle_system::Particles *Driver::create_particle_streaks(
    const uint32_t minAge, const uint32_t maxAge, std::unique_ptr<Particle_system::Colour_fn> &colour,
    const std::vector<std::unique_ptr<Particle_system::Force>> &forces, const uint32_t capacity,
    Particle_system::Manager *const manager) {
  if (colour == nullptr) {
    return nullptr;
  }
  return new Particle_system::DirectX_8::Streaks(*this, minAge, maxAge,
                                                 std::move(colour), forces, capacity, manager);
}

Particle_system::Particles *Driver::create_particle_sprites(
    const uint32_t minAge, const uint32_t maxAge, std::unique_ptr<Particle_system::Colour_fn> &colour,
    const std::vector<std::unique_ptr<Particle_system::Force>> &forces, const uint32_t capacity,
    Particle_system::Manager *const manager, Sprite &sprite, const Particle_system::Scale_gradient &scales,
    const float rotationMinimum, const float rotationRange) {
  // The quads show the sprite's one page whole, through its material.
  const bool drawable = sprite.image != nullptr && sprite.image->first_piece != nullptr &&
                        sprite.image->first_piece->cached_material != nullptr;
  if (colour == nullptr || !drawable) {
    return nullptr;
  }
  return new Particle_system::DirectX_8::Sprites(*this, minAge, maxAge,
                                                 std::move(colour), forces, capacity, manager, display->Sprites(),
                                                 sprite, scales, rotationMinimum, rotationRange);
}

Particle_system::Particles *Driver::create_particle_meshes(
    const uint32_t minAge, const uint32_t maxAge, std::unique_ptr<Particle_system::Colour_fn> &colour,
    const std::vector<std::unique_ptr<Particle_system::Force>> &forces, const uint32_t capacity,
    Particle_system::Manager *const manager, Animation_cache &animations, Mesh_handle &mesh,
    const Particle_system::Scale_gradient &scales, const float rotationMinimum, const float rotationRange) {
  if (colour == nullptr) {
    return nullptr;
  }
  return new Particle_system::DirectX_8::Meshes(*this, minAge, maxAge,
                                                std::move(colour), forces, capacity, manager, animations, mesh,
                                                scales, rotationMinimum, rotationRange);
}

// Resets the device and rebuilds what depends on it. It may be called again and again while the
// device isn't ready: each failure handled below leaves released set, and the next attempt starts
// from there.
bool Driver::restore() {
  // After a failed attempt the objects are already gone, so this keeps them from being released a
  // second time.
  if (!released) {
    Release_Device_Objects();
  }
  platform::Present_Parameters parameters;
  if (!Build_Present_Parameters(parameters)) {
    released = true;
    return false;
  }
  const Render_Result result = device->Reset(parameters);
  if (result == Render_Result::Device_Lost || result == Render_Result::Out_Of_Video_Memory) {
    released = true;
    return false;
  }
  if (!Windowed()) {
    display->Apply_Full_Screen_Window_Style();
  }
  Read_Texture_Memory();
  released = false;
  // Limits are read before the objects are restored, so that textures are reloaded under the
  // limits of the reset device.
  Read_Caps_And_Limits();
  Restore_Device_Objects();
  // A reset puts Direct3D's states back to the device's own defaults, so the driver's defaults and
  // its cached block have to be sent again.
  default_states();
  return true;
}

// Returns false when the device can't be recovered yet; the caller then has no frame to draw and
// can simply try again next time. On success the screen is cleared, the scene is begun and the
// frame stopwatch is running.
bool Driver::begin_frame() {
  // A restore that failed leaves released set whoever called it. Turning that into lost makes this
  // frame attempt the restore again.
  if (released) {
    lost = true;
  }
  if (lost) {
    if (!restore()) {
      return false;
    }
    lost = false;
  }
  if (released) {
    return false;
  }
  Set_Viewport_Rect(Screen_rect::Full_Screen());
  // What was drawn outside a scene was never going to be shown.
  screenBatch.Discard();
  Clear_Frame();
  // A scene begun twice stays begun.
  if (device->Begin_Scene() == Render_Result::Ok) {
    inScene = true;
  }
  frameStopwatch.Reset();
  frameStopwatch.Start();
  if (batcher != nullptr) {
    batcher->Begin_Frame();
  }
  // Read from the options at each frame, so that switching wireframe on or off shows at the next
  // frame without a reset.
  Apply_Fill_Mode();
  return true;
}

// With the clear option off, the colours of the last frame are left alone but depth is still
// cleared to 1, the far end; otherwise old depths would hide new geometry under the less-or-equal
// test.
void Driver::Clear_Frame() {
  if (options.clear_screen.Get() != 1) {
    device->Clear(platform::Clear_Flag::Z_BUFFER, Colour::Black.argb, 1.0f, 0);
    return;
  }
  Colour colour;
  if (options.pulse_background.Get() == 1) {
    // The mask keeps the low eight bits, which is a channel's full range, so pulsing gives a new
    // random colour at each clear.
    const uint32_t red = static_cast<uint32_t>(services.Random()) & 0xFFu;
    const uint32_t green = static_cast<uint32_t>(services.Random()) & 0xFFu;
    const uint32_t blue = static_cast<uint32_t>(services.Random()) & 0xFFu;
    colour.Set_RGB(red, green, blue);
  } else {
    colour.Set_RGB(Clear_Channel(options.cls_red.Get()), Clear_Channel(options.cls_green.Get()),
                   Clear_Channel(options.cls_blue.Get()));
  }
  device->Clear(platform::Clear_Flag::TARGET | platform::Clear_Flag::Z_BUFFER, colour.argb, 1.0f, 0);
}

void Driver::end_frame() {
  // Must come before End_Scene, since drawing is valid only inside a scene. After inScene is
  // cleared, Queue refuses new primitives until the next begin_frame.
  flush();
  device->End_Scene();
  inScene = false;
  frameStopwatch.Stop();
  if (batcher != nullptr) {
    // The time covers begin_frame's start of the scene up to End_Scene, so neither present nor its
    // sleep is counted.
    batcher->End_Frame(static_cast<uint32_t>(frameStopwatch.Elapsed_Milliseconds()));
  }
}

// Shows the frame and holds the program to the minimum frame time. When the device is lost, the
// wait is skipped and lastPresentTime stays as it was. The default states are set in both cases,
// ready for the next frame.
void Driver::present() {
  if (device->Present() == Render_Result::Device_Lost) {
    mark_lost();
  } else {
    uint32_t now = services.Milliseconds();
    // Unsigned subtraction gives the right interval even when the millisecond counter wraps to 0
    // in between. With a minimum of 16 and 10 elapsed, the sleep is 6; with a minimum of 0 the
    // test never holds.
    const uint32_t elapsed = now - lastPresentTime;
    if (elapsed < minFrameTime) {
      services.Sleep(minFrameTime - elapsed);
      // Taken after the sleep, so that the next frame's time counts from
      // the moment this one was let go.
      now = services.Milliseconds();
    }
    lastPresentTime = now;
  }
  default_states();
}

// Puts device and driver bookkeeping back to a known common state. Code that has set device states
// directly can call this to undo them. It needs a device, and flushes pending screen primitives
// before it touches any state.
void Driver::default_states() {
  struct State_value {
    Render_State state;
    uint32_t value;
  };
  static constexpr State_value DEFAULTS[] = {
      {Render_State::Z_Enable, 1},
      {Render_State::Z_Write_Enable, 1},
      {Render_State::Z_Func, static_cast<uint32_t>(platform::Compare::Less_Equal)},
      {Render_State::Shade_Mode, static_cast<uint32_t>(platform::Shade::Gouraud)},
      {Render_State::Specular_Enable, 0},
      {Render_State::Src_Blend, static_cast<uint32_t>(platform::Blend::Src_Alpha)},
      {Render_State::Dest_Blend, static_cast<uint32_t>(platform::Blend::Inv_Src_Alpha)},
      {Render_State::Alpha_Blend_Enable, 0},
      {Render_State::Alpha_Test_Enable, 0},
      {Render_State::Edge_Antialias, 0},
      {Render_State::Multisample_Antialias, 0},
      {Render_State::Clipping, 0},
      // Alpha-tested texels must be nearly opaque to be drawn.
      {Render_State::Alpha_Ref, 240},
      {Render_State::Alpha_Func, static_cast<uint32_t>(platform::Compare::Greater_Equal)},
  };
  Flush_Screen_Batch();
  for (const State_value &entry : DEFAULTS) {
    device->Set_Render_State(entry.state, entry.value);
  }
  device->Set_Render_State(Render_State::Fog_Colour, get_fog_colour().argb);
  for (uint32_t stage = 0; stage < platform::MAX_TEXTURE_STAGES; ++stage) {
    for (const auto address : {platform::Texture_Stage_State::Address_U, platform::Texture_Stage_State::Address_V,
                               platform::Texture_Stage_State::Address_W}) {
      device->Set_Texture_Stage_State(stage, address, static_cast<uint32_t>(platform::Texture_Address::Clamp));
    }
  }
  // The block is reset and then sent whole rather than by differences, because the states just
  // written went straight to the device. Forgetting the current material then makes the next
  // set_material_state apply its block, even if it is the same material as before.
  cachedBlock.Reset(State_Textures());
  cachedBlock.Apply_All(*device);
  currentMaterial = nullptr;
  Apply_Fill_Mode();
}

Texture_cache *Driver::State_Textures() const { return &display->Materials().Textures(); }

void Driver::Apply_Fill_Mode() {
  const platform::Fill fill = options.wireframe.Get() == 1 ? platform::Fill::Wireframe : platform::Fill::Solid;
  device->Set_Render_State(Render_State::Fill_Mode, static_cast<uint32_t>(fill));
}

// Setting the material already in force costs nothing and leaves the batch open, so runs of
// primitives with one material can share a draw. The flush comes before the change, or pending
// primitives would be drawn with the new material.
void Driver::set_material_state(Rasteriser_material &material) {
  if (&material == currentMaterial) {
    return;
  }
  Flush_Screen_Batch();
  // A material of another class has no block to apply; it still becomes the current one, and the
  // device keeps the states it had.
  if (const auto *states = dynamic_cast<const Material *>(&material); states != nullptr) {
    states->Block().Apply(*device, cachedBlock, State_Textures());
  }
  currentMaterial = &material;
}

void Driver::Apply_Block(const Render_state_block &block) {
  Flush_Screen_Batch();
  block.Apply(*device, cachedBlock, State_Textures());
  // The device no longer shows what the current material asked for, so it is forgotten. Otherwise
  // setting that same material again would return early with this block still in force.
  currentMaterial = nullptr;
}

Rasteriser_material *Driver::create_material(const Material_description &description) {
  // Ownership passes to the caller through release; the driver keeps no hold on the new material.
  return Create_Material(*this, description, display->Materials().Textures()).release();
}

std::unique_ptr<Rasteriser_texture> Driver::create_texture(const Bitmap &bitmap, const int32_t mipmaps,
                                                           const int32_t mipKind, const int32_t formatClass,
                                                           const int32_t sizeClass) {
  return Texture::Create(*this, bitmap, Texture::Settings{mipmaps, mipKind, formatClass, sizeClass}, true);
}

std::unique_ptr<Driver_dynamic_texture> Driver::create_dynamic_texture(uint32_t &width, uint32_t &height,
                                                                                const uint32_t pixelLayout,
                                                                                const int32_t mipmaps,
                                                                                const int32_t mipKind) {
  return Dynamic_texture::Create(*this, width, height, pixelLayout, mipmaps, mipKind);
}

bool Driver::Supports_Texture_Format(const Surface_Format format) const {
  Surface_Format display = displayFormat;
  platform::Display_Mode current;
  // In a window, the desktop format is asked for at each call, since displayFormat is set only for
  // full screen. If the question fails, the stored format is used instead.
  if (Windowed() && system.Adapter_Display_Mode(adapter, current) == Render_Result::Ok) {
    display = current.format;
  }
  return system.Check_Device_Format(adapter, deviceType, display, 0, platform::Resource_Type::Texture, format) ==
         Render_Result::Ok;
}

// Works out the clip rectangle in pixels and, around it, the guard rectangle within which drawing
// may overrun. guard_bands reads the stored viewport and not these arguments, so the stored one
// must already describe the same rectangle.
void Driver::set_viewport(const uint32_t left, const uint32_t top, const uint32_t width, const uint32_t height,
                          const float minDepth, const float maxDepth) {
  (void)minDepth;
  (void)maxDepth;
  float guardLeft = 0.0f;
  float guardTop = 0.0f;
  float guardRight = 0.0f;
  float guardBottom = 0.0f;
  guard_bands(guardLeft, guardTop, guardRight, guardBottom);
  Clip_rectangles state;
  state.clip = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + width),
                static_cast<float>(top + height)};
  state.guard = {state.clip.x0 + guardLeft, state.clip.y0 + guardTop, state.clip.x1 + guardRight,
                 state.clip.y1 + guardBottom};
  state.anyGuardBand = guardLeft != 0.0f || guardTop != 0.0f || guardRight != 0.0f || guardBottom != 0.0f;
  const float halfWidth = 0.5f * static_cast<float>(width);
  const float halfHeight = 0.5f * static_cast<float>(height);
  // Converts the bands to units where the viewport spans -1 to 1, y pointing up. For an 800 by 600
  // viewport with bands of -400, -300, 400 and 300, left is (-400 - 400) / 400 = -2, right is 2,
  // top is 2 and bottom is -2. An empty viewport is left out, as it would divide by zero.
  if (state.anyGuardBand && halfWidth > 0.0f && halfHeight > 0.0f) {
    state.guardLeftNdc = (guardLeft - halfWidth) / halfWidth;
    state.guardRightNdc = (halfWidth + guardRight) / halfWidth;
    state.guardTopNdc = (halfHeight - guardTop) / halfHeight;
    state.guardBottomNdc = -(halfHeight + guardBottom) / halfHeight;
  }
  clipState = state;
}

void Driver::guard_bands(float &left, float &top, float &right, float &bottom) const {
  left = top = right = bottom = 0.0f;
  if (options.enable_guard_bands.Get() != 1) {
    return;
  }
  // Only an edge on the screen's own edge may be drawn past.
  left = Viewport_Left() == 0 ? caps.guardBandLeft : 0.0f;
  top = Viewport_Top() == 0 ? caps.guardBandTop : 0.0f;
  // The far edges are compared by sum: a viewport at 200 and 600 wide on an 800 screen touches the
  // right edge and gets that band, but gets none on the left.
  right = Viewport_Left() + Viewport_Width() == Screen_Width() ? caps.guardBandRight : 0.0f;
  bottom = Viewport_Top() + Viewport_Height() == Screen_Height() ? caps.guardBandBottom : 0.0f;
}

// All the screen-space drawing here ends up in this method. Primitives that can join the pending
// batch do so, and others force it out first, which keeps drawing in the order of the calls. False
// means no scene was begun and nothing was queued.
bool Driver::Queue(const platform::Primitive_Type type, const uint32_t primitives, const uint32_t fvf,
                   const void *const vertices, const uint32_t vertexCount, const uint32_t stride) {
  if (!inScene) {
    return false;
  }
  if (!screenBatch.Accepts(type, fvf, vertexCount)) {
    Flush_Screen_Batch();
  }
  const std::span<const uint8_t> bytes(static_cast<const uint8_t *>(vertices), size_t{vertexCount} * stride);
  screenBatch.Append(type, fvf, stride, bytes, primitives);
  return true;
}

void Driver::Flush_Screen_Batch() {
  if (device != nullptr) {
    screenBatch.Draw(*device);
  }
}

void Driver::triangle(const Vec2<float> &a, const Vec2<float> &b, const Vec2<float> &c, const Colour colourA,
                      const Colour colourB, const Colour colourC) {
  Rasteriser_material *const material = display->Standard_Material(STANDARD_TRIANGLE_MATERIAL);
  // Set before queueing, so that a change of material flushes what was pending. Triangles drawn in
  // a row find it already set and stay in one batch.
  if (material != nullptr) {
    set_material_state(*material);
  }
  const Coloured_vertex vertices[] = {Coloured({a.x, a.y, 0.0f, 1.0f}, colourA),
                                      Coloured({b.x, b.y, 0.0f, 1.0f}, colourB),
                                      Coloured({c.x, c.y, 0.0f, 1.0f}, colourC)};
  Queue(platform::Primitive_Type::Triangle_List, 1, platform::Fvf::XYZRHW_DIFFUSE, vertices, 3,
          sizeof(Coloured_vertex));
}

void Driver::point(const Vec4<float> &position, const Colour colour) {
  const Coloured_vertex vertex = Coloured(position, colour);
  Queue(platform::Primitive_Type::Point_List, 1, platform::Fvf::XYZRHW_DIFFUSE, &vertex, 1,
          sizeof(Coloured_vertex));
}

void Driver::line2c(const Vec4<float> &from, const Colour fromColour, const Vec4<float> &to, const Colour toColour) {
  const Coloured_vertex vertices[] = {Coloured(from, fromColour), Coloured(to, toColour)};
  Queue(platform::Primitive_Type::Line_List, 1, platform::Fvf::XYZRHW_DIFFUSE, vertices, 2,
          sizeof(Coloured_vertex));
}

void Driver::line(const Vec4<float> &from, const Vec4<float> &to, const Colour colour) {
  line2c(from, colour, to, colour);
}

// Quads go as two triangles of a list, so that any number of them make one
// draw: the lower left half first, then the upper right.
bool Driver::rect(const Rect &area, const Rect &texture, const Colour colour, const bool back) {
  // 0.99 lies just in front of the cleared depth of 1, so a back rectangle passes the depth test
  // on an untouched pixel but loses to anything nearer.
  const float z = back ? BACK_DEPTH : 0.0f;
  const Textured_vertex bottomRight = Textured(area.x1, area.y1, z, texture.x1, texture.y1, colour);
  const Textured_vertex topLeft = Textured(area.x0, area.y0, z, texture.x0, texture.y0, colour);
  // For an area from (0, 0) to (10, 10) the triangles are (10, 10), (0, 10), (0, 0) and (10, 10),
  // (0, 0), (10, 0). They share the diagonal and wind the same way, so a culling mode treats both
  // halves alike.
  const Textured_vertex vertices[] = {bottomRight, Textured(area.x0, area.y1, z, texture.x0, texture.y1, colour),
                                      topLeft,     bottomRight,
                                      topLeft,     Textured(area.x1, area.y0, z, texture.x1, texture.y0, colour)};
  return Queue(platform::Primitive_Type::Triangle_List, 2, platform::Fvf::XYZRHW_DIFFUSE_TEX1, vertices, 6,
               sizeof(Textured_vertex));
}

// Differs from rect in taking texture coordinates for each corner separately, so an image can be
// shown turned or skewed within an upright area. The order of vertices is the same as in rect, at
// depth 0 and in white.
void Driver::textured_quad(const Rect &area, const Vec2<float> &topLeft, const Vec2<float> &topRight,
                           const Vec2<float> &bottomLeft, const Vec2<float> &bottomRight) {
  const Textured_vertex lowerRight = Textured(area.x1, area.y1, 0.0f, bottomRight.x, bottomRight.y, Colour::White);
  const Textured_vertex upperLeft = Textured(area.x0, area.y0, 0.0f, topLeft.x, topLeft.y, Colour::White);
  const Textured_vertex vertices[] = {lowerRight, Textured(area.x0, area.y1, 0.0f, bottomLeft.x, bottomLeft.y,
                                                           Colour::White),
                                      upperLeft,  lowerRight,
                                      upperLeft,  Textured(area.x1, area.y0, 0.0f, topRight.x, topRight.y,
                                                           Colour::White)};
  Queue(platform::Primitive_Type::Triangle_List, 2, platform::Fvf::XYZRHW_DIFFUSE_TEX1, vertices, 6,
        sizeof(Textured_vertex));
}

// Within this namespace Sprite_stack means the DirectX 8 class, which is what gets made; the
// leading colons in the return type name the general class that callers see.
// create_terrain_renderer does the same.
std::unique_ptr<::Sprite_stack> Driver::create_sprite_stack(Sprite_manager &manager, const bool reload,
                                                            const uint32_t pageSide,
                                                            const Sprite_page_settings &settings) {
  return std::make_unique<Sprite_stack>(*this, manager, reload, pageSide, settings);
}

std::unique_ptr<Driver_landscape_data> Driver::create_landscape_data(Terrain_landscape &landscape,
                                                                     Engine_Load_Progress_Callback *const progress) {
  return std::make_unique<Specific_landscape_data>(*this, landscape, progress);
}

std::unique_ptr<::Terrain_renderer> Driver::create_terrain_renderer(Terrain_landscape &landscape) {
  return std::make_unique<Terrain_renderer>(*this, landscape);
}

void Driver::draw_sky_box(const Render_context &context) { skyBox.Draw(*this, context); }

void Driver::draw_sprite(const float x, const float y, const Sprite &sprite, const Vec2<float> *const offset) {
  if (sprite.image == nullptr) {
    return;
  }
  Set_Viewport_Rect(Screen_rect::Full_Screen());
  if (x < 0.0f && y < 0.0f) {
    return;
  }
  const float placedX = offset != nullptr ? x + offset->x : x;
  const float placedY = offset != nullptr ? y + offset->y : y;
  // Rounding comes after the offset is added, so the sum lands on a whole pixel: 10.4 with an
  // offset of 0.2 is drawn at 11, whereas rounding first would lose the offset.
  Blit_Sprite(std::round(placedX), std::round(placedY), sprite, nullptr, Colour::White, false);
}

void Driver::screenshot(const std::string &fileName) { (void)fileName; }

// Returns one of two objects the driver owns and reuses. A later call in the same mode overwrites
// camera and viewport, so finish with one staging before asking for the next. The camera is held
// by pointer and must live as long as the staging is in use.
Vertex_staging *Driver::vertex_staging(const Camera *camera, const Viewport_record &viewport) {
  // Clipped batches are clipped on the processor, so they need points still
  // in clip space.
  Vertex_staging *const staging = batchMode != 0 ? clipSpaceStaging.get() : projectingStaging.get();
  if (staging != nullptr) {
    staging->camera = camera;
    staging->viewport = viewport;
  }
  return staging;
}

void Driver::set_gamma(const float gamma) {
  // The base class stores the value first, because Gamma_Clamped on the next line is read back
  // from it.
  Rasteriser_driver::set_gamma(gamma);
  const double exponent = 1.0 / static_cast<double>(Gamma_Clamped());
  platform::Gamma_Ramp ramp;
  for (uint32_t i = 0; i < 256; ++i) {
    // Each entry is i / 255 raised to 1 / gamma, scaled to 16 bits. With a gamma of 2, entry 64
    // becomes about 0.501 of full, near 32830 instead of 16448, so mid tones brighten while 0 and
    // 255 keep their places.
    const double level = std::clamp(255.0 * std::pow(static_cast<double>(i) / 255.0, exponent), 0.0, 255.0);
    const auto entry = static_cast<uint16_t>(level / 255.0 * 65535.0);
    ramp.red[i] = entry;
    ramp.green[i] = entry;
    ramp.blue[i] = entry;
  }
  const platform::Gamma_Calibration calibration = (caps.caps2 & platform::Caps2::CAN_CALIBRATE_GAMMA) != 0
                                                      ? platform::Gamma_Calibration::Calibrate
                                                      : platform::Gamma_Calibration::No_Calibration;
  device->Set_Gamma_Ramp(calibration, ramp);
}

// Pending primitives are flushed so that they keep the old fog colour. The base class stores the
// new one, which default_states reads whenever it sets the device up again.
void Driver::set_fog_colour(const Colour colour) {
  Flush_Screen_Batch();
  device->Set_Render_State(Render_State::Fog_Colour, colour.argb);
  Rasteriser_driver::set_fog_colour(colour);
}

// Copies the whole screen into out as 32-bit pixels. The bitmap is allocated only after the pixels
// were read and found consistent, so a failed read leaves it untouched.
bool Driver::Read_Back_Buffer(Bitmap &out) const {
  platform::Rgba_Image image;
  const platform::Pixel_Rect whole = {0, 0, Screen_Width(), Screen_Height()};
  if (device->Read_Pixels(whole, image) != Render_Result::Ok || !image.Is_Consistent() ||
      !out.Allocate(image.width, image.height, Pixel_format::Colour_32(false))) {
    return false;
  }
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      // Four bytes per pixel, rows from the top without gaps: at a width of 640, pixel (2, 1)
      // starts at (640 + 2) * 4 = 2568. The fourth byte, alpha, is not carried over.
      const size_t i = (size_t{y} * image.width + x) * 4;
      out.Set_Pixel(x, y, Colour().Set_RGB(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]));
    }
  }
  return true;
}

}  // namespace DirectX_8
