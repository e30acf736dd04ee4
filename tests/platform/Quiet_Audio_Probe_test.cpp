/*
 * Compares what reaches standard error while a probe object lives with what reaches it afterwards.
 * Probe_Printing catches the stream in a memory file, keeps the probe in an inner block, and reads
 * the file once that block has ended. Both tests share it and differ in whether ALSOFT_LOGLEVEL is
 * set beforehand.
 */
#include "platform/Quiet_Audio_Probe.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quiet_audio_probe_test {

namespace {

// The standard error stream goes to a file of the test's while it lives;
// Text gives what reached it.
class Caught_Error_Stream {
 public:
  Caught_Error_Stream() : file(memfd_create("caught", 0)), saved(dup(STDERR_FILENO)) {
    // Text still buffered belongs to the old stream, so it must leave before the descriptor
    // changes.
    std::fflush(stderr);
    dup2(file, STDERR_FILENO);
  }
  ~Caught_Error_Stream() {
    Restore();
    close(file);
  }
  std::string Text() {
    // Restoring first flushes the last lines into the file. It also ends the catching, so anything
    // printed after this call goes to the real stream.
    Restore();
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    off_t at = 0;
    // The explicit offset makes reading independent of the file position, which the writes have
    // left at the end.
    while ((got = pread(file, buffer, sizeof buffer, at)) > 0) {
      text.append(buffer, static_cast<size_t>(got));
      at += got;
    }
    return text;
  }

 private:
  void Restore() {
    if (saved >= 0) {
      std::fflush(stderr);
      dup2(saved, STDERR_FILENO);
      close(saved);
      // Marks the work as done, so the destructor's call after Text does nothing.
      saved = -1;
    }
  }
  int file;
  int saved;
};

// What the libraries say while a card is looked for, among a line of the
// game's own, and one of theirs afterwards.
std::string Probe_Printing() {
  Caught_Error_Stream caught;
  {
    const platform::Quiet_Audio_Probe quiet;
    std::fprintf(stderr, "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n");
    std::fprintf(stderr, "sound: a line of the game\n");
    std::fprintf(stderr, "AL lib: (EE) ALCplaybackAlsa_open: Could not open playback device 'default'\n");
    std::fprintf(stderr, "[ALSOFT] (EE) Failed to open playback device\n");
  }
  std::fprintf(stderr, "ALSA lib pcm.c:8570:(snd_pcm_recover) underrun occurred\n");
  return caught.Text();
}

TEST(Quiet_Audio_Probe, DropsOnlyTheSoundLibrariesLinesAndOnlyWhileItLives) {
  ASSERT_EQ(unsetenv("ALSOFT_LOGLEVEL"), 0);
  EXPECT_EQ(Probe_Printing(),
            "sound: a line of the game\n"
            "ALSA lib pcm.c:8570:(snd_pcm_recover) underrun occurred\n");
}

TEST(Quiet_Audio_Probe, APlayerWhoAsksForOpenAlsLogSeesEverything) {
  ASSERT_EQ(setenv("ALSOFT_LOGLEVEL", "1", 1), 0);
  const std::string text = Probe_Printing();
  // Cleared before the comparison, so the setting does not reach later tests even when the check
  // fails.
  unsetenv("ALSOFT_LOGLEVEL");
  EXPECT_EQ(text,
            "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n"
            "sound: a line of the game\n"
            "AL lib: (EE) ALCplaybackAlsa_open: Could not open playback device 'default'\n"
            "[ALSOFT] (EE) Failed to open playback device\n"
            "ALSA lib pcm.c:8570:(snd_pcm_recover) underrun occurred\n");
}

}  // namespace

}  // namespace quiet_audio_probe_test
