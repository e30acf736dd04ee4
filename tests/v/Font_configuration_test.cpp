#include "v/Font_System/Font_configuration.h"
#include "tests/v/Scoped_Variable.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace font_configuration_test {

namespace {

constexpr const char *SYSTEM_CONFIGURATION = "/etc/fonts/fonts.conf";
constexpr const char *DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char *NO_DEJAVU = "needs the font scripts/setup installs (fonts-dejavu-core)";
// A first scan of the system's fonts, on a loaded machine, takes seconds;
// a load that waits on a pipe never ends.
constexpr std::chrono::seconds LOAD_BOUND(120);

using Config = std::unique_ptr<FcConfig, void (*)(FcConfig *)>;

struct Result {
  Config config;
  std::vector<std::string> skipped;

  // Whether some warning names the path.
  bool Names(const std::filesystem::path &path) const {
    for (const std::string &line : skipped) {
      if (line.find("\"" + path.string() + "\"") != std::string::npos) {
        return true;
      }
    }
    return false;
  }
  std::string Said() const {
    std::string said;
    for (const std::string &line : skipped) {
      said += line + "\n";
    }
    return said;
  }
};

// Loads on a thread of its own. A load that waits on what it reads would
// wait for ever, and nothing can stop that thread: past the bound the test
// says so and ends the process, so that the run fails instead of hanging.
Result Load_Within_Bound() {
  auto promise = std::make_shared<std::promise<Font_configuration::Loaded>>();
  std::future<Font_configuration::Loaded> loading = promise->get_future();
  std::thread([promise] { promise->set_value(Font_configuration::Load()); }).detach();
  if (loading.wait_for(LOAD_BOUND) == std::future_status::timeout) {
    std::fprintf(stderr, "FAILED: the font configuration has not loaded after %lld s; it waits on what it reads\n",
                 static_cast<long long>(LOAD_BOUND.count()));
    std::_Exit(EXIT_FAILURE);
  }
  Font_configuration::Loaded loaded = loading.get();
  return {Config(loaded.config, FcConfigDestroy), std::move(loaded.skipped)};
}

// The file of every font the configuration gives.
std::set<std::string> Font_Files(FcConfig *const config) {
  std::set<std::string> files;
  if (config == nullptr) {
    return files;
  }
  FcPattern *const pattern = FcPatternCreate();
  FcObjectSet *const objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet *const fonts = FcFontList(config, pattern, objects);
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcChar8 *file = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
      files.insert(reinterpret_cast<const char *>(file));
    }
  }
  if (fonts != nullptr) {
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return files;
}

std::filesystem::path Test_Folder() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qv_font_configuration_" + std::to_string(getpid()) + "_" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "home");
  return folder;
}

// The user's folders are the test's own, so that neither the fonts nor
// the configuration of whoever runs it come in, and caches are written
// there.
class Font_configuration_Test : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(DEJAVU_SANS)) {
      GTEST_SKIP() << NO_DEJAVU;
    }
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // A configuration file of the elements, its caches in the test's folder.
  std::filesystem::path Write_Configuration(const std::string &name, const std::string &elements) {
    const std::filesystem::path file = folder / name;
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<fontconfig>\n<cachedir>" << (folder / "cache").string()
                        << "</cachedir>\n"
                        << elements << "\n</fontconfig>\n";
    return file;
  }
  // A font folder holding a copy of DejaVu Sans; returns the copy.
  std::filesystem::path Font_Folder(const std::filesystem::path &fonts) {
    std::filesystem::create_directories(fonts);
    std::filesystem::copy_file(DEJAVU_SANS, fonts / "Copy.ttf");
    return fonts / "Copy.ttf";
  }
  static void Make_Pipe(const std::filesystem::path &path) {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(0, mkfifo(path.c_str(), 0600)) << path;
  }

  const std::filesystem::path folder = Test_Folder();
  const Scoped_Variable home{"HOME", (folder / "home").string()};
  const Scoped_Variable dataHome{"XDG_DATA_HOME", nullptr};
  const Scoped_Variable configHome{"XDG_CONFIG_HOME", nullptr};
  const Scoped_Variable cacheHome{"XDG_CACHE_HOME", nullptr};
  const Scoped_Variable file{"FONTCONFIG_FILE", nullptr};
  const Scoped_Variable path{"FONTCONFIG_PATH", nullptr};
};

}  // namespace

// The system's configuration, then a pipe with no writer, a device that
// never ends, or a folder of configuration files one of which is a pipe:
// the load returns, names what it left out, and has the system's fonts and
// those of the files after the pipe.
TEST_F(Font_configuration_Test, A_Pipe_Or_A_Device_The_Configuration_Includes_Is_Left_Out_And_The_Rest_Is_Read) {
  const std::filesystem::path pipe = folder / "pipe.conf";
  Make_Pipe(pipe);
  const std::filesystem::path included = folder / "conf.d";
  Make_Pipe(included / "10-pipe.conf");
  const std::filesystem::path copy = Font_Folder(folder / "more fonts");
  std::ofstream(included / "20-more.conf") << "<fontconfig><dir>" << copy.parent_path().string()
                                          << "</dir></fontconfig>";
  struct Case {
    std::filesystem::path include;
    std::filesystem::path refused;
    bool readsAfter;
  };
  for (const Case &c : {Case{pipe, pipe, false}, Case{"/dev/zero", "/dev/zero", false},
                        Case{included, included / "10-pipe.conf", true}}) {
    SCOPED_TRACE(c.include);
    const Scoped_Variable named(
        "FONTCONFIG_FILE", Write_Configuration("fonts.conf", std::string("<include>") + SYSTEM_CONFIGURATION +
                                                                 "</include><include>" + c.include.string() +
                                                                 "</include>")
                               .string());
    const Result result = Load_Within_Bound();
    ASSERT_NE(nullptr, result.config) << result.Said();
    EXPECT_TRUE(result.Names(c.refused)) << result.Said();
    const std::set<std::string> fonts = Font_Files(result.config.get());
    EXPECT_TRUE(fonts.contains(DEJAVU_SANS));
    EXPECT_EQ(c.readsAfter, fonts.contains(copy.string()));
  }
}

// The system's own configuration, with a pipe among the fonts of the
// user's font folders (or in a folder inside one): the pipe is left out,
// and the folder's other fonts are read.
TEST_F(Font_configuration_Test, A_Pipe_In_The_Users_Font_Folder_Is_Left_Out_And_Its_Fonts_Are_Read) {
  if (!std::filesystem::exists(SYSTEM_CONFIGURATION)) {
    GTEST_SKIP() << "needs the system's font configuration";
  }
  struct Case {
    std::filesystem::path fonts;
    std::filesystem::path pipe;
    const char *dataHome;
  };
  const std::filesystem::path home = folder / "home";
  const std::filesystem::path data = folder / "data";
  for (const Case &c : {Case{home / ".local/share/fonts", "pipe.ttf", nullptr}, Case{home / ".fonts", "pipe.ttf", nullptr},
                        Case{data / "fonts", "pipe.ttf", data.c_str()},
                        Case{home / ".local/share/fonts", "inside/pipe.ttf", nullptr}}) {
    SCOPED_TRACE(c.fonts / c.pipe);
    const Scoped_Variable dataFolder("XDG_DATA_HOME", c.dataHome);
    const std::filesystem::path copy = Font_Folder(c.fonts);
    Make_Pipe(c.fonts / c.pipe);
    const Result result = Load_Within_Bound();
    ASSERT_NE(nullptr, result.config) << result.Said();
    EXPECT_TRUE(result.Names(c.fonts / c.pipe)) << result.Said();
    const std::set<std::string> fonts = Font_Files(result.config.get());
    EXPECT_TRUE(fonts.contains(copy.string()));
    EXPECT_TRUE(fonts.contains(DEJAVU_SANS));
    std::filesystem::remove_all(c.fonts);
  }
}

// The library opens a folder's cache file by its name: one that has become
// a pipe would hold it. The cache folder is left out; the fonts are read
// all the same.
TEST_F(Font_configuration_Test, A_Cache_Folder_Holding_A_Pipe_Is_Not_Used) {
  const std::filesystem::path copy = Font_Folder(folder / "fonts");
  const Scoped_Variable named("FONTCONFIG_FILE",
                              Write_Configuration("fonts.conf", "<dir>" + (folder / "fonts").string() + "</dir>"));
  ASSERT_NE(nullptr, Load_Within_Bound().config);
  std::vector<std::filesystem::path> caches;
  for (const auto &entry : std::filesystem::directory_iterator(folder / "cache")) {
    caches.push_back(entry.path());
  }
  ASSERT_FALSE(caches.empty()) << "the first load writes the folder's cache";
  for (const std::filesystem::path &cache : caches) {
    std::filesystem::remove(cache);
    Make_Pipe(cache);
  }
  const Result result = Load_Within_Bound();
  ASSERT_NE(nullptr, result.config) << result.Said();
  EXPECT_TRUE(result.Names(folder / "cache")) << result.Said();
  EXPECT_TRUE(Font_Files(result.config.get()).contains(copy.string()));
}

// Under a root folder the library would read other files than the ones
// checked: the root is not followed, and says so.
TEST_F(Font_configuration_Test, A_Root_Folder_For_The_Library_Is_Not_Followed) {
  const std::filesystem::path copy = Font_Folder(folder / "fonts");
  const Scoped_Variable named("FONTCONFIG_FILE",
                              Write_Configuration("fonts.conf", "<dir>" + copy.parent_path().string() + "</dir>"));
  const Scoped_Variable root("FONTCONFIG_SYSROOT", folder.string());
  const Result result = Load_Within_Bound();
  ASSERT_NE(nullptr, result.config) << result.Said();
  EXPECT_NE(std::string::npos, result.Said().find("FONTCONFIG_SYSROOT is not followed")) << result.Said();
  EXPECT_TRUE(Font_Files(result.config.get()).contains(copy.string()));
}

// Files of the most a configuration file may hold, and of one byte more;
// a chain of includes as deep as may be, and one deeper. Past each bound
// the file is left out, with a warning, and the rest is read.
TEST_F(Font_configuration_Test, Configuration_Files_Are_Read_Up_To_Their_Bounds) {
  const std::filesystem::path copy = Font_Folder(folder / "fonts");
  const std::string fonts = "<dir>" + copy.parent_path().string() + "</dir>";
  for (const long size : {Font_configuration::MAX_FILE_BYTES, Font_configuration::MAX_FILE_BYTES + 1}) {
    SCOPED_TRACE(size);
    const std::filesystem::path sized = folder / "sized.conf";
    const std::string head = "<fontconfig>" + fonts + "<!--";
    const std::string tail = "--></fontconfig>";
    std::ofstream(sized) << head << std::string(static_cast<size_t>(size) - head.size() - tail.size(), ' ') << tail;
    ASSERT_EQ(static_cast<uintmax_t>(size), std::filesystem::file_size(sized));
    const Scoped_Variable named("FONTCONFIG_FILE",
                                Write_Configuration("fonts.conf", "<include>" + sized.string() + "</include>"));
    const Result result = Load_Within_Bound();
    ASSERT_NE(nullptr, result.config) << result.Said();
    const bool fits = size <= Font_configuration::MAX_FILE_BYTES;
    EXPECT_EQ(!fits, result.Names(sized)) << result.Said();
    EXPECT_EQ(fits, Font_Files(result.config.get()).contains(copy.string()));
  }
  for (const int depth : {Font_configuration::MAX_INCLUDE_DEPTH, Font_configuration::MAX_INCLUDE_DEPTH + 1}) {
    SCOPED_TRACE(depth);
    // File N includes file N + 1; the top is file 0, the last names the fonts.
    for (int at = 0; at < depth; ++at) {
      std::ofstream(folder / ("chain" + std::to_string(at) + ".conf"))
          << "<fontconfig><include>" << (folder / ("chain" + std::to_string(at + 1) + ".conf")).string()
          << "</include></fontconfig>";
    }
    const std::filesystem::path last = folder / ("chain" + std::to_string(depth) + ".conf");
    std::ofstream(last) << "<fontconfig>" << fonts << "</fontconfig>";
    const Scoped_Variable named("FONTCONFIG_FILE", (folder / "chain0.conf").string());
    const Result result = Load_Within_Bound();
    ASSERT_NE(nullptr, result.config) << result.Said();
    const bool reached = depth <= Font_configuration::MAX_INCLUDE_DEPTH;
    EXPECT_EQ(!reached, result.Names(last)) << result.Said();
    EXPECT_EQ(reached, Font_Files(result.config.get()).contains(copy.string()));
  }
}

}  // namespace font_configuration_test
