#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace platform {

class Device_State;

// One linked program of the texture-stage set-up it was built for, with
// the places of its uniforms.
struct Gl_Program {
  uint32_t name = 0;
  int32_t screen = -1;     // vec2: back-buffer width and height in pixels
  int32_t factor = -1;     // vec4: the TFACTOR colour
  int32_t fogColour = -1;  // vec3
  std::array<int32_t, 2> samplers{-1, -1};
};

// Vertex attribute places shared by every program.
enum Gl_Attribute : uint32_t {
  GL_ATTRIBUTE_POSITION = 0,
  GL_ATTRIBUTE_DIFFUSE = 1,
  GL_ATTRIBUTE_SPECULAR = 2,
  GL_ATTRIBUTE_TEX0 = 3,
  GL_ATTRIBUTE_TEX1 = 4,
};

// The device's fixed texture-stage pipeline written as GLSL 1.20 programs:
// one program per distinct combination of the two stages' operations,
// arguments and coordinate sets, the vertex format, fog and specular, made
// on first use and kept for the device's life.
class Gl_Program_Cache {
 public:
  // Stages the programs combine.
  static constexpr uint32_t STAGES = 2;

  Gl_Program_Cache() = default;
  ~Gl_Program_Cache();
  Gl_Program_Cache(const Gl_Program_Cache &) = delete;
  Gl_Program_Cache &operator=(const Gl_Program_Cache &) = delete;

  // The program for the device's current states; null when it cannot be
  // built (the draw is then refused).
  const Gl_Program *Program_For(const Device_State &state);
  // The last failure to build, for diagnosis.
  const std::string &Error() const { return error; }

 private:
  // Colour op, arg1, arg2, alpha op, arg1, arg2, coordinate set per stage;
  // then vertex format, fog, specular.
  using Key = std::array<uint32_t, STAGES * 7 + 3>;

  static Key Key_Of(const Device_State &state);
  bool Build(const Key &key, Gl_Program &out);

  std::map<Key, Gl_Program> programs;
  std::string error;
};

}  // namespace platform
