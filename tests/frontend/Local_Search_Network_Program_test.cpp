#include "Program_Run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace local_search_network_program_test {

// Joining from the browser on a machine with no network but its loopback:
// the broadcast has no route there, and a game hosted on the same machine
// must still be found.

namespace {

// The child's status when the system gives it no network of its own.
constexpr int NO_OWN_NETWORK = 97;

struct Own_Network_Run {
  bool available = false;
  int status = -1;
  std::string output;
};

void Write_Whole(const char *path, const char *text) {
  const int file = open(path, O_WRONLY);
  if (file >= 0) {
    const ssize_t written = write(file, text, std::strlen(text));
    static_cast<void>(written);
    close(file);
  }
}

// The shell command in a user and network namespace of its own whose one
// device, the loopback, is up: sends to 255.255.255.255 find no route, and
// no other test's game port is in reach. The same user inside as outside,
// so the files the command writes are the test's.
Own_Network_Run Run_In_Own_Network(const std::string &command) {
  Own_Network_Run run;
  int ends[2];
  if (pipe(ends) != 0) {
    return run;
  }
  char uidMap[64];
  char gidMap[64];
  std::snprintf(uidMap, sizeof uidMap, "%u %u 1\n", static_cast<unsigned>(getuid()), static_cast<unsigned>(getuid()));
  std::snprintf(gidMap, sizeof gidMap, "%u %u 1\n", static_cast<unsigned>(getgid()), static_cast<unsigned>(getgid()));
  const pid_t child = fork();
  if (child == 0) {
    // Between fork and exec only calls that take no lock.
    dup2(ends[1], 1);
    dup2(ends[1], 2);
    close(ends[0]);
    close(ends[1]);
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
      _exit(NO_OWN_NETWORK);
    }
    Write_Whole("/proc/self/setgroups", "deny");
    Write_Whole("/proc/self/uid_map", uidMap);
    Write_Whole("/proc/self/gid_map", gidMap);
    const int device = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    if (device < 0 || ioctl(device, SIOCGIFFLAGS, &loopback) != 0) {
      _exit(NO_OWN_NETWORK);
    }
    loopback.ifr_flags = static_cast<short>(loopback.ifr_flags | IFF_UP);
    if (ioctl(device, SIOCSIFFLAGS, &loopback) != 0) {
      _exit(NO_OWN_NETWORK);
    }
    close(device);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return run;
  }
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(ends[0], buffer, sizeof buffer)) > 0) {
    run.output.append(buffer, static_cast<size_t>(got));
  }
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.available = run.status != NO_OWN_NETWORK;
  return run;
}

// One program's data area and settings folder, and the command that runs
// it there, its output into a file of the area.
class Program_Area {
 public:
  Program_Area() {
    std::filesystem::copy_file(std::filesystem::path(QV_DEFAULT_DATA_DIR) / "data.pmp", area.path / "data.pmp");
    std::filesystem::create_directories(area.path / "settings");
  }
  // The game keeps the name as UTF-16LE bytes.
  void Set_Network_Name(const std::string &name) const {
    platform::Registry store((area.path / "settings" / "registry.txt").string());
    std::string bytes;
    for (const char c : name) {
      bytes += c;
      bytes += '\0';
    }
    store.Set_Binary("Software\\Pelmarsh\\Quellvane\\Network", "PlayerName", bytes);
    store.Save();
  }
  std::string Command(const std::vector<std::string> &arguments) const {
    std::string command = "cd " + Quoted(area.path.string()) +
                          " && env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null QUELLVANE_CONFIG_DIR=" +
                          Quoted((area.path / "settings").string()) + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " +
                          Quoted(QUELLVANE_PROGRAM) + " --data " + Quoted(area.path.string());
    for (const std::string &argument : arguments) {
      command += " " + Quoted(argument);
    }
    return command + " >" + Quoted(Output_File()) + " 2>&1";
  }
  std::string Output_File() const { return (area.path / "output.txt").string(); }
  std::string Output() const { return Read_File(Output_File()); }
  std::string In_Area(const std::string &name) const { return (area.path / name).string(); }

 private:
  Temp_Directory area;
};

TEST(Local_Search, Join_Game_Finds_A_Game_On_The_Same_Machine_And_Says_Where_The_Search_Could_Not_Go) {
  Program_Area host;
  Program_Area guest;
  guest.Set_Network_Name("Guest");
  const std::string both = host.Command({"-host", "1", "--script", Script("net_host_local_search.txt")}) +
                           " & hosting=$!; " +
                           guest.Command({"--no-intro", "--script", Script("net_guest_local_search.txt")}) +
                           "; joined=$?; wait $hosting; hosted=$?; echo \"statuses $hosted $joined\"";
  const Own_Network_Run run = Run_In_Own_Network(both);
  if (!run.available) {
    GTEST_SKIP() << "the system gives a test no network namespace of its own: " << run.output;
  }
  const std::string hostRun = host.Output();
  const std::string guestRun = guest.Output();
  ASSERT_NE(run.output.find("statuses 0 0"), std::string::npos) << run.output << hostRun << guestRun;
  EXPECT_NE(guestRun.find("net joined \"Near Game\"\n"), std::string::npos) << guestRun;
  EXPECT_NE(guestRun.find("the search for games could not be sent to 255.255.255.255"), std::string::npos)
      << guestRun;
  // The game's row, under the headers at 640 x 480: "Games" from x 25,
  // "Players" from 379 and "Ping (ms)" from 497 to 615. The players and the
  // latency are white, each under its own header from the game's first
  // answer on, listed first or again after Refresh; none stands astride
  // the divider before "Players".
  const auto white = [](const uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 150 && ((pixel >> 8) & 0xFF) > 150 && (pixel & 0xFF) > 150;
  };
  for (const char *const picture : {"browser.png", "refreshed.png"}) {
    const std::string path = guest.In_Area(picture);
    EXPECT_GT(Count_Screen_Pixels(path, 381, 95, 495, 115, white), 10) << picture;
    EXPECT_GT(Count_Screen_Pixels(path, 499, 95, 613, 115, white), 5) << picture;
    EXPECT_EQ(Count_Screen_Pixels(path, 355, 95, 379, 115, white), 0) << picture;
  }
}

}  // namespace

}  // namespace local_search_network_program_test
