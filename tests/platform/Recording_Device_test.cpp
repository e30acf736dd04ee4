/*
 * Drives a recording render system, its device and its log, and checks both the answers returned
 * and the calls written down. The device tests create a device through the system, which is
 * declared first so that it outlives the device and the log stays readable. One test works on the
 * log alone, to see how it hands buffers on from one frame to the next. Answers to be given later
 * are set on the system before the call that uses them.
 */
#include "platform/Recording_Log.h"
#include "platform/Recording_System.h"

#include <gtest/gtest.h>

#include <cstring>

namespace recording_device_test {

namespace {

using namespace platform;

Present_Parameters Parameters(const uint32_t width, const uint32_t height) {
  Present_Parameters parameters;
  parameters.backBufferWidth = width;
  parameters.backBufferHeight = height;
  return parameters;
}

std::unique_ptr<Render_Device> Make_Device(Recording_System &system) {
  std::unique_ptr<Render_Device> device;
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value. Callers check the pointer themselves before using it.
  EXPECT_EQ(system.Create_Device(0, Device_Type::Hal, nullptr, 0, Parameters(640, 480), device),
            Render_Result::Ok);
  return device;
}

TEST(Recording_Device, IndexedDrawsKeepTheVerticesAndIndicesTheyUsed) {
  Recording_System system;
  const auto device = Make_Device(system);
  ASSERT_TRUE(device);
  std::unique_ptr<Render_Buffer> vertices;
  std::unique_ptr<Render_Buffer> indices;
  // Six vertices of 20 bytes each; the index buffer below holds six 16-bit indices in its 12
  // bytes.
  ASSERT_EQ(device->Create_Vertex_Buffer(6 * 20, 0x238, Fvf::XYZRHW_DIFFUSE,
                                         Memory_Pool::System_Memory, vertices),
            Render_Result::Ok);
  ASSERT_EQ(device->Create_Index_Buffer(12, 0x238, Surface_Format::Index16,
                                        Memory_Pool::System_Memory, indices),
            Render_Result::Ok);
  std::span<uint8_t> out;
  ASSERT_EQ(vertices->Lock(0, 0, Lock::DISCARD | Lock::NO_SYSLOCK, out), Render_Result::Ok);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<uint8_t>(i / 20);  // every byte of vertex n is n
  }
  ASSERT_EQ(vertices->Unlock(), Render_Result::Ok);
  const uint16_t written[6] = {0, 1, 2, 2, 1, 3};
  ASSERT_EQ(indices->Lock(0, 0, Lock::DISCARD | Lock::NO_SYSLOCK, out), Render_Result::Ok);
  std::memcpy(out.data(), written, sizeof written);
  ASSERT_EQ(indices->Unlock(), Render_Result::Ok);

  ASSERT_EQ(device->Set_Vertex_Shader(Fvf::XYZRHW_DIFFUSE), Render_Result::Ok);
  ASSERT_EQ(device->Set_Stream_Source(0, vertices.get(), 20), Render_Result::Ok);
  // Base vertex 2 is added to each index, so indices 0 to 3 reach vertices 2 to 5, the last four
  // in the buffer.
  ASSERT_EQ(device->Set_Indices(indices.get(), 2), Render_Result::Ok);
  ASSERT_EQ(device->Begin_Scene(), Render_Result::Ok);
  ASSERT_EQ(device->Draw_Indexed_Primitive(Primitive_Type::Triangle_List, 0, 4, 0, 2),
            Render_Result::Ok);
  // With base vertex 3 the range would end past the six vertices.
  ASSERT_EQ(device->Set_Indices(indices.get(), 3), Render_Result::Ok);
  // 3 + 4 is 7, one more than the buffer holds, so the draw is refused.
  EXPECT_EQ(device->Draw_Indexed_Primitive(Primitive_Type::Triangle_List, 0, 4, 0, 2),
            Render_Result::Invalid_Call);

  const std::vector<const Recorded_Call *> draws = system.Log().Find("Draw_Indexed_Primitive");
  // The refused draw is logged as well, but with no vertex data.
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0]->args, (std::vector<uint32_t>{4, 0, 4, 0, 2, Fvf::XYZRHW_DIFFUSE}));
  // The indices are kept as written, without the base vertex added, while the vertex data starts
  // at the base vertex.
  EXPECT_EQ(draws[0]->indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
  ASSERT_EQ(draws[0]->data.size(), 4u * 20);
  EXPECT_EQ(draws[0]->data.front(), 2);  // from the base vertex
  EXPECT_EQ(draws[0]->data.back(), 5);
  EXPECT_TRUE(draws[1]->data.empty());
  // The first lock logged is the one on the vertex buffer, since that was filled before the index
  // buffer.
  EXPECT_EQ(system.Log().Find("Buffer.Lock")[0]->args,
            (std::vector<uint32_t>{1, 0, 0, Lock::DISCARD | Lock::NO_SYSLOCK}));
}

TEST(Recording_Log, CopyingCallsReuseTheBuffersOfTheFrameBeforeWhateverCallsComeBetween) {
  Recording_Log log;
  // Stands for a call that copies data: it is added, takes its buffers, and then fills them. Sizes
  // are the same for every draw, so a reused buffer has room enough and assign need not allocate.
  const auto draw = [&log](const uint8_t value) {
    Recorded_Call &call = log.Add("Draw", {value});
    log.Take_Buffers(call);
    call.data.assign(1000, value);
    call.indices.assign(30, value);
  };
  draw(1);
  draw(2);
  // The addresses are kept only to be compared after Clear; nothing is read through them.
  std::vector<const uint8_t *> data;
  std::vector<const uint16_t *> indices;
  for (const Recorded_Call &call : log.Calls()) {
    data.push_back(call.data.data());
    indices.push_back(call.indices.data());
  }
  log.Clear();
  // Two more calls before the draws this frame, and none copies.
  log.Add("Set_State", {1});
  log.Add("Set_State", {2});
  // Adding a call does not by itself hand it a buffer, so the ones from the last frame are still
  // waiting for the draws.
  EXPECT_TRUE(log.Calls()[0].data.empty());
  draw(3);
  draw(4);
  ASSERT_EQ(log.Calls().size(), 4u);
  const Recorded_Call *first = &log.Calls()[2];
  const Recorded_Call *second = &log.Calls()[3];
  // Buffers go out in the order they are asked for, not by position in the log: the draw at
  // position 2 gets those of the earlier draw at position 0.
  EXPECT_EQ(first->data.data(), data[0]);
  EXPECT_EQ(second->data.data(), data[1]);
  EXPECT_EQ(first->indices.data(), indices[0]);
  EXPECT_EQ(second->indices.data(), indices[1]);
  EXPECT_EQ(first->data, std::vector<uint8_t>(1000, 3));
  EXPECT_EQ(second->indices, std::vector<uint16_t>(30, 4));
  EXPECT_TRUE(log.Calls()[1].data.empty());
}

TEST(Recording_Device, LossRefusesResetsThenTakesTheSetAnswers) {
  Recording_System system;
  // Used up by the first reset that the simulated loss does not itself refuse.
  system.deviceSettings.resetResults = {Render_Result::Out_Of_Video_Memory};
  const auto device = Make_Device(system);
  ASSERT_TRUE(device);
  ASSERT_EQ(system.Log().Current_Device(), device.get());

  // The argument is the number of resets refused as lost. After that one, the device reports that
  // it can be reset, and the next reset takes the answer set above.
  system.Log().Current_Device()->Simulate_Device_Loss(1);
  EXPECT_EQ(device->Present(), Render_Result::Device_Lost);
  EXPECT_EQ(device->Test_Cooperative_Level(), Render_Result::Device_Lost);
  EXPECT_EQ(device->Reset(Parameters(800, 600)), Render_Result::Device_Lost);
  EXPECT_EQ(device->Test_Cooperative_Level(), Render_Result::Device_Not_Reset);
  EXPECT_EQ(device->Reset(Parameters(800, 600)), Render_Result::Out_Of_Video_Memory);
  // A reset that fails leaves the device lost, so presenting goes on failing until one succeeds.
  EXPECT_EQ(device->Present(), Render_Result::Device_Lost);
  EXPECT_EQ(device->Reset(Parameters(800, 600)), Render_Result::Ok);
  EXPECT_EQ(device->Present(), Render_Result::Ok);
  EXPECT_EQ(device->Get_Viewport().width, 800u);
  // Refused and failed resets are counted too; the third is the one that succeeded.
  EXPECT_EQ(system.Log().Count("Reset"), 3u);
  EXPECT_EQ(system.Log().Find("Reset")[2]->Text(), "Reset(800, 600, 0, 0, 1, 0, 0)");
}

TEST(Recording_System, AnswersAsSetAndForgetsDestroyedDevices) {
  Recording_System system;
  // One answer, spent by the first creation below, so the same request succeeds later on.
  system.createResults = {Render_Result::Out_Of_Video_Memory};
  system.depthFormats = {Surface_Format::D16};
  // Set before the device is made; the caps read back from the device further down show the
  // change.
  system.adapters[0].devices[0].caps2 = 0;
  std::unique_ptr<Render_Device> device;
  EXPECT_EQ(system.Create_Device(0, Device_Type::Hal, nullptr, 0, Parameters(640, 480), device),
            Render_Result::Out_Of_Video_Memory);
  EXPECT_FALSE(device);
  EXPECT_EQ(system.Create_Device(0, Device_Type::Reference, nullptr, 0, Parameters(640, 480),
                                 device),
            Render_Result::Not_Available);
  // D16 is the only depth format listed, so D24X8 is turned down here and D16 is accepted in the
  // match below.
  EXPECT_EQ(system.Check_Device_Format(0, Device_Type::Hal, Surface_Format::R5G6B5,
                                       Usage::DEPTH_STENCIL, Resource_Type::Surface,
                                       Surface_Format::D24X8),
            Render_Result::Not_Available);
  EXPECT_EQ(system.Check_Depth_Stencil_Match(0, Device_Type::Hal, Surface_Format::R5G6B5,
                                             Surface_Format::R5G6B5, Surface_Format::D16),
            Render_Result::Ok);
  ASSERT_EQ(system.Create_Device(0, Device_Type::Hal, nullptr, 0, Parameters(640, 480), device),
            Render_Result::Ok);
  Device_Caps caps;
  ASSERT_EQ(device->Get_Device_Caps(caps), Render_Result::Ok);
  EXPECT_EQ(caps.caps2, 0u);
  // Destroying the device logs its release and clears the log's pointer to it, so Current_Device
  // does not dangle.
  device.reset();
  EXPECT_EQ(system.Log().Current_Device(), nullptr);
  EXPECT_EQ(system.Log().Calls().back().name, "Device.Release");
}

}  // namespace

}  // namespace recording_device_test
