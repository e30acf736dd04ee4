#include "Build_Version.h"
#include "PelmWindows/CPwApplication.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "platform/Message_Box.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int EXIT_MOUNT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

void Print_Version() {
  std::printf("%s %s (build %d)\n", QV_PRODUCT_NAME, QV_VERSION_STRING, QV_BUILD_NUMBER);
}

void Print_Usage() {
  std::printf(
      "usage: quellvane [--data DIR] [--version] [--help]\n"
      "  --data DIR  the folder holding \"data.pmp\" (a pack or a folder), \"saved\" and\n"
      "              \"data_used\"; default: %s\n",
      QV_DEFAULT_DATA_DIR);
}

// Mounts the data areas; on failure the player is told, as before any window
// exists, and the program ends through main's own return.
bool Mount_Data(const std::string &dataFolder) {
  const Game_file_manager::Mount_Result result = Game_file_manager::Start(Utf8_To_Wide(dataFolder));
  if (result == Game_file_manager::MOUNTED) {
    return true;
  }
  platform::Show_Message_Box(Game_file_manager::MOUNT_FAILURE_CAPTION, Game_file_manager::Mount_Failure_Text(result),
                             platform::Message_Box_Buttons::Ok);
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  // The toolkit takes over the boxes that core shows (safe-reference
  // violations) from the first moment.
  CPwApplication::Instance();
  std::string dataFolder = QV_DEFAULT_DATA_DIR;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      Print_Version();
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      Print_Usage();
      return 0;
    }
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      dataFolder = argv[++i];
      continue;
    }
    std::fprintf(stderr, "quellvane: unknown option '%s'\n", argv[i]);
    Print_Usage();
    return EXIT_USAGE;
  }
  if (!Mount_Data(dataFolder)) {
    return EXIT_MOUNT_FAILED;
  }
  Print_Version();
  std::printf("The game itself is not playable yet; see README.md for what works so far.\n");
  Delete_Game_File_Manager();
  return 0;
}
