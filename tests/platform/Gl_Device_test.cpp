/*
 * Tests a render device by drawing small scenes and reading the pixels back, and by checking the
 * result codes of calls it must refuse. Each test starts with a fresh window, system and device
 * from the shared fixture, whose helpers build quads, pack them into bytes, draw them and compare
 * regions. The usual path is to clear colour and depth, set states, draw, then check regions. Draw
 * calls must lie between Begin_Scene and End_Scene: the Draw helper sees to that, while tests that
 * issue draw calls themselves open and close the scene by hand.
 */
#include "Gl_Test_Device.h"

#include <cstring>

namespace gl_device_test {

namespace {

using namespace platform;

using Gl_Device_Test = Gl_Test_Device;

// A vertex of this format packs into 20 bytes, four floats of position and a 4-byte colour. Direct
// calls to Draw_Primitive_Up below pass that stride as a plain number, so the two must change
// together.
constexpr uint32_t COLOUR = Fvf::XYZRHW_DIFFUSE;
// Adds a 4-byte specular colour and one pair of float coordinates, which makes the 32 bytes given
// to Set_Stream_Source below.
constexpr uint32_t TEXTURED = Fvf::XYZRHW_DIFFUSE_SPECULAR_TEX1;

TEST_F(Gl_Device_Test, ClearFillsOnlyTheViewport) {
  ASSERT_EQ(device->Clear(Clear_Flag::TARGET | Clear_Flag::Z_BUFFER, 0x00336699u, 1.0f, 0),
            Render_Result::Ok);
  Expect_Region(0, 0, SIDE, SIDE, {0x33, 0x66, 0x99});

  // The viewport is x, y, width, height and then the depth range, so this one covers columns 16 to
  // 31 and rows 8 to 15. The first clear ran before it was set and coloured the whole target,
  // which is what shows around the red afterwards.
  ASSERT_EQ(device->Set_Viewport({16, 8, 16, 8, 0.0f, 1.0f}), Render_Result::Ok);
  ASSERT_EQ(device->Clear(Clear_Flag::TARGET, 0x00FF0000u, 1.0f, 0), Render_Result::Ok);
  Expect_Region(16, 8, 16, 8, {0xFF, 0, 0});
  // The areas above, to the right of and below the viewport must keep the first colour.
  Expect_Region(0, 0, SIDE, 8, {0x33, 0x66, 0x99});
  Expect_Region(32, 8, 32, 8, {0x33, 0x66, 0x99});
  Expect_Region(0, 16, SIDE, 48, {0x33, 0x66, 0x99});
}

TEST_F(Gl_Device_Test, ViewportBoundsWhatIsDrawn) {
  ASSERT_EQ(device->Clear(Clear_Flag::TARGET | Clear_Flag::Z_BUFFER, 0, 1.0f, 0),
            Render_Result::Ok);
  ASSERT_EQ(device->Set_Viewport({0, 0, 32, 64, 0.0f, 1.0f}), Render_Result::Ok);
  // The quad spans the whole target, and its vertices are already in screen coordinates, so the
  // viewport cuts it off at column 32.
  Draw(Quad(0, 0, SIDE, SIDE, 0xFFFFFFFFu), COLOUR);
  Expect_Region(0, 0, 32, SIDE, {255, 255, 255});
  Expect_Region(32, 0, 32, SIDE, {0, 0, 0});
}

TEST_F(Gl_Device_Test, TexturedQuadBlendsByTextureAlpha) {
  // Left half opaque red, right half half-transparent green.
  std::vector<uint32_t> texels(16);
  for (size_t i = 0; i < texels.size(); ++i) {
    texels[i] = i % 4 < 2 ? 0xFFFF0000u : 0x8000FF00u;
  }
  const auto texture = Make_Texture(Surface_Format::A8R8G8B8, 4, 4, texels);
  ASSERT_TRUE(texture);

  ASSERT_EQ(device->Clear(Clear_Flag::TARGET | Clear_Flag::Z_BUFFER, 0x000000FFu, 1.0f, 0),
            Render_Result::Ok);
  device->Set_Render_State(Render_State::Alpha_Blend_Enable, 1);
  device->Set_Render_State(Render_State::Src_Blend, static_cast<uint32_t>(Blend::Src_Alpha));
  device->Set_Render_State(Render_State::Dest_Blend, static_cast<uint32_t>(Blend::Inv_Src_Alpha));
  // Colour is texture times white diffuse, which leaves the texel colour as it is. Alpha comes
  // from the texture alone, so it is the texel that decides the blend.
  Set_Stage(0, 4, Texture_Arg::TEXTURE, Texture_Arg::DIFFUSE, 2, Texture_Arg::TEXTURE);
  ASSERT_EQ(device->Set_Texture(0, texture.get()), Render_Result::Ok);
  Draw(Quad(0, 0, 32, 32, 0xFFFFFFFFu), TEXTURED);

  // The 4 texels stretch over 32 pixels, so the colour changes at column 16; the regions stay two
  // pixels clear of that edge.
  Expect_Region(2, 2, 12, 28, {255, 0, 0});
  // Texel alpha 0x80 is 128 of 255: green gives 255 * 128 / 255 = 128, and the blue background
  // keeps 255 * 127 / 255 = 127.
  Expect_Region(18, 2, 12, 28, {0, 128, 127});
  Expect_Region(40, 0, 24, 64, {0, 0, 255});
  Expect_Region(0, 40, 32, 24, {0, 0, 255});
}

TEST_F(Gl_Device_Test, DepthTestHidesFarQuadUnlessDisabled) {
  for (const bool zEnable : {true, false}) {
    SCOPED_TRACE(zEnable ? "z test on" : "z test off");
    // Depth must go back to 1.0 in each pass, or the second one would start with the depths left
    // by the first.
    ASSERT_EQ(device->Clear(Clear_Flag::TARGET | Clear_Flag::Z_BUFFER, 0, 1.0f, 0),
              Render_Result::Ok);
    device->Set_Render_State(Render_State::Z_Enable, zEnable ? 1 : 0);
    std::vector<Vertex> near = Quad(0, 0, 32, 64, 0xFFFF0000u);
    std::vector<Vertex> far = Quad(0, 0, 64, 64, 0xFF00FF00u);
    for (Vertex &v : near) {
      v.z = 0.2f;
    }
    for (Vertex &v : far) {
      v.z = 0.8f;
    }
    // The near quad has to be drawn first. In the other order it would end up on top with or
    // without the depth test, and the two passes would look the same.
    Draw(near, COLOUR);
    Draw(far, COLOUR);
    // On the left 0.8 loses against the stored 0.2 while the test is on, and simply overwrites it
    // when off. On the right the far quad meets just the cleared 1.0, so it shows in both passes.
    Expect_Region(2, 2, 28, 60, zEnable ? Rgb{255, 0, 0} : Rgb{0, 255, 0});
    Expect_Region(34, 2, 28, 60, {0, 255, 0});
  }
}

TEST_F(Gl_Device_Test, CullsCounterClockwiseTrianglesByDefault) {
  ASSERT_EQ(device->Clear(Clear_Flag::TARGET | Clear_Flag::Z_BUFFER, 0, 1.0f, 0),
            Render_Result::Ok);
  const std::vector<Vertex> left = Quad(0, 0, 32, 64, 0xFFFFFFFFu);
  const std::vector<Vertex> right = Quad(32, 0, 64, 64, 0xFFFFFFFFu);
  // Corners 0, 1, 2 of a quad run clockwise on the screen; 0, 2, 1 is the same triangle the other
  // way round. No cull state is set, so the default alone decides that the right one vanishes.
  const std::vector<uint8_t> both =
      Pack({left[0], left[1], left[2], right[0], right[2], right[1]}, COLOUR);
  ASSERT_EQ(device->Set_Vertex_Shader(COLOUR), Render_Result::Ok);
  ASSERT_EQ(device->Begin_Scene(), Render_Result::Ok);
  ASSERT_EQ(device->Draw_Primitive_Up(Primitive_Type::Triangle_List, 2, both, 20),
            Render_Result::Ok);
  ASSERT_EQ(device->End_Scene(), Render_Result::Ok);
  // Both regions sit near the top right corner of their quad, which lies inside the triangle of
  // corners 0, 1 and 2.
  Expect_Region(26, 2, 4, 4, {255, 255, 255});
  Expect_Region(58, 2, 4, 4, {0, 0, 0});
}

TEST_F(Gl_Device_Test, IndexedTriangleListsDrawFromTheStream) {
  // Two quads in one locked buffer; the indices of the second start at
  // index 6 and count from base vertex 4.
  std::vector<Vertex> vertices = Quad(0, 0, 32, 32, 0xFFFF0000u);
  const std::vector<Vertex> second = Quad(32, 32, 64, 64, 0xFF00FF00u);
  vertices.insert(vertices.end(), second.begin(), second.end());
  const std::vector<uint8_t> bytes = Pack(vertices, TEXTURED);
  std::unique_ptr<Render_Buffer> vertexBuffer;
  std::unique_ptr<Render_Buffer> indexBuffer;
  ASSERT_EQ(device->Create_Vertex_Buffer(static_cast<uint32_t>(bytes.size()), 0x238, TEXTURED,
                                         Memory_Pool::System_Memory, vertexBuffer),
            Render_Result::Ok);
  // 24 bytes hold twelve 16-bit indices.
  ASSERT_EQ(device->Create_Index_Buffer(24, 0x238, Surface_Format::Index16,
                                        Memory_Pool::System_Memory, indexBuffer),
            Render_Result::Ok);
  std::span<uint8_t> out;
  // Offset 0 and size 0 lock the whole buffer, so the span has room for all eight vertices, 256
  // bytes.
  ASSERT_EQ(vertexBuffer->Lock(0, 0, Lock::DISCARD | Lock::NO_SYSLOCK, out), Render_Result::Ok);
  std::memcpy(out.data(), bytes.data(), bytes.size());
  ASSERT_EQ(vertexBuffer->Unlock(), Render_Result::Ok);
  // The 9s are filler that lies outside the four-vertex range, so a draw that starts at the wrong
  // index is refused instead of drawing something plausible.
  const uint16_t indices[12] = {9, 9, 9, 9, 9, 9, 0, 1, 2, 0, 2, 3};
  ASSERT_EQ(indexBuffer->Lock(0, 0, Lock::DISCARD | Lock::NO_SYSLOCK, out), Render_Result::Ok);
  std::memcpy(out.data(), indices, sizeof indices);
  ASSERT_EQ(indexBuffer->Unlock(), Render_Result::Ok);

  ASSERT_EQ(device->Clear(Clear_Flag::TARGET | Clear_Flag::Z_BUFFER, 0, 1.0f, 0),
            Render_Result::Ok);
  // Taking diffuse for both colour and alpha keeps textures out of the result, although the
  // vertices carry coordinates.
  Set_Stage(0, 2, Texture_Arg::DIFFUSE, Texture_Arg::DIFFUSE);
  ASSERT_EQ(device->Set_Vertex_Shader(TEXTURED), Render_Result::Ok);
  ASSERT_EQ(device->Set_Stream_Source(0, vertexBuffer.get(), 32), Render_Result::Ok);
  // Base vertex 4 is added to each index, so 0 to 3 reach vertices 4 to 7, the green quad.
  ASSERT_EQ(device->Set_Indices(indexBuffer.get(), 4), Render_Result::Ok);
  ASSERT_EQ(device->Begin_Scene(), Render_Result::Ok);
  // The arguments after the type are the lowest index, the number of vertices in the range, the
  // first index and the triangle count: this reads indices 6 to 11.
  ASSERT_EQ(device->Draw_Indexed_Primitive(Primitive_Type::Triangle_List, 0, 4, 6, 2),
            Render_Result::Ok);
  // The first six indices point past the four vertices of the range.
  EXPECT_EQ(device->Draw_Indexed_Primitive(Primitive_Type::Triangle_List, 0, 4, 0, 2),
            Render_Result::Invalid_Call);
  // Twelve indices are all the buffer holds.
  EXPECT_EQ(device->Draw_Indexed_Primitive(Primitive_Type::Triangle_List, 0, 4, 6, 3),
            Render_Result::Invalid_Call);
  ASSERT_EQ(device->End_Scene(), Render_Result::Ok);
  Expect_Region(34, 34, 28, 28, {0, 255, 0});
  // The red quad must stay undrawn; it would appear here if the base vertex were ignored.
  Expect_Region(0, 0, 32, 32, {0, 0, 0});

  // Base vertex 5 would read a vertex past the end of the stream.
  ASSERT_EQ(device->Set_Indices(indexBuffer.get(), 5), Render_Result::Ok);
  ASSERT_EQ(device->Begin_Scene(), Render_Result::Ok);
  // Index 3 plus base 5 is vertex 8, while the stream ends at vertex 7.
  EXPECT_EQ(device->Draw_Indexed_Primitive(Primitive_Type::Triangle_List, 0, 4, 6, 2),
            Render_Result::Invalid_Call);
  ASSERT_EQ(vertexBuffer->Lock(0, 0, Lock::DISCARD, out), Render_Result::Ok);
  // The valid base vertex is put back so that the lock is the one remaining reason for a refusal.
  ASSERT_EQ(device->Set_Indices(indexBuffer.get(), 4), Render_Result::Ok);
  EXPECT_EQ(device->Draw_Indexed_Primitive(Primitive_Type::Triangle_List, 0, 4, 6, 2),
            Render_Result::Invalid_Call);  // drawn from while locked
  ASSERT_EQ(vertexBuffer->Unlock(), Render_Result::Ok);
  ASSERT_EQ(device->End_Scene(), Render_Result::Ok);
}

TEST_F(Gl_Device_Test, LostDeviceRefusesWorkUntilResetAndKeepsTextures) {
  const auto texture = Make_Texture(Surface_Format::X8R8G8B8, 2, 2, std::vector<uint32_t>(4, 0xFF0AC81Eu));
  ASSERT_TRUE(texture);
  // Set away from its default so that the check after the reset can tell that render states were
  // put back.
  device->Set_Render_State(Render_State::Alpha_Blend_Enable, 1);

  // The 2 is the number of Reset calls that still fail. The Present, Begin_Scene, Clear and
  // Test_Cooperative_Level calls in between do not use it up.
  device->Simulate_Device_Loss(2);
  EXPECT_EQ(device->Present(), Render_Result::Device_Lost);
  EXPECT_EQ(device->Begin_Scene(), Render_Result::Device_Lost);
  EXPECT_EQ(device->Clear(Clear_Flag::TARGET, 0, 1.0f, 0), Render_Result::Device_Lost);
  EXPECT_EQ(device->Test_Cooperative_Level(), Render_Result::Device_Lost);
  EXPECT_EQ(device->Reset(Parameters(SIDE, SIDE)), Render_Result::Device_Lost);
  EXPECT_EQ(device->Reset(Parameters(SIDE, SIDE)), Render_Result::Device_Lost);
  // The state has moved from lost to ready for a reset, yet the device stays unusable until a
  // Reset succeeds.
  EXPECT_EQ(device->Test_Cooperative_Level(), Render_Result::Device_Not_Reset);
  // The reset may bring a new back-buffer size.
  ASSERT_EQ(device->Reset(Parameters(32, 32)), Render_Result::Ok);
  EXPECT_EQ(device->Test_Cooperative_Level(), Render_Result::Ok);
  EXPECT_EQ(device->Get_Render_State(Render_State::Alpha_Blend_Enable), 0u);
  EXPECT_EQ(device->Get_Viewport().width, 32u);

  ASSERT_EQ(device->Clear(Clear_Flag::TARGET | Clear_Flag::Z_BUFFER, 0, 1.0f, 0),
            Render_Result::Ok);
  Set_Stage(0, 2, Texture_Arg::TEXTURE, Texture_Arg::DIFFUSE);
  ASSERT_EQ(device->Set_Texture(0, texture.get()), Render_Result::Ok);
  Draw(Quad(0, 0, 16, 16, 0xFFFFFFFFu), TEXTURED);
  // The texel 0xFF0AC81E is (10, 200, 30). The texture was filled before the loss and is not
  // loaded again, so these pixels show that its contents survived.
  Expect_Region(1, 1, 14, 14, {10, 200, 30});
  Expect_Region(17, 17, 15, 15, {0, 0, 0});
  EXPECT_EQ(device->Present(), Render_Result::Ok);
  Rgba_Image pixels;
  // The right edge of 33 lies one past the new width of 32.
  EXPECT_EQ(device->Read_Pixels({0, 0, 33, 32}, pixels), Render_Result::Invalid_Call);
}

TEST_F(Gl_Device_Test, RefusesBadCallsWithoutDrawing) {
  const std::vector<uint8_t> quad = Pack(Quad(0, 0, 64, 64, 0xFFFFFFFFu), COLOUR);
  // The format is set beforehand so that the missing scene is the sole reason for the next
  // refusal.
  ASSERT_EQ(device->Set_Vertex_Shader(COLOUR), Render_Result::Ok);
  EXPECT_EQ(device->Draw_Primitive_Up(Primitive_Type::Triangle_Fan, 2, quad, 20),
            Render_Result::Invalid_Call);  // outside a scene
  ASSERT_EQ(device->Clear(Clear_Flag::TARGET | Clear_Flag::Z_BUFFER, 0, 1.0f, 0),
            Render_Result::Ok);
  ASSERT_EQ(device->Begin_Scene(), Render_Result::Ok);
  // A refused second begin leaves the first scene open, as the successful End_Scene below shows.
  EXPECT_EQ(device->Begin_Scene(), Render_Result::Invalid_Call);
  EXPECT_EQ(device->Draw_Primitive_Up(Primitive_Type::Triangle_List, 2, quad, 20),
            Render_Result::Invalid_Call);  // needs six vertices
  // A fan of three triangles needs five vertices, and the data holds four.
  EXPECT_EQ(device->Draw_Primitive_Up(Primitive_Type::Triangle_Fan, 3, quad, 20),
            Render_Result::Invalid_Call);
  EXPECT_EQ(device->Draw_Primitive_Up(Primitive_Type::Triangle_Fan, 2, quad, 28),
            Render_Result::Invalid_Call);  // not the format's stride
  // Two fan triangles need 4 * 20 = 80 bytes; one byte less is already refused.
  EXPECT_EQ(device->Draw_Primitive_Up(Primitive_Type::Triangle_Fan, 2,
                                      std::span(quad).first(quad.size() - 1), 20),
            Render_Result::Invalid_Call);
  EXPECT_EQ(device->Set_Vertex_Shader(0x142), Render_Result::Invalid_Call);  // untransformed
  EXPECT_EQ(device->Set_Vertex_Shader(Fvf::XYZRHW | 0x300), Render_Result::Invalid_Call);
  ASSERT_EQ(device->End_Scene(), Render_Result::Ok);
  // The quad is white and covers the target, so any refused call that drew after all would show
  // here.
  Expect_Region(0, 0, SIDE, SIDE, {0, 0, 0});

  Rgba_Image pixels;
  // A rectangle that reaches past the right edge is refused as a whole, and so is the empty one
  // after it.
  EXPECT_EQ(device->Read_Pixels({60, 0, 68, 8}, pixels), Render_Result::Invalid_Call);
  EXPECT_EQ(device->Read_Pixels({0, 0, 0, 8}, pixels), Render_Result::Invalid_Call);
  EXPECT_EQ(device->Set_Viewport({0, 0, SIDE + 1, SIDE, 0.0f, 1.0f}), Render_Result::Invalid_Call);
  // The depth range runs backwards, with its minimum above its maximum.
  EXPECT_EQ(device->Set_Viewport({0, 0, SIDE, SIDE, 0.8f, 0.2f}), Render_Result::Invalid_Call);
  // Stages count from 0, so MAX_TEXTURE_STAGES is the first number out of range.
  EXPECT_EQ(device->Set_Texture(MAX_TEXTURE_STAGES, nullptr), Render_Result::Invalid_Call);
  EXPECT_EQ(device->Set_Texture_Stage_State(MAX_TEXTURE_STAGES, Texture_Stage_State::Colour_Op, 1),
            Render_Result::Invalid_Call);
  std::unique_ptr<Render_Buffer> buffer;
  EXPECT_EQ(device->Create_Index_Buffer(12, 0, Surface_Format::X8R8G8B8,
                                        Memory_Pool::System_Memory, buffer),
            Render_Result::Invalid_Call);
  EXPECT_EQ(device->Create_Vertex_Buffer(0, 0, TEXTURED, Memory_Pool::System_Memory, buffer),
            Render_Result::Invalid_Call);
}

TEST_F(Gl_Device_Test, MultisampledBackBufferSmoothsEdgesAndReadsBack) {
  Present_Parameters parameters = Parameters(SIDE, SIDE);
  parameters.multiSampleType = 4;
  ASSERT_EQ(system->Check_Device_Multi_Sample_Type(0, Device_Type::Hal, Surface_Format::X8R8G8B8,
                                                   true, 4),
            Render_Result::Ok);
  ASSERT_EQ(device->Reset(parameters), Render_Result::Ok);
  ASSERT_EQ(device->Clear(Clear_Flag::TARGET | Clear_Flag::Z_BUFFER, 0, 1.0f, 0),
            Render_Result::Ok);
  // A triangle whose long edge crosses pixels diagonally.
  std::vector<Vertex> triangle = Quad(0, 0, SIDE, SIDE, 0xFFFFFFFFu);
  // Without the bottom left corner the quad becomes the triangle above the diagonal. Its corners
  // still run clockwise, so it is not culled.
  triangle.pop_back();
  const std::vector<uint8_t> bytes = Pack(triangle, COLOUR);
  ASSERT_EQ(device->Set_Vertex_Shader(COLOUR), Render_Result::Ok);
  ASSERT_EQ(device->Begin_Scene(), Render_Result::Ok);
  ASSERT_EQ(device->Draw_Primitive_Up(Primitive_Type::Triangle_List, 1, bytes, 20),
            Render_Result::Ok);
  ASSERT_EQ(device->End_Scene(), Render_Result::Ok);
  Expect_Region(40, 4, 20, 4, {255, 255, 255});
  Expect_Region(4, 40, 4, 20, {0, 0, 0});
  Rgba_Image diagonal;
  ASSERT_EQ(device->Read_Pixels({0, 0, SIDE, SIDE}, diagonal), Render_Result::Ok);
  int partial = 0;
  for (uint32_t i = 0; i < SIDE; ++i) {
    // Pixel (i, i) sits at row i, column i, with four bytes to a pixel. The long edge runs through
    // these pixels, so with several samples they come out between black and white.
    const uint8_t red = diagonal.rgba[(size_t{i} * SIDE + i) * 4];
    // The limits 10 and 245 keep almost black and almost white pixels from counting as blended.
    partial += red > 10 && red < 245 ? 1 : 0;
  }
  EXPECT_GT(partial, 32) << "edge pixels are not blended";
  EXPECT_EQ(device->Present(), Render_Result::Ok);
}

}  // namespace

}  // namespace gl_device_test
