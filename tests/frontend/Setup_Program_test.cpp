#include "Program_Run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace setup_program_test {

namespace {

const std::string RENDERER = "Software\\Pelmarsh\\Quellvane\\Renderer";

uint32_t Stored_Option(const platform::Registry &store, const char *name) {
  uint32_t value = 12345;
  EXPECT_TRUE(store.Query_Dword(RENDERER, name, value)) << name;
  return value;
}

// A new player turns free look on and water detail off; both are in the
// settings file when the program ends and stay through a second start,
// which also visits the credits.
TEST_F(Program_Run, Setup_Choices_Are_Kept_And_The_Credits_Lead_Back_To_The_Main_Menu) {
  const Run_Result first = Run({"--script", Script("setup_mouse_and_water.txt")});
  EXPECT_EQ(0, first.status) << first.output;
  for (const char *picture : {"mouse.png", "advanced.png", "question.png", "warning.png", "graphics.png"}) {
    Expect_Picture(In_Area(picture));
  }
  EXPECT_FALSE(std::filesystem::exists(In_Area("still_running.png"))) << "Exit and Yes end the program";
  EXPECT_EQ(1u, Stored_Option(Settings(), "enable_mouse_free_look"));
  EXPECT_EQ(0u, Stored_Option(Settings(), "water_detail_level"));

  const Run_Result second = Run({"--script", Script("setup_again_and_credits.txt")});
  EXPECT_EQ(0, second.status) << second.output;
  for (const char *picture : {"mouse.png", "credits.png", "publisher.png", "menu.png"}) {
    Expect_Picture(In_Area(picture));
  }
  EXPECT_FALSE(std::filesystem::exists(In_Area("still_running.png")));
  EXPECT_EQ(1u, Stored_Option(Settings(), "enable_mouse_free_look"));
  EXPECT_EQ(0u, Stored_Option(Settings(), "water_detail_level"));
}

// Opening the Mouse window and pressing OK, twice, leaves the look speed
// where it was, its default included.
TEST_F(Program_Run, Mouse_Window_Ok_Untouched_Keeps_The_Look_Speed) {
  const Run_Result run = Run({"--script", Script("mouse_ok_untouched.txt")});
  EXPECT_EQ(0, run.status) << run.output;
  Expect_Picture(In_Area("mouse.png"));
  std::string stored;
  ASSERT_TRUE(Settings().Query_String(RENDERER, "mouse_free_look_sensitivity", stored)) << run.output;
  EXPECT_FLOAT_EQ(0.8f, std::stof(stored));
}

}  // namespace

}  // namespace setup_program_test
