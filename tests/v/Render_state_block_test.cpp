/*
 * Checks how a material description becomes a block of render states and how the driver sends such
 * a block to the device. A test adjusts the device caps, makes the driver, sets the engine
 * options, and then calls Make, which runs the factory against the display's texture cache.
 * Results are read from the block itself, from the type of the material, or from the log of device
 * calls, which is cleared first so that earlier calls do not count. Materials that were made hand
 * their textures back to the cache before they are destroyed.
 */
#include "Driver_Fixture.h"
#include "Texture_Files.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Material.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Renderers.h"
#include "v/Rasteriser/DirectX_8/Driver_dynamic_texture.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/Material_factory.h"
#include "v/Rasteriser/DirectX_8/Render_state_block.h"

#include <memory>

namespace render_state_block_test {

namespace {

using DirectX_8::Render_state_block;
using DirectX_8::Texture_stage;
using platform::Texture_Stage_State;

// Turns scoped enum values into the plain integers that blocks and logged calls hold.
constexpr uint32_t U(const auto value) { return static_cast<uint32_t>(value); }

// A landscape shadow page as the factory sees it.
class Shadow_page_stand_in : public Driver_dynamic_texture {
 public:
  void Upload_Region(const Bitmap &, const platform::Pixel_Rect &, uint32_t, uint32_t) override {}
  void Release_Device_Texture() override {}
  void Recreate_Device_Texture() override {}
  Rasteriser_texture *Get_Texture() const override { return nullptr; }
};

class States_Test : public Driver_Fixture {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running without its texture files.
    ASSERT_TRUE(files.Mounted());
    files.Write_Tga("T.tga", 8, 8, 0x404040);
    files.Write_Tga("T_DiffuseMap.tga", 8, 8, 0x804020);
    files.Write_Tga("T_NormalMap.pcx", 8, 8, 0x8080FF);  // read as a ".pcx": fails to load
    files.Write_Tga("U.tga", 8, 8, 0x202020);
  }

  // The caps of the first device on the first adapter. Tests change them before Make_Driver, so
  // that the driver is created under the altered caps.
  platform::Device_Caps &Caps() { return System().adapters[0].devices[0]; }

  // Dereferences driver, so Make_Driver must have run. The result is null when the factory refuses
  // the description; otherwise the caller must pass the same cache to Release_Textures when done.
  std::unique_ptr<Rasteriser_material> Make(const Material_description &description) {
    return DirectX_8::Create_Material(*driver, description, display->Materials().Textures());
  }

  // The default 0x26 includes 0x02 and 0x04, which together give depth write with a Less_Equal
  // test, as the table in the depth test shows.
  static Material_description Textured(const std::string &name, const uint32_t flags = 0x26) {
    Material_description description;
    description.Set_Single_Texture(name, false, false);
    description.flags = flags;
    return description;
  }

  // Sums the three kinds of call that carry block state; other device calls in the log do not
  // disturb the count.
  size_t State_Calls() const {
    return log->Count("Set_Render_State") + log->Count("Set_Texture_Stage_State") + log->Count("Set_Texture");
  }

  Texture_Files files;
  // Not owned, and null until the test assigns the result of Make_Driver.
  DirectX_8::Driver *driver = nullptr;
};

}  // namespace

TEST_F(States_Test, A_Block_Applied_Twice_Sends_Nothing_The_Second_Time) {
  driver = &Make_Driver();
  auto material = Make(Textured("T.tga"));
  ASSERT_NE(material, nullptr);
  const Render_state_block &block = static_cast<DirectX_8::Material &>(*material).Block();
  // Making the driver and the material may already have logged calls, which must not count towards
  // the first application.
  log->Clear();
  driver->Apply_Block(block);
  // Without this check the zero below would prove nothing, since a block that never sends anything
  // would pass too.
  EXPECT_GT(State_Calls(), 0u);
  log->Clear();
  driver->Apply_Block(block);
  EXPECT_EQ(State_Calls(), 0u);
  material->Release_Textures(display->Materials().Textures());
}

// Stage 0 is the same in both blocks, so the step from two to one may touch stage 1 alone.
TEST_F(States_Test, Going_From_Two_Stages_To_One_Disables_Only_The_Second) {
  driver = &Make_Driver();
  Texture_stage first;
  first.colourOp = U(platform::Texture_Op::Modulate);
  Texture_stage modulate = first;
  // This makes the second stage take the result of the first as its first argument.
  modulate.colourArg1 = platform::Texture_Arg::CURRENT;
  Render_state_block two;
  two.Set_Stages({first, modulate});
  Render_state_block one;
  one.Set_Stages({first});
  driver->Apply_Block(two);
  log->Clear();
  driver->Apply_Block(one);
  const auto calls = log->Find("Set_Texture_Stage_State");
  ASSERT_EQ(calls.size(), 1u);
  // The arguments are stage, state and value: stage 1 has its colour operation set to 1, which
  // disables it. Its other states may stay as they were, because a disabled stage does not use
  // them.
  EXPECT_EQ(calls[0]->args, (std::vector<uint32_t>{1, U(Texture_Stage_State::Colour_Op), 1}));
  // The cached block has to follow the device, or the next comparison would start from two stages.
  EXPECT_EQ(driver->Cached_Block().stageCount, 1u);
}

TEST_F(States_Test, Depth_Write_Alone_Tests_Depth_With_Always) {
  driver = &Make_Driver();
  // Bit 0x02 asks for depth writes and 0x04 for the depth test. The device writes depth only while
  // depth is enabled, so 0x02 alone turns it on with Always, which rejects no pixel. The last row,
  // 0x19, has neither bit: depth stays off while alpha test and fog come on.
  const struct {
    uint32_t flags;
    uint32_t zEnable, zWrite, zFunc, alphaTest, fog;
  } cases[] = {
      {0x02, 1, 1, U(platform::Compare::Always), 0, 0},
      {0x06, 1, 1, U(platform::Compare::Less_Equal), 0, 0},
      {0x04, 1, 0, U(platform::Compare::Less_Equal), 0, 0},
      {0x00, 0, 0, U(platform::Compare::Less_Equal), 0, 0},
      {0x19, 0, 0, U(platform::Compare::Less_Equal), 1, 1},
  };
  for (const auto &c : cases) {
    Render_state_block block;
    block.Build_Header(c.flags, *driver);
    EXPECT_EQ((std::vector<uint32_t>{block.zEnable, block.zWriteEnable, block.zFunc, block.alphaTestEnable,
                                     block.fogEnable}),
              (std::vector<uint32_t>{c.zEnable, c.zWrite, c.zFunc, c.alphaTest, c.fog}))
        << c.flags;
  }
}

TEST_F(States_Test, Present_Leaves_No_Current_Material_And_The_Default_Block_On_The_Device) {
  driver = &Make_Driver();
  auto material = Make(Textured("T.tga"));
  driver->set_material_state(*material);
  EXPECT_EQ(driver->Current_Material(), material.get());
  ASSERT_TRUE(driver->begin_frame());
  driver->end_frame();
  driver->present();
  EXPECT_EQ(driver->Current_Material(), nullptr);
  // Stage 1 reads 1, the same value that disables a stage in the two-stage test above, so the
  // default block leaves one active stage.
  EXPECT_EQ(Device().Get_Texture_Stage_State(0, Texture_Stage_State::Colour_Op), 4u);
  EXPECT_EQ(Device().Get_Texture_Stage_State(1, Texture_Stage_State::Colour_Op), 1u);
  log->Clear();
  // The same material must be sent again in full. If it still counted as current, its texture
  // could be skipped although the device now holds the default block.
  driver->set_material_state(*material);
  EXPECT_GT(log->Count("Set_Texture"), 0u);
  material->Release_Textures(display->Materials().Textures());
}

TEST_F(States_Test, Darkening_And_Shadowed_Materials_Need_Their_Blends) {
  // Both destination blends go at once, so the test shows that each material needs at least one of
  // them, not which one.
  Caps().destBlendCaps &= ~(platform::Blend_Caps::INV_SRC_COLOUR | platform::Blend_Caps::INV_SRC_ALPHA);
  driver = &Make_Driver();
  // 0x46 differs from the default flags in having 0x40 in place of 0x20.
  EXPECT_EQ(Make(Textured("T.tga", 0x46)), nullptr);
  Shadow_page_stand_in page;
  Material_description shadowed = Textured("T.tga");
  // The description holds a bare pointer, so the page has to outlive what is made from it.
  shadowed.static_shadows = &page;
  EXPECT_EQ(Make(shadowed), nullptr);
}

TEST_F(States_Test, Renderers_Follow_The_Description_Caps_And_Options) {
  Caps().textureOpCaps |= platform::Texture_Op_Caps::DOT_PRODUCT3;
  driver = &Make_Driver();
  Texture_cache &textures = display->Materials().Textures();
  Material_description maps = Textured("T.tga");
  // SetUp stores TGA data under this .pcx name. The bump renderer is still expected, so the choice
  // does not depend on this map loading.
  maps.normal_map = "T_NormalMap.pcx";
  maps.diffuse_map = "T_DiffuseMap.tga";
  auto dot3 = Make(maps);
  EXPECT_NE(dynamic_cast<DirectX_8::Renderers::Dot3_bump_mapping *>(dot3.get()), nullptr);
  // Options take effect at the next Make; the driver need not be made again.
  options.enable_dot3_bumpmapping = 0;
  auto plain = Make(maps);
  auto *layered = dynamic_cast<DirectX_8::Renderers::Gouraud_fogged_single_textured *>(plain.get());
  ASSERT_NE(layered, nullptr);
  EXPECT_NE(layered->Block().stages[0].texture, nullptr);  // the layer's texture, maps ignored

  Shadow_page_stand_in page;
  Material_description shadowed = Textured("T.tga");
  shadowed.static_shadows = &page;
  auto shadow = Make(shadowed);
  EXPECT_NE(dynamic_cast<DirectX_8::Renderers::Shadow_map *>(shadow.get()), nullptr);
  options.enable_static_shadows = 0;
  auto unshadowed = Make(shadowed);
  // typeid demands the exact class, where dynamic_cast would also accept a class derived from it.
  EXPECT_EQ(typeid(*unshadowed), typeid(DirectX_8::Renderers::Gouraud_fogged_single_textured));

  options.enable_gloss_maps = 1;
  Material_description gloss = Textured("T.tga");
  gloss.gloss_map = "T_GlossMap.tga";
  // SetUp writes no T_GlossMap.tga. A gloss map that is absent makes the factory refuse the
  // material, and with U.tga, which exists, it succeeds.
  EXPECT_EQ(Make(gloss), nullptr);
  gloss.gloss_map = "U.tga";
  auto glossy = Make(gloss);
  ASSERT_NE(dynamic_cast<DirectX_8::Renderers::Gloss_mapping *>(glossy.get()), nullptr);

  for (auto *made : {&dot3, &plain, &shadow, &unshadowed, &glossy}) {
    (*made)->Release_Textures(textures);
  }
  // Zero entries shows that each texture reference was given back, including any taken by the
  // gloss attempt that returned null.
  EXPECT_EQ(textures.Entry_Count(), 0u);
}

TEST_F(States_Test, Mip_Filter_Is_Point_Without_Mip_Maps) {
  driver = &Make_Driver();
  // Without mip maps the anisotropic option has no effect and the filter is 1. With them it is 2,
  // even when anisotropy is asked for, since the device lacks it.
  const struct {
    int32_t mipmaps;
    int32_t anisotropic;
    uint32_t filter;
  } cases[] = {{0, 1, 1}, {1, 0, 2}, {1, 1, 2}};  // the recording device has no anisotropy
  for (const auto &c : cases) {
    options.enable_mipmaps = c.mipmaps;
    options.enable_anisotropic_mipmaps = c.anisotropic;
    auto material = Make(Textured("T.tga"));
    EXPECT_EQ(static_cast<DirectX_8::Material &>(*material).Block().stages[0].mipFilter, c.filter);
    material->Release_Textures(display->Materials().Textures());
  }
}

// The two descriptions share base texture and diffuse map and differ in the normal map alone. A
// comparison that passed over that stage would call them equal, and the second would be drawn with
// the first one's normal map.
TEST_F(States_Test, Materials_Differing_In_An_Earlier_Stage_Are_Not_The_Same) {
  Caps().textureOpCaps |= platform::Texture_Op_Caps::DOT_PRODUCT3;
  files.Write_Tga("T_Normals.tga", 8, 8, 0x8080FF);
  files.Write_Tga("U_Normals.tga", 8, 8, 0x80FF80);
  driver = &Make_Driver();
  Material_description a = Textured("T.tga");
  a.normal_map = "T_Normals.tga";
  a.diffuse_map = "T_DiffuseMap.tga";
  Material_description b = a;
  b.normal_map = "U_Normals.tga";
  auto first = Make(a);
  auto second = Make(b);
  // Built separately from the same description, so Same_State must compare contents and not the
  // identity of the materials.
  auto again = Make(a);
  EXPECT_FALSE(first->Same_State(*second));
  EXPECT_TRUE(first->Same_State(*again));
  for (auto *made : {&first, &second, &again}) {
    (*made)->Release_Textures(display->Materials().Textures());
  }
}

TEST_F(States_Test, Bump_Maps_Need_Dot3_Two_Stages_And_The_Option) {
  // The first row meets all three conditions; each later row takes away one of them, so a wrong
  // result points at that condition.
  const struct {
    bool dot3;
    uint32_t stages;
    int32_t option;
    bool bumped;
  } cases[] = {{true, 2, 1, true}, {false, 2, 1, false}, {true, 1, 1, false}, {true, 2, 0, false}};
  for (const auto &c : cases) {
    Fresh();
    if (c.dot3) {
      Caps().textureOpCaps |= platform::Texture_Op_Caps::DOT_PRODUCT3;
    } else {
      // Cleared explicitly, so that the row does not depend on the caps the fixture starts with.
      Caps().textureOpCaps &= ~platform::Texture_Op_Caps::DOT_PRODUCT3;
    }
    Caps().maxSimultaneousTextures = c.stages;
    driver = &Make_Driver();
    options.enable_dot3_bumpmapping = c.option;
    Material_description maps = Textured("T.tga");
    maps.normal_map = "T_NormalMap.pcx";
    maps.diffuse_map = "T_DiffuseMap.tga";
    auto made = Make(maps);
    // Fatal, because made is dereferenced next; a missing condition must lead to a simpler
    // renderer, not to a null material.
    ASSERT_NE(made, nullptr);
    const auto &material = static_cast<DirectX_8::Material &>(*made);
    EXPECT_EQ(DirectX_8::Renderers::Renderer_Name(material),
              std::string(c.bumped ? "Dot3_bump_mapping" : "Gouraud_fogged_single_textured"))
        << c.dot3 << " " << c.stages << " " << c.option;
    if (!c.bumped) {
      // Built from its layer: the base texture, lit by the vertex colour.
      EXPECT_EQ(material.Block().stageCount, 1u);
      EXPECT_NE(material.Block().stages[0].texture, nullptr);
      EXPECT_EQ(material.Block().stages[0].colourOp, U(platform::Texture_Op::Modulate));
    }
    made->Release_Textures(display->Materials().Textures());
  }
}

}  // namespace render_state_block_test
