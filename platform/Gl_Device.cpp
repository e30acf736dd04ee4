#include "platform/Gl_Device.h"

#include "platform/Window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <bit>
#include <cstring>

namespace platform {

namespace {

// Keeps the video system started for the length of an enumeration call.
class Video_Scope {
 public:
  Video_Scope() : started(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
  ~Video_Scope() {
    if (started) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
  Video_Scope(const Video_Scope &) = delete;
  Video_Scope &operator=(const Video_Scope &) = delete;
  const bool started;
};

Gl_Format Format_Of(const uint32_t sdlFormat) {
  switch (sdlFormat) {
    case SDL_PIXELFORMAT_ARGB8888: return Gl_Format::A8R8G8B8;
    case SDL_PIXELFORMAT_RGB888: return Gl_Format::X8R8G8B8;
    case SDL_PIXELFORMAT_RGB24: return Gl_Format::R8G8B8;
    case SDL_PIXELFORMAT_RGB565: return Gl_Format::R5G6B5;
    case SDL_PIXELFORMAT_RGB555: return Gl_Format::X1R5G5B5;
    default: break;
  }
  switch (SDL_BITSPERPIXEL(sdlFormat)) {
    case 32: return Gl_Format::X8R8G8B8;
    case 24: return Gl_Format::R8G8B8;
    case 16: return Gl_Format::R5G6B5;
    case 15: return Gl_Format::X1R5G5B5;
    default: return Gl_Format::Unknown;
  }
}

Gl_Display_Mode Mode_Of(const SDL_DisplayMode &mode) {
  Gl_Display_Mode out;
  out.width = mode.w > 0 ? static_cast<uint32_t>(mode.w) : 0;
  out.height = mode.h > 0 ? static_cast<uint32_t>(mode.h) : 0;
  out.refreshRate = mode.refresh_rate > 0 ? static_cast<uint32_t>(mode.refresh_rate) : 0;
  out.format = Format_Of(mode.format);
  return out;
}

GLint Internal_Format(const Gl_Format format) {
  switch (format) {
    case Gl_Format::R8G8B8: return GL_RGB8;
    case Gl_Format::A8R8G8B8: return GL_RGBA8;
    case Gl_Format::X8R8G8B8: return GL_RGB8;
    case Gl_Format::R5G6B5: return GL_RGB5;
    case Gl_Format::X1R5G5B5: return GL_RGB5;
    case Gl_Format::A1R5G5B5: return GL_RGB5_A1;
    case Gl_Format::A4R4G4B4: return GL_RGBA4;
    case Gl_Format::X4R4G4B4: return GL_RGB4;
    case Gl_Format::A8: return GL_ALPHA8;
    case Gl_Format::Unknown: break;
  }
  return 0;
}

GLenum Gl_Compare_Function(const uint32_t value) {
  switch (static_cast<Gl_Compare>(value)) {
    case Gl_Compare::Never: return GL_NEVER;
    case Gl_Compare::Less: return GL_LESS;
    case Gl_Compare::Equal: return GL_EQUAL;
    case Gl_Compare::Less_Equal: return GL_LEQUAL;
    case Gl_Compare::Greater: return GL_GREATER;
    case Gl_Compare::Not_Equal: return GL_NOTEQUAL;
    case Gl_Compare::Greater_Equal: return GL_GEQUAL;
    case Gl_Compare::Always: break;
  }
  return GL_ALWAYS;
}

GLenum Gl_Blend_Factor(const uint32_t value) {
  switch (static_cast<Gl_Blend>(value)) {
    case Gl_Blend::Zero: return GL_ZERO;
    case Gl_Blend::One: break;
    case Gl_Blend::Src_Colour: return GL_SRC_COLOR;
    case Gl_Blend::Inv_Src_Colour: return GL_ONE_MINUS_SRC_COLOR;
    case Gl_Blend::Src_Alpha: return GL_SRC_ALPHA;
    case Gl_Blend::Inv_Src_Alpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Gl_Blend::Dest_Alpha: return GL_DST_ALPHA;
    case Gl_Blend::Inv_Dest_Alpha: return GL_ONE_MINUS_DST_ALPHA;
    case Gl_Blend::Dest_Colour: return GL_DST_COLOR;
    case Gl_Blend::Inv_Dest_Colour: return GL_ONE_MINUS_DST_COLOR;
  }
  return GL_ONE;
}

GLenum Gl_Primitive_Mode(const Gl_Primitive type) {
  switch (type) {
    case Gl_Primitive::Point_List: return GL_POINTS;
    case Gl_Primitive::Line_List: return GL_LINES;
    case Gl_Primitive::Line_Strip: return GL_LINE_STRIP;
    case Gl_Primitive::Triangle_List: return GL_TRIANGLES;
    case Gl_Primitive::Triangle_Strip: return GL_TRIANGLE_STRIP;
    case Gl_Primitive::Triangle_Fan: return GL_TRIANGLE_FAN;
  }
  return GL_POINTS;
}

// Vertices that primitiveCount primitives of the type use; 0 for an unknown type.
uint64_t Vertices_Needed(const Gl_Primitive type, const uint32_t primitiveCount) {
  const uint64_t n = primitiveCount;
  switch (type) {
    case Gl_Primitive::Point_List: return n;
    case Gl_Primitive::Line_List: return n * 2;
    case Gl_Primitive::Line_Strip: return n + 1;
    case Gl_Primitive::Triangle_List: return n * 3;
    case Gl_Primitive::Triangle_Strip:
    case Gl_Primitive::Triangle_Fan: return n + 2;
  }
  return 0;
}

void Set_Capability(const GLenum capability, const bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

void Colour_To_Floats(const uint32_t argb, GLfloat out[4]) {
  out[0] = static_cast<GLfloat>((argb >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<GLfloat>((argb >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<GLfloat>(argb & 0xFF) / 255.0f;
  out[3] = static_cast<GLfloat>(argb >> 24) / 255.0f;
}

bool Is_Power_Of_Two(const uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

uint32_t Full_Chain_Levels(const uint32_t width, const uint32_t height) {
  uint32_t levels = 1;
  for (uint32_t side = width > height ? width : height; side > 1; side >>= 1) {
    ++levels;
  }
  return levels;
}

void Emit_Vertex(const Gl_Screen_Vertex &vertex) {
  glColor4ub(static_cast<GLubyte>(vertex.diffuse >> 16), static_cast<GLubyte>(vertex.diffuse >> 8),
             static_cast<GLubyte>(vertex.diffuse), static_cast<GLubyte>(vertex.diffuse >> 24));
  glTexCoord2f(vertex.u, vertex.v);
  // Handing the position over multiplied by w keeps the divide, and with
  // it perspective-correct texturing, while landing on the same pixel.
  const float w = vertex.rhw != 0.0f ? 1.0f / vertex.rhw : 1.0f;
  glVertex4f(vertex.x * w, vertex.y * w, vertex.z * w, w);
}

bool Is_Usable(const Gl_Display_Mode &mode) {
  return mode.width > 0 && mode.height > 0 && mode.format != Gl_Format::Unknown;
}

// The primary display's modes. Some video drivers list only an empty mode;
// the desktop mode then stands for the list, so there is always one mode
// while a display exists.
std::vector<Gl_Display_Mode> Display_Modes() {
  std::vector<Gl_Display_Mode> modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0 && Is_Usable(Mode_Of(mode))) {
      modes.push_back(Mode_Of(mode));
    }
  }
  SDL_DisplayMode desktop;
  if (modes.empty() && SDL_GetDesktopDisplayMode(0, &desktop) == 0 &&
      Is_Usable(Mode_Of(desktop))) {
    modes.push_back(Mode_Of(desktop));
  }
  return modes;
}

}  // namespace

uint32_t Gl_Device::Adapter_Count() {
  const Video_Scope video;
  return video.started && SDL_GetNumVideoDisplays() > 0 ? 1u : 0u;
}

bool Gl_Device::Adapter_Identifier(const uint32_t adapter, Gl_Adapter_Identifier &out) {
  const Video_Scope video;
  if (!video.started || adapter != 0 || SDL_GetNumVideoDisplays() <= 0) {
    return false;
  }
  const char *const driver = SDL_GetCurrentVideoDriver();
  const char *const name = SDL_GetDisplayName(0);
  out.driver = driver != nullptr ? driver : "";
  out.description = name != nullptr ? name : "";
  return true;
}

uint32_t Gl_Device::Adapter_Mode_Count(const uint32_t adapter) {
  const Video_Scope video;
  if (!video.started || adapter != 0) {
    return 0;
  }
  return static_cast<uint32_t>(Display_Modes().size());
}

bool Gl_Device::Enum_Adapter_Mode(const uint32_t adapter, const uint32_t index,
                                  Gl_Display_Mode &out) {
  const Video_Scope video;
  if (!video.started || adapter != 0) {
    return false;
  }
  const std::vector<Gl_Display_Mode> modes = Display_Modes();
  if (index >= modes.size()) {
    return false;
  }
  out = modes[index];
  return true;
}

bool Gl_Device::Adapter_Display_Mode(const uint32_t adapter, Gl_Display_Mode &out) {
  const Video_Scope video;
  SDL_DisplayMode mode;
  if (!video.started || adapter != 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    return false;
  }
  out = Mode_Of(mode);
  return true;
}

Gl_Device::Gl_Device(Window &window, const uint32_t backBufferWidth,
                     const uint32_t backBufferHeight)
    : window(window) {
  if (!window.Is_Valid() || !window.Make_Current()) {
    return;
  }
  if (backBufferWidth == 0 || backBufferHeight == 0) {
    creationResult = Gl_Result::Invalid_Call;
    return;
  }
  Read_Caps();
  // Creation is the first reset: it sets every state and the viewport.
  creationResult = Gl_Result::Ok;
  creationResult = Reset(backBufferWidth, backBufferHeight);
}

void Gl_Device::Read_Caps() {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  caps.maxTextureWidth = maxSize > 0 ? static_cast<uint32_t>(maxSize) : 0;
  caps.maxTextureHeight = caps.maxTextureWidth;
  const uint32_t available = units > 0 ? static_cast<uint32_t>(units) : 1;
  caps.maxSimultaneousTextures = available < stageCount ? available : stageCount;
  caps.canRenderWindowed = true;
  caps.canCalibrateGamma = false;
}

bool Gl_Device::Check_Texture_Format(const Gl_Format format) const {
  return Internal_Format(format) != 0;
}

void Gl_Device::Simulate_Device_Loss(const uint32_t refused) {
  lost = true;
  refusedResets = refused;
  inScene = false;
}

Gl_Result Gl_Device::Test_Cooperative_Level() const {
  if (!lost) {
    return Gl_Result::Ok;
  }
  return refusedResets > 0 ? Gl_Result::Device_Lost : Gl_Result::Device_Not_Reset;
}

Gl_Result Gl_Device::Reset(const uint32_t width, const uint32_t height) {
  if (creationResult != Gl_Result::Ok || width == 0 || height == 0) {
    return Gl_Result::Invalid_Call;
  }
  if (refusedResets > 0) {
    --refusedResets;
    return Gl_Result::Device_Lost;
  }
  if (!window.Make_Current()) {
    return Gl_Result::Device_Lost;
  }
  backBufferWidth = width;
  backBufferHeight = height;
  lost = false;
  inScene = false;
  textures.fill(nullptr);
  Apply_Default_States();
  Set_Viewport(0, 0, width, height, 0.0f, 1.0f);
  return Gl_Result::Ok;
}

void Gl_Device::Apply_Default_States() {
  glFrontFace(GL_CW);
  glDisable(GL_LIGHTING);
  glShadeModel(GL_SMOOTH);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  for (size_t i = 0; i < renderStateCount; ++i) {
    const Gl_Render_State state = static_cast<Gl_Render_State>(i);
    renderStates[i] = Default_Render_State(state);
    Apply_Render_State(state, renderStates[i]);
  }
  Apply_Texture_Stage();
  Apply_Screen_Projection();
}

uint32_t Gl_Device::Default_Render_State(const Gl_Render_State state) {
  switch (state) {
    case Gl_Render_State::Z_Enable: return 1;
    case Gl_Render_State::Z_Write_Enable: return 1;
    case Gl_Render_State::Z_Func: return static_cast<uint32_t>(Gl_Compare::Less_Equal);
    case Gl_Render_State::Alpha_Blend_Enable: return 0;
    case Gl_Render_State::Src_Blend: return static_cast<uint32_t>(Gl_Blend::One);
    case Gl_Render_State::Dest_Blend: return static_cast<uint32_t>(Gl_Blend::Zero);
    case Gl_Render_State::Alpha_Test_Enable: return 0;
    case Gl_Render_State::Alpha_Ref: return 0;
    case Gl_Render_State::Alpha_Func: return static_cast<uint32_t>(Gl_Compare::Always);
    case Gl_Render_State::Cull_Mode: return static_cast<uint32_t>(Gl_Cull::Counter_Clockwise);
    case Gl_Render_State::Fill_Mode: return static_cast<uint32_t>(Gl_Fill::Solid);
    case Gl_Render_State::Fog_Enable: return 0;
    case Gl_Render_State::Fog_Colour: return 0;
    case Gl_Render_State::Fog_Start: return std::bit_cast<uint32_t>(0.0f);
    case Gl_Render_State::Fog_End: return std::bit_cast<uint32_t>(1.0f);
    case Gl_Render_State::Count: break;
  }
  return 0;
}

void Gl_Device::Set_Render_State(const Gl_Render_State state, const uint32_t value) {
  const size_t index = static_cast<size_t>(state);
  if (index >= renderStateCount) {
    return;
  }
  renderStates[index] = value;
  if (creationResult == Gl_Result::Ok) {
    Apply_Render_State(state, value);
  }
}

uint32_t Gl_Device::Get_Render_State(const Gl_Render_State state) const {
  const size_t index = static_cast<size_t>(state);
  return index < renderStateCount ? renderStates[index] : 0;
}

void Gl_Device::Apply_Render_State(const Gl_Render_State state, const uint32_t value) const {
  switch (state) {
    case Gl_Render_State::Z_Enable: Set_Capability(GL_DEPTH_TEST, value != 0); break;
    case Gl_Render_State::Z_Write_Enable: glDepthMask(value != 0 ? GL_TRUE : GL_FALSE); break;
    case Gl_Render_State::Z_Func: glDepthFunc(Gl_Compare_Function(value)); break;
    case Gl_Render_State::Alpha_Blend_Enable: Set_Capability(GL_BLEND, value != 0); break;
    case Gl_Render_State::Src_Blend:
    case Gl_Render_State::Dest_Blend:
      glBlendFunc(Gl_Blend_Factor(Get_Render_State(Gl_Render_State::Src_Blend)),
                  Gl_Blend_Factor(Get_Render_State(Gl_Render_State::Dest_Blend)));
      break;
    case Gl_Render_State::Alpha_Test_Enable: Set_Capability(GL_ALPHA_TEST, value != 0); break;
    case Gl_Render_State::Alpha_Ref:
    case Gl_Render_State::Alpha_Func:
      glAlphaFunc(Gl_Compare_Function(Get_Render_State(Gl_Render_State::Alpha_Func)),
                  static_cast<GLfloat>(Get_Render_State(Gl_Render_State::Alpha_Ref) & 0xFF) /
                      255.0f);
      break;
    case Gl_Render_State::Cull_Mode: {
      // Clockwise on screen is clockwise to the library too once its window
      // y is turned upwards and back again; front faces are set clockwise.
      const Gl_Cull cull = static_cast<Gl_Cull>(value);
      Set_Capability(GL_CULL_FACE, cull == Gl_Cull::Clockwise || cull == Gl_Cull::Counter_Clockwise);
      glCullFace(cull == Gl_Cull::Clockwise ? GL_FRONT : GL_BACK);
      break;
    }
    case Gl_Render_State::Fill_Mode: {
      const Gl_Fill fill = static_cast<Gl_Fill>(value);
      glPolygonMode(GL_FRONT_AND_BACK, fill == Gl_Fill::Point       ? GL_POINT
                                       : fill == Gl_Fill::Wireframe ? GL_LINE
                                                                    : GL_FILL);
      break;
    }
    case Gl_Render_State::Fog_Enable: Set_Capability(GL_FOG, value != 0); break;
    case Gl_Render_State::Fog_Colour: {
      GLfloat colour[4];
      Colour_To_Floats(value, colour);
      glFogfv(GL_FOG_COLOR, colour);
      break;
    }
    case Gl_Render_State::Fog_Start: glFogf(GL_FOG_START, std::bit_cast<float>(value)); break;
    case Gl_Render_State::Fog_End: glFogf(GL_FOG_END, std::bit_cast<float>(value)); break;
    case Gl_Render_State::Count: break;
  }
}

void Gl_Device::Apply_Screen_Projection() const {
  glViewport(0, 0, static_cast<GLsizei>(backBufferWidth), static_cast<GLsizei>(backBufferHeight));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Pixel centres sit on whole coordinates, y grows downwards, and depth 0
  // is nearest: screen-space vertices map straight onto the back buffer.
  glOrtho(-0.5, static_cast<double>(backBufferWidth) - 0.5,
          static_cast<double>(backBufferHeight) - 0.5, -0.5, 0.0, -1.0);
}

void Gl_Device::Apply_Texture_Stage() const {
  const Gl_Texture *const texture = textures[0];
  Set_Capability(GL_TEXTURE_2D, texture != nullptr);
  glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->Name() : 0);
}

Gl_Result Gl_Device::Begin_Scene() {
  if (creationResult != Gl_Result::Ok) {
    return Gl_Result::Invalid_Call;
  }
  if (lost) {
    return Gl_Result::Device_Lost;
  }
  if (inScene) {
    return Gl_Result::Invalid_Call;
  }
  inScene = true;
  return Gl_Result::Ok;
}

Gl_Result Gl_Device::End_Scene() {
  if (!inScene) {
    return Gl_Result::Invalid_Call;
  }
  inScene = false;
  glFlush();
  return Gl_Result::Ok;
}

Gl_Result Gl_Device::Present() {
  if (creationResult != Gl_Result::Ok) {
    return Gl_Result::Invalid_Call;
  }
  if (lost) {
    return Gl_Result::Device_Lost;
  }
  window.Swap_Buffers();
  return Gl_Result::Ok;
}

Gl_Result Gl_Device::Clear(const bool target, const bool zBuffer, const uint32_t colour,
                           const float z) {
  if (creationResult != Gl_Result::Ok) {
    return Gl_Result::Invalid_Call;
  }
  if (lost) {
    return Gl_Result::Device_Lost;
  }
  GLbitfield mask = 0;
  if (target) {
    GLfloat rgba[4];
    Colour_To_Floats(colour, rgba);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (zBuffer) {
    glClearDepth(z);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  // A clear fills the viewport, writes every channel and the depth whatever
  // the masks the render states left.
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(viewportX),
            static_cast<GLint>(backBufferHeight - viewportY - viewportHeight),
            static_cast<GLsizei>(viewportWidth), static_cast<GLsizei>(viewportHeight));
  glDepthMask(GL_TRUE);
  glClear(mask);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(Get_Render_State(Gl_Render_State::Z_Write_Enable) != 0 ? GL_TRUE : GL_FALSE);
  return Gl_Result::Ok;
}

Gl_Result Gl_Device::Set_Viewport(const uint32_t x, const uint32_t y, const uint32_t width,
                                  const uint32_t height, const float minZ, const float maxZ) {
  if (uint64_t{x} + width > backBufferWidth || uint64_t{y} + height > backBufferHeight ||
      !(minZ >= 0.0f && minZ <= maxZ && maxZ <= 1.0f)) {
    return Gl_Result::Invalid_Call;
  }
  viewportX = x;
  viewportY = y;
  viewportWidth = width;
  viewportHeight = height;
  if (creationResult == Gl_Result::Ok) {
    glDepthRange(minZ, maxZ);
  }
  return Gl_Result::Ok;
}

std::unique_ptr<Gl_Texture> Gl_Device::Create_Texture(const uint32_t width, const uint32_t height,
                                                      const uint32_t levels,
                                                      const Gl_Format format, Gl_Result &result) {
  result = Gl_Result::Invalid_Call;
  const GLint internalFormat = Internal_Format(format);
  if (creationResult != Gl_Result::Ok || internalFormat == 0 || !Is_Power_Of_Two(width) ||
      !Is_Power_Of_Two(height) || width > caps.maxTextureWidth || height > caps.maxTextureHeight) {
    return nullptr;
  }
  const uint32_t fullChain = Full_Chain_Levels(width, height);
  const uint32_t levelCount = levels == 0 || levels > fullChain ? fullChain : levels;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  std::unique_ptr<Gl_Texture> texture(new Gl_Texture(name, width, height, levelCount, format));
  glBindTexture(GL_TEXTURE_2D, name);
  for (uint32_t level = 0; level < levelCount; ++level) {
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), internalFormat,
                 static_cast<GLsizei>(texture->Level_Width(level)),
                 static_cast<GLsizei>(texture->Level_Height(level)), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levelCount - 1));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  levelCount > 1 ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  const GLenum error = glGetError();
  Apply_Texture_Stage();
  if (error == GL_OUT_OF_MEMORY) {
    result = Gl_Result::Out_Of_Video_Memory;
    return nullptr;
  }
  if (error != GL_NO_ERROR) {
    return nullptr;
  }
  result = Gl_Result::Ok;
  return texture;
}

Gl_Result Gl_Device::Set_Texture(const uint32_t stage, const Gl_Texture *texture) {
  if (stage >= caps.maxSimultaneousTextures) {
    return Gl_Result::Invalid_Call;
  }
  textures[stage] = texture;
  if (creationResult == Gl_Result::Ok) {
    Apply_Texture_Stage();
  }
  return Gl_Result::Ok;
}

Gl_Result Gl_Device::Draw_Primitive_Up(const Gl_Primitive type, const uint32_t primitiveCount,
                                       const Gl_Screen_Vertex *vertices,
                                       const uint32_t vertexCount) {
  if (!inScene || vertices == nullptr || primitiveCount == 0 ||
      Vertices_Needed(type, primitiveCount) > vertexCount) {
    return lost ? Gl_Result::Device_Lost : Gl_Result::Invalid_Call;
  }
  const uint64_t used = Vertices_Needed(type, primitiveCount);
  glBegin(Gl_Primitive_Mode(type));
  for (uint64_t i = 0; i < used; ++i) {
    Emit_Vertex(vertices[i]);
  }
  glEnd();
  return Gl_Result::Ok;
}

bool Gl_Device::Read_Pixels(const uint32_t x, const uint32_t y, const uint32_t width,
                            const uint32_t height, Gl_Image &out) const {
  if (creationResult != Gl_Result::Ok || width == 0 || height == 0 ||
      uint64_t{x} + width > backBufferWidth || uint64_t{y} + height > backBufferHeight) {
    return false;
  }
  std::vector<uint8_t> bottomUp(size_t{width} * height * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(static_cast<GLint>(x), static_cast<GLint>(backBufferHeight - y - height),
               static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
               GL_UNSIGNED_BYTE, bottomUp.data());
  out.width = width;
  out.height = height;
  out.rgba.resize(bottomUp.size());
  const size_t rowBytes = size_t{width} * 4;
  for (uint32_t row = 0; row < height; ++row) {
    std::memcpy(out.rgba.data() + row * rowBytes,
                bottomUp.data() + (height - 1 - row) * rowBytes, rowBytes);
  }
  return true;
}

bool Gl_Device::Set_Gamma_Ramp(const uint16_t red[256], const uint16_t green[256],
                               const uint16_t blue[256]) {
  return window.Set_Gamma_Ramp(red, green, blue);
}

}  // namespace platform
