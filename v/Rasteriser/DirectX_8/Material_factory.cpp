/*
 * Turns a material description into a renderer that holds one or two render state blocks.
 * Create_Material refuses what the device cannot blend, edits a private copy of the description,
 * and takes the first branch that fits: bump, gloss, shadow, under water, sphere map, water
 * surface, then plain. The builders read that copy through Factory_context. A texture loaded by a
 * builder carries a reference of its own, which goes back to the cache once the stages are set,
 * and Made then returns those of the blocks.
 */
#include "v/Rasteriser/DirectX_8/Material_factory.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Renderers.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Texture.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/Texture_cache.h"

namespace DirectX_8 {

namespace {

namespace Arg = platform::Texture_Arg;

// The blocks' states are plain 32-bit numbers, so the platform's enumerators are cast once here.
constexpr uint32_t U(const auto value) { return static_cast<uint32_t>(value); }

const uint32_t MODULATE = U(platform::Texture_Op::Modulate);
const uint32_t SELECT_ARG1 = U(platform::Texture_Op::Select_Arg1);
const uint32_t SELECT_ARG2 = U(platform::Texture_Op::Select_Arg2);
const uint32_t DOT_PRODUCT3 = U(platform::Texture_Op::Dot_Product3);
const uint32_t ZERO = U(platform::Blend::Zero);
const uint32_t ONE = U(platform::Blend::One);
const uint32_t SRC_ALPHA = U(platform::Blend::Src_Alpha);
const uint32_t INV_SRC_ALPHA = U(platform::Blend::Inv_Src_Alpha);
const uint32_t ALWAYS = U(platform::Compare::Always);
const uint32_t LINEAR = U(platform::Texture_Filter::Linear);
const uint32_t POINT = U(platform::Texture_Filter::Point);

// Everything the renderers' blocks are built from.
struct Factory_context {
  const Driver &driver;
  const Material_description &copy;
  Texture_cache &textures;

  int32_t Mipmaps() const { return (copy.flags & Material_description::MIPMAPS) != 0 ? 1 : 0; }

  Cached_texture *Load(const std::string &name, const int32_t kind, const int32_t formatClass,
                       const int32_t sizeClass) const {
    // An empty name means that the description has no such texture; the cache is not asked.
    return name.empty() ? nullptr : textures.Load(name, Mipmaps(), kind, formatClass, sizeClass);
  }
  Cached_texture *Base_Texture(const int32_t sizeClass) const {
    const Material_layer *layer = copy.Get_Layer(1);
    return layer == nullptr ? nullptr : Load(layer->name, 0, FORMAT_CLASS_ANY, sizeClass);
  }
  Texture_stage Textured_Stage(Cached_texture *texture) const {
    Texture_stage stage;
    stage.texture = texture;
    stage.filter = LINEAR;
    stage.mipFilter = Option_Mip_Filter(driver);
    return stage;
  }
  // The states that follow from the description's flags. Builders change single states afterwards,
  // so the header has to come first or it would overwrite them.
  Render_state_block Header() const {
    Render_state_block block;
    block.Build_Header(copy.flags, driver);
    return block;
  }
};

// The renderer copies the blocks with their references; the temporaries'
// own references go back to the cache.
template <typename Renderer, typename... Blocks>
std::unique_ptr<Rasteriser_material> Made(Texture_cache &textures, Blocks &...blocks) {
  // The renderer takes its references before the blocks give theirs up, so no texture's count
  // falls to 0 in between.
  auto made = std::make_unique<Renderer>(blocks...);
  (blocks.Release_Textures(textures), ...);
  return made;
}

// One pass with two stages: the first takes the dot product of the vertex's diffuse colour, read
// as a vector, and the map's texel; the second multiplies that brightness by the diffuse map. A
// normal map wins over a bump map when both are named, and the two load with different mip kinds.
std::unique_ptr<Rasteriser_material> Dot3(const Factory_context &c) {
  Render_state_block block = c.Header();
  const bool normals = !c.copy.normal_map.empty();
  Texture_stage bumps = c.Textured_Stage(normals ? c.Load(c.copy.normal_map, MIP_KIND_LIMITED, FORMAT_CLASS_KEEP_32_BIT, 1)
                                                 : c.Load(c.copy.bump_map, MIP_KIND_NORMAL_MAP, FORMAT_CLASS_KEEP_32_BIT, 1));
  bumps.colourArg1 = Arg::DIFFUSE;
  bumps.colourOp = DOT_PRODUCT3;
  bumps.colourArg2 = Arg::TEXTURE;
  Texture_stage diffuse = c.Textured_Stage(c.Load(c.copy.diffuse_map, 0, FORMAT_CLASS_COMPRESSED_ONLY, 1));
  diffuse.colourArg1 = Arg::CURRENT;
  diffuse.colourOp = MODULATE;
  diffuse.colourArg2 = Arg::TEXTURE;
  if (c.copy.terrain_texture != 0) {
    bumps.filter = POINT;
    diffuse.filter = POINT;
  }
  block.Set_Stages({bumps, diffuse});
  c.textures.Release(bumps.texture);
  c.textures.Release(diffuse.texture);
  return Made<Renderers::Dot3_bump_mapping>(c.textures, block);
}

std::unique_ptr<Rasteriser_material> Gloss(const Factory_context &c) {
  Cached_texture *base = c.Base_Texture(1);
  Cached_texture *gloss = c.Load(c.copy.gloss_map, 0, FORMAT_CLASS_COMPRESSED_ONLY, 1);
  // One of the two may have loaded, so both handles are given back before giving up. There is no
  // fall back to a plain material.
  if (base == nullptr || gloss == nullptr) {
    c.textures.Release(base);
    c.textures.Release(gloss);
    return nullptr;
  }
  Render_state_block first = c.Header();
  if (c.driver.Options().show_gloss_maps.Get() == 1) {
    // Source times 0 plus destination times 1 leaves the picture as it was, so only the gloss pass
    // shows.
    first.Set_Blending(ZERO, ONE);
  }
  Texture_stage baseStage = c.Textured_Stage(base);
  baseStage.colourArg1 = Arg::DIFFUSE;
  baseStage.colourOp = MODULATE;
  baseStage.colourArg2 = Arg::TEXTURE;
  first.Set_Stages({baseStage});

  Render_state_block second = c.Header();
  // The second pass adds texture times specular to the first. With 0.5 from the base pass and a
  // gloss of 0.5 under a specular of 0.4, the pixel becomes 0.5 + 0.2 = 0.7. Depth is already laid
  // down by then, so it is not written again.
  second.Set_Blending(ONE, ONE);
  second.zWriteEnable = 0;
  Texture_stage glossStage = c.Textured_Stage(gloss);
  glossStage.colourArg1 = Arg::TEXTURE;
  glossStage.colourOp = MODULATE;
  glossStage.colourArg2 = Arg::SPECULAR;
  second.Set_Stages({glossStage});
  c.textures.Release(base);
  c.textures.Release(gloss);
  return Made<Renderers::Gloss_mapping>(c.textures, first, second);
}

std::unique_ptr<Rasteriser_material> Shadow(const Factory_context &c) {
  Render_state_block block = c.Header();
  // The picture is multiplied by 1 - alpha and the source colour drops out, so only the alpha
  // stage matters. A vertex alpha of 0.5 and a texture alpha of 0.5 give 0.25, and the pixel keeps
  // 0.75 of its brightness.
  block.Set_Blending(ZERO, INV_SRC_ALPHA);
  block.zWriteEnable = 0;
  block.zFunc = U(platform::Compare::Less_Equal);
  block.fogEnable = 0;
  Texture_stage stage = c.Textured_Stage(nullptr);
  // The stage has no cached texture; it takes its texture from the shadow page, which the
  // description only borrows.
  stage.source = c.copy.static_shadows;
  stage.colourArg1 = Arg::DIFFUSE;
  stage.colourOp = SELECT_ARG1;
  stage.alphaArg1 = Arg::DIFFUSE;
  stage.alphaOp = MODULATE;
  stage.alphaArg2 = Arg::TEXTURE;
  block.Set_Stages({stage});
  return Made<Renderers::Shadow_map>(c.textures, block);
}

// Two passes: the material built from its layers as usual, then an untextured one blended over it
// by the vertex alpha.
std::unique_ptr<Rasteriser_material> Under_Water(const Factory_context &c) {
  Render_state_block first;
  first.Build(c.copy, c.driver, c.textures);
  Render_state_block second = c.Header();
  second.Set_Blending(SRC_ALPHA, INV_SRC_ALPHA);
  Texture_stage tint;
  // The specular colour is the tint, the vertex alpha how much of it.
  tint.colourArg1 = Arg::SPECULAR;
  tint.colourOp = MODULATE;
  tint.colourArg2 = Arg::DIFFUSE | Arg::ALPHA_REPLICATE;
  tint.alphaOp = SELECT_ARG2;
  tint.alphaArg2 = Arg::DIFFUSE;
  second.Set_Stages({tint});
  return Made<Renderers::Gouraud_fogged_single_textured_under_water>(c.textures, first, second);
}

// The first pass of both sphere-map renderers: the base texture blended
// over whatever is behind, drawn whatever the depth.
Render_state_block Sphere_Base_Block(const Factory_context &c, Cached_texture *base) {
  Render_state_block block = c.Header();
  block.Set_Blending(SRC_ALPHA, INV_SRC_ALPHA);
  block.alphaTestEnable = 0;
  block.zWriteEnable = 0;
  block.zFunc = ALWAYS;
  Texture_stage stage = c.Textured_Stage(base);
  stage.colourArg1 = Arg::TEXTURE;
  stage.colourOp = SELECT_ARG1;
  stage.alphaArg1 = Arg::TEXTURE;
  stage.alphaOp = SELECT_ARG1;
  block.Set_Stages({stage});
  return block;
}

std::unique_ptr<Rasteriser_material> Sphere_Map(const Factory_context &c) {
  Cached_texture *base = c.Base_Texture(static_cast<int32_t>(c.copy.texture_size_class));
  Render_state_block first = Sphere_Base_Block(c, base);
  // The sphere pass needs the base texture and the sphere map at once. A device with a single
  // texture stage gets the base pass alone.
  if (c.driver.Caps().maxSimultaneousTextures <= 1) {
    c.textures.Release(base);
    return Made<Renderers::Simple_spherical_map>(c.textures, first);
  }
  Render_state_block second = c.Header();
  second.Set_Blending(ONE, ONE);
  second.zWriteEnable = 0;
  second.zFunc = ALWAYS;
  Texture_stage baseStage = c.Textured_Stage(base);
  // The base texture's alpha, spread over the colour channels, says how strongly the sphere map is
  // added: an alpha of 0.25 adds a quarter of its colour.
  baseStage.colourArg1 = Arg::TEXTURE | Arg::ALPHA_REPLICATE;
  baseStage.colourOp = SELECT_ARG1;
  Texture_stage sphere = c.Textured_Stage(nullptr);
  sphere.source = c.copy.texture_animator;
  sphere.colourArg1 = Arg::CURRENT;
  sphere.colourOp = MODULATE;
  sphere.colourArg2 = Arg::TEXTURE;
  // The sphere map reads the second set of texture coordinates, the base texture the first.
  sphere.texCoordIndex = 1;
  sphere.filter = POINT;
  sphere.mipFilter = U(platform::Texture_Filter::None);
  second.Set_Stages({baseStage, sphere});
  c.textures.Release(base);
  return Made<Renderers::Spherical_map_renderer>(c.textures, first, second);
}

template <typename Renderer>
std::unique_ptr<Rasteriser_material> From_Layers(const Factory_context &c) {
  Render_state_block block;
  block.Build(c.copy, c.driver, c.textures);
  return Made<Renderer>(c.textures, block);
}

// Every requested bit must be there, for the source as well as the destination.
bool Has(const platform::Device_Caps &caps, const uint32_t sourceBits, const uint32_t destinationBits) {
  return (caps.srcBlendCaps & sourceBits) == sourceBits && (caps.destBlendCaps & destinationBits) == destinationBits;
}

}  // namespace

std::unique_ptr<Rasteriser_material> Create_Material(const Driver &driver, const Material_description &description,
                                                     Texture_cache &textures) {
  const platform::Device_Caps &caps = driver.Caps();
  const Engine_options &options = driver.Options();
  if ((description.flags & Material_description::DARKEN) != 0 &&
      !Has(caps, platform::Blend_Caps::ZERO, platform::Blend_Caps::INV_SRC_COLOUR)) {
    return nullptr;
  }
  if (description.static_shadows != nullptr &&
      !Has(caps, platform::Blend_Caps::ZERO, platform::Blend_Caps::INV_SRC_ALPHA)) {
    return nullptr;
  }
  // The options may switch parts off below; the caller's description stays untouched.
  Material_description copy = description;
  if (options.enable_static_shadows.Get() != 1) {
    copy.static_shadows = nullptr;
  }
  // The context refers to the copy and does not duplicate it, so the map names cleared further
  // down are gone for the later builders too.
  const Factory_context context{driver, copy, textures};
  if (!copy.diffuse_map.empty() && (!copy.bump_map.empty() || !copy.normal_map.empty())) {
    if ((caps.textureOpCaps & platform::Texture_Op_Caps::DOT_PRODUCT3) != 0 && caps.maxSimultaneousTextures > 1 &&
        options.enable_dot3_bumpmapping.Get() == 1) {
      return Dot3(context);
    }
    // Without dot products, a second texture stage or the option, the material goes on as if it
    // had no such maps.
    copy.bump_map.clear();
    copy.normal_map.clear();
    copy.diffuse_map.clear();
  }
  // With the option off, a gloss map is passed over and the later branches decide.
  if (!copy.gloss_map.empty() && options.enable_gloss_maps.Get() == 1) {
    return Gloss(context);
  }
  if (copy.static_shadows != nullptr) {
    return Shadow(context);
  }
  if (copy.under_water != 0) {
    return Under_Water(context);
  }
  if (copy.texture_animator != nullptr) {
    return Sphere_Map(context);
  }
  if (copy.water_surface != 0) {
    return From_Layers<Renderers::Gouraud_fogged_single_textured_water_surface>(context);
  }
  return From_Layers<Renderers::Gouraud_fogged_single_textured>(context);
}

}  // namespace DirectX_8
