/*
 * Points the standard error descriptor at a file in memory for the object's lifetime, then
 * restores it and replays what was caught, minus the lines that start with a library prefix.
 * Working on the descriptor rather than on stderr catches text however it is written.
 */
#include "platform/Quiet_Audio_Probe.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace platform {

namespace {

// The prefixes of the libraries' own lines: ALSA's error handler, and
// OpenAL Soft's log in its older and newer forms.
constexpr std::string_view LIBRARY_PREFIXES[] = {"ALSA lib ", "AL lib: ", "[ALSOFT] "};

void Pass_On(const int fd, const char *data, size_t size) {
  while (size > 0) {
    // A write may take only part of the data, so the loop goes on with the rest.
    const ssize_t written = write(fd, data, size);
    if (written <= 0) {
      return;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
}

bool Is_Library_Line(const std::string &line) {
  for (const std::string_view prefix : LIBRARY_PREFIXES) {
    if (line.starts_with(prefix)) {
      return true;
    }
  }
  return false;
}

}  // namespace

Quiet_Audio_Probe::Quiet_Audio_Probe() {
  if (std::getenv("ALSOFT_LOGLEVEL") != nullptr) {
    return;
  }
  held = memfd_create("quellvane sound probe", MFD_CLOEXEC);
  if (held < 0) {
    return;
  }
  // Text buffered earlier must reach the real stream before the descriptor changes.
  std::fflush(stderr);
  savedError = dup(STDERR_FILENO);
  if (savedError < 0 || dup2(held, STDERR_FILENO) < 0) {
    // Undo what succeeded: the destructor takes held below 0 to mean nothing was redirected.
    if (savedError >= 0) {
      close(savedError);
      savedError = -1;
    }
    close(held);
    held = -1;
  }
}

Quiet_Audio_Probe::~Quiet_Audio_Probe() {
  if (held < 0) {
    return;
  }
  std::fflush(stderr);
  dup2(savedError, STDERR_FILENO);
  close(savedError);
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  off_t at = 0;
  while ((got = pread(held, buffer, sizeof buffer, at)) > 0) {
    text.append(buffer, static_cast<size_t>(got));
    at += got;
  }
  close(held);
  std::string passed;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // A last line without a newline counts too: "a\nb" gives "a\n" and "b".
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(start, next - start);
    if (!Is_Library_Line(line)) {
      passed += line;
    }
    start = next;
  }
  Pass_On(STDERR_FILENO, passed.data(), passed.size());
}

}  // namespace platform
