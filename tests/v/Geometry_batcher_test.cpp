/*
 * Puts strips of triangles into a Geometry_batcher and checks when they reach the device, in which
 * order and in how many calls. SetUp makes a driver, begins a frame and gets six materials;
 * Request then locks vertices, fills them and appends indices. Nothing is drawn until a flush, a
 * full batch, a fifth material or the end of the frame forces it. Tests give their requests
 * different triangle counts, so the counts in the log tell which batch was drawn.
 */
#include "Driver_Fixture.h"

#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"

#include <cstring>
#include <vector>

namespace geometry_batcher_test {

namespace {

using DirectX_8::Geometry_batcher;

// Copied byte for byte into the locked memory, so its size and order must match the ONE_TEXTURE
// vertex: eight fields of four bytes, 32 in all.
struct Screen_vertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};

class Batcher_Test : public Driver_Fixture {
 protected:
  void SetUp() override {
    driver = &Make_Driver();
    batcher = driver->Batcher();
    ASSERT_NE(batcher, nullptr);
    ASSERT_TRUE(driver->begin_frame());
    // The flags differ so that each description yields a material of its own; the fifth-material
    // test needs at least five.
    for (uint32_t flags : {0x00u, 0x02u, 0x04u, 0x10u, 0x14u, 0x12u}) {
      Material_layer layer;
      layer.layer_flags = Material_layer::LIT;
      Material_description description;
      description.Set_Layers(layer, flags);
      keys.push_back(display->Materials().Get(description));
      ASSERT_NE(keys.back(), nullptr);
    }
    // Drops the calls made while setting up, so that tests count only their own.
    log->Clear();
  }
  // Releases what Get handed out, including a key a test has added to the list itself.
  void TearDown() override {
    for (Cached_material *&key : keys) {
      display->Materials().Release(key);
    }
  }

  // A strip of quads: `triangles` triangles over triangles + 2 vertices.
  bool Request(Cached_material &key, const uint32_t triangles, const float w = 1.0f) {
    // Triangle t uses vertices t, t + 1 and t + 2, so 2 triangles take 4 vertices and the indices
    // 0 1 2 1 2 3.
    const uint32_t count = triangles + 2;
    // Null means the request was refused; then no indices may be appended either.
    uint8_t *out = batcher->Lock_Vertices(Geometry_batcher::ONE_TEXTURE, key, count, triangles);
    if (out == nullptr) {
      return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
      const Screen_vertex v{0.1f * static_cast<float>(i % 5), 0.1f * static_cast<float>(i % 2), 0.5f, w,
                            0xFFFFFFFF, 0xFF000000, 0.0f, 0.0f};
      std::memcpy(out + i * sizeof v, &v, sizeof v);
    }
    std::vector<uint16_t> indices;
    for (uint32_t t = 0; t < triangles; ++t) {
      // Indices count from the request's own first vertex; the batcher shifts them to where the
      // vertices lie in the batch.
      indices.insert(indices.end(), {static_cast<uint16_t>(t), static_cast<uint16_t>(t + 1), static_cast<uint16_t>(t + 2)});
    }
    batcher->Append_Indices(Geometry_batcher::ONE_TEXTURE, indices);
    return true;
  }

  // The triangle count of each draw, the fifth argument of the call, in the order the draws were
  // made.
  std::vector<uint32_t> Drawn_Triangles() const {
    std::vector<uint32_t> drawn;
    for (const auto *call : log->Find("Draw_Indexed_Primitive")) {
      drawn.push_back(call->args[4]);
    }
    return drawn;
  }

  DirectX_8::Driver *driver = nullptr;
  Geometry_batcher *batcher = nullptr;
  std::vector<Cached_material *> keys;
};

}  // namespace

TEST_F(Batcher_Test, Two_Requests_Of_A_Material_Are_Drawn_In_One_Call) {
  ASSERT_TRUE(Request(*keys[0], 2));
  ASSERT_TRUE(Request(*keys[0], 3));
  EXPECT_TRUE(Drawn_Triangles().empty());
  driver->flush();
  EXPECT_EQ(Drawn_Triangles(), (std::vector<uint32_t>{5}));
  // The second request's indices follow its own vertices.
  const auto *draw = Last("Draw_Indexed_Primitive");
  // The first request took 4 vertices and 6 indices, so index 6 is the first of the second
  // request: its 0 has become 4.
  EXPECT_EQ(draw->indices[6], 4);
}

// The four open batches hold 1, 2, 3 and 4 triangles. The fifth material draws the two oldest,
// which leaves two and the new one open.
TEST_F(Batcher_Test, A_Fifth_Material_Draws_Two_Open_Batches) {
  for (uint32_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(Request(*keys[i], i + 1));
  }
  EXPECT_TRUE(Drawn_Triangles().empty());
  ASSERT_TRUE(Request(*keys[4], 1));
  EXPECT_EQ(Drawn_Triangles(), (std::vector<uint32_t>{1, 2}));  // the least recently written first
  EXPECT_EQ(batcher->Open_Batches(Geometry_batcher::ONE_TEXTURE), 3u);
}

// The fill limit is 500 triangles: 300 and 200 just fit, and one more first draws those 500 and
// then starts the batch afresh.
TEST_F(Batcher_Test, A_Request_That_Does_Not_Fit_Draws_The_Batch_First) {
  ASSERT_TRUE(Request(*keys[0], 300));
  ASSERT_TRUE(Request(*keys[0], 200));  // exactly the fill limit
  EXPECT_TRUE(Drawn_Triangles().empty());
  ASSERT_TRUE(Request(*keys[0], 1));
  EXPECT_EQ(Drawn_Triangles(), (std::vector<uint32_t>{500}));
  driver->flush();
  EXPECT_EQ(Drawn_Triangles(), (std::vector<uint32_t>{500, 1}));
}

// Mode 1 sends requests to the clipped half. Its two requests, 2 and 1 triangles, are joined into
// one draw of 3 even though an unclipped one came between them.
TEST_F(Batcher_Test, Clipped_And_Unclipped_Geometry_Share_A_Batch_In_Two_Halves) {
  driver->batch_mode(1);
  ASSERT_TRUE(Request(*keys[0], 2, 1.0f));
  driver->batch_mode(0);
  ASSERT_TRUE(Request(*keys[0], 1));
  driver->batch_mode(1);
  ASSERT_TRUE(Request(*keys[0], 1, 1.0f));
  driver->flush();
  // The clipped half, written last, first: projected to the screen.
  EXPECT_EQ(Drawn_Triangles(), (std::vector<uint32_t>{3, 1}));
  Screen_vertex first{};
  std::memcpy(&first, log->Find("Draw_Indexed_Primitive")[0]->data.data(), sizeof first);
  // The first vertex is at 0, 0 with w 1, which projects to the middle of a 640 by 480 screen.
  EXPECT_FLOAT_EQ(first.x, 320.0f);
  EXPECT_FLOAT_EQ(first.y, 240.0f);
}

TEST_F(Batcher_Test, An_Empty_Flush_Draws_Nothing) {
  driver->flush();
  EXPECT_TRUE(Drawn_Triangles().empty());
  EXPECT_EQ(log->Count("Set_Stream_Source"), 0u);
}

// An empty batch holds 18432 vertices and 6144 triangles, and one too many of either is refused.
// The counter is static and may already hold refusals from other tests, hence the comparison with
// the value before.
TEST_F(Batcher_Test, A_Request_Larger_Than_An_Empty_Batch_Is_Refused_And_Counted) {
  const uint64_t before = Geometry_batcher::Refused_Requests();
  EXPECT_EQ(batcher->Lock_Vertices(Geometry_batcher::ONE_TEXTURE, *keys[0], 18433, 1), nullptr);
  EXPECT_EQ(batcher->Lock_Vertices(Geometry_batcher::ONE_TEXTURE, *keys[0], 3, 6145), nullptr);
  EXPECT_EQ(Geometry_batcher::Refused_Requests(), before + 2);
  EXPECT_NE(batcher->Lock_Vertices(Geometry_batcher::ONE_TEXTURE, *keys[0], 18432, 6144), nullptr);
  // Ends the granted lock with nothing written, so the flush has nothing to draw.
  batcher->Commit(Geometry_batcher::ONE_TEXTURE, 0, 0);
  driver->flush();
  EXPECT_TRUE(Drawn_Triangles().empty());
}

// The loss is met at present and the next begin_frame restores the device. The log is cleared in
// between, so only the buffers made again are counted.
TEST_F(Batcher_Test, Buffers_Are_Made_Again_After_A_Lost_Device_Comes_Back) {
  driver->end_frame();
  Device().Simulate_Device_Loss(0);
  driver->present();
  log->Clear();
  ASSERT_TRUE(driver->begin_frame());
  EXPECT_EQ(log->Count("Create_Vertex_Buffer"), 16u);  // two halves of four batches in two pools
  ASSERT_TRUE(Request(*keys[0], 1));
  driver->flush();
  EXPECT_EQ(Drawn_Triangles(), (std::vector<uint32_t>{1}));
}

// The flags together with under_water make the material need two passes, so the same 2 triangles
// are drawn twice.
TEST_F(Batcher_Test, A_Two_Pass_Draw_Leaves_No_Current_Material) {
  Material_layer layer;
  layer.layer_flags = Material_layer::LIT;
  Material_description description;
  description.Set_Layers(layer, 0x06);
  description.under_water = 1;
  keys.push_back(display->Materials().Get(description));
  ASSERT_NE(keys.back(), nullptr);
  ASSERT_TRUE(Request(*keys.back(), 2));
  driver->flush();
  EXPECT_EQ(Drawn_Triangles(), (std::vector<uint32_t>{2, 2}));
  EXPECT_EQ(driver->Current_Material(), nullptr);
  // The second pass blends the tint over the first.
  EXPECT_EQ(Device().Get_Render_State(platform::Render_State::Alpha_Blend_Enable), 1u);
  log->Clear();
  // The material is the one just drawn. Because none is recorded as current, its state is set in
  // full again and the blending left by the second pass goes off.
  driver->set_material_state(*keys.back()->Material());
  EXPECT_EQ(Device().Get_Render_State(platform::Render_State::Alpha_Blend_Enable), 0u);
}

// The requests of 3 and 1 triangles bring 5 and 3 vertices in two draws. The clipped one adds to
// no total, since nothing of it is left to draw.
TEST_F(Batcher_Test, A_Frame_Counts_What_Reached_The_Device_And_Hands_It_To_The_Next) {
  ASSERT_TRUE(Request(*keys[0], 3));
  driver->batch_mode(1);
  ASSERT_TRUE(Request(*keys[1], 2, -1.0f));  // behind the camera: clipped away whole
  driver->batch_mode(0);
  ASSERT_TRUE(Request(*keys[2], 1));
  driver->end_frame();
  const DirectX_8::Batch_frame ended = batcher->This_Frame();
  EXPECT_EQ(ended.vertices, 5u + 3u);
  EXPECT_EQ(ended.triangles, 4u);
  EXPECT_EQ(ended.draws, 2u);
  EXPECT_EQ(ended.fillLimit, 500u);
  driver->present();
  ASSERT_TRUE(driver->begin_frame());
  // begin_frame moves the finished totals to Previous_Frame and starts again from zero, but the
  // fill limit carries over.
  EXPECT_EQ(batcher->Previous_Frame().triangles, 4u);
  EXPECT_EQ(batcher->Previous_Frame().milliseconds, ended.milliseconds);
  EXPECT_EQ(batcher->This_Frame().triangles, 0u);
  EXPECT_EQ(batcher->This_Frame().fillLimit, 500u);
  // Called on the batcher directly, so that the time handed on is a known 17.
  batcher->End_Frame(17);
  batcher->Begin_Frame();
  EXPECT_EQ(batcher->Previous_Frame().milliseconds, 17u);
}

}  // namespace geometry_batcher_test
