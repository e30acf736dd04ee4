/*
 * Packs, blends and scales four-channel colours, and stores unit normals in the same 32 bits. The
 * helpers work on one channel at a time and mask to its low byte, so an out-of-range result wraps
 * but cannot spill into its neighbour.
 */
#include "v/Rasteriser/DirectX_8/Colour.h"

#include "core/Text_File_Parser.h"

#include <cmath>

namespace {

// 1/255 and 1/127 as the single-precision constants the engine blends and
// decodes with, so results agree bit for bit on every machine.
constexpr float ONE_OVER_255 = 0.003921569f;
constexpr float ONE_OVER_127 = 0.007874016f;
// Components below -2/255 take the negative half of the code.
constexpr float NEGATIVE_THRESHOLD = -0.007843138f;

uint32_t Encode_Component(const float v) {
  // Truncation turns small negatives into 0, so down to the threshold they share code 128 with
  // zero. Below it, -0.5 gives inner 63.5, cut to 63, and code 64; -1 gives code 0. Components are
  // expected within -1..+1, since the mask wraps anything further out.
  if (v < NEGATIVE_THRESHOLD) {
    const float inner = 127.0f - 127.0f * (v + 1.0f);
    return static_cast<uint32_t>(127 - static_cast<int32_t>(inner)) & 0xFFu;
  }
  const float scaled = 127.0f * v;
  return static_cast<uint32_t>(128 + static_cast<int32_t>(scaled)) & 0xFFu;
}

float Decode_Component(const uint32_t c) {
  const int32_t byte = static_cast<int32_t>(c & 0xFFu);
  // Codes 127 and 128 both decode to zero.
  return byte >= 128 ? static_cast<float>(byte - 128) * ONE_OVER_127 : static_cast<float>(byte - 127) * ONE_OVER_127;
}

uint32_t Blend_Channel(const uint32_t a, const uint32_t b, const float t) {
  const float ak = static_cast<float>(a & 0xFFu) * ONE_OVER_255;
  const float bk = static_cast<float>(b & 0xFFu) * ONE_OVER_255;
  const float blended = (ak + t * (bk - ak)) * 255.0f;
  // Rounds to nearest instead of truncating: 0 and 200 at t = 0.25 give 50.
  return static_cast<uint32_t>(std::lrint(blended)) & 0xFFu;
}

uint32_t Scale_Channel(const uint32_t c, const uint32_t factor) {
  // Factor 128 takes 255 to 191 and 0 to 63. The shift rounds down, so negative codes round away
  // from zero and positive ones towards it.
  if (c >= 128) {
    return 128 + (((c - 128) * factor) >> 8);
  }
  return (127 * 256 - (127 - c) * factor) >> 8;
}

}  // namespace

Colour &Colour::Set_RGB(const uint32_t r, const uint32_t g, const uint32_t b) {
  argb = (r & 0xFFu) << 16 | (g & 0xFFu) << 8 | (b & 0xFFu);
  return *this;
}

Colour &Colour::Set_ARGB(const uint32_t a, const uint32_t r, const uint32_t g, const uint32_t b) {
  argb = (a & 0xFFu) << 24 | (r & 0xFFu) << 16 | (g & 0xFFu) << 8 | (b & 0xFFu);
  return *this;
}

Colour &Colour::From_Normal(const Vec3<float> &normal) {
  argb = Encode_Component(normal.x) << 16 | Encode_Component(normal.y) << 8 | Encode_Component(normal.z);
  return *this;
}

void Colour::To_Normal(Vec3<float> &normal) const {
  normal.x = Decode_Component(argb >> 16);
  normal.y = Decode_Component(argb >> 8);
  normal.z = Decode_Component(argb);
}

Colour &Colour::Lerp(const Colour a, const Colour b, const float t) {
  argb = Blend_Channel(a.argb >> 24, b.argb >> 24, t) << 24 | Blend_Channel(a.argb >> 16, b.argb >> 16, t) << 16 |
         Blend_Channel(a.argb >> 8, b.argb >> 8, t) << 8 | Blend_Channel(a.argb, b.argb, t);
  return *this;
}

Colour &Colour::Lerp_RGB(const Colour a, const Colour b, const float t) {
  argb = Blend_Channel(a.argb >> 16, b.argb >> 16, t) << 16 | Blend_Channel(a.argb >> 8, b.argb >> 8, t) << 8 |
         Blend_Channel(a.argb, b.argb, t);
  return *this;
}

Colour &Colour::Scale_Signed(const uint8_t factor) {
  argb = Scale_Channel((argb >> 16) & 0xFFu, factor) << 16 | Scale_Channel((argb >> 8) & 0xFFu, factor) << 8 |
         Scale_Channel(argb & 0xFFu, factor);
  return *this;
}

bool Colour::Read_Text(Text_File_Parser &parser) {
  uint32_t channels[4] = {};
  for (uint32_t &channel : channels) {
    if (parser.Peek_Character() == '\0') {
      return false;
    }
    int32_t number = 0;
    parser.Read_Int(number, CONSUME);
    // Compared unsigned, so negative numbers are out of range too.
    if (static_cast<uint32_t>(number) > 255) {
      return false;
    }
    channel = static_cast<uint32_t>(number);
  }
  // Stored after all four numbers have passed, which keeps the old colour on failure. "255 16 32
  // 48" becomes 0xFF102030.
  Set_ARGB(channels[0], channels[1], channels[2], channels[3]);
  return true;
}
