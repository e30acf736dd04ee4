/*
 * Runs the sound device and its voice buffers against a loopback mixer with time moved by hand, so
 * that starts, ends and refills fall on known frames. Tests of the whole device open it, hand it
 * voice records and step it with Frame, while an observer notes starts and stops in order. A flat
 * sound waits for the next update; a stream starts at once in a slot of its own. The other tests
 * build a buffer or stream directly on their own mixer. A Sound_Buffer can be made only from a
 * handle whose sample the cache has loaded.
 */
#include "core/Game_file_manager.h"
#include "platform/Audio_Device.h"
#include "platform/Loopback_Renderer.h"
#include "sound/Sample_Buffer_Cache.h"
#include "sound/Sound_Buffer.h"
#include "sound/Sound_Device.h"
#include "sound/Sound_Device_Entry.h"
#include "sound/Sound_Device_List.h"
#include "sound/Sound_Frame_Clock.h"
#include "sound/Sound_Handle.h"
#include "sound/Sound_Sample_Cache.h"
#include "sound/Sound_Source_Link.h"
#include "sound/Sound_Voice_Observer.h"
#include "sound/Streaming_Sound_Buffer.h"
#include "sound/Voice_Record.h"
#include "tests/core/Temp_Directory.h"
#include "tests/sound/Wave_Bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sound_device_test {

namespace {

using namespace wave_bytes;

std::string Wave_File(const uint16_t channels, const uint32_t rate, const uint16_t bits, const std::string &data) {
  return Riff(Chunk("fmt ", Format_Fields(1, channels, rate, bits)) + Chunk("data", data));
}

// What the device reports of its channels, one line per event.
class Recording_Observer : public Sound_Voice_Observer {
 public:
  void Voice_Started(int32_t channel, bool stream, const Voice_Record &record) override {
    events.push_back("start " + std::string(stream ? "stream" : std::to_string(channel)) + " " + record.name);
  }
  void Voice_Stopped(int32_t channel, bool stream, const Voice_Record &record) override {
    events.push_back("stop " + std::string(stream ? "stream" : std::to_string(channel)) + " " + record.name);
  }
  std::vector<std::string> events;
};

// A loopback device on a frame clock over a data folder of small sounds:
// "short" lasts 100 ms, "long" 2 s of 8-bit mono at 8,000 Hz.
class Sound_Device_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Byte counts set the lengths: 4410 bytes are 2205 samples of 16 bits, 100 ms at 22,050 Hz. In
    // the same way 600 bytes are 600 samples in tiny8 but 300 in tiny16.
    root.Write("data.pmp/sounds/short.wav", Wave_File(1, 22050, 16, std::string(4410, '\x10')));
    root.Write("data.pmp/sounds/long.wav", Wave_File(1, 8000, 8, std::string(16000, '\x70')));
    root.Write("data.pmp/sounds/tiny8.wav", Wave_File(1, 11025, 8, std::string(600, '\x90')));
    root.Write("data.pmp/sounds/tiny16.wav", Wave_File(1, 11025, 16, std::string(600, '\x11')));
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    cache.Create_Pool();
    output.loopback = true;
    output.clock = &clock;
    entry.loopback = true;
    entry.caps = std::make_unique<Sound_Device_Caps>();
  }
  void TearDown() override {
    // The device goes first, since its voice records point at handles from the cache; the samples
    // are released next, and the file manager goes last.
    device.reset();
    cache.Release_All();
    Delete_Game_File_Manager();
  }

  void Open(const uint32_t reportedChannels = 0) {
    entry.caps->maxHwMixingAllBuffers = reportedChannels;
    device = std::make_unique<Sound_Device>(0, 0);
    device->Set_Voice_Observer(&observer);
    ASSERT_TRUE(device->Initialise(entry, output));
  }

  Sound_Handle *Loaded(const std::string &name) {
    Sound_Handle *const handle = cache.Get_Handle("sounds\\" + name + ".wav");
    EXPECT_NE(handle, nullptr);
    EXPECT_TRUE(handle != nullptr && cache.Acquire(*handle));
    return handle;
  }

  std::unique_ptr<Voice_Record> Record(const std::string &name, const bool looped) {
    auto record = std::make_unique<Voice_Record>(0, 1, name, looped);
    record->handle = Loaded(name == "long" || name.starts_with("tiny") ? name : "short");
    return record;
  }

  void Play_Flat(const std::string &name, const bool looped) {
    std::unique_ptr<Voice_Record> record = Record(name, looped);
    ASSERT_TRUE(device->Play_2D(record));
    // On success the device takes the record over and empties the caller's pointer; on refusal the
    // pointer stays filled.
    EXPECT_EQ(record, nullptr);
  }

  // One frame: the device's update, then 40 ms of mixing.
  void Frame() {
    device->Update();
    clock.Advance(40);
  }

  Temp_Directory root;
  Sound_Sample_Cache cache;
  Sound_Frame_Clock clock;
  Sound_Output output;
  Sound_Device_Entry entry;
  Recording_Observer observer;
  std::unique_ptr<Sound_Device> device;
};

TEST_F(Sound_Device_Test, AtLeastEightChannelsAndTheStreamSlotAfterThem) {
  const std::pair<uint32_t, int32_t> cases[] = {{0, 8}, {4, 8}, {8, 8}, {9, 9}, {32, 32}};
  for (const auto &[reported, channels] : cases) {
    Open(reported);
    EXPECT_EQ(device->Channel_Count(), channels) << reported;
    std::unique_ptr<Voice_Record> record = Record("long", false);
    ASSERT_TRUE(device->Play_Stream(record));
    // Ordinary channels run from 0 to the count less one, so the count itself is the stream's
    // index: with 4 reported there are 8 channels, and the stream sits at 8.
    EXPECT_NE(device->Voice_On(channels), nullptr) << reported;
    // No update has run yet: a stream's start is reported from within Play_Stream, unlike a flat
    // sound's.
    EXPECT_EQ(observer.events.back(), "start stream long");
  }
}

TEST_F(Sound_Device_Test, ASoundIsHeardFromTheNextUpdateAndGivesItsChannelBackWhenOver) {
  Open();
  Play_Flat("short", false);
  EXPECT_TRUE(observer.events.empty());
  Frame();
  EXPECT_EQ(observer.events, std::vector<std::string>{"start 0 short"});
  // With the first frame's update at 0 ms of the sound, these come at 40, 80, 120 and 160 ms; the
  // one at 120 is the first that can find the 100 ms over.
  for (int i = 0; i < 4; ++i) {
    Frame();
  }
  EXPECT_EQ(observer.events.size(), 2u) << "over after 100 ms";
  EXPECT_EQ(observer.events.back(), "stop 0 short");
  EXPECT_EQ(device->Voice_On(0), nullptr);
}

TEST_F(Sound_Device_Test, WithEveryChannelLoopingAnEqualRequestDisplacesChannelZero) {
  Open();
  for (int i = 0; i < 8; ++i) {
    Play_Flat("short", true);
  }
  Frame();
  // Long past the sample's end: looped sounds never finish.
  for (int i = 0; i < 10; ++i) {
    Frame();
  }
  EXPECT_EQ(observer.events.size(), 8u);
  Play_Flat("long", false);
  Frame();
  ASSERT_EQ(observer.events.size(), 10u);
  // The stop is reported before the start because the newcomer takes over the channel the looped
  // sound held.
  EXPECT_EQ(observer.events[8], "stop 0 short");
  EXPECT_EQ(observer.events[9], "start 0 long");
  EXPECT_EQ(device->Voice_On(0)->record->channel, 0);
}

TEST_F(Sound_Device_Test, ASecondStreamIsRefusedAndTheFirstPlaysOn) {
  Open();
  std::unique_ptr<Voice_Record> first = Record("long", false);
  ASSERT_TRUE(device->Play_Stream(first));
  std::unique_ptr<Voice_Record> second = Record("long", false);
  EXPECT_FALSE(device->Play_Stream(second));
  EXPECT_NE(second, nullptr) << "a refused record stays with the caller";
  Frame();
  EXPECT_EQ(observer.events, std::vector<std::string>{"start stream long"});
}

TEST_F(Sound_Device_Test, StoppingARecordWithoutAChannelChangesNothing) {
  Open();
  std::unique_ptr<Voice_Record> record = Record("short", true);
  Sound_Source_Link link;
  record->Add_Link(link);
  ASSERT_TRUE(device->Play_2D(record));
  // The record is accepted but has no channel until an update, so the call returns true, stops
  // nothing, and the sound still starts in the next frame. The link without a record, below, gives
  // false.
  EXPECT_TRUE(device->Stop_Source_Voice(link)) << "channel -1";
  Frame();
  EXPECT_EQ(observer.events, std::vector<std::string>{"start 0 short"});
  Sound_Source_Link none;
  EXPECT_FALSE(device->Stop_Source_Voice(none));
}

TEST_F(Sound_Device_Test, StoppingAMergedRecordThroughOneLinkEmptiesEveryLink) {
  Open();
  std::unique_ptr<Voice_Record> record = Record("short", true);
  Sound_Source_Link first;
  Sound_Source_Link second;
  record->Add_Link(first);
  record->Add_Link(second);
  ASSERT_TRUE(device->Play_2D(record));
  Frame();
  ASSERT_NE(first.voice, nullptr);
  // Both links share one voice, so stopping through either ends it for both and clears both
  // pointers, leaving none to a voice that is gone.
  EXPECT_TRUE(device->Stop_Source_Voice(second));
  EXPECT_EQ(first.voice, nullptr);
  EXPECT_EQ(second.voice, nullptr);
  EXPECT_EQ(observer.events.back(), "stop 0 short");
  EXPECT_EQ(device->Voice_On(0), nullptr);
}

TEST_F(Sound_Device_Test, ALoopedBufferNeverFinishesAndAOneShotDoesAtItsEnd) {
  platform::Audio_Device mixer;
  ASSERT_TRUE(mixer.Open_Loopback());
  platform::Loopback_Renderer renderer(mixer, nullptr);
  double now = 0.0;
  Sound_Handle *const handle = Loaded("short");
  Sample_Buffer_Cache samples;
  // The buffers read the time from a variable captured by reference, so the test moves their clock
  // by assigning to it, separately from the mixer's progress.
  Sound_Buffer looped([&now] { return now; }, samples);
  Sound_Buffer once([&now] { return now; }, samples);
  const Vec3<float> at{10.0f, 0.0f, 10.0f};
  ASSERT_TRUE(looped.Create2D(*handle, mixer, 0));
  ASSERT_TRUE(once.Create_3D(*handle, mixer, &at, -1000));
  // The buffer keeps the caller's pointer and not a copy, so the position must stay alive as long
  // as the buffer uses it.
  EXPECT_EQ(once.Get_Position(), &at);
  looped.Play(true);
  once.Play(false);
  renderer.Advance(60);
  now = 60.0;
  EXPECT_FALSE(once.Is_Finished());
  renderer.Advance(60);
  now = 120.0;
  EXPECT_TRUE(once.Is_Finished());
  // Even stopped, and with 520 ms on the clock, the looped buffer does not report itself finished.
  looped.Stop_If_Playing();
  renderer.Advance(400);
  now = 520.0;
  EXPECT_FALSE(looped.Is_Finished());
}

TEST_F(Sound_Device_Test, AOneShotTheMixerStillPlaysIsOverOnceItsDurationHasPassed) {
  platform::Audio_Device mixer;
  ASSERT_TRUE(mixer.Open_Loopback());
  double now = 0.0;
  Sample_Buffer_Cache samples;
  Sound_Buffer once([&now] { return now; }, samples);
  ASSERT_TRUE(once.Create2D(*Loaded("short"), mixer, 0));
  once.Play(false);
  // Nothing is mixed: the mixer still reports the sound playing.
  now = 100.0;
  // The limit is strict: exactly 100 ms is not yet over, 100.5 ms is. The clock alone ends the
  // sound here, as the mixer never gets to its end.
  EXPECT_FALSE(once.Is_Finished());
  now = 100.5;
  EXPECT_TRUE(once.Is_Finished());
}

TEST_F(Sound_Device_Test, ASampleThatIsNotLoadedMakesNoBuffer) {
  platform::Audio_Device mixer;
  ASSERT_TRUE(mixer.Open_Loopback());
  // Get_Handle without Acquire gives a handle whose sample is not loaded; the failed creations
  // must leave no entry in the shared samples either.
  Sound_Handle *const handle = cache.Get_Handle("sounds\\short.wav");
  ASSERT_NE(handle, nullptr);
  Sample_Buffer_Cache samples;
  Sound_Buffer buffer([] { return 0.0; }, samples);
  EXPECT_FALSE(buffer.Create2D(*handle, mixer, 0));
  const Vec3<float> at{};
  EXPECT_FALSE(buffer.Create_3D(*handle, mixer, &at, 0));
  EXPECT_EQ(samples.Size(), 0u);
}

// Every voice of one sample plays the mixer's one copy of it, and a voice
// whose sound is over takes the next sound, flat again after a placed one.
TEST_F(Sound_Device_Test, VoicesOfOneSampleShareOneCopyAndAReleasedVoiceTakesTheNextSound) {
  platform::Audio_Device mixer;
  ASSERT_TRUE(mixer.Open_Loopback());
  platform::Loopback_Renderer renderer(mixer, nullptr);
  Sample_Buffer_Cache samples;
  Sound_Buffer first([] { return 0.0; }, samples);
  Sound_Buffer second([] { return 0.0; }, samples);
  const Vec3<float> far{5000.0f, 0.0f, 5000.0f};
  ASSERT_TRUE(first.Create2D(*Loaded("short"), mixer, 0));
  ASSERT_TRUE(second.Create_3D(*Loaded("short"), mixer, &far, 0));
  EXPECT_EQ(samples.Size(), 1u);

  // Releasing clears the position but leaves the first sample in the cache, so the next one brings
  // the size to 2.
  second.Release_Buffer();
  EXPECT_EQ(second.Get_Position(), nullptr);
  ASSERT_TRUE(second.Create2D(*Loaded("long"), mixer, 0));
  EXPECT_EQ(samples.Size(), 2u);
  second.Play(false);
  std::vector<int16_t> mix(2 * 4410);
  ASSERT_TRUE(mixer.Render(mix));
  // Heard at full strength: the voice no longer stands far away.
  int32_t peak = 0;
  // The 0x70 bytes of the long sound lie 16 below the 8-bit midpoint 0x80, which is 4096 on the
  // 16-bit scale, well above the 1000 asked for. The first voice was never played and adds
  // nothing.
  for (const int16_t sample : mix) {
    peak = std::max(peak, std::abs(static_cast<int32_t>(sample)));
  }
  EXPECT_GT(peak, 1000);
}

TEST_F(Sound_Device_Test, WithoutAnOpenedDeviceEveryRequestIsRefused) {
  Sound_Device closed(0, 0);
  std::unique_ptr<Voice_Record> record = Record("short", false);
  EXPECT_FALSE(closed.Play_2D(record));
  EXPECT_FALSE(closed.Play_3D(record, Vec3<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_FALSE(closed.Play_Stream(record));
  // One record went through three refusals; a call that took it would have left null here.
  EXPECT_NE(record, nullptr);
  closed.Update();
  Sound_Device_Entry missing;
  missing.name = "no such sound card";
  EXPECT_FALSE(closed.Initialise(missing, Sound_Output{}));
  EXPECT_FALSE(closed.Is_Initialised());
}

TEST_F(Sound_Device_Test, AStreamRefillsItsHalvesAndEndsWhenItsDataHasBeenHeard) {
  Open();
  std::unique_ptr<Voice_Record> record = Record("long", false);
  ASSERT_TRUE(device->Play_Stream(record));
  // The reference points into a voice the device owns, so it is read here and not after the loop,
  // by when that voice is gone.
  const Streaming_Sound_Buffer &stream = *device->Voice_On(device->Channel_Count())->stream;
  // 1.5 s of 8,000 one-byte blocks a second.
  EXPECT_EQ(stream.Half_Size(), 12000u);
  int frames = 0;
  while (device->Voice_On(device->Channel_Count()) != nullptr && frames < 200) {
    Frame();
    ++frames;
  }
  // 2 s of data are 50 frames; the stream ends on the first frame after.
  EXPECT_GE(frames, 50);
  // The second half holds only 4,000 bytes of data and then silence. Playing both halves out would
  // take 3 s, or 75 frames, so this bound shows that the end follows the data.
  EXPECT_LE(frames, 52);
  EXPECT_EQ(observer.events.back(), "stop stream long");
}

// Frames that come later than the stream's 3 s of queued halves find it run
// dry: the played halves are filled again once each, and it ends as its data
// has been heard.
TEST_F(Sound_Device_Test, AStreamWhoseFramesCameLateStillEnds) {
  Open();
  std::unique_ptr<Voice_Record> record = Record("long", false);
  ASSERT_TRUE(device->Play_Stream(record));
  Frame();
  // After 4 s without an update both halves have been played, and the 2 s of data with them, so
  // the stream has only to notice its end.
  clock.Advance(4000);
  int frames = 0;
  while (device->Voice_On(device->Channel_Count()) != nullptr && frames < 10) {
    Frame();
    ++frames;
  }
  EXPECT_LE(frames, 2);
  EXPECT_EQ(observer.events.back(), "stop stream long");
}

TEST_F(Sound_Device_Test, AfterItsDataAStreamWritesSilenceOfItsSampleWidth) {
  platform::Audio_Device mixer;
  ASSERT_TRUE(mixer.Open_Loopback());
  for (const auto &[name, silence] : {std::pair<std::string, uint8_t>{"tiny8", 0x80}, {"tiny16", 0x00}}) {
    Sound_Handle *const handle = Loaded(name);
    Streaming_Sound_Buffer stream;
    ASSERT_TRUE(stream.Open(*handle));
    ASSERT_TRUE(stream.Create_Streaming_Buffer(*handle, mixer, 0));
    // 1.5 s at 11,025 Hz rounded down to whole blocks.
    EXPECT_EQ(stream.Half_Size(), name == "tiny8" ? 16537u : 33074u);
    std::vector<uint8_t> piece(1000, 0x55);
    ASSERT_TRUE(stream.writetobuffer(piece));
    EXPECT_TRUE(stream.Is_Exhausted());
    EXPECT_EQ(piece[599], name == "tiny8" ? 0x90 : 0x11) << name;
    EXPECT_EQ(piece[600], silence) << name;
    // With no data left the call still succeeds and writes silence from byte 0, over the data the
    // first call put there.
    ASSERT_TRUE(stream.writetobuffer(piece));
    EXPECT_EQ(piece[0], silence) << name;
  }
}

TEST_F(Sound_Device_Test, AStreamOfAFileThatIsNoWaveStaysDisabled) {
  root.Write("data.pmp/sounds/bad.wav", "RIFF....AVI ");
  // Format tag 2 is ADPCM: a RIFF wave that is not PCM, where bad.wav is a RIFF of another kind.
  root.Write("data.pmp/sounds/adpcm.wav", Riff(Chunk("fmt ", Format_Fields(2, 1, 11025, 8) + std::string(2, '\0')) +
                                                Chunk("data", std::string(100, 'x'))));
  platform::Audio_Device mixer;
  ASSERT_TRUE(mixer.Open_Loopback());
  for (const char *name : {"sounds\\bad.wav", "sounds\\adpcm.wav"}) {
    Sound_Handle *const handle = cache.Get_Handle(name);
    ASSERT_NE(handle, nullptr);
    Streaming_Sound_Buffer stream;
    stream.Open(*handle);
    EXPECT_FALSE(stream.Create_Streaming_Buffer(*handle, mixer, 0)) << name;
    stream.Playbuffer();
    // A stream that never got a buffer counts as finished, so code waiting for its end does not
    // wait forever.
    EXPECT_TRUE(stream.Is_Finished()) << name;
  }
}

}  // namespace

}  // namespace sound_device_test
