/*
 * Turns a material description into a fixed set of device states and sends them to the device.
 * Build resets the block, sets the header from the flags and then fills one texture stage per
 * layer; the stages come after the header and may override its alpha test, blending and depth
 * write. Apply compares the block with a copy of what the device holds and updates both. Stage
 * textures are counted references, so copying, rebinding and resetting have to keep the cache's
 * counts in step, while dynamic sources are only borrowed.
 */
#include "v/Rasteriser/DirectX_8/Render_state_block.h"

#include "platform/Render_Device.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Texture.h"
#include "v/Rasteriser/DirectX_8/Driver_dynamic_texture.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/Texture_cache.h"

#include <algorithm>

namespace DirectX_8 {

namespace {

using platform::Texture_Stage_State;
namespace Stage_Arg = platform::Texture_Arg;

constexpr uint32_t State_Value(const auto value) { return static_cast<uint32_t>(value); }

const uint32_t OP_DISABLE = State_Value(platform::Texture_Op::Disable);
const uint32_t OP_MODULATE = State_Value(platform::Texture_Op::Modulate);
const uint32_t OP_SELECT_ARG1 = State_Value(platform::Texture_Op::Select_Arg1);
const uint32_t BLEND_SRC_ALPHA = State_Value(platform::Blend::Src_Alpha);
const uint32_t BLEND_INV_SRC_ALPHA = State_Value(platform::Blend::Inv_Src_Alpha);
const uint32_t FILTER_LINEAR = State_Value(platform::Texture_Filter::Linear);

// The cached value stands for what the device holds, so both change together here. A state set on
// the device by another path would leave cached stale, and a needed send would then be skipped.
void Send_If_Changed(platform::Render_Device &device, const platform::Render_State state, const uint32_t wanted,
                     uint32_t &cached) {
  if (wanted != cached) {
    device.Set_Render_State(state, wanted);
    cached = wanted;
  }
}

// The same filter for one state of one stage; cached must be the field of that same stage in the
// device's copy.
void Send_If_Changed(platform::Render_Device &device, const uint32_t stage, const Texture_Stage_State state,
                     const uint32_t wanted, uint32_t &cached) {
  if (wanted != cached) {
    device.Set_Texture_Stage_State(stage, state, wanted);
    cached = wanted;
  }
}

// A default stage has colour operation Disable, which ends the device's chain of texture stages at
// that point.
Texture_stage Disabled_Stage() { return Texture_stage{}; }

}  // namespace

// Compares textures and sources by pointer, not by content. Filters are left out, so two stages
// that match here can still make Apply send a filter change.
bool Texture_stage::Same_Use(const Texture_stage &other) const {
  return texture == other.texture && source == other.source && texCoordIndex == other.texCoordIndex &&
         colourArg1 == other.colourArg1 && colourArg2 == other.colourArg2 && colourOp == other.colourOp &&
         alphaArg1 == other.alphaArg1 && alphaArg2 == other.alphaArg2 && alphaOp == other.alphaOp;
}

// A counted texture takes precedence over a dynamic source when a stage has both.
const platform::Render_Texture *Stage_Device_Texture(const Texture_stage &stage) {
  const Rasteriser_texture *made = nullptr;
  if (stage.texture != nullptr) {
    made = stage.texture->Texture();
  } else if (stage.source != nullptr) {
    made = stage.source->Get_Texture();
  }
  // The cast yields null both for a stage with nothing to show and for a texture of another class,
  // and the caller then binds no texture.
  const auto *texture = dynamic_cast<const Texture *>(made);
  return texture != nullptr ? texture->Device_Texture() : nullptr;
}

// Only the exact value 1 switches an option on. With mipmaps off the answer is Point, not None;
// anisotropic filtering needs the option and the device capability together, and otherwise falls
// back to linear.
uint32_t Option_Mip_Filter(const Driver &driver) {
  const Engine_options &options = driver.Options();
  if (options.enable_mipmaps.Get() != 1) {
    return State_Value(platform::Texture_Filter::Point);
  }
  if (options.enable_anisotropic_mipmaps.Get() == 1 &&
      (driver.Caps().rasterCaps & platform::Raster_Caps::ANISOTROPY) != 0) {
    return State_Value(platform::Texture_Filter::Anisotropic);
  }
  return FILTER_LINEAR;
}

Render_state_block &Render_state_block::operator=(const Render_state_block &other) {
  // Without this test a self-assignment would add a second reference to each stage texture, with
  // no release to match it.
  if (this != &other) {
    Copy_From(other);
  }
  return *this;
}

// Overwrites the stage pointers without releasing what they held, so a block that already owns
// textures must release them before it is assigned to.
void Render_state_block::Copy_From(const Render_state_block &other) {
  zEnable = other.zEnable;
  zWriteEnable = other.zWriteEnable;
  zFunc = other.zFunc;
  alphaTestEnable = other.alphaTestEnable;
  alphaBlendEnable = other.alphaBlendEnable;
  srcBlend = other.srcBlend;
  destBlend = other.destBlend;
  shadeMode = other.shadeMode;
  lighting = other.lighting;
  fogEnable = other.fogEnable;
  stageCount = other.stageCount;
  stages = other.stages;
  // Runs over the whole array and not just the used stages, because Release_Textures also walks
  // the whole array and the two must balance.
  for (const Texture_stage &stage : stages) {
    if (stage.texture != nullptr) {
      Texture_cache::Add_Reference(*stage.texture);
    }
  }
}

void Render_state_block::Reset(Texture_cache *const cache) {
  // The release has to come before the defaults, which overwrite the only pointers to the counted
  // textures.
  if (cache != nullptr) {
    Release_Textures(*cache);
  }
  Set_Defaults();
}

// Forgets the stage textures without touching their counts; Reset does the releasing first when it
// has a cache.
void Render_state_block::Set_Defaults() {
  zEnable = 1;
  zWriteEnable = 1;
  zFunc = State_Value(platform::Compare::Less_Equal);
  alphaTestEnable = 0;
  alphaBlendEnable = 0;
  srcBlend = State_Value(platform::Blend::One);
  destBlend = State_Value(platform::Blend::Zero);
  shadeMode = State_Value(platform::Shade::Gouraud);
  lighting = 0;
  fogEnable = 0;
  stageCount = 1;
  stages.fill(Disabled_Stage());
  // Stage 0 is the one stage that starts enabled, in line with the stage count of 1; both of its
  // arguments are the vertex colour.
  stages[0].colourOp = OP_MODULATE;
}

void Render_state_block::Release_Textures(Texture_cache &cache) {
  for (Texture_stage &stage : stages) {
    cache.Release(stage.texture);
  }
}

void Render_state_block::Set_Colour_Op(const uint32_t stage, const uint32_t arg1, const uint32_t op,
                                       const uint32_t arg2) {
  stages[stage].colourArg1 = arg1;
  stages[stage].colourOp = op;
  stages[stage].colourArg2 = arg2;
}

void Render_state_block::Set_Alpha_Op(const uint32_t stage, const uint32_t arg1, const uint32_t op,
                                      const uint32_t arg2) {
  stages[stage].alphaArg1 = arg1;
  stages[stage].alphaOp = op;
  stages[stage].alphaArg2 = arg2;
}

// Also switches blending on. Nothing but the defaults switches it off again, so the last call
// during a build decides the factors.
void Render_state_block::Set_Blending(const uint32_t source, const uint32_t destination) {
  srcBlend = source;
  destBlend = destination;
  alphaBlendEnable = 1;
}

// The list's stages are plain copies that carry no count of their own, so the block adds a
// reference for each texture it stores. Entries beyond STAGE_COUNT are dropped.
void Render_state_block::Set_Stages(const std::initializer_list<Texture_stage> list) {
  uint32_t n = 0;
  for (const Texture_stage &stage : list) {
    if (n == STAGE_COUNT) {
      break;
    }
    stages[n] = stage;
    if (stage.texture != nullptr) {
      Texture_cache::Add_Reference(*stage.texture);
    }
    ++n;
  }
  stageCount = n;
  if (n < STAGE_COUNT) {
    stages[n] = Disabled_Stage();
  }
}

// Needs no prepared block: the reset releases the old textures and restores the defaults on which
// the header and stage steps rely.
void Render_state_block::Build(const Material_description &description, const Driver &driver,
                               Texture_cache &cache) {
  Reset(&cache);
  Build_Header(description.flags, driver);
  // Takes the smallest of the three so that neither the layer array nor the stage array is
  // overrun. A count of 3 with enough layers fills stages 0 to 2 and leaves stage 3 disabled.
  stageCount = std::min<uint32_t>({description.layer_count, STAGE_COUNT,
                                   static_cast<uint32_t>(description.layers.size())});
  for (uint32_t i = 0; i < stageCount; ++i) {
    Build_Stage(i, description, i, driver, cache);
  }
  // Matters for a description without layers: the defaults leave stage 0 modulating, and this
  // turns it off.
  if (stageCount < STAGE_COUNT) {
    stages[stageCount] = Disabled_Stage();
  }
}

// Assumes default values in the block. It never sets the depth comparison back to Less_Equal nor
// switches blending off, so on a used block those would carry over from the earlier material.
void Render_state_block::Build_Header(const uint32_t f, const Driver &driver) {
  zWriteEnable = (f & Material_description::DEPTH_WRITE) != 0 ? 1 : 0;
  if ((f & Material_description::DEPTH_WRITE) != 0) {
    zEnable = 1;
    // Depth writes happen only while the depth unit is enabled, so writing without testing keeps
    // it on and lets every pixel pass instead.
    if ((f & Material_description::DEPTH_TEST) == 0) {
      zFunc = State_Value(platform::Compare::Always);
    }
  } else {
    zEnable = (f & Material_description::DEPTH_TEST) != 0 ? 1 : 0;
  }
  // A first setting only; each stage whose texture is in place decides the alpha test anew.
  alphaTestEnable = (f & (Material_description::TEXTURE_ALPHA | Material_description::ALPHA_TEST)) != 0 ? 1 : 0;
  fogEnable = (f & Material_description::FOG) != 0 ? 1 : 0;
  if ((f & Material_description::DARKEN) != 0) {
    const platform::Device_Caps &caps = driver.Caps();
    // With both capabilities the result is the destination times one minus the source: a source of
    // 0.25 over 0.8 gives 0.6. Without them the factors Zero and One leave the picture unchanged.
    const bool inverse = (caps.destBlendCaps & platform::Blend_Caps::INV_SRC_COLOUR) != 0 &&
                         (caps.srcBlendCaps & platform::Blend_Caps::ZERO) != 0;
    Set_Blending(State_Value(platform::Blend::Zero),
                 inverse ? State_Value(platform::Blend::Inv_Src_Colour) : State_Value(platform::Blend::One));
  }
}

// Fills one stage, but also changes blending, alpha test and depth write for the whole block, so
// with several layers the later ones have the last word. The coordinate set stays 0 for every
// stage built here.
void Render_state_block::Build_Stage(const uint32_t index, const Material_description &description,
                                     const uint32_t layerIndex, const Driver &driver, Texture_cache &cache) {
  const Material_layer &layer = description.layers[layerIndex];
  Texture_stage &stage = stages[index];
  // Overwrites the pointer without a release, which is right only because Build has already
  // released the old textures.
  stage = Texture_stage{};
  if ((layer.layer_flags & Material_layer::TEXTURED) != 0) {
    if ((layer.layer_flags & Material_layer::OWN_TEXTURE) != 0) {
      stage.texture = layer.texture;
      if (stage.texture != nullptr) {
        // The layer keeps its own reference, so the block takes another one. The result of Load
        // further down is stored without this step, as a reference already counted for the block.
        Texture_cache::Add_Reference(*stage.texture);
      }
    } else if (layer.dynamic_texture != nullptr) {
      stage.source = layer.dynamic_texture;
    } else {
      int32_t kind = static_cast<int32_t>(layer.texture_kind);
      // Bordered beats terrain, and terrain replaces every kind except a normal map, which keeps
      // its own.
      if (description.bordered_textures != 0) {
        kind = MIP_KIND_BORDERED;
      } else if (description.terrain_texture != 0 && kind != MIP_KIND_NORMAL_MAP) {
        kind = MIP_KIND_LIMITED;
      }
      stage.texture = cache.Load(layer.name, (description.flags & Material_description::MIPMAPS) != 0 ? 1 : 0,
                                 kind, FORMAT_CLASS_ANY, static_cast<int32_t>(description.texture_size_class));
      if (stage.texture == nullptr) {
        // An untextured stage that still shows the vertex colour.
        stage.colourArg1 = Stage_Arg::DIFFUSE;
        stage.colourOp = OP_MODULATE;
        stage.colourArg2 = Stage_Arg::DIFFUSE;
        // Leaves early, so the filters keep their defaults and the alpha test stays as the header
        // set it.
        return;
      }
    }
    alphaTestEnable = 0;
    stage.colourArg1 = Stage_Arg::TEXTURE;
    stage.colourOp = OP_MODULATE;
    const Engine_options &options = driver.Options();
    // Water comes before the general alpha case and overrides the header's depth write, so the
    // surface does not hide what is drawn behind it later. At detail level 0 it is treated like
    // any other material.
    if (description.water_surface != 0 && options.water_detail_level.Get() > 0) {
      Set_Blending(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
      alphaTestEnable = 0;
      zWriteEnable = 0;
      Set_Alpha_Op(index, Stage_Arg::TEXTURE, OP_MODULATE, Stage_Arg::DIFFUSE);
    } else if ((description.flags & Material_description::TEXTURE_ALPHA) != 0) {
      Set_Blending(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
      // With texture alpha 0.5 and vertex alpha 0.5, modulating gives 0.25, while selecting the
      // first argument gives 0.5 and ignores the vertex.
      const bool modulate = (layer.layer_flags & Material_layer::MODULATE_ALPHA) != 0;
      Set_Alpha_Op(index, Stage_Arg::TEXTURE, modulate ? OP_MODULATE : OP_SELECT_ARG1,
                   modulate ? Stage_Arg::DIFFUSE : stage.alphaArg2);
      alphaTestEnable = (description.flags & Material_description::ALPHA_TEST) != 0 ? 1 : 0;
    }
    // A point-filtered layer keeps mip filter None and so samples the top level only. Terrain
    // keeps point filtering within a level but still takes the mip filter from the options.
    if ((layer.layer_flags & Material_layer::POINT_FILTER) == 0) {
      if (description.terrain_texture == 0) {
        stage.filter = FILTER_LINEAR;
      }
      stage.mipFilter = Option_Mip_Filter(driver);
    }
  } else {
    stage.colourArg1 = Stage_Arg::DIFFUSE;
    stage.colourOp = OP_SELECT_ARG1;
    if ((layer.layer_flags & Material_layer::VERTEX_ALPHA) != 0) {
      Set_Blending(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
      Set_Alpha_Op(index, Stage_Arg::DIFFUSE, OP_SELECT_ARG1, stage.alphaArg2);
    }
  }
  // Unlit layers take the constant texture factor instead of the vertex colour. Untextured stages
  // select their first argument, so this value has no effect on them.
  stage.colourArg2 = (layer.layer_flags & Material_layer::LIT) != 0 ? Stage_Arg::DIFFUSE : Stage_Arg::TFACTOR;
}

// The cached block must describe the device's present states, or differences are missed. Only the
// stages in use are compared.
void Render_state_block::Apply(platform::Render_Device &device, Render_state_block &cached,
                               Texture_cache *const cache) const {
  Send_If_Changed(device, platform::Render_State::Z_Enable, zEnable, cached.zEnable);
  Send_If_Changed(device, platform::Render_State::Z_Write_Enable, zWriteEnable, cached.zWriteEnable);
  Send_If_Changed(device, platform::Render_State::Z_Func, zFunc, cached.zFunc);
  Send_If_Changed(device, platform::Render_State::Alpha_Test_Enable, alphaTestEnable, cached.alphaTestEnable);
  Send_If_Changed(device, platform::Render_State::Alpha_Blend_Enable, alphaBlendEnable, cached.alphaBlendEnable);
  Send_If_Changed(device, platform::Render_State::Src_Blend, srcBlend, cached.srcBlend);
  Send_If_Changed(device, platform::Render_State::Dest_Blend, destBlend, cached.destBlend);
  Send_If_Changed(device, platform::Render_State::Shade_Mode, shadeMode, cached.shadeMode);
  Send_If_Changed(device, platform::Render_State::Lighting, lighting, cached.lighting);
  Send_If_Changed(device, platform::Render_State::Fog_Enable, fogEnable, cached.fogEnable);
  for (uint32_t i = 0; i < stageCount; ++i) {
    const Texture_stage &want = stages[i];
    Texture_stage &have = cached.stages[i];
    if (want.texture != have.texture || want.source != have.source) {
      device.Set_Texture(i, Stage_Device_Texture(want));
      // The new reference is taken before the old one is released, so the count cannot touch zero
      // in between when both stages name the same texture and only the source differs.
      if (want.texture != nullptr) {
        Texture_cache::Add_Reference(*want.texture);
      }
      if (cache != nullptr) {
        cache->Release(have.texture);
      }
      have.texture = want.texture;
      have.source = want.source;
    }
    Send_If_Changed(device, i, Texture_Stage_State::Colour_Arg1, want.colourArg1, have.colourArg1);
    Send_If_Changed(device, i, Texture_Stage_State::Colour_Arg2, want.colourArg2, have.colourArg2);
    Send_If_Changed(device, i, Texture_Stage_State::Colour_Op, want.colourOp, have.colourOp);
    Send_If_Changed(device, i, Texture_Stage_State::Alpha_Arg1, want.alphaArg1, have.alphaArg1);
    Send_If_Changed(device, i, Texture_Stage_State::Alpha_Arg2, want.alphaArg2, have.alphaArg2);
    Send_If_Changed(device, i, Texture_Stage_State::Alpha_Op, want.alphaOp, have.alphaOp);
    Send_If_Changed(device, i, Texture_Stage_State::Tex_Coord_Index, want.texCoordIndex, have.texCoordIndex);
    // One field serves both minification and magnification, so the two device states always change
    // as a pair.
    if (want.filter != have.filter) {
      device.Set_Texture_Stage_State(i, Texture_Stage_State::Min_Filter, want.filter);
      device.Set_Texture_Stage_State(i, Texture_Stage_State::Mag_Filter, want.filter);
      have.filter = want.filter;
    }
    Send_If_Changed(device, i, Texture_Stage_State::Mip_Filter, want.mipFilter, have.mipFilter);
  }
  if (stageCount < cached.stageCount && stageCount < STAGE_COUNT) {
    device.Set_Texture_Stage_State(stageCount, Texture_Stage_State::Colour_Op, OP_DISABLE);
    cached.stages[stageCount].colourOp = OP_DISABLE;
  }
  cached.stageCount = stageCount;
}

// Relies on no knowledge of the device's states and updates no cached copy, so a later Apply needs
// a cached block equal to this one. No reference counts change, and unused stages are sent as
// well.
void Render_state_block::Apply_All(platform::Render_Device &device) const {
  device.Set_Render_State(platform::Render_State::Z_Enable, zEnable);
  device.Set_Render_State(platform::Render_State::Z_Write_Enable, zWriteEnable);
  device.Set_Render_State(platform::Render_State::Z_Func, zFunc);
  device.Set_Render_State(platform::Render_State::Alpha_Test_Enable, alphaTestEnable);
  device.Set_Render_State(platform::Render_State::Alpha_Blend_Enable, alphaBlendEnable);
  device.Set_Render_State(platform::Render_State::Src_Blend, srcBlend);
  device.Set_Render_State(platform::Render_State::Dest_Blend, destBlend);
  device.Set_Render_State(platform::Render_State::Shade_Mode, shadeMode);
  device.Set_Render_State(platform::Render_State::Lighting, lighting);
  device.Set_Render_State(platform::Render_State::Fog_Enable, fogEnable);
  for (uint32_t i = 0; i < STAGE_COUNT; ++i) {
    const Texture_stage &stage = stages[i];
    device.Set_Texture(i, Stage_Device_Texture(stage));
    device.Set_Texture_Stage_State(i, Texture_Stage_State::Colour_Arg1, stage.colourArg1);
    device.Set_Texture_Stage_State(i, Texture_Stage_State::Colour_Arg2, stage.colourArg2);
    device.Set_Texture_Stage_State(i, Texture_Stage_State::Colour_Op, stage.colourOp);
    device.Set_Texture_Stage_State(i, Texture_Stage_State::Alpha_Arg1, stage.alphaArg1);
    device.Set_Texture_Stage_State(i, Texture_Stage_State::Alpha_Arg2, stage.alphaArg2);
    device.Set_Texture_Stage_State(i, Texture_Stage_State::Alpha_Op, stage.alphaOp);
    device.Set_Texture_Stage_State(i, Texture_Stage_State::Tex_Coord_Index, stage.texCoordIndex);
    device.Set_Texture_Stage_State(i, Texture_Stage_State::Min_Filter, stage.filter);
    device.Set_Texture_Stage_State(i, Texture_Stage_State::Mag_Filter, stage.filter);
    device.Set_Texture_Stage_State(i, Texture_Stage_State::Mip_Filter, stage.mipFilter);
  }
}

// A block with no stages equals nothing, not even itself.
bool Render_state_block::Same_State(const Render_state_block &other) const {
  if (zEnable != other.zEnable || zWriteEnable != other.zWriteEnable || zFunc != other.zFunc ||
      alphaTestEnable != other.alphaTestEnable || alphaBlendEnable != other.alphaBlendEnable ||
      srcBlend != other.srcBlend || destBlend != other.destBlend || shadeMode != other.shadeMode ||
      lighting != other.lighting || fogEnable != other.fogEnable || stageCount != other.stageCount ||
      stageCount == 0) {
    return false;
  }
  // Every used stage counts: two materials that differ only in an earlier
  // stage (a normal map under the same diffuse map) draw differently.
  for (uint32_t i = 0; i < stageCount && i < STAGE_COUNT; ++i) {
    if (!stages[i].Same_Use(other.stages[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace DirectX_8
