/*
 * Turns the fixed texture-stage states into linked GLSL programs, each built once and then reused.
 * Program_For packs the states into a Key and looks it up; on a miss Build compiles the one shared
 * vertex shader with a fragment shader written from that key, links them and records the uniform
 * places. The fragment text depends on the key alone, so any new state that changes the text must
 * also join the key. The GL context has to be current for building and for destruction.
 */
#include "platform/Gl_Program_Cache.h"

#include "platform/Device_State.h"

// Has to stand before the SDL header, which declares glCreateShader and the other shader calls
// only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <vector>

namespace platform {

namespace {

// Stage s starts at s * 7, so with two stages the fields 0 to 13 belong to stages, 14 is the
// vertex format, 15 fog and 16 specular. The header spells the same 7 out in the Key type; change
// both together.
constexpr size_t KEY_STAGE_FIELDS = 7;

// The attribute names must match those bound in Build. The incoming w is taken as a reciprocal,
// and a zero counts as 1 to avoid dividing by it.
constexpr const char *VERTEX_SOURCE = R"(#version 120
attribute vec4 qPosition;
attribute vec4 qDiffuse;
attribute vec4 qSpecular;
attribute vec2 qTex0;
attribute vec2 qTex1;
uniform vec2 qScreen;
void main() {
  // Screen pixels to clip space with pixel centres on whole coordinates and
  // y downwards; multiplying through by w keeps textures perspective-correct.
  // Moving everything up and left by a fraction of a pixel makes a centre
  // lying exactly on an edge belong to the shape on its right and below it,
  // so shapes sharing an edge touch without overlap and a rectangle from 0
  // to n covers pixels 0 to n - 1.
  const float nudge = 1.0 / 128.0;
  float w = qPosition.w != 0.0 ? 1.0 / qPosition.w : 1.0;
  vec2 ndc = vec2((qPosition.x - nudge + 0.5) * 2.0 / qScreen.x - 1.0,
                  1.0 - (qPosition.y - nudge + 0.5) * 2.0 / qScreen.y);
  gl_Position = vec4(ndc, qPosition.z * 2.0 - 1.0, 1.0) * w;
  // Colours arrive as the bytes of 0xAARRGGBB in memory order: B, G, R, A.
  gl_FrontColor = qDiffuse.zyxw;
  gl_FrontSecondaryColor = qSpecular.zyxw;
  gl_TexCoord[0] = vec4(qTex0, 0.0, 1.0);
  gl_TexCoord[1] = vec4(qTex1, 0.0, 1.0);
}
)";

// GLSL expression for one stage argument. A texture argument names the texel variable of its own
// stage, which Fragment_Source declares before using the expression. Unknown selectors become
// opaque white, which leaves the other side of a multiplication unchanged.
std::string Argument(const uint32_t argument, const uint32_t stage) {
  std::string source;
  switch (argument & Texture_Arg::SELECT_MASK) {
    case Texture_Arg::DIFFUSE: source = "gl_Color"; break;
    case Texture_Arg::CURRENT: source = "current"; break;
    case Texture_Arg::TEXTURE: source = "texel" + std::to_string(stage); break;
    case Texture_Arg::TFACTOR: source = "qFactor"; break;
    case Texture_Arg::SPECULAR: source = "gl_SecondaryColor"; break;
    default: source = "vec4(1.0)"; break;
  }
  // Spreads alpha over all four channels: texel0 becomes vec4(texel0.a).
  if ((argument & Texture_Arg::ALPHA_REPLICATE) != 0) {
    return "vec4(" + source + ".a)";
  }
  return source;
}

// The expression of an operation on two arguments; unknown operations
// pass the first argument through.
std::string Operation(const uint32_t op, const std::string &a1, const std::string &a2) {
  switch (static_cast<Texture_Op>(op)) {
    case Texture_Op::Select_Arg2: return a2;
    case Texture_Op::Modulate: return "(" + a1 + " * " + a2 + ")";
    // The factor 4 does the work of expanding both sides from 0..1 to -1..1, since (2a - 1)(2b -
    // 1) = 4(a - 0.5)(b - 0.5). Two vectors of (0.5, 0.5, 1.0) give 4 * 0.25 = 1.
    case Texture_Op::Dot_Product3:
      return "vec4(clamp(4.0 * dot(" + a1 + ".rgb - 0.5, " + a2 + ".rgb - 0.5), 0.0, 1.0))";
    default: return a1;
  }
}

// Writes the stages as a chain on the variable current, which starts as the diffuse colour. With
// stage 0 disabled the diffuse colour goes straight on to specular and fog.
std::string Fragment_Source(const std::array<uint32_t, Gl_Program_Cache::STAGES * 7 + 3> &key) {
  const uint32_t fvf = key[Gl_Program_Cache::STAGES * KEY_STAGE_FIELDS];
  const bool fog = key[Gl_Program_Cache::STAGES * KEY_STAGE_FIELDS + 1] != 0;
  const bool specular = key[Gl_Program_Cache::STAGES * KEY_STAGE_FIELDS + 2] != 0;
  const uint32_t pairs = (fvf & Fvf::TEX_COUNT_MASK) >> Fvf::TEX_COUNT_SHIFT;
  std::string s = "#version 120\nuniform sampler2D qSampler0;\nuniform sampler2D qSampler1;\n"
                  "uniform vec4 qFactor;\nuniform vec3 qFogColour;\nvoid main() {\n"
                  "  vec4 current = gl_Color;\n";
  for (uint32_t stage = 0; stage < Gl_Program_Cache::STAGES; ++stage) {
    const uint32_t *const f = key.data() + stage * KEY_STAGE_FIELDS;
    if (f[0] == static_cast<uint32_t>(Texture_Op::Disable)) {
      break;  // a disabled stage ends the cascade
    }
    const std::string n = std::to_string(stage);
    // A coordinate set the vertex format does not carry samples the texture at its origin: set 1
    // with a single pair gives vec2(0.0).
    const std::string coordinates =
        f[6] < pairs ? "gl_TexCoord[" + std::to_string(f[6]) + "].st" : "vec2(0.0)";
    s += "  vec4 texel" + n + " = texture2D(qSampler" + n + ", " + coordinates + ");\n";
    if (f[0] == static_cast<uint32_t>(Texture_Op::Dot_Product3)) {
      // The dot product fills every channel, alpha included.
      s += "  current = " + Operation(f[0], Argument(f[1], stage), Argument(f[2], stage)) + ";\n";
      continue;
    }
    // The colour waits in its own variable until alpha is done, so both operations read the result
    // of the stage before. Writing current.rgb at once would feed the new colour to an alpha
    // operation that takes a dot product of current.
    s += "  vec3 colour" + n + " = " +
         Operation(f[0], Argument(f[1], stage), Argument(f[2], stage)) + ".rgb;\n";
    // With the alpha operation disabled, alpha passes through from the previous stage, or from the
    // diffuse colour at stage 0.
    if (f[3] != static_cast<uint32_t>(Texture_Op::Disable)) {
      s += "  current.a = " + Operation(f[3], Argument(f[4], stage), Argument(f[5], stage)) +
           ".a;\n";
    }
    s += "  current.rgb = colour" + n + ";\n";
  }
  // Specular comes before fog so that fog covers the highlights too. The sum is capped first: 0.8
  // + 0.5 becomes 1.0, and half fog towards black then leaves 0.5, not 0.65.
  if (specular) {
    s += "  current.rgb = min(current.rgb + gl_SecondaryColor.rgb, 1.0);\n";
  }
  if (fog) {
    // The specular alpha is the fog factor: 1 no fog, 0 all fog colour.
    s += "  current.rgb = mix(qFogColour, current.rgb, gl_SecondaryColor.a);\n";
  }
  return s + "  gl_FragColor = current;\n}\n";
}

// On success the caller owns the shader in out; on failure it is already deleted, out is 0 and
// error holds the log.
bool Compile(const GLenum type, const std::string &source, GLuint &out, std::string &error) {
  out = glCreateShader(type);
  const char *const text = source.c_str();
  glShaderSource(out, 1, &text, nullptr);
  glCompileShader(out);
  GLint ok = GL_FALSE;
  glGetShaderiv(out, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) {
    return true;
  }
  GLint length = 0;
  glGetShaderiv(out, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so that the log reads as an empty string when the driver reports no
  // length.
  std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(out, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string("shader: ") + log.data();
  glDeleteShader(out);
  out = 0;
  return false;
}

}  // namespace

Gl_Program_Cache::~Gl_Program_Cache() {
  for (const auto &[key, program] : programs) {
    glDeleteProgram(program.name);
  }
}

// Must fill the fields in the order Fragment_Source reads them. The factor and fog colours stay
// out because they are uniforms; a new colour needs no new program.
Gl_Program_Cache::Key Gl_Program_Cache::Key_Of(const Device_State &state) {
  Key key{};
  for (uint32_t stage = 0; stage < STAGES; ++stage) {
    uint32_t *const f = key.data() + stage * KEY_STAGE_FIELDS;
    f[0] = state.Stage(stage, Texture_Stage_State::Colour_Op);
    f[1] = state.Stage(stage, Texture_Stage_State::Colour_Arg1);
    f[2] = state.Stage(stage, Texture_Stage_State::Colour_Arg2);
    f[3] = state.Stage(stage, Texture_Stage_State::Alpha_Op);
    f[4] = state.Stage(stage, Texture_Stage_State::Alpha_Arg1);
    f[5] = state.Stage(stage, Texture_Stage_State::Alpha_Arg2);
    f[6] = state.Stage(stage, Texture_Stage_State::Tex_Coord_Index);
  }
  key[STAGES * KEY_STAGE_FIELDS] = state.fvf;
  // Reduced to 0 or 1, so that different non-zero values share one program.
  key[STAGES * KEY_STAGE_FIELDS + 1] = state.Render(Render_State::Fog_Enable) != 0 ? 1 : 0;
  key[STAGES * KEY_STAGE_FIELDS + 2] = state.Render(Render_State::Specular_Enable) != 0 ? 1 : 0;
  return key;
}

// The returned pointer stays valid while further programs are added, because map entries do not
// move. A failed build is not stored, so the same states are tried again on the next call.
const Gl_Program *Gl_Program_Cache::Program_For(const Device_State &state) {
  const Key key = Key_Of(state);
  const auto found = programs.find(key);
  if (found != programs.end()) {
    return &found->second;
  }
  Gl_Program program;
  if (!Build(key, program)) {
    return nullptr;
  }
  return &programs.emplace(key, program).first->second;
}

bool Gl_Program_Cache::Build(const Key &key, Gl_Program &out) {
  GLuint vertex = 0;
  GLuint fragment = 0;
  if (!Compile(GL_VERTEX_SHADER, VERTEX_SOURCE, vertex, error)) {
    return false;
  }
  if (!Compile(GL_FRAGMENT_SHADER, Fragment_Source(key), fragment, error)) {
    // Compile has already removed the failed fragment shader; only the vertex shader is left to
    // release.
    glDeleteShader(vertex);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Attribute places take effect only at linking, so they are bound before it. Fixed places let
  // one vertex attribute set-up serve every program.
  glBindAttribLocation(program, GL_ATTRIBUTE_POSITION, "qPosition");
  glBindAttribLocation(program, GL_ATTRIBUTE_DIFFUSE, "qDiffuse");
  glBindAttribLocation(program, GL_ATTRIBUTE_SPECULAR, "qSpecular");
  glBindAttribLocation(program, GL_ATTRIBUTE_TEX0, "qTex0");
  glBindAttribLocation(program, GL_ATTRIBUTE_TEX1, "qTex1");
  glLinkProgram(program);
  // Attached shaders are only marked here and go away together with the program, so no shader
  // names need keeping.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "program link failed";
    glDeleteProgram(program);
    return false;
  }
  // Filled only after a good link. A uniform the program does not use, such as qFogColour without
  // fog, gets place -1, which GL ignores when a value is set.
  out.name = program;
  out.screen = glGetUniformLocation(program, "qScreen");
  out.factor = glGetUniformLocation(program, "qFactor");
  out.fogColour = glGetUniformLocation(program, "qFogColour");
  out.samplers[0] = glGetUniformLocation(program, "qSampler0");
  out.samplers[1] = glGetUniformLocation(program, "qSampler1");
  return true;
}

}  // namespace platform
