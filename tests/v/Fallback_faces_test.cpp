#include "v/Font_System/Fallback_faces.h"
#include "v/Font_System/Installed_font.h"
#include "tests/v/Scoped_Variable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace fallback_faces_test {

namespace {

constexpr const char *CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char *NO_CJK_FONT = "needs the CJK font scripts/setup installs (fonts-wqy-microhei)";
constexpr char32_t WO = 0x6211;  // 我, which DejaVu Sans lacks

class Fallback_faces_Test : public testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("qv_fallback_faces_" + std::to_string(getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
};

}  // namespace

TEST_F(Fallback_faces_Test, The_Two_Faces_Of_A_Font_Collection_Are_Two_Faces) {
  if (!std::filesystem::exists(CJK_FONT)) {
    GTEST_SKIP() << NO_CJK_FONT;
  }
  std::string error;
  const std::shared_ptr<Installed_font> first = Installed_font::Acquire_System(CJK_FONT, 0, error);
  const std::shared_ptr<Installed_font> second = Installed_font::Acquire_System(CJK_FONT, 1, error);
  ASSERT_NE(nullptr, first) << error;
  ASSERT_NE(nullptr, second) << error;
  EXPECT_NE(first, second);
  EXPECT_EQ(0, first->Face()->face_index);
  EXPECT_EQ(1, second->Face()->face_index);
  EXPECT_STRNE(first->Face()->family_name, second->Face()->family_name);
  EXPECT_EQ(first, Installed_font::Acquire_System(CJK_FONT, 0, error)) << "and each is shared";
}

// A configuration that prefers DejaVu Sans, then the Mono face of the CJK
// collection, and claims (wrongly) that DejaVu Sans has 我: the character
// is drawn from the collection's second face, the one the order names.
TEST_F(Fallback_faces_Test, A_Font_The_Configuration_Wrongly_Says_Has_A_Character_Is_Passed_Over) {
  if (!std::filesystem::exists(CJK_FONT)) {
    GTEST_SKIP() << NO_CJK_FONT;
  }
  const std::filesystem::path configuration = folder / "fonts.conf";
  std::ofstream(configuration) << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/wqy</dir>
  <cachedir>)" << (folder / "cache").string()
                               << R"(</cachedir>
  <alias>
    <family>sans-serif</family>
    <prefer><family>DejaVu Sans</family><family>WenQuanYi Micro Hei Mono</family></prefer>
  </alias>
  <match target="scan">
    <test name="family"><string>DejaVu Sans</string></test>
    <edit name="charset" mode="assign"><plus><name>charset</name><charset><int>0x6211</int></charset></plus></edit>
  </match>
</fontconfig>
)";
  const Scoped_Variable file("FONTCONFIG_FILE", configuration.string());
  const std::shared_ptr<Fallback_faces> faces = Fallback_faces::Acquire();
  const std::shared_ptr<Installed_font> face = faces->Face_For(WO, "");
  ASSERT_NE(nullptr, face);
  EXPECT_EQ("wqy-microhei", face->Face_Name());
  EXPECT_EQ(1, face->Face()->face_index);
  EXPECT_NE(0u, FT_Get_Char_Index(face->Face(), WO));
}

// A pipe with no writer, a device that never ends, and a pipe found
// through the configuration's folders or in the home folder: none is read
// (reading would hold the game for ever), the warning names it, and
// characters are drawn as the missing mark.
TEST_F(Fallback_faces_Test, A_Font_Configuration_That_Is_No_Plain_File_Is_Not_Read) {
  const std::filesystem::path pipe = folder / "fonts.conf";
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  const Scoped_Variable home("HOME", folder.string());
  struct Case {
    std::string file;
    std::string path;
    std::string refused;
  };
  for (const Case &c : {Case{pipe.string(), "", pipe.string()}, Case{"/dev/zero", "", "/dev/zero"},
                        Case{"fonts.conf", folder.string(), pipe.string()}, Case{"~/fonts.conf", "", pipe.string()}}) {
    SCOPED_TRACE(c.file);
    const Scoped_Variable file("FONTCONFIG_FILE", c.file);
    const Scoped_Variable path("FONTCONFIG_PATH", c.path);
    testing::internal::CaptureStderr();
    const std::shared_ptr<Installed_font> face = Fallback_faces::Acquire()->Face_For(WO, "");
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(nullptr, face);
    EXPECT_NE(std::string::npos, warnings.find("\"" + c.refused + "\" is no plain file and is not read")) << warnings;
  }
}

}  // namespace fallback_faces_test
