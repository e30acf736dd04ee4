#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Many engine tests read the engine options without meaning to (every
// engine log line asks whether logging is on), and the options come from
// the settings folder. Unless the run names one, the whole process gets a
// scratch folder of its own, so that no test reads or writes the settings
// of whoever runs it, and none depends on what an earlier one loaded.
class Scratch_Settings_Folder : public testing::Environment {
 public:
  void SetUp() override {
    const char *const named = std::getenv("QUELLVANE_CONFIG_DIR");
    if (named != nullptr && named[0] != '\0') {
      return;
    }
    folder = std::filesystem::temp_directory_path() / ("qv_v_settings_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setenv("QUELLVANE_CONFIG_DIR", folder.c_str(), 1);
  }
  void TearDown() override {
    if (!folder.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  }

 private:
  std::filesystem::path folder;
};

const testing::Environment *const scratch = testing::AddGlobalTestEnvironment(new Scratch_Settings_Folder);

}  // namespace
