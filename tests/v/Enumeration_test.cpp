/*
 * Checks how adapters, devices and modes are listed and how a driver is then chosen from those
 * lists. A test first describes the adapters to the recording system, then calls Enumerate on a
 * display, and Driver_search walks the resulting lists to create a driver; changes to the adapters
 * must therefore come before Enumerate. Creations() gives the attempts made, each as adapter
 * number, device type, width and height, where type 1 is the hardware device, 2 the reference one
 * and 3 the software one. Queued createResults make chosen attempts fail.
 */
#include "Engine_Fixture.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Driver_search.h"
#include "v/Rasteriser/DirectX_8/Enumeration.h"
#include "v/Rasteriser/DirectX_8/Enumeration_Device.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace enumeration_test {

namespace {

using platform::Device_Type;
using platform::Render_Result;
using platform::Surface_Format;

class Enumeration_Test : public Engine_Fixture {
 protected:
  // Two adapters; the second offers all three device types.
  void Two_Adapters() {
    platform::Recording_Adapter second;
    second.identifier = {"second.so", "Second Card"};
    second.modes = {Mode(640, 480, Surface_Format::X8R8G8B8), Mode(800, 600, Surface_Format::R5G6B5)};
    // The order matters to the tests: the lists come out reversed, so the software device, added
    // last, is the first one a search meets.
    for (const Device_Type type : {Device_Type::Hal, Device_Type::Reference, Device_Type::Software}) {
      second.devices.push_back(platform::Recording_System::Capable_Caps(type, 1));
    }
    System().adapters.push_back(second);
    options.enum_refrast.Set(1);
    options.enum_software.Set(1);
  }

  std::vector<std::string> Device_Names(const Driver_enumeration &adapter) const {
    std::vector<std::string> names;
    for (const auto &device : adapter.devices) {
      names.push_back(device->name);
    }
    return names;
  }

  // Width, height and bits of each listed mode of the device.
  static std::vector<std::vector<uint32_t>> Listed(const Device_enumeration &device) {
    std::vector<std::vector<uint32_t>> modes;
    for (const auto &mode : device.modes) {
      modes.push_back({mode->width, mode->height, mode->bitsPerPixel});
    }
    return modes;
  }
};

}  // namespace

TEST_F(Enumeration_Test, Lists_Hold_Adapters_Devices_And_Modes_Newest_First) {
  Two_Adapters();
  // Given in this order, the modes are expected back as 1024 x 768 and then 640 x 480, since the
  // latest addition stands in front.
  System().adapters[0].modes = {Mode(640, 480, Surface_Format::X8R8G8B8), Mode(1024, 768, Surface_Format::R5G6B5)};
  const auto display = Make_Display();
  display->Enumerate();
  const Adapter_list &adapters = display->Adapters();
  ASSERT_EQ(2u, adapters.size());
  EXPECT_EQ("Second Card", adapters[0]->description);
  EXPECT_EQ("Recording Adapter", adapters[1]->description);
  EXPECT_EQ((std::vector<std::string>{"Software", "Reference Rasteriser", "HAL"}), Device_Names(*adapters[0]));
  // The first adapter offers only the hardware device.
  EXPECT_EQ((std::vector<std::string>{"HAL"}), Device_Names(*adapters[1]));
  EXPECT_EQ((std::vector<std::vector<uint32_t>>{{1024, 768, 16}, {640, 480, 32}}), Listed(*adapters[1]->devices[0]));

  EXPECT_EQ(
      "Device('second.so'): 'Second Card'\n\tDriver: 'Software'\n\tDriver: 'Reference Rasteriser'\n\tDriver: 'HAL'\n\n"
      "Device('recording'): 'Recording Adapter'\n\tDriver: 'HAL'\n\n",
      DirectX_8::Enumeration::Enumerations_Text(adapters));
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "qv_enumerations_test.txt";
  ASSERT_TRUE(DirectX_8::Enumeration::Write_Enumerations(adapters, path.string()));
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  EXPECT_EQ(DirectX_8::Enumeration::Enumerations_Text(adapters), bytes.str());
  std::filesystem::remove(path);
  // A file that cannot be opened is reported by the return value.
  EXPECT_FALSE(DirectX_8::Enumeration::Write_Enumerations(adapters, "/nonexistent-folder/enumerations.txt"));
}

TEST_F(Enumeration_Test, Modes_Are_Listed_By_Size_And_Format) {
  System().adapters[0].modes = {
      Mode(512, 384, Surface_Format::X8R8G8B8),  // below the smallest size
      Mode(639, 480, Surface_Format::X8R8G8B8),  // one pixel too narrow
      Mode(640, 479, Surface_Format::X8R8G8B8),  // one pixel too short
      Mode(640, 480, Surface_Format::A8R8G8B8),  // a format never listed
      Mode(800, 600, Surface_Format::R8G8B8),    // 24 bits, listed as 32
      Mode(640, 480, Surface_Format::X1R5G5B5),
      Mode(640, 480, Surface_Format::X8R8G8B8),
  };
  const auto display = Make_Display();
  display->Enumerate();
  ASSERT_EQ(1u, display->Adapters().size());
  // The list holds the general device type, while Find_Mode is called on the DirectX 8 one. The
  // cast is unchecked, so it relies on this display having built the entries itself.
  auto &device = static_cast<DirectX_8::Enumeration::Device &>(*display->Adapters()[0]->devices[0]);
  // Three of the seven modes remain, the last given first. The two 640 x 480 entries differ in
  // depth and so are both listed.
  EXPECT_EQ((std::vector<std::vector<uint32_t>>{{640, 480, 32}, {640, 480, 16}, {800, 600, 32}}), Listed(device));

  platform::Display_Mode found;
  // Find_Mode turns size and depth back into a full mode with its surface format, choosing
  // X1R5G5B5 for 16 bits here and X8R8G8B8 for 32.
  ASSERT_TRUE(device.Find_Mode(640, 480, 16, found));
  EXPECT_EQ(Surface_Format::X1R5G5B5, found.format);
  ASSERT_TRUE(device.Find_Mode(640, 480, 32, found));
  EXPECT_EQ(Surface_Format::X8R8G8B8, found.format);
  // The 24-bit mode has no 32-bit format: only the size finds it.
  ASSERT_TRUE(device.Find_Mode(800, 600, 32, found));
  EXPECT_EQ(Surface_Format::R8G8B8, found.format);
  // A size that is not listed still succeeds and yields a 640-wide mode, so a caller who needs the
  // exact size must look at the mode found, not just at the result.
  ASSERT_TRUE(device.Find_Mode(1600, 1200, 32, found));
  EXPECT_EQ(640u, found.width);
}

TEST_F(Enumeration_Test, Adapters_Without_A_Usable_Device_Are_Left_Out) {
  platform::Recording_Adapter unnamed;
  unnamed.identifierFails = true;
  // Usable modes and a device are given on purpose, so that the failing identifier is the one
  // reason left to drop this adapter. The modes are copied before the adapter list is replaced
  // below.
  unnamed.modes = System().adapters[0].modes;
  unnamed.devices.push_back(platform::Recording_System::Capable_Caps(Device_Type::Hal, 1));
  platform::Recording_Adapter small;
  small.modes = {Mode(320, 200, Surface_Format::X8R8G8B8)};
  small.devices.push_back(platform::Recording_System::Capable_Caps(Device_Type::Hal, 2));
  platform::Recording_Adapter noDevice;
  noDevice.modes = System().adapters[0].modes;
  System().adapters = {unnamed, small, noDevice};
  const auto display = Make_Display();
  display->Enumerate();
  EXPECT_TRUE(display->Adapters().empty());
  // Starts out true so that the check below shows the search resetting it even when there is
  // nothing to walk.
  bool outOfVideoMemory = true;
  EXPECT_FALSE(Driver_search(display->Adapters(), *display, options).Windowed(640, 480, outOfVideoMemory));
  EXPECT_FALSE(outOfVideoMemory);
}

TEST_F(Enumeration_Test, Preferred_Names_Match_Without_Case_Else_The_Second_Walk_Takes_Any_Entry) {
  Two_Adapters();
  const auto display = Make_Display();
  display->Enumerate();
  // Built before the preferred names are set, yet the names count: the search reads the options at
  // each call, not at construction.
  Driver_search search(display->Adapters(), *display, options);
  bool outOfVideoMemory = false;

  options.prefered_device.Set("recording ADAPTER");
  options.prefered_driver.Set("hal");
  ASSERT_TRUE(search.Windowed(640, 480, outOfVideoMemory));
  // A windowed driver always goes on the first adapter.
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 640, 480}), Creations().back());

  // No adapter of that name: the second walk takes the first entry that
  // works, the software device of the newest adapter.
  options.prefered_device.Set("Accelerator Name");
  options.prefered_driver.Set("HAL");
  // Clears the earlier attempts, so that Creations() shows just those of the next search.
  log->Clear();
  ASSERT_TRUE(search.Full_Screen(640, 480, 32, outOfVideoMemory));
  // The adapter number is 1 although Second Card stands at position 0 of the list: creation uses
  // the system's own numbering, not the place in the list.
  EXPECT_EQ((std::vector<std::vector<uint32_t>>{{1, 3, 640, 480}}), Creations());
  // The chosen device's modes come with the driver.
  const std::vector<Display_mode> &modes = display->Driver()->Current_Graphics_Settings().modes;
  ASSERT_EQ(2u, modes.size());
  EXPECT_TRUE(modes[0].Equals({800, 600, 16}));
  EXPECT_TRUE(modes[1].Equals({640, 480, 32}));

  // Only a device name: every adapter's device of that name.
  options.prefered_device.Set("");
  options.prefered_driver.Set("Reference Rasteriser");
  log->Clear();
  ASSERT_TRUE(search.Full_Screen(800, 600, 16, outOfVideoMemory));
  EXPECT_EQ((std::vector<std::vector<uint32_t>>{{1, 2, 800, 600}}), Creations());
}

TEST_F(Enumeration_Test, A_Device_That_Cannot_Draw_Windowed_Still_Offers_Full_Screen) {
  // Without these capability bits the device is refused for a window before any creation is tried,
  // which is why the creation list stays empty below.
  System().adapters[0].devices[0].caps2 = 0;
  const auto display = Make_Display();
  display->Enumerate();
  Driver_search search(display->Adapters(), *display, options);
  bool outOfVideoMemory = false;
  EXPECT_FALSE(search.Windowed(640, 480, outOfVideoMemory));
  EXPECT_TRUE(Creations().empty());
  EXPECT_TRUE(search.Full_Screen(1024, 768, 16, outOfVideoMemory));
  EXPECT_EQ((std::vector<std::vector<uint32_t>>{{0, 1, 1024, 768}}), Creations());
}

TEST_F(Enumeration_Test, Lack_Of_Video_Memory_Ends_A_Walk) {
  Two_Adapters();
  const auto display = Make_Display();
  display->Enumerate();
  Driver_search search(display->Adapters(), *display, options);
  bool outOfVideoMemory = false;

  // No preference: one walk, stopped at its first device.
  options.prefered_device.Set("");
  options.prefered_driver.Set("");
  // Results are used up one per attempt; once the queue is empty, creation succeeds. A single
  // entry therefore fails just the first attempt.
  System().createResults = {Render_Result::Out_Of_Video_Memory};
  EXPECT_FALSE(search.Windowed(640, 480, outOfVideoMemory));
  EXPECT_TRUE(outOfVideoMemory);
  EXPECT_EQ(1u, Creations().size());

  // The preferred walk stops at its failure; the second walk still runs
  // (a window goes on adapter 0, where only the hardware device exists).
  options.prefered_driver.Set("HAL");
  log->Clear();
  System().createResults = {Render_Result::Out_Of_Video_Memory};
  EXPECT_TRUE(search.Windowed(640, 480, outOfVideoMemory));
  // The flag stays set although the search succeeded, because the first walk ran out of memory.
  // The return value, not this flag, tells whether there is a driver.
  EXPECT_TRUE(outOfVideoMemory);
  EXPECT_EQ((std::vector<std::vector<uint32_t>>{{0, 1, 640, 480}, {0, 1, 640, 480}}), Creations());

  // Any other failure goes on to the next entry.
  options.prefered_driver.Set("");
  log->Clear();
  // This failure moves on within the same walk, so two attempts are made, and the flag, still true
  // from the search before, is cleared.
  System().createResults = {Render_Result::Not_Available};
  EXPECT_TRUE(search.Windowed(640, 480, outOfVideoMemory));
  EXPECT_FALSE(outOfVideoMemory);
  EXPECT_EQ(2u, Creations().size());
}

TEST_F(Enumeration_Test, An_Error_Inside_The_Graphics_Driver_Ends_The_Whole_Search) {
  Two_Adapters();
  const auto display = Make_Display();
  display->Enumerate();
  Driver_search search(display->Adapters(), *display, options);
  // Unlike the failures above, this one allows neither a next entry nor a second walk: further
  // devices are listed, yet one attempt is all that is made.
  System().createResults = {Render_Result::Driver_Internal_Error};
  bool outOfVideoMemory = false;
  EXPECT_FALSE(search.Full_Screen(640, 480, 32, outOfVideoMemory));
  EXPECT_TRUE(display->Fatal_Device_Error());
  EXPECT_EQ(1u, Creations().size());
  // After such a search the display has no driver, so code that calls Driver() has to expect null.
  EXPECT_EQ(nullptr, display->Driver());
}

}  // namespace enumeration_test
