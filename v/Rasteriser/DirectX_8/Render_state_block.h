#pragma once

#include "platform/Render_Types.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace platform {
class Render_Device;
class Render_Texture;
}

class Cached_texture;
class Driver_dynamic_texture;
class Texture_cache;
class Material_description;

namespace DirectX_8 {

class Driver;

// One texture stage of a render-state block. Values are the device's.
struct Texture_stage {
  Cached_texture *texture = nullptr;  // a counted reference of the block
  Driver_dynamic_texture *source = nullptr;  // borrowed
  uint32_t colourArg1 = platform::Texture_Arg::DIFFUSE;
  uint32_t colourArg2 = platform::Texture_Arg::DIFFUSE;
  uint32_t colourOp = static_cast<uint32_t>(platform::Texture_Op::Disable);
  uint32_t alphaArg1 = platform::Texture_Arg::DIFFUSE;
  uint32_t alphaArg2 = platform::Texture_Arg::DIFFUSE;
  uint32_t alphaOp = static_cast<uint32_t>(platform::Texture_Op::Disable);
  uint32_t texCoordIndex = 0;
  uint32_t mipFilter = static_cast<uint32_t>(platform::Texture_Filter::None);
  uint32_t filter = static_cast<uint32_t>(platform::Texture_Filter::Point);  // minification and magnification

  bool Same_Use(const Texture_stage &other) const;
};

// The device states of one material: ten render states and up to eight
// texture stages, sent by difference against the driver's copy so that a
// change of material costs only what differs. Copies take a reference on
// every stage texture; a block drops its references only through
// Release_Textures or Reset with the cache.
class Render_state_block {
 public:
  static constexpr uint32_t STAGE_COUNT = platform::MAX_TEXTURE_STAGES;

  Render_state_block() { Set_Defaults(); }
  Render_state_block(const Render_state_block &other) { Copy_From(other); }
  Render_state_block &operator=(const Render_state_block &other);
  ~Render_state_block() = default;

  // Every field to its default; stage textures are released with the cache
  // when one is given, else only forgotten.
  void Reset(Texture_cache *cache);
  // Reset, then the states that the description asks for; textures come
  // through the cache.
  void Build(const Material_description &description, const Driver &driver, Texture_cache &cache);
  // The header alone from a description's flags: depth, alpha test, fog
  // and the darkening blend.
  void Build_Header(uint32_t flags, const Driver &driver);
  void Set_Colour_Op(uint32_t stage, uint32_t arg1, uint32_t op, uint32_t arg2);
  void Set_Alpha_Op(uint32_t stage, uint32_t arg1, uint32_t op, uint32_t arg2);
  void Set_Blending(uint32_t source, uint32_t destination);
  // Stages 0 to n-1 from the list, the one after them disabled. The
  // block's own stage textures are expected to be released already.
  void Set_Stages(std::initializer_list<Texture_stage> list);
  void Release_Textures(Texture_cache &cache);

  // Sends to the device what differs between this block and cached, and
  // makes cached equal to it; references move with the textures.
  void Apply(platform::Render_Device &device, Render_state_block &cached, Texture_cache *cache) const;
  // Sends every state of all eight stages.
  void Apply_All(platform::Render_Device &device) const;
  // Equal header and count, and every used stage alike in texture, source,
  // coordinate set and operations (filters are not compared).
  bool Same_State(const Render_state_block &other) const;

  uint32_t zEnable = 1;
  uint32_t zWriteEnable = 1;
  uint32_t zFunc = static_cast<uint32_t>(platform::Compare::Less_Equal);
  uint32_t alphaTestEnable = 0;
  uint32_t alphaBlendEnable = 0;
  uint32_t srcBlend = static_cast<uint32_t>(platform::Blend::One);
  uint32_t destBlend = static_cast<uint32_t>(platform::Blend::Zero);
  uint32_t shadeMode = static_cast<uint32_t>(platform::Shade::Gouraud);
  uint32_t lighting = 0;
  uint32_t fogEnable = 0;
  uint32_t stageCount = 1;
  std::array<Texture_stage, STAGE_COUNT> stages{};

 private:
  void Set_Defaults();
  void Copy_From(const Render_state_block &other);
  void Build_Stage(uint32_t index, const Material_description &description, uint32_t layerIndex,
                   const Driver &driver, Texture_cache &cache);
};

// The mip filter every textured stage takes from the options.
uint32_t Option_Mip_Filter(const Driver &driver);
// The device texture behind a stage, or none.
const platform::Render_Texture *Stage_Device_Texture(const Texture_stage &stage);

}  // namespace DirectX_8
