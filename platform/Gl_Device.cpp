/*
 * Carries out the render device's calls on OpenGL, drawing into an offscreen back buffer that
 * Present copies to the window. Setters have Device_State check and store their values; render
 * states and the viewport go to OpenGL at once, while textures, stage states, vertex format and
 * streams wait until Prepare_Draw reads them for a draw. Vertex and index data stay in system
 * memory and are passed as plain pointers. Apply_Parameters builds the back buffer and puts states
 * to their defaults, both at construction and on Reset.
 */
#include "platform/Gl_Device.h"

#include "platform/Gl_Texture.h"
#include "platform/Memory_Buffer.h"
#include "platform/Window.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <cstring>

namespace platform {

namespace {

// The library does not tell how much texture memory is free; this stands
// for it, well above what marks a device as short of memory.
constexpr uint32_t AVAILABLE_TEXTURE_MEMORY = 256u << 20;

// A value outside the enumeration compares as Always, so a stray state lets pixels through and
// does not hide them.
GLenum Gl_Compare_Function(const uint32_t value) {
  switch (static_cast<Compare>(value)) {
    case Compare::Never: return GL_NEVER;
    case Compare::Less: return GL_LESS;
    case Compare::Equal: return GL_EQUAL;
    case Compare::Less_Equal: return GL_LEQUAL;
    case Compare::Greater: return GL_GREATER;
    case Compare::Not_Equal: return GL_NOTEQUAL;
    case Compare::Greater_Equal: return GL_GEQUAL;
    case Compare::Always: break;
  }
  return GL_ALWAYS;
}

// One is also the answer for values outside the enumeration.
GLenum Gl_Blend_Factor(const uint32_t value) {
  switch (static_cast<Blend>(value)) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: break;
    case Blend::Src_Colour: return GL_SRC_COLOR;
    case Blend::Inv_Src_Colour: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::Src_Alpha: return GL_SRC_ALPHA;
    case Blend::Inv_Src_Alpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::Dest_Alpha: return GL_DST_ALPHA;
    case Blend::Inv_Dest_Alpha: return GL_ONE_MINUS_DST_ALPHA;
    case Blend::Dest_Colour: return GL_DST_COLOR;
    case Blend::Inv_Dest_Colour: return GL_ONE_MINUS_DST_COLOR;
  }
  return GL_ONE;
}

GLenum Gl_Primitive_Mode(const Primitive_Type type) {
  switch (type) {
    case Primitive_Type::Point_List: return GL_POINTS;
    case Primitive_Type::Line_List: return GL_LINES;
    case Primitive_Type::Line_Strip: return GL_LINE_STRIP;
    case Primitive_Type::Triangle_List: return GL_TRIANGLES;
    case Primitive_Type::Triangle_Strip: return GL_TRIANGLE_STRIP;
    case Primitive_Type::Triangle_Fan: return GL_TRIANGLE_FAN;
  }
  return GL_POINTS;
}

void Set_Capability(const GLenum capability, const bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

// Unpacks alpha from the top byte, then red, green and blue: 0x80FF0000 gives red 1, green 0, blue
// 0 and alpha 128 / 255, about 0.5.
void Colour_To_Floats(const uint32_t argb, GLfloat out[4]) {
  out[0] = static_cast<GLfloat>((argb >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<GLfloat>((argb >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<GLfloat>(argb & 0xFF) / 255.0f;
  out[3] = static_cast<GLfloat>(argb >> 24) / 255.0f;
}

// Points each attribute at its field of the vertices; fields the format
// lacks read as white diffuse, black specular without fog, and (0, 0).
void Bind_Vertex_Fields(const uint8_t *vertices, const uint32_t stride, const uint32_t fvf) {
  const GLsizei step = static_cast<GLsizei>(stride);
  glEnableVertexAttribArray(GL_ATTRIBUTE_POSITION);
  // The pointers lead into system memory, so no buffer may be bound to GL_ARRAY_BUFFER, or they
  // would be taken as offsets into it. The memory must stay valid until the draw call returns.
  glVertexAttribPointer(GL_ATTRIBUTE_POSITION, 4, GL_FLOAT, GL_FALSE, step, vertices);
  // The position's four floats fill the first 16 bytes. Fields follow in a fixed order and absent
  // ones take no room: with diffuse and one texture pair but no specular, the colour is at 16 and
  // the pair at 20.
  size_t offset = 16;
  const auto colour = [&](const GLuint attribute, const bool present, const GLfloat fallback[4]) {
    if (present) {
      glEnableVertexAttribArray(attribute);
      // The four bytes are passed in memory order and scaled to 0 to 1; no channels are swapped
      // here.
      glVertexAttribPointer(attribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, step, vertices + offset);
      offset += 4;
    } else {
      glDisableVertexAttribArray(attribute);
      // With its array disabled, an attribute reads this constant for every vertex.
      glVertexAttrib4fv(attribute, fallback);
    }
  };
  const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat noFog[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  colour(GL_ATTRIBUTE_DIFFUSE, (fvf & Fvf::DIFFUSE) != 0, white);
  colour(GL_ATTRIBUTE_SPECULAR, (fvf & Fvf::SPECULAR) != 0, noFog);
  const uint32_t pairs = (fvf & Fvf::TEX_COUNT_MASK) >> Fvf::TEX_COUNT_SHIFT;
  // Two pairs at most are passed on. Further ones in the format count towards the stride but are
  // not read.
  for (uint32_t pair = 0; pair < 2; ++pair) {
    const GLuint attribute = GL_ATTRIBUTE_TEX0 + pair;
    if (pair < pairs) {
      glEnableVertexAttribArray(attribute);
      glVertexAttribPointer(attribute, 2, GL_FLOAT, GL_FALSE, step, vertices + offset);
      offset += 8;
    } else {
      glDisableVertexAttribArray(attribute);
      glVertexAttrib2f(attribute, 0.0f, 0.0f);
    }
  }
}

}  // namespace

Gl_Device::Gl_Device(Window &window, const Present_Parameters &parameters,
                     const Device_Caps &caps, const bool compression)
    : window(window), caps(caps), compression(compression) {
  // Without a current context no OpenGL object can be made. Leaving here keeps programs null,
  // which tells the destructor that there is nothing to delete.
  if (!window.Is_Valid() || !window.Make_Current()) {
    return;
  }
  programs = std::make_unique<Gl_Program_Cache>();
  // A single opaque white pixel, bound by Prepare_Draw to stages that have no texture.
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and a texture with one level would then count as
  // incomplete and not read as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  creationResult = Apply_Parameters(parameters);
}

Gl_Device::~Gl_Device() {
  // The objects belong to the window's context, so it is made current first. The back buffer is
  // released here explicitly, so its own destructor later finds nothing left to do.
  if (programs != nullptr && window.Make_Current()) {
    glUseProgram(0);
    backBuffer.Release();
    programs.reset();
    const GLuint texture = whiteTexture;
    glDeleteTextures(1, &texture);
  }
}

// Sets up the window, the back buffer and the default states for the given parameters. The member
// parameters is overwritten only after the back buffer exists, so after a failure it still holds
// the last set that worked, which Reset falls back on.
Render_Result Gl_Device::Apply_Parameters(const Present_Parameters &wanted) {
  // A sample count is either MULTISAMPLE_NONE or from 2 to 16. These checks come before the window
  // is touched, so a refused call changes nothing.
  if (wanted.backBufferWidth == 0 || wanted.backBufferHeight == 0 ||
      (wanted.multiSampleType != MULTISAMPLE_NONE && wanted.multiSampleType < 2) ||
      wanted.multiSampleType > 16) {
    return Render_Result::Invalid_Call;
  }
  // Full screen is the window covering the display; the back buffer keeps
  // the mode's size and is scaled onto it keeping its shape.
  window.Set_Full_Screen(!wanted.windowed);
  const Surface_Format depth =
      wanted.enableAutoDepthStencil ? wanted.autoDepthStencilFormat : Surface_Format::Unknown;
  if (!backBuffer.Create(wanted.backBufferWidth, wanted.backBufferHeight, wanted.multiSampleType,
                         depth)) {
    return Render_Result::Not_Available;
  }
  window.Set_Frame_Size(static_cast<int32_t>(wanted.backBufferWidth), static_cast<int32_t>(wanted.backBufferHeight));
  // Immediate swaps without waiting for the display; any other interval waits for one refresh.
  SDL_GL_SetSwapInterval(wanted.presentationInterval == Present_Interval::Immediate ? 0 : 1);
  parameters = wanted;
  // The stored states must be reset first, because Apply_Default_States reads both the values and
  // the back buffer's size from them.
  state.Reset(wanted.backBufferWidth, wanted.backBufferHeight);
  Apply_Default_States();
  return Render_Result::Ok;
}

// Brings OpenGL in line with the stored states. The OpenGL viewport is set here to the whole back
// buffer and stays so; a smaller viewport of the caller is made with the scissor box alone.
void Gl_Device::Apply_Default_States() {
  glViewport(0, 0, static_cast<GLsizei>(state.backBufferWidth),
             static_cast<GLsizei>(state.backBufferHeight));
  glFrontFace(GL_CW);
  glDisable(GL_LIGHTING);
  glPointSize(1.0f);
  for (size_t i = 0; i < static_cast<size_t>(Render_State::Count); ++i) {
    const Render_State renderState = static_cast<Render_State>(i);
    Apply_Render_State(renderState, state.Render(renderState));
  }
  // Stays on from here. The back buffer turns it off for its own blits and clears, then on again.
  glEnable(GL_SCISSOR_TEST);
  Apply_Viewport();
}

void Gl_Device::Apply_Render_State(const Render_State renderState, const uint32_t value) const {
  switch (renderState) {
    case Render_State::Z_Enable: Set_Capability(GL_DEPTH_TEST, value != 0); break;
    case Render_State::Z_Write_Enable: glDepthMask(value != 0 ? GL_TRUE : GL_FALSE); break;
    case Render_State::Z_Func: glDepthFunc(Gl_Compare_Function(value)); break;
    case Render_State::Alpha_Test_Enable: Set_Capability(GL_ALPHA_TEST, value != 0); break;
    // OpenGL takes the function and the reference in one call, so a change of either sends both
    // from the stored states. The new value must therefore be stored before this runs. A reference
    // of 0x80 becomes 128 / 255.
    case Render_State::Alpha_Ref:
    case Render_State::Alpha_Func:
      glAlphaFunc(Gl_Compare_Function(state.Render(Render_State::Alpha_Func)),
                  static_cast<GLfloat>(state.Render(Render_State::Alpha_Ref) & 0xFF) / 255.0f);
      break;
    case Render_State::Alpha_Blend_Enable: Set_Capability(GL_BLEND, value != 0); break;
    // Source and destination factors also go together, read from the stored states and not from
    // the value passed in.
    case Render_State::Src_Blend:
    case Render_State::Dest_Blend:
      glBlendFunc(Gl_Blend_Factor(state.Render(Render_State::Src_Blend)),
                  Gl_Blend_Factor(state.Render(Render_State::Dest_Blend)));
      break;
    case Render_State::Shade_Mode:
      glShadeModel(value == static_cast<uint32_t>(Shade::Flat) ? GL_FLAT : GL_SMOOTH);
      break;
    case Render_State::Cull_Mode: {
      // Front faces are clockwise on screen (see Apply_Default_States).
      const Cull cull = static_cast<Cull>(value);
      // Values other than the two windings turn culling off, and the face set below then has no
      // effect.
      Set_Capability(GL_CULL_FACE, cull == Cull::Clockwise || cull == Cull::Counter_Clockwise);
      glCullFace(cull == Cull::Clockwise ? GL_FRONT : GL_BACK);
      break;
    }
    case Render_State::Fill_Mode: {
      const Fill fill = static_cast<Fill>(value);
      glPolygonMode(GL_FRONT_AND_BACK, fill == Fill::Point       ? GL_POINT
                                       : fill == Fill::Wireframe ? GL_LINE
                                                                 : GL_FILL);
      break;
    }
    case Render_State::Multisample_Antialias: Set_Capability(GL_MULTISAMPLE, value != 0); break;
    // Read by the programs at each draw, or without effect on a device
    // that neither lights nor clips.
    case Render_State::Lighting:
    case Render_State::Fog_Enable:
    case Render_State::Fog_Colour:
    case Render_State::Specular_Enable:
    case Render_State::Edge_Antialias:
    case Render_State::Clipping:
    case Render_State::Texture_Factor:
    case Render_State::Count: break;
  }
}

void Gl_Device::Apply_Viewport() const {
  // Vertices arrive in back-buffer pixels, so the viewport only bounds
  // the pixels drawn and maps depth.
  const Viewport &v = state.viewport;
  // OpenGL counts rows from the bottom: in a back buffer 480 high, a viewport at y = 100 of height
  // 200 starts at row 180. The subtraction is unsigned, so the viewport must lie within the back
  // buffer or it would wrap.
  glScissor(static_cast<GLint>(v.x),
            static_cast<GLint>(state.backBufferHeight - v.y - v.height),
            static_cast<GLsizei>(v.width), static_cast<GLsizei>(v.height));
  glDepthRange(v.minZ, v.maxZ);
}

Render_Result Gl_Device::Test_Cooperative_Level() { return state.Cooperative_Level(); }

// Brings a lost device back, or changes the parameters of a working one. On success the states are
// at their defaults, so the caller has to set its own again, textures and streams included.
Render_Result Gl_Device::Reset(const Present_Parameters &wanted) {
  if (creationResult != Render_Result::Ok) {
    return Render_Result::Invalid_Call;
  }
  // Checked before Take_Reset, so that a call with an empty size does not use up one of the
  // simulated refusals.
  if (wanted.backBufferWidth == 0 || wanted.backBufferHeight == 0) {
    return Render_Result::Invalid_Call;
  }
  const Render_Result refused = state.Take_Reset();
  if (refused != Render_Result::Ok) {
    return refused;
  }
  if (!window.Make_Current()) {
    return Render_Result::Device_Lost;
  }
  const Render_Result result = Apply_Parameters(wanted);
  if (result != Render_Result::Ok) {
    // Back to the parameters that worked; the device stays lost.
    Apply_Parameters(parameters);
    // Must follow Apply_Parameters, which resets the stored state. With no refusals left, the next
    // Reset is tried at once.
    state.Lose(0);
  }
  return result;
}

void Gl_Device::Simulate_Device_Loss(const uint32_t refusedResets) { state.Lose(refusedResets); }

Render_Result Gl_Device::Begin_Scene() {
  return creationResult != Render_Result::Ok ? Render_Result::Invalid_Call : state.Begin_Scene();
}

Render_Result Gl_Device::End_Scene() {
  const Render_Result result = state.End_Scene();
  if (result == Render_Result::Ok) {
    // Hands the queued commands to the driver without waiting for them to finish.
    glFlush();
  }
  return result;
}

// Copies the back buffer to the window's buffer and then swaps. The back buffer itself is only
// read, so its picture is still there for the next frame, and it is again the target of drawing
// afterwards.
Render_Result Gl_Device::Present() {
  if (creationResult != Render_Result::Ok) {
    return Render_Result::Invalid_Call;
  }
  if (state.Is_Lost()) {
    return Render_Result::Device_Lost;
  }
  backBuffer.Show(window.Placement().Shown(), window.Width(), window.Height());
  window.Swap_Buffers();
  return Render_Result::Ok;
}

// Clears the buffers named by the flags, each to its own value. The scissor test is on, so just
// the viewport's rectangle is cleared. With no flags set nothing is cleared and the answer is
// still Ok.
Render_Result Gl_Device::Clear(const uint32_t flags, const uint32_t colour, const float z,
                               const uint32_t stencil) {
  if (creationResult != Render_Result::Ok) {
    return Render_Result::Invalid_Call;
  }
  if (state.Is_Lost()) {
    return Render_Result::Device_Lost;
  }
  GLbitfield mask = 0;
  if ((flags & Clear_Flag::TARGET) != 0) {
    GLfloat rgba[4];
    Colour_To_Floats(colour, rgba);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if ((flags & Clear_Flag::Z_BUFFER) != 0) {
    glClearDepth(z);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if ((flags & Clear_Flag::STENCIL) != 0) {
    glClearStencil(static_cast<GLint>(stencil));
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  // A clear writes the depth whatever the render states left.
  glDepthMask(GL_TRUE);
  glClear(mask);
  // Puts the caller's depth writing back, since the line before the clear changed OpenGL but not
  // the stored state.
  Apply_Render_State(Render_State::Z_Write_Enable, state.Render(Render_State::Z_Write_Enable));
  return Render_Result::Ok;
}

Render_Result Gl_Device::Set_Viewport(const Viewport &viewport) {
  const Render_Result result = state.Check_Viewport(viewport);
  if (result == Render_Result::Ok) {
    state.viewport = viewport;
    // The viewport is stored even when creation failed, but OpenGL is left alone then, as there
    // may be no context.
    if (creationResult == Render_Result::Ok) {
      Apply_Viewport();
    }
  }
  return result;
}

Render_Result Gl_Device::Set_Render_State(const Render_State renderState, const uint32_t value) {
  // The stored states are a plain array indexed by this value, so Count and beyond must be stopped
  // here.
  if (renderState >= Render_State::Count) {
    return Render_Result::Invalid_Call;
  }
  // Stored before it is applied, because the alpha test and blending cases read their values from
  // the store.
  state.Render(renderState) = value;
  if (creationResult == Render_Result::Ok) {
    Apply_Render_State(renderState, value);
  }
  return Render_Result::Ok;
}

uint32_t Gl_Device::Get_Render_State(const Render_State renderState) const {
  return renderState < Render_State::Count ? state.Render(renderState) : 0;
}

Render_Result Gl_Device::Set_Texture_Stage_State(const uint32_t stage,
                                                 const Texture_Stage_State stageState,
                                                 const uint32_t value) {
  // Nothing goes to OpenGL here; Prepare_Draw hands the filters and address modes to the texture
  // at the next draw.
  return state.Set_Stage_State(stage, stageState, value);
}

uint32_t Gl_Device::Get_Texture_Stage_State(const uint32_t stage,
                                            const Texture_Stage_State stageState) const {
  return state.Get_Stage_State(stage, stageState);
}

// Binds a texture to a stage, or none when null. The device keeps the bare pointer without owning
// it, so the texture must outlive its binding or be unbound first.
Render_Result Gl_Device::Set_Texture(const uint32_t stage, const Render_Texture *texture) {
  if (stage >= MAX_TEXTURE_STAGES ||
      (texture != nullptr && dynamic_cast<const Gl_Texture *>(texture) == nullptr)) {
    return Render_Result::Invalid_Call;
  }
  state.textures[stage] = texture;
  return Render_Result::Ok;
}

Render_Result Gl_Device::Create_Texture(const uint32_t width, const uint32_t height,
                                        const uint32_t levels, [[maybe_unused]] const uint32_t usage,
                                        const Surface_Format format,
                                        [[maybe_unused]] const Memory_Pool pool,
                                        std::unique_ptr<Render_Texture> &out) {
  // Emptied first, so a refused call leaves the caller with a null pointer and not with an older
  // texture.
  out.reset();
  if (creationResult != Render_Result::Ok || width > caps.maxTextureWidth ||
      height > caps.maxTextureHeight) {
    return Render_Result::Invalid_Call;
  }
  Render_Result result = Render_Result::Invalid_Call;
  out = Gl_Texture::Create(width, height, levels, format, compression, result);
  return result;
}

Render_Result Gl_Device::Create_Vertex_Buffer(const uint32_t length, const uint32_t usage,
                                              const uint32_t fvf, const Memory_Pool pool,
                                              std::unique_ptr<Render_Buffer> &out) {
  out.reset();
  // A format of 0 means none is declared and is accepted; any other must be one that Fvf_Stride
  // can measure.
  if (length == 0 || (fvf != 0 && Fvf_Stride(fvf) == 0)) {
    return Render_Result::Invalid_Call;
  }
  out = std::make_unique<Memory_Buffer>(Render_Buffer::Kind::Vertices, length, usage, pool, fvf);
  return Render_Result::Ok;
}

Render_Result Gl_Device::Create_Index_Buffer(const uint32_t length, const uint32_t usage,
                                             const Surface_Format format, const Memory_Pool pool,
                                             std::unique_ptr<Render_Buffer> &out) {
  out.reset();
  // Indices are 16 bits wide throughout: Draw_Indexed_Primitive steps two bytes per index and
  // draws with GL_UNSIGNED_SHORT.
  if (length == 0 || format != Surface_Format::Index16) {
    return Render_Result::Invalid_Call;
  }
  out = std::make_unique<Memory_Buffer>(Render_Buffer::Kind::Indices, length, usage, pool, 0);
  return Render_Result::Ok;
}

uint32_t Gl_Device::Available_Texture_Memory() const { return AVAILABLE_TEXTURE_MEMORY; }

Render_Result Gl_Device::Get_Device_Caps(Device_Caps &out) const {
  out = caps;
  return Render_Result::Ok;
}

Render_Result Gl_Device::Set_Vertex_Shader(const uint32_t fvf) {
  const Render_Result result = state.Check_Vertex_Shader(fvf);
  if (result == Render_Result::Ok) {
    state.fvf = fvf;
  }
  return result;
}

Render_Result Gl_Device::Set_Stream_Source(const uint32_t stream, const Render_Buffer *vertices,
                                           const uint32_t stride) {
  const Render_Result result = state.Check_Stream_Source(stream, vertices, stride);
  if (result == Render_Result::Ok) {
    // Not owned: the buffer must live for as long as it is set, since draws read its bytes through
    // this pointer.
    state.stream = vertices;
    state.streamStride = stride;
  }
  return result;
}

Render_Result Gl_Device::Set_Indices(const Render_Buffer *indices, const uint32_t baseVertex) {
  const Render_Result result = state.Check_Indices(indices);
  if (result == Render_Result::Ok) {
    state.indices = indices;
    state.baseVertex = baseVertex;
  }
  return result;
}

// Loads the program, its uniforms, the textures and the vertex pointers from the stored state.
// Doing it all for each draw means the setters need not track what changed. False, before anything
// is bound, when there is no program for the state.
bool Gl_Device::Prepare_Draw(const uint8_t *vertices, const uint32_t stride) {
  const Gl_Program *const program = programs->Program_For(state);
  if (program == nullptr) {
    return false;
  }
  // The uniform calls below act on the program in use, so this has to come first.
  glUseProgram(program->name);
  glUniform2f(program->screen, static_cast<GLfloat>(state.backBufferWidth),
              static_cast<GLfloat>(state.backBufferHeight));
  GLfloat colour[4];
  Colour_To_Floats(state.Render(Render_State::Texture_Factor), colour);
  glUniform4fv(program->factor, 1, colour);
  Colour_To_Floats(state.Render(Render_State::Fog_Colour), colour);
  // Takes the first three floats, so the fog colour's alpha is dropped.
  glUniform3fv(program->fogColour, 1, colour);
  for (uint32_t stage = 0; stage < Gl_Program_Cache::STAGES; ++stage) {
    glActiveTexture(GL_TEXTURE0 + stage);
    glUniform1i(program->samplers[stage], static_cast<GLint>(stage));
    const auto *const texture = static_cast<const Gl_Texture *>(state.textures[stage]);
    if (texture == nullptr) {
      // Without this the stage would still sample whatever an earlier draw had bound there.
      glBindTexture(GL_TEXTURE_2D, whiteTexture);
      continue;
    }
    texture->Bind(state.Stage(stage, Texture_Stage_State::Min_Filter),
                  state.Stage(stage, Texture_Stage_State::Mag_Filter),
                  state.Stage(stage, Texture_Stage_State::Mip_Filter),
                  state.Stage(stage, Texture_Stage_State::Address_U),
                  state.Stage(stage, Texture_Stage_State::Address_V));
  }
  // Later texture binds act on the active unit, so it is set back to the first one.
  glActiveTexture(GL_TEXTURE0);
  Bind_Vertex_Fields(vertices, stride, state.fvf);
  return true;
}

Render_Result Gl_Device::Draw_Primitive_Up(const Primitive_Type type,
                                           const uint32_t primitiveCount,
                                           const std::span<const uint8_t> vertices,
                                           const uint32_t stride) {
  const Render_Result result = state.Check_Up_Draw(type, primitiveCount, vertices, stride);
  if (result != Render_Result::Ok) {
    return result;
  }
  // The caller's bytes are used in place. OpenGL reads them during the draw call, so they need not
  // outlive it.
  if (!Prepare_Draw(vertices.data(), stride)) {
    return Render_Result::Invalid_Call;
  }
  glDrawArrays(Gl_Primitive_Mode(type), 0,
               static_cast<GLsizei>(Vertices_For_Primitives(type, primitiveCount)));
  return Render_Result::Ok;
}

Render_Result Gl_Device::Draw_Indexed_Primitive(const Primitive_Type type,
                                                const uint32_t minIndex,
                                                const uint32_t vertexCount,
                                                const uint32_t startIndex,
                                                const uint32_t primitiveCount) {
  const Render_Result result =
      state.Check_Indexed_Draw(type, minIndex, vertexCount, startIndex, primitiveCount);
  if (result != Render_Result::Ok) {
    return result;
  }
  // The base vertex is applied by moving the pointer, so indices count from there: base vertex 10
  // with a stride of 24 skips 240 bytes.
  const uint8_t *const base =
      state.stream->Bytes().data() + size_t{state.baseVertex} * state.streamStride;
  if (!Prepare_Draw(base, state.streamStride)) {
    return Render_Result::Invalid_Call;
  }
  // The range's end is inclusive, so indices from 0 over 4 vertices give 0 to 3. The index pointer
  // moves by two bytes per index: start index 6 is byte 12.
  glDrawRangeElements(Gl_Primitive_Mode(type), minIndex, minIndex + vertexCount - 1,
                      static_cast<GLsizei>(Vertices_For_Primitives(type, primitiveCount)),
                      GL_UNSIGNED_SHORT, state.indices->Bytes().data() + size_t{startIndex} * 2);
  return Render_Result::Ok;
}

Render_Result Gl_Device::Set_Gamma_Ramp([[maybe_unused]] const Gamma_Calibration calibration,
                                        const Gamma_Ramp &ramp) {
  return window.Set_Gamma_Ramp(ramp.red.data(), ramp.green.data(), ramp.blue.data())
             ? Render_Result::Ok
             : Render_Result::Not_Available;
}

// Copies a rectangle of the back buffer, given from the top left, into an image whose rows run
// from the top. A refused call leaves the image as it was. Loss is not checked, so a lost device
// can still be read.
Render_Result Gl_Device::Read_Pixels(const Pixel_Rect &rect, Rgba_Image &out) const {
  const uint32_t width = rect.Width();
  const uint32_t height = rect.Height();
  if (creationResult != Render_Result::Ok || width == 0 || height == 0 ||
      rect.right > state.backBufferWidth || rect.bottom > state.backBufferHeight) {
    return Render_Result::Invalid_Call;
  }
  std::vector<uint8_t> bottomUp(size_t{width} * height * 4);
  backBuffer.Bind_For_Reading();
  // Rows are packed without padding, so each takes exactly rowBytes, as the copy below expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The first row read is the rectangle's lowest: with a back buffer 480 high and bottom at 30,
  // reading starts at row 450.
  glReadPixels(static_cast<GLint>(rect.left),
               static_cast<GLint>(state.backBufferHeight - rect.bottom),
               static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
               GL_UNSIGNED_BYTE, bottomUp.data());
  // Reading may have left the resolved copy bound as the source, so the usual binding is restored.
  backBuffer.Bind_For_Drawing();
  out.width = width;
  out.height = height;
  out.rgba.resize(bottomUp.size());
  const size_t rowBytes = size_t{width} * 4;
  // Turns the rows over: in a rectangle 20 high, row 0 of the image comes from row 19 of what was
  // read.
  for (uint32_t row = 0; row < height; ++row) {
    std::memcpy(out.rgba.data() + row * rowBytes,
                bottomUp.data() + (height - 1 - row) * rowBytes, rowBytes);
  }
  return Render_Result::Ok;
}

}  // namespace platform
