#pragma once

#include "core/Vec3.h"

#include <cstdint>

class Text_File_Parser;

// The one colour value of the engine, laid out as the device takes it:
// 0xAARRGGBB. Besides plain colours it carries unit normals, one signed byte
// per component in an excess code split at the middle (bytes 128..255 are
// 0..+1, bytes 0..127 are -1..0, each step 1/127), for bump mapping and the
// landscape's light textures.
class Colour {
 public:
  constexpr Colour() = default;
  constexpr explicit Colour(const uint32_t value) : argb(value) {}

  // Arguments keep their low byte only.
  Colour &Set_RGB(uint32_t r, uint32_t g, uint32_t b);
  Colour &Set_ARGB(uint32_t a, uint32_t r, uint32_t g, uint32_t b);

  // x, y, z into red, green, blue; alpha 0.
  Colour &From_Normal(const Vec3<float> &normal);
  void To_Normal(Vec3<float> &normal) const;

  // Per-channel blend a + t (b - a) without clamping t: outside [0, 1] each
  // channel extrapolates and wraps to its low byte. Lerp_RGB leaves alpha 0.
  Colour &Lerp(Colour a, Colour b, float t);
  Colour &Lerp_RGB(Colour a, Colour b, float t);

  // Pulls a normal-coded colour towards zero by factor/256; each channel
  // stays on its side of zero. Alpha becomes 0.
  Colour &Scale_Signed(uint8_t factor);

  // Four integers alpha, red, green, blue from the parser's current line.
  // False, the colour unchanged, when one is missing or outside 0..255.
  bool Read_Text(Text_File_Parser &parser);

  uint8_t Get_Alpha() const { return static_cast<uint8_t>(argb >> 24); }
  uint8_t Get_Red() const { return static_cast<uint8_t>(argb >> 16); }
  uint8_t Get_Green() const { return static_cast<uint8_t>(argb >> 8); }
  uint8_t Get_Blue() const { return static_cast<uint8_t>(argb); }

  bool operator==(const Colour &other) const = default;

  // The named colours, all with alpha 0: a user that needs them opaque sets
  // the alpha byte itself. Constant-initialised, so they hold their values
  // before any code runs.
  static const Colour Black;
  static const Colour White;
  static const Colour Grey;
  static const Colour Red;
  static const Colour Green;
  static const Colour Blue;
  static const Colour Cyan;
  static const Colour Magenta;
  static const Colour Yellow;
  static const Colour Brown;
  static const Colour Purple;
  static const Colour Orange;

  uint32_t argb = 0;
};

inline constexpr Colour Colour::Black{0x00000000u};
inline constexpr Colour Colour::White{0x00FFFFFFu};
inline constexpr Colour Colour::Grey{0x00969696u};
inline constexpr Colour Colour::Red{0x00FF0000u};
inline constexpr Colour Colour::Green{0x0000FF00u};
inline constexpr Colour Colour::Blue{0x000000FFu};
inline constexpr Colour Colour::Cyan{0x0000FFFFu};
inline constexpr Colour Colour::Magenta{0x00FF00FFu};
inline constexpr Colour Colour::Yellow{0x00FFFF00u};
inline constexpr Colour Colour::Brown{0x00802525u};
inline constexpr Colour Colour::Purple{0x00E618FFu};
inline constexpr Colour Colour::Orange{0x00FF6F1Du};
