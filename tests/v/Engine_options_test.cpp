/*
 * Checks how the renderer options move between a registry and memory: defaults written into an
 * empty registry, stored values clamped or replaced on reading, setters that clamp, and values
 * carried across a save and reload. Stored values are taken up by the Engine_options constructor,
 * so the tests fill or load the registry before building the options. Write_Back then moves
 * current values into the registry, and Registry::Save moves the registry to disk. The last test
 * goes through the process-wide instance, which finds its folder through QUELLVANE_CONFIG_DIR, so
 * it destroys that instance both before and after its own use.
 */
#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include "core/Diagnostic_Trace.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <unistd.h>

namespace engine_options_test {

namespace {

const std::string KEY = "Software\\Pelmarsh\\Quellvane\\Renderer";

// Starts from a number no test expects, so a query that fails without writing also spoils the
// caller's comparison. EXPECT_TRUE is used because the fatal ASSERT macros cannot appear in a
// function that returns a value.
uint32_t Stored_Dword(const platform::Registry &registry, const std::string &name) {
  uint32_t value = 0xDEADBEEFu;
  EXPECT_TRUE(registry.Query_Dword(KEY, name, value)) << name;
  return value;
}

std::string Stored_Text(const platform::Registry &registry, const std::string &name) {
  std::string value;
  EXPECT_TRUE(registry.Query_String(KEY, name, value)) << name;
  return value;
}

TEST(Engine_options, Fresh_Registry_Gets_Exactly_The_Read_Write_Options_With_Their_Defaults) {
  platform::Registry registry;
  const Engine_options options(registry);

  // Fatal on purpose: front() and back() below are undefined on an empty list.
  ASSERT_EQ(90u, options.Options().size());
  EXPECT_EQ("dump_fonts", options.Options().front()->Name());
  EXPECT_EQ("gamma", options.Options().back()->Name());
  std::set<std::string> names;
  for (const Var_base *option : options.Options()) {
    names.insert(option->Name());
    uint32_t number = 0;
    std::string text;
    // Var_base does not tell here whether an option is a number or text, so both queries are
    // tried; real options are found by the second one, being stored as text.
    const bool stored =
        registry.Query_Dword(KEY, option->Name(), number) || registry.Query_String(KEY, option->Name(), text);
    // Works in both directions: a read-write option must have been stored, and an option of
    // another storage class must not have been.
    EXPECT_EQ(option->Storage() == Storage_class::Read_Write, stored) << option->Name();
  }
  // The set drops repeated names, so 90 names for 90 options shows that no two options share a
  // registry value.
  EXPECT_EQ(90u, names.size());

  EXPECT_EQ(0u, Stored_Dword(registry, "32_bit_in_fullscreen"));
  EXPECT_EQ(12u, Stored_Dword(registry, "max_square_texture_size"));
  EXPECT_EQ(640u, Stored_Dword(registry, "default_screen_width"));
  EXPECT_EQ("Accelerator Name", Stored_Text(registry, "prefered_device"));
  EXPECT_EQ("HAL", Stored_Text(registry, "prefered_driver"));
  EXPECT_EQ("1.000000", Stored_Text(registry, "gamma"));
  EXPECT_EQ("0.800000", Stored_Text(registry, "mouse_free_look_sensitivity"));

  EXPECT_EQ(1, options.fullscreen.Get());
  EXPECT_FLOAT_EQ(0.9f, options.fov.Get());
  EXPECT_FLOAT_EQ(-9.81f, options.gravity.Get());
  EXPECT_EQ(159, options.fog_red.Get());
  EXPECT_EQ(4, options.shadow_pixel_density_per_tile.Get());
  EXPECT_EQ("ScreenGrabs\\Frame", options.screen_shot_filename.Get());
  EXPECT_EQ("Quellvane Game Set\\Textures\\Shadow.pcx", options.shadow_blob_filename.Get());
}

TEST(Engine_options, Stored_Values_Are_Read_Clamped_Or_Replaced) {
  platform::Registry registry;
  registry.Set_Dword(KEY, "default_screen_width", 320);
  registry.Set_Dword(KEY, "default_screen_height", 1024);
  registry.Set_Dword(KEY, "max_square_texture_size", 20);
  registry.Set_Dword(KEY, "vsync", 0xFFFFFFFFu);  // -1
  registry.Set_Dword(KEY, "fullscreen", 0);
  registry.Set_Dword(KEY, "wireframe", 1);          // kept in memory only: ignored
  registry.Set_String(KEY, "enable_bump_maps", "0");  // wrong type: rewritten
  registry.Set_String(KEY, "gamma", "bright");
  registry.Set_String(KEY, "mouse_free_look_sensitivity", "5.000000");
  // These two strings straddle the length limit: 300 characters are refused and the default takes
  // their place, while 299 are kept whole.
  registry.Set_String(KEY, "prefered_device", std::string(300, 'x'));
  registry.Set_String(KEY, "prefered_driver", std::string(299, 'y'));

  const Engine_options options(registry);
  EXPECT_EQ(640, options.default_screen_width.Get());
  EXPECT_EQ(1024, options.default_screen_height.Get());
  EXPECT_EQ(12, options.max_square_texture_size.Get());
  // The stored dword is taken as signed, so 0xFFFFFFFF is -1 and clamps up to 0. Taken as unsigned
  // it would clamp down to 1.
  EXPECT_EQ(0, options.vsync.Get());
  EXPECT_EQ(0, options.fullscreen.Get());
  EXPECT_EQ(0, options.wireframe.Get());
  EXPECT_EQ(1, options.enable_bump_maps.Get());
  // The constructor itself has already put the replacement into the registry; Write_Back has not
  // run yet.
  EXPECT_EQ(1u, Stored_Dword(registry, "enable_bump_maps"));
  // Text without a number parses as 0, which gamma's range admits, so the default of 1 does not
  // come back here.
  EXPECT_FLOAT_EQ(0.0f, options.gamma.Get());
  EXPECT_FLOAT_EQ(3.0f, options.mouse_free_look_sensitivity.Get());
  EXPECT_EQ("Accelerator Name", options.prefered_device.Get());
  EXPECT_EQ("Accelerator Name", Stored_Text(registry, "prefered_device"));
  EXPECT_EQ(std::string(299, 'y'), options.prefered_driver.Get());

  // The clamped values are what goes back.
  options.Write_Back();
  EXPECT_EQ(640u, Stored_Dword(registry, "default_screen_width"));
  EXPECT_EQ("3.000000", Stored_Text(registry, "mouse_free_look_sensitivity"));
  EXPECT_EQ("0.000000", Stored_Text(registry, "gamma"));
}

TEST(Engine_options, Reals_Read_Like_The_C_Library_And_Fall_Back_When_Not_Finite) {
  // Each text is parsed with 7 as the fallback. Leading blanks and trailing letters are ignored,
  // and text with no number gives 0, not the fallback. 1e39 fits a double but exceeds the largest
  // float, about 3.4e38, so it falls back just as 1e999 does.
  const struct {
    const char *text;
    float expected;
  } cases[] = {
      {"1.5", 1.5f},   {"  2.25xyz", 2.25f}, {"", 0.0f},      {"abc", 0.0f},
      {"1e999", 7.0f}, {"-1e999", 7.0f},     {"1e39", 7.0f},  {"nan", 7.0f},
      {"-0.5", -0.5f},
  };
  for (const auto &c : cases) {
    EXPECT_FLOAT_EQ(c.expected, Var_real::Parse(c.text, 7.0f)) << c.text;
  }
  EXPECT_EQ("1.000000", Var_real::Format(1.0f));
  EXPECT_EQ("-9.810000", Var_real::Format(-9.81f));
  // Six decimals are kept, so small values lose digits when stored; anything below 0.0000005 would
  // come back as zero.
  EXPECT_EQ("0.000010", Var_real::Format(0.00001f));

  platform::Registry registry;
  registry.Set_String(KEY, "gamma", "1e999");
  const Engine_options options(registry);
  // Read through an option, the fallback is that option's default, here 1 for gamma.
  EXPECT_FLOAT_EQ(1.0f, options.gamma.Get());
}

TEST(Engine_options, Setters_Clamp_To_The_Option_Range) {
  platform::Registry registry;
  Engine_options options(registry);
  const struct {
    Var_int32 *option;
    int32_t set;
    int32_t expected;
  } integers[] = {
      {&options.default_screen_width, 5000, 4096}, {&options.default_screen_width, 100, 640},
      {&options.default_screen_width, 800, 800},   {&options.vsync, 7, 1},
      {&options.vsync, -3, 0},                      {&options.shadow_pixel_density_per_tile, -50, -50},
  };
  for (const auto &c : integers) {
    // Set returns the value after clamping, so a caller can learn what was really stored without a
    // second call.
    EXPECT_EQ(c.expected, c.option->Set(c.set)) << c.option->Name();
    EXPECT_EQ(c.expected, c.option->Get()) << c.option->Name();
  }
  // The limits of fov are 179 degrees and 1 degree in radians, so neither 0 nor a half turn can be
  // reached.
  EXPECT_FLOAT_EQ(3.1241393f, options.fov.Set(10.0f));
  EXPECT_FLOAT_EQ(0.017453292f, options.fov.Set(0.0f));
  EXPECT_FLOAT_EQ(-20.0f, options.gravity.Set(-20.0f));
  options.enable_lod = false;
  EXPECT_FALSE(options.enable_lod);
  options.prefered_driver.Set("REF");
  EXPECT_EQ("REF", options.prefered_driver.Get());
}

// Gives each test its own folder, named after the test and the process id so that parallel runs do
// not meet. The registry file at path does not exist until a test writes it.
class Engine_options_file : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("qv_options_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
              "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    path = (folder / "registry.txt").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
  std::string path;
};

TEST_F(Engine_options_file, Read_Write_Options_Survive_A_Run_And_The_Others_Do_Not) {
  {
    // This registry and its options end with the inner scope, so the second pair below can learn
    // the values only from the file.
    platform::Registry registry(path);
    registry.Load();
    Engine_options options(registry);
    options.default_screen_width.Set(1280);
    options.mouse_free_look_sensitivity.Set(1.25f);
    // Quotes, blanks and a percent sign check that the text format of the file brings such
    // characters back unchanged.
    options.prefered_device.Set("Card \"B\" 100%");
    options.fullscreen.Set(0);  // read only
    options.fov.Set(1.0f);      // memory only
    // Must come before Save: the setters changed the options in memory, and Save writes what the
    // registry holds.
    options.Write_Back();
    ASSERT_TRUE(registry.Save());
  }
  platform::Registry registry(path);
  ASSERT_EQ(platform::Registry_Load_Result::Loaded, registry.Load());
  const Engine_options options(registry);
  EXPECT_EQ(1280, options.default_screen_width.Get());
  EXPECT_FLOAT_EQ(1.25f, options.mouse_free_look_sensitivity.Get());
  EXPECT_EQ("Card \"B\" 100%", options.prefered_device.Get());
  EXPECT_EQ(1, options.fullscreen.Get());
  EXPECT_FLOAT_EQ(0.9f, options.fov.Get());
}

TEST_F(Engine_options_file, Damaged_User_Registry_Keeps_Its_Good_Lines_Traces_And_Is_Kept_Beside_The_Rewrite) {
  const std::string damaged = "quellvane-registry 1\nkey " + KEY + "\ndword default_screen_width=1024\n";  // cut short
  {
    std::ofstream out(path, std::ios::binary);
    out << damaged;
  }
  // The options of an earlier test in this process go first, saved where
  // they were read from.
  Engine_options::Destroy_Instance();
  const char *const before = std::getenv("QUELLVANE_CONFIG_DIR");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv
  // changes the variable.
  const std::string previousFolder = before != nullptr ? before : "";
  setenv("QUELLVANE_CONFIG_DIR", folder.c_str(), 1);
  std::string traced;
  // The sink refers to the local string, so the previous sink has to be put back before this test
  // returns.
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traced](const std::string &text) { traced += text; });

  EXPECT_EQ(1024, Engine_options::Instance().default_screen_width.Get());
  // The damaged file has no height, so the default stands beside the width that was read from its
  // good line.
  EXPECT_EQ(480, Engine_options::Instance().default_screen_height.Get());
  EXPECT_NE(std::string::npos, traced.find("defaults used")) << traced;
  EXPECT_NE(std::string::npos, traced.find("no end line")) << traced;
  Engine_options::Instance().default_screen_width.Set(800);
  // Destroying the instance saves its options, which is how the 800 reaches the file read below.
  Engine_options::Destroy_Instance();
  Set_Diagnostic_Sink(previous);
  if (previousFolder.empty()) {
    unsetenv("QUELLVANE_CONFIG_DIR");
  } else {
    setenv("QUELLVANE_CONFIG_DIR", previousFolder.c_str(), 1);
  }

  platform::Registry registry(path);
  ASSERT_EQ(platform::Registry_Load_Result::Loaded, registry.Load());
  EXPECT_EQ(800u, Stored_Dword(registry, "default_screen_width"));
  EXPECT_EQ("HAL", Stored_Text(registry, "prefered_driver"));
  // Opened as binary so that the kept copy is compared byte for byte with what was written.
  std::ifstream kept(path + ".bad", std::ios::binary);
  EXPECT_EQ(damaged, std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()));
}

}  // namespace

}  // namespace engine_options_test
