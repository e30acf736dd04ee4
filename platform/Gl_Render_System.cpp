/*
 * Describes the window's OpenGL context as a single display adapter and makes devices on it. The
 * constructor reads the GL limits once into caps, compression and maxSamples; the checks answer
 * from these, and Create_Device hands caps and compression to the new device. Changes through
 * Set_Guard_Bands or Limit_Texture_Stages therefore have to come before Create_Device, as a device
 * holds its own caps. Display modes are not kept but asked from SDL at each call.
 */
#include "platform/Gl_Render_System.h"

#include "platform/Gl_Device.h"
#include "platform/Gl_Texture.h"
#include "platform/Window.h"

#include <SDL.h>
// Set before the SDL header, where it controls whether the GL extension functions are declared.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Known layouts map exactly; others fall back on their bit depth alone, so a 16-bit BGR565 display
// is reported as R5G6B5.
Surface_Format Format_Of(const uint32_t sdlFormat) {
  switch (sdlFormat) {
    case SDL_PIXELFORMAT_ARGB8888: return Surface_Format::A8R8G8B8;
    case SDL_PIXELFORMAT_RGB888: return Surface_Format::X8R8G8B8;
    case SDL_PIXELFORMAT_RGB24: return Surface_Format::R8G8B8;
    case SDL_PIXELFORMAT_RGB565: return Surface_Format::R5G6B5;
    case SDL_PIXELFORMAT_RGB555: return Surface_Format::X1R5G5B5;
    default: break;
  }
  switch (SDL_BITSPERPIXEL(sdlFormat)) {
    case 32: return Surface_Format::X8R8G8B8;
    case 24: return Surface_Format::R8G8B8;
    case 16: return Surface_Format::R5G6B5;
    case 15: return Surface_Format::X1R5G5B5;
    // A display that does not say its format draws in 32 bits.
    default: return Surface_Format::X8R8G8B8;
  }
}

// Values of zero or below become 0, which keeps a negative number from turning into a huge
// unsigned one. Listed_Modes drops display modes without a size.
Display_Mode Mode_Of(const SDL_DisplayMode &mode) {
  Display_Mode out;
  out.width = mode.w > 0 ? static_cast<uint32_t>(mode.w) : 0;
  out.height = mode.h > 0 ? static_cast<uint32_t>(mode.h) : 0;
  out.refreshRate = mode.refresh_rate > 0 ? static_cast<uint32_t>(mode.refresh_rate) : 0;
  out.format = Format_Of(mode.format);
  return out;
}

// Looks for a whole name in the space-separated list, since a plain search would find
// GL_EXT_texture inside GL_EXT_texture3D. A partial hit moves the search on past it. Without a
// list from GL the answer is false.
bool Has_Extension(const char *name) {
  const auto *const extensions = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
  if (extensions == nullptr) {
    return false;
  }
  const size_t length = std::strlen(name);
  for (const char *at = std::strstr(extensions, name); at != nullptr;
       at = std::strstr(at + length, name)) {
    // The test for the start of the list comes first, so that at[-1] is not read before the
    // string.
    const bool starts = at == extensions || at[-1] == ' ';
    const bool ends = at[length] == ' ' || at[length] == '\0';
    if (starts && ends) {
      return true;
    }
  }
  return false;
}

// Used for display formats and also for render targets and other surfaces that are neither
// textures nor depth buffers.
bool Is_Display_Format(const Surface_Format format) {
  return format == Surface_Format::X8R8G8B8 || format == Surface_Format::A8R8G8B8 ||
         format == Surface_Format::R5G6B5 || format == Surface_Format::X1R5G5B5;
}

bool Is_Offered_Depth(const Surface_Format format) {
  return format == Surface_Format::D16 || format == Surface_Format::D24X8 ||
         format == Surface_Format::D24S8;
}

}  // namespace

Gl_Render_System::Gl_Render_System(Window &window) : window(window) {
  caps.deviceType = Device_Type::Hal;
  caps.caps2 = Caps2::CAN_RENDER_WINDOWED | Caps2::FULLSCREEN_GAMMA;
  caps.srcBlendCaps = 0x3FF;
  caps.destBlendCaps = 0x3FF;
  // These must agree with the operations Gl_Program_Cache can write; one added there needs its
  // flag here before callers can find it.
  caps.textureOpCaps = Texture_Op_Caps::DISABLE | Texture_Op_Caps::SELECT_ARG1 |
                       Texture_Op_Caps::SELECT_ARG2 | Texture_Op_Caps::MODULATE |
                       Texture_Op_Caps::DOT_PRODUCT3;
  caps.rasterCaps = Raster_Caps::FOG_VERTEX;
  // The queries below need a current context. Without one the constructor stops here with only the
  // fixed caps set, and Is_Device refuses an invalid window.
  if (!window.Is_Valid() || !window.Make_Current()) {
    return;
  }
  // Each value starts at 0 because a failed query leaves it untouched.
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  GLint samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  caps.maxTextureWidth = maxSize > 0 ? static_cast<uint32_t>(maxSize) : 0;
  caps.maxTextureHeight = caps.maxTextureWidth;
  // At least one stage and at most what the programs combine: 16 units give 2, and a failed query
  // gives 1.
  caps.maxSimultaneousTextures =
      std::min<uint32_t>(units > 0 ? static_cast<uint32_t>(units) : 1, Gl_Program_Cache::STAGES);
  caps.maxTextureBlendStages = caps.maxSimultaneousTextures;
  if (Has_Extension("GL_EXT_texture_filter_anisotropic")) {
    caps.rasterCaps |= Raster_Caps::ANISOTROPY;
  }
  compression = Has_Extension("GL_EXT_texture_compression_s3tc");
  maxSamples = samples > 0 ? static_cast<uint32_t>(samples) : 0;
}

void Gl_Render_System::Set_Guard_Bands(const float left, const float top, const float right,
                                       const float bottom) {
  caps.guardBandLeft = left;
  caps.guardBandTop = top;
  caps.guardBandRight = right;
  caps.guardBandBottom = bottom;
}

// Can lower the count but not raise it, and stops at one stage: from 2, a request for 5 stays 2
// and a request for 0 gives 1.
void Gl_Render_System::Limit_Texture_Stages(const uint32_t stages) {
  caps.maxSimultaneousTextures = std::max(1u, std::min(stages, caps.maxSimultaneousTextures));
  caps.maxTextureBlendStages = caps.maxSimultaneousTextures;
}

// Works only on its arguments, without asking SDL. Usable modes keep their order, and a deeper
// mode is followed by a 16-bit twin where the display has none itself.
std::vector<Display_Mode> Gl_Render_System::Listed_Modes(
    const std::vector<Display_Mode> &displayModes, const Display_Mode &desktop) {
  const auto isDesktopSize = [&](const Display_Mode &mode) {
    return mode.width == desktop.width && mode.height == desktop.height;
  };
  std::vector<Display_Mode> own;
  for (const Display_Mode &mode : displayModes) {
    if (mode.width > 0 && mode.height > 0) {
      own.push_back(mode);
    }
  }
  // True for an empty list as well, so no modes at all and nothing but desktop-sized modes take
  // the same path.
  if (std::all_of(own.begin(), own.end(), isDesktopSize)) {
    // Drivers without a list of their own (the offscreen one among them)
    // still take the common sizes that fit the desktop.
    own.clear();
    // The desktop size is skipped here and added once at the end. A 1024x768 desktop gives
    // 640x480, 800x600 and then the desktop mode; an 800x600 one gives 640x480 and the desktop.
    for (const auto &[w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}}) {
      const Display_Mode mode{w, h, desktop.refreshRate, desktop.format};
      if (w <= desktop.width && h <= desktop.height && !isDesktopSize(mode)) {
        own.push_back(mode);
      }
    }
    // A desktop without a size adds nothing, and no common size fits it either, so the list stays
    // empty.
    if (desktop.width > 0 && desktop.height > 0) {
      own.push_back(desktop);
    }
  }
  std::vector<Display_Mode> listed;
  for (const Display_Mode &mode : own) {
    listed.push_back(mode);
    Display_Mode sixteen = mode;
    sixteen.format = Surface_Format::R5G6B5;
    // Searches the display's own modes, not the list being built, so a real 16-bit mode further on
    // also prevents a twin. The twin keeps size and refresh rate: 800x600 in X8R8G8B8 adds 800x600
    // in R5G6B5.
    if (Bits_Per_Pixel(mode.format) > 16 &&
        std::find(own.begin(), own.end(), sixteen) == own.end()) {
      listed.push_back(sixteen);
    }
  }
  return listed;
}

std::vector<Display_Mode> Gl_Render_System::Modes() const {
  std::vector<Display_Mode> displayModes;
  // Display 0 is the one adapter offered. SDL returns a negative count on failure, which skips the
  // loop and leaves Listed_Modes to work from the desktop mode.
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0) {
      displayModes.push_back(Mode_Of(mode));
    }
  }
  Display_Mode desktop;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    desktop = Mode_Of(mode);
  }
  return Listed_Modes(displayModes, desktop);
}

bool Gl_Render_System::Is_Device(const uint32_t adapter, const Device_Type type) const {
  return adapter == 0 && type == Device_Type::Hal && window.Is_Valid();
}

// One at most, however many displays are connected, so tests of the form adapter >=
// Adapter_Count() let only 0 through, and nothing when the window is invalid.
uint32_t Gl_Render_System::Adapter_Count() const {
  return window.Is_Valid() && SDL_GetNumVideoDisplays() > 0 ? 1u : 0u;
}

// The type needs its namespace because this method hides the name inside the class. The renderer
// name comes from the current GL context; a null from SDL or GL becomes empty text.
Render_Result Gl_Render_System::Adapter_Identifier(const uint32_t adapter,
                                                   platform::Adapter_Identifier &out) const {
  if (adapter >= Adapter_Count()) {
    return Render_Result::Invalid_Call;
  }
  const char *const driver = SDL_GetCurrentVideoDriver();
  const auto *const renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
  out.driver = driver != nullptr ? driver : "";
  out.description = renderer != nullptr ? renderer : "";
  return Render_Result::Ok;
}

uint32_t Gl_Render_System::Adapter_Mode_Count(const uint32_t adapter) const {
  return adapter < Adapter_Count() ? static_cast<uint32_t>(Modes().size()) : 0;
}

// The list is rebuilt on each call, so an index matches an earlier Adapter_Mode_Count only while
// the display set-up stays the same.
Render_Result Gl_Render_System::Enum_Adapter_Mode(const uint32_t adapter, const uint32_t index,
                                                  Display_Mode &out) const {
  if (adapter >= Adapter_Count()) {
    return Render_Result::Invalid_Call;
  }
  const std::vector<Display_Mode> modes = Modes();
  if (index >= modes.size()) {
    return Render_Result::Invalid_Call;
  }
  out = modes[index];
  return Render_Result::Ok;
}

// Reports the desktop's mode, which SDL keeps apart from a mode set by a fullscreen window.
Render_Result Gl_Render_System::Adapter_Display_Mode(const uint32_t adapter,
                                                     Display_Mode &out) const {
  SDL_DisplayMode mode;
  if (adapter >= Adapter_Count() || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    return Render_Result::Invalid_Call;
  }
  out = Mode_Of(mode);
  return Render_Result::Ok;
}

Render_Result Gl_Render_System::Device_Caps_Of(const uint32_t adapter, const Device_Type type,
                                               Device_Caps &out) const {
  if (!Is_Device(adapter, type)) {
    return Render_Result::Not_Available;
  }
  out = caps;
  return Render_Result::Ok;
}

// A wrong adapter, device type or display format is an invalid call; a well-formed question about
// a format that is not offered gets Not_Available.
Render_Result Gl_Render_System::Check_Device_Format(const uint32_t adapter,
                                                    const Device_Type type,
                                                    const Surface_Format displayFormat,
                                                    const uint32_t usage,
                                                    const Resource_Type resource,
                                                    const Surface_Format format) const {
  if (!Is_Device(adapter, type) || !Is_Display_Format(displayFormat)) {
    return Render_Result::Invalid_Call;
  }
  bool offered = false;
  // Depth usage is decided first, so a depth format asked for as a texture is refused here and
  // does not reach the texture test.
  if ((usage & Usage::DEPTH_STENCIL) != 0) {
    offered = resource == Resource_Type::Surface && Is_Offered_Depth(format);
  } else if (resource == Resource_Type::Texture) {
    // An internal format of 0 means the texture code has no GL format for it; the answer can
    // depend on S3TC support.
    offered = Gl_Texture::Internal_Format(format, compression) != 0;
  } else {
    offered = Is_Display_Format(format);
  }
  return offered ? Render_Result::Ok : Render_Result::Not_Available;
}

Render_Result Gl_Render_System::Check_Depth_Stencil_Match(
    const uint32_t adapter, const Device_Type type, const Surface_Format displayFormat,
    const Surface_Format renderTargetFormat, const Surface_Format depthFormat) const {
  if (!Is_Device(adapter, type) || !Is_Display_Format(displayFormat) ||
      !Is_Display_Format(renderTargetFormat)) {
    return Render_Result::Invalid_Call;
  }
  // Once the colour formats are valid they play no further part: every offered depth format goes
  // with each of them.
  return Is_Offered_Depth(depthFormat) ? Render_Result::Ok : Render_Result::Not_Available;
}

// Accepts no multisampling or any count from 2 up to the GL limit; with a limit of 4 that is 2, 3
// and 4, while 8 is refused. A limit of 0 leaves only no multisampling.
Render_Result Gl_Render_System::Check_Device_Multi_Sample_Type(
    const uint32_t adapter, const Device_Type type, const Surface_Format format,
    [[maybe_unused]] const bool windowed, const uint32_t samples) const {
  if (!Is_Device(adapter, type) || !Is_Display_Format(format)) {
    return Render_Result::Invalid_Call;
  }
  return samples == MULTISAMPLE_NONE || (samples >= 2 && samples <= maxSamples)
             ? Render_Result::Ok
             : Render_Result::Not_Available;
}

Render_Result Gl_Render_System::Create_Device(const uint32_t adapter, const Device_Type type,
                                              Window *focusWindow,
                                              [[maybe_unused]] const uint32_t behaviourFlags,
                                              const Present_Parameters &parameters,
                                              std::unique_ptr<Render_Device> &out) {
  // Emptied first, so out holds nothing after a failure, and a device still held there is gone
  // before a new one is made on the same window.
  out.reset();
  if (!Is_Device(adapter, type)) {
    return Render_Result::Not_Available;
  }
  // A null focus window stands for the system's own window; any other window is refused, because
  // the context belongs to this one.
  if (focusWindow != nullptr && focusWindow != &window) {
    return Render_Result::Invalid_Call;
  }
  auto device = std::make_unique<Gl_Device>(window, parameters, caps, compression);
  // A constructor cannot return a result, so it is read afterwards. On failure the device is
  // destroyed on leaving and the caller gets only the reason.
  const Render_Result result = device->Creation_Result();
  if (result == Render_Result::Ok) {
    out = std::move(device);
  }
  return result;
}

}  // namespace platform
