/*
 * Drives a music player against a fake output and a fake receiver of notices, over files in a
 * mounted data folder. Play_File queues the first stretch and announces the start; after that the
 * track moves on only when a test calls Poll. The fake output holds what is queued until Hear_All,
 * so a test decides whether a track runs out, fades or is stopped, and then reads the recorded
 * volumes, samples and notices.
 */
#include "sound/Music_Player.h"
#include "tests/sound/Music_Fakes.h"
#include "tests/sound/Sound_Test_Files.h"

#include <gtest/gtest.h>

#include <vector>

namespace music_player_test {

namespace {

constexpr const char *TRACK = "music\\track.mp2";
const std::vector<uint8_t> STARTED{Music_Notices::MUSIC_STARTED};
const std::vector<uint8_t> STARTED_STOPPED{Music_Notices::MUSIC_STARTED, Music_Notices::MUSIC_STOPPED};

class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    data.Write("music/track.mp2", Silent_Mp2_Bytes(400));
    data.Write("music/noise.mp2", Wav_Bytes(2, 44100, 16, 20000));
    data.Write("music/mono8.wav", Wav_Bytes(1, 22050, 8, 3001));
    // Built with 400 bytes of sound, then cut to 200 bytes with the header included.
    data.Write("music/cut.wav", Wav_Bytes(2, 44100, 16, 400).substr(0, 200));
    data.Mount();
  }

  Sound_Data_Folder data;
  Recording_Music_Output output;
  Recording_Music_Notices notices;
  // Declared last because it is given the addresses of the two fakes: it is built after them and
  // destroyed before them.
  Music_Player player{&output, &notices};
};

TEST_F(Music, ATrackPlaysAnnouncedUntilItHasBeenHeard) {
  ASSERT_TRUE(player.Play_File(TRACK, -500));
  EXPECT_TRUE(player.Is_Playing());
  EXPECT_EQ(notices.sent, STARTED);
  EXPECT_GE(output.queuedMs, Music_Player::AHEAD_MS);
  EXPECT_EQ(output.volumes.back(), -500);
  // 400 frames of 1152 stereo samples, a little over ten seconds.
  for (int poll = 0; poll < 100 && player.Is_Playing(); ++poll) {
    // Emptying the queue makes the next poll decode more; after the last piece it lets the player
    // see the track as heard and stop.
    output.Hear_All();
    player.Poll();
  }
  EXPECT_FALSE(player.Is_Playing());
  EXPECT_EQ(output.samplesQueued, 400u * 1152u * 2u);
  EXPECT_EQ(notices.sent, STARTED_STOPPED);
}

TEST_F(Music, AFadeFromMinus1000Takes53PollsAndThenReleases) {
  ASSERT_TRUE(player.Play_File(TRACK, -1000));
  output.volumes.clear();
  player.Start_Fade();
  // Each poll sets a volume 170 below the one before: the 53rd sets -1000 - 52 * 170 = -9840.
  // Another step would give -10010, under the -10000 floor, so the 54th poll releases the track
  // without setting a volume.
  for (int poll = 0; poll < 53; ++poll) {
    player.Poll();
  }
  ASSERT_EQ(output.volumes.size(), 53u);
  EXPECT_EQ(output.volumes.front(), -1000);
  EXPECT_EQ(output.volumes[1], -1170);
  EXPECT_EQ(output.volumes.back(), -9840);
  EXPECT_TRUE(player.Is_Playing());
  player.Poll();
  EXPECT_FALSE(player.Is_Playing());
  EXPECT_EQ(output.volumes.size(), 53u);
  EXPECT_EQ(notices.sent, STARTED_STOPPED);
}

TEST_F(Music, AnEmptyNameStopsThePlayingTrack) {
  ASSERT_TRUE(player.Play_File(TRACK, 0));
  EXPECT_FALSE(player.Play_File("", 0));
  EXPECT_FALSE(player.Is_Playing());
  EXPECT_EQ(output.closed, 1);
  EXPECT_EQ(notices.sent, STARTED_STOPPED);
}

// A file that is no MPEG audio is never handed to the output: it would be
// heard as noise.
TEST_F(Music, AFileThatDoesNotDecodeIsNotPlayed) {
  for (const char *name : {"music\\noise.mp2", "music\\missing.mp2"}) {
    EXPECT_FALSE(player.Play_File(name, 0)) << name;
    EXPECT_FALSE(player.Is_Playing()) << name;
  }
  EXPECT_EQ(output.opened, 0);
  EXPECT_EQ(output.samplesQueued, 0u);
}

// The clips' narrations are WAV files: the player that takes them plays
// them whole at their own rate; one cut short is refused like noise.
TEST_F(Music, ANarrationPlayerPlaysPcmWaveFilesWhole) {
  player.Set_Takes_Wave_Files(true);
  struct Case {
    const char *name;
    uint32_t rate;
    uint16_t channels;
    size_t samples;
  };
  // The content decides, not the extension: noise.mp2 holds 20000 bytes of 16-bit wave data, hence
  // 10000 samples, and an MPEG track still plays with wave files allowed.
  for (const Case c : {Case{"music\\noise.mp2", 44100, 2, 10000}, Case{"music\\mono8.wav", 22050, 1, 3001},
                       Case{TRACK, 44100, 2, 400u * 1152u * 2u}}) {
    // The fake adds up samples across tracks and does not reset the sum on Open.
    output.samplesQueued = 0;
    ASSERT_TRUE(player.Play_File(c.name, 0)) << c.name;
    EXPECT_EQ(output.samplesPerSecond, c.rate) << c.name;
    EXPECT_EQ(output.channels, c.channels) << c.name;
    for (int poll = 0; poll < 100 && player.Is_Playing(); ++poll) {
      output.Hear_All();
      player.Poll();
    }
    EXPECT_EQ(output.samplesQueued, c.samples) << c.name;
  }
  const int opened = output.opened;
  EXPECT_FALSE(player.Play_File("music\\cut.wav", 0));
  EXPECT_EQ(output.opened, opened);
}

TEST_F(Music, NoNoticesSilencesBothAnnouncements) {
  player.Set_No_Notices(true);
  ASSERT_TRUE(player.Play_File(TRACK, 0));
  // Stop tells whether there was a track to stop, so the second call returns false.
  EXPECT_TRUE(player.Stop());
  EXPECT_FALSE(player.Stop());
  EXPECT_TRUE(notices.sent.empty());
}

// The music volume's range, on both sides of each end.
TEST_F(Music, VolumesOutsideTheRangeChangeNothing) {
  ASSERT_TRUE(player.Play_File(TRACK, -300));
  struct Case {
    int32_t volume;
    bool taken;
  };
  // Both ends, -10000 and 0, belong to the range; a refused value leaves the earlier volume in
  // force.
  for (const Case c : {Case{-10001, false}, Case{-10000, true}, Case{0, true}, Case{1, false}}) {
    const int32_t before = player.Volume();
    EXPECT_EQ(player.Set_Volume(c.volume), c.taken) << c.volume;
    EXPECT_EQ(player.Volume(), c.taken ? c.volume : before) << c.volume;
  }
}

}  // namespace

}  // namespace music_player_test
