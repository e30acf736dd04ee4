#pragma once

// One program of a network game for the program tests: its own data area
// and settings folder, run on a thread of its own so that two play at once.

#include "Program_Run.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One program of a network game: its own data area and settings folder,
// run on a thread of its own so that two play at once.
class Network_Program {
 public:
  Network_Program() {
    std::filesystem::copy_file(std::filesystem::path(QV_DEFAULT_DATA_DIR) / "data.pmp", area.path / "data.pmp");
    std::filesystem::create_directories(area.path / "settings");
  }
  Network_Program(const Network_Program &) = delete;
  Network_Program &operator=(const Network_Program &) = delete;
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
  void Start(const std::vector<std::string> &arguments) {
    runner = std::thread([this, arguments] {
      // The shell leaves its process id for Signal and becomes the program.
      std::string command = "cd " + Quoted(area.path.string()) + " && echo $$ > program.pid" +
                            " && exec env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null QUELLVANE_CONFIG_DIR=" +
                            Quoted((area.path / "settings").string()) + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " +
                            Quoted(QUELLVANE_PROGRAM) + " --data " + Quoted(area.path.string());
      for (const std::string &argument : arguments) {
        command += " " + Quoted(argument);
      }
      Run_Collecting(command + " 2>&1");
      finished = true;
    });
  }
  const Run_Result &Wait() {
    if (runner.joinable()) {
      runner.join();
    }
    return result;
  }
  // A program that has not ended within the seconds is killed, so that a
  // load waiting for ever fails the test instead of holding it.
  const Run_Result &Wait_At_Most(const int32_t seconds) {
    for (int32_t tenth = 0; tenth < seconds * 10 && !finished; ++tenth) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!finished) {
      ADD_FAILURE() << "the program did not end within " << seconds << " s";
      Signal(SIGCONT);
      Signal(SIGKILL);
    }
    return Wait();
  }
  ~Network_Program() {
    if (!finished) {
      Signal(SIGCONT);
      Signal(SIGKILL);
    }
    Wait();
  }
  std::string In_Area(const std::string &name) const { return (area.path / name).string(); }
  // Waits up to the seconds for the program to write the file.
  bool Wait_For_File(const std::string &name, const int32_t seconds) const {
    for (int32_t tenth = 0; tenth < seconds * 10; ++tenth) {
      if (std::filesystem::exists(area.path / name)) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // Waits up to the seconds for the program to print the text.
  bool Wait_For_Output(const std::string &text, const int32_t seconds) {
    for (int32_t tenth = 0; tenth < seconds * 10; ++tenth) {
      {
        const std::lock_guard<std::mutex> guard(outputLock);
        if (result.output.find(text) != std::string::npos) {
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // The signal to the running program alone, by the id its shell left.
  bool Signal(const int signal) const {
    std::ifstream file(area.path / "program.pid");
    pid_t pid = 0;
    return static_cast<bool>(file >> pid) && pid > 1 && kill(pid, signal) == 0;
  }

 private:
  // As Run_Shell, with what the program prints readable while it runs.
  void Run_Collecting(const std::string &command) {
    FILE *const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
      return;
    }
    char buffer[4096];
    ssize_t read = 0;
    while ((read = ::read(fileno(pipe), buffer, sizeof buffer)) > 0) {
      const std::lock_guard<std::mutex> guard(outputLock);
      result.output.append(buffer, static_cast<size_t>(read));
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  Temp_Directory area;
  std::thread runner;
  Run_Result result;
  std::mutex outputLock;
  std::atomic<bool> finished{false};
};
