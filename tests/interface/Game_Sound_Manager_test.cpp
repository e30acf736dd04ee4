/*
 * Drives the sound manager through its public calls and checks what becomes of a play request. A
 * request first waits in a record, which close or flat requests of the same key and tag share, and
 * Update either turns that record into a playing voice or drops it. Each requester's link points
 * at the shared record, so the tests read results from the links as well as from the manager. The
 * early fixtures use recording outputs and no opened device, so their effects end at Update; the
 * last one opens an in-memory device and hears voices start, stop and run out.
 */
#include "gameset/Sound_Map.h"
#include "interface/Game_Sound_Manager.h"
#include "sound/Music_Player.h"
#include "sound/Sound_Device.h"
#include "sound/Sound_Frame_Clock.h"
#include "sound/Sound_Handle.h"
#include "sound/Sound_Output.h"
#include "sound/Sound_Source_Link.h"
#include "sound/Sound_Switches.h"
#include "sound/Voice_Record.h"
#include "tests/sound/Music_Fakes.h"
#include "tests/sound/Sound_Test_Files.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace game_sound_manager_test {

namespace {

// Every object in these tests is made from one blueprint: with no game set
// its key is the one of an unknown blueprint.
constexpr uint32_t KEY = static_cast<uint32_t>(-1);
constexpr int32_t TAG = 3;

bool Running() { return true; }
// The range is half open: a coordinate of -1000 is on the map, 1000 is already off it.
bool On_Test_Map(const Vec3<float> &point) {
  return point.x >= -1000.0f && point.x < 1000.0f && point.z >= -1000.0f && point.z < 1000.0f;
}

class Manager : public ::testing::Test {
 protected:
  Manager() { Fresh(); }

  // Replaces the manager and wires it again, for tests that loop over cases. The links are not
  // reset, so a case should end with an Update that lets them go before the next manager is made.
  void Fresh() {
    manager = std::make_unique<Game_Sound_Manager>(-1000, -1000, &musicOutput, &secondOutput);
    manager->Set_Hooks(Game_Sound_Manager::Game_Hooks{Running, On_Test_Map});
    manager->Set_Music_Notices(&notices);
    // Bound by address, so a test can switch 3D sound by writing play3D without making a new
    // manager.
    manager->Bind_3D_Switch(&play3D);
  }

  // An empty list stands in when the manager has none for this key and tag, so size() can be
  // checked without a null test. front() still needs a record to exist.
  const std::list<std::unique_ptr<Voice_Record>> &Records() const {
    static const std::list<std::unique_ptr<Voice_Record>> none;
    const auto *const list = manager->Requests(KEY, TAG);
    return list != nullptr ? *list : none;
  }

  int32_t play3D = 1;
  Recording_Music_Notices notices;
  Recording_Music_Output musicOutput;
  Recording_Music_Output secondOutput;
  // Declared after the switch, notices and outputs whose addresses it holds, so it is destroyed
  // before them.
  std::unique_ptr<Game_Sound_Manager> manager;
  std::array<Sound_Source_Link, 12> links;
  std::array<Vec3<float>, 12> places{};
};

TEST_F(Manager, TenFlatRequestsOfOneBlueprintAndTagAreOneRecordOfTen) {
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(manager->Add_Source(TAG, links[i], false));
  }
  ASSERT_EQ(Records().size(), 1u);
  const Voice_Record &record = *Records().front();
  EXPECT_EQ(record.count, 10);
  EXPECT_EQ(record.links.size(), 10u);
  EXPECT_EQ(links[9].voice, &record);
  // Request_Count counts records, not requesters: ten merged requests are one.
  EXPECT_EQ(manager->Request_Count(), 1u);
}

// Positional requests of one blueprint and tag merge when closer than 50
// units; the record keeps the first requester's flags and position.
TEST_F(Manager, PositionalRequestsMergeOnlyWhenCloserThan50) {
  struct Case {
    float apart;
    size_t records;
  };
  // The limit itself does not merge: 49 apart gives one record with count 2, 50 apart gives two
  // records with count 1 each.
  for (const Case c : {Case{49.0f, 1}, Case{50.0f, 2}, Case{51.0f, 2}}) {
    Fresh();
    places[0] = {0.0f, 0.0f, 10.0f};
    places[1] = {c.apart, 0.0f, 10.0f};
    ASSERT_TRUE(manager->Add_Object_Source(TAG, links[0], places[0], false));
    // Asks for looping, unlike the first request, so the check on looped shows whose flag a merged
    // record kept.
    ASSERT_TRUE(manager->Add_Object_Source(TAG, links[1], places[1], true));
    EXPECT_EQ(Records().size(), c.records) << c.apart;
    EXPECT_EQ(Records().front()->count, c.records == 1 ? 2 : 1) << c.apart;
    EXPECT_FALSE(Records().front()->looped);
    EXPECT_EQ(Records().front()->position, &places[0]);
    // Drops the waiting records, which clears the links before Fresh destroys their manager.
    manager->Update();
    EXPECT_EQ(links[0].voice, nullptr);
  }
}

// The listener stands at the origin: 200 units away is heard, a little
// more is refused, and so is a point off the map.
TEST_F(Manager, PositionalRequestsReachAtMost200Units) {
  places[0] = {200.0f, 0.0f, 0.0f};
  places[1] = {200.01f, 0.0f, 0.0f};
  places[2] = {0.0f, 0.0f, 1000.0f};
  EXPECT_TRUE(manager->Add_Object_Source(TAG, links[0], places[0], false));
  // Each request has its own tag, so an accepted one would add a record and not hide in the first.
  EXPECT_FALSE(manager->Add_Object_Source(TAG + 1, links[1], places[1], false));
  EXPECT_FALSE(manager->Add_Object_Source(TAG + 2, links[2], places[2], false));
  EXPECT_EQ(links[1].voice, nullptr);
  EXPECT_EQ(manager->Request_Count(), 1u);
  // This test of nearness reaches further than requests do: 300 units, inclusive, against 200.
  EXPECT_TRUE(manager->Is_Near_Listener(Vec3<float>{300.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(manager->Is_Near_Listener(Vec3<float>{300.01f, 0.0f, 0.0f}));
}

TEST_F(Manager, WithoutThreeDSoundAPositionalRequestMergesWithTheFlatOnes) {
  play3D = 0;
  // With 3D sound on, 900 units would be out of reach. Here the distance is ignored and the record
  // keeps no position.
  places[1] = {900.0f, 0.0f, 0.0f};
  ASSERT_TRUE(manager->Add_Source(TAG, links[0], false));
  ASSERT_TRUE(manager->Add_Object_Source(TAG, links[1], places[1], false));
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records().front()->count, 2);
  EXPECT_EQ(Records().front()->position, nullptr);
}

TEST_F(Manager, RequestsNeedSoundsOnAndARunningGame) {
  manager->Set_Hooks(Game_Sound_Manager::Game_Hooks{[] { return false; }, On_Test_Map});
  EXPECT_FALSE(manager->Add_Source(TAG, links[0], false));
  manager->Set_Hooks(Game_Sound_Manager::Game_Hooks{Running, On_Test_Map});
  // The switch is static and outlives the manager, so it must be turned on again before the test
  // ends.
  Sound_Switches::Set_Sound_On(false);
  EXPECT_FALSE(manager->Add_Source(TAG, links[0], false));
  // Stopping a link that has no voice succeeds, even with sound off.
  EXPECT_TRUE(manager->Stop_Voice(links[0]));
  Sound_Switches::Set_Sound_On(true);
  EXPECT_EQ(manager->Request_Count(), 0u);
}

// A requester that goes before its sound starts leaves the record a copy
// of where it stood, and no link of a record outlives it.
TEST_F(Manager, NoLinkOrPositionOutlivesItsRecord) {
  // Held on the heap so that it can really be destroyed while the record lives. It lies about 7
  // units from places[1] at the origin, under 50, so the two requests merge.
  auto place = std::make_unique<Vec3<float>>(Vec3<float>{5.0f, 0.0f, 5.0f});
  ASSERT_TRUE(manager->Add_Object_Source(TAG, links[0], *place, false));
  ASSERT_TRUE(manager->Add_Object_Source(TAG, links[1], places[1], false));
  // The link must be detached while the place still exists, since the record's copy is taken from
  // it.
  manager->Detach_Link(links[0]);
  links[0].Release();
  place.reset();
  const Voice_Record &record = *Records().front();
  EXPECT_EQ(record.links, std::vector<Sound_Source_Link *>{&links[1]});
  EXPECT_EQ(record.position, &record.ownPosition);
  EXPECT_FLOAT_EQ(record.ownPosition.x, 5.0f);
  // Without a sound map nothing resolves: the frame drops the record.
  manager->Update();
  EXPECT_EQ(links[1].voice, nullptr);
  EXPECT_EQ(manager->Request_Count(), 0u);
}

TEST_F(Manager, EffectsVolumeSetsPlacedAndFlatSounds) {
  struct Case {
    int32_t volume;
    int32_t placed;
    int32_t flat;
  };
  // Placed sounds take the volume held between -8000 and 0; flat ones take 1.25 times that. So
  // -1000 gives -1250, and -10001 is first raised to -8000, then gives -10000.
  for (const Case c : {Case{-1000, -1000, -1250}, Case{-8000, -8000, -10000}, Case{-10001, -8000, -10000},
                       Case{0, 0, 0}, Case{1, 0, 0}}) {
    manager->Set_Effects_Volume(c.volume);
    EXPECT_EQ(manager->Effects_Volume(), c.placed) << c.volume;
    EXPECT_EQ(manager->Scaled_Effects_Volume(), c.flat) << c.volume;
  }
  // Music volume is refused when out of range, not clamped: 1 leaves the -1000 given at
  // construction.
  EXPECT_FALSE(manager->Set_Music_Volume(1));
  EXPECT_EQ(manager->Get_Music_Volume(), -1000);
  EXPECT_TRUE(manager->Set_Music_Volume(0));
  EXPECT_EQ(manager->Get_Music_Volume(), 0);
}

class Manager_Music : public Manager {
 protected:
  void SetUp() override {
    data.Write("music/one.mp2", Silent_Mp2_Bytes(400));
    data.Write("music/two.mp2", Silent_Mp2_Bytes(200));
    data.Write("music/three.mp2", Silent_Mp2_Bytes(100));
    data.Mount();
  }
  Sound_Data_Folder data;
};

// A queued track waits for the fade of the playing one; a second queued
// track is ignored.
TEST_F(Manager_Music, TheFirstQueuedTrackPlaysAfterTheFade) {
  ASSERT_TRUE(manager->Play_Music("music\\one.mp2"));
  EXPECT_TRUE(manager->Queue_Music_Track("music\\two.mp2"));
  // Returns true although the track is dropped, so the result does not tell whether it was queued.
  EXPECT_TRUE(manager->Queue_Music_Track("music\\three.mp2"));
  for (int frame = 0; frame < 60; ++frame) {
    manager->Update_Music();
  }
  EXPECT_TRUE(manager->Is_Music_Playing());
  EXPECT_EQ(manager->Music().Track_Name(), "music\\two.mp2");
  EXPECT_EQ(musicOutput.volumes.back(), -1000);
  // Sixty more frames show that the third track does not follow later either.
  for (int frame = 0; frame < 60; ++frame) {
    manager->Update_Music();
  }
  EXPECT_EQ(manager->Music().Track_Name(), "music\\two.mp2");
}

// Outputs that cannot even be listed leave the music playing while every
// effect is refused; a device that was found but did not open silences both.
TEST_F(Manager_Music, MusicPlaysOnOnlyWhenTheOutputsCouldNotBeListed) {
  for (const bool listed : {false, true}) {
    SCOPED_TRACE(listed);
    Fresh();
    // Initialise fails both times; only the second argument decides whether the manager stays
    // enabled.
    EXPECT_FALSE(manager->Initialise(std::make_unique<Sound_Device>(-1000, -1000), listed));
    EXPECT_EQ(manager->Is_Enabled(), !listed);
    EXPECT_EQ(manager->Play_Music("music\\one.mp2"), !listed);
    manager->Update();
    // With unlisted outputs the request is accepted at first, and the next Update discards it
    // without a voice.
    EXPECT_TRUE(manager->Add_Source(TAG, links[0], false) == !listed);
    manager->Update();
    EXPECT_EQ(links[0].voice, nullptr) << "no device plays the effect";
    EXPECT_EQ(manager->Request_Count(), 0u);
  }
}

TEST_F(Manager_Music, TheSecondPlayerAnnouncesNothing) {
  ASSERT_TRUE(manager->Play_On_Second_Player("music\\one.mp2"));
  EXPECT_TRUE(manager->Stop_Second_Player());
  EXPECT_TRUE(notices.sent.empty());
  // The main player reports through the same notices, which proves they were connected while the
  // second player stayed silent.
  ASSERT_TRUE(manager->Play_Music("music\\one.mp2"));
  EXPECT_EQ(notices.sent, std::vector<uint8_t>{Music_Notices::MUSIC_STARTED});
}

}  // namespace

namespace {

// The real device, mixing in memory on a clock of the test's.
class Manager_On_Device : public ::testing::Test {
 protected:
  void SetUp() override {
    data.Write("sounds/beep.wav", Wav_Bytes(1, 22050, 16, 44100));
    data.Mount();
    manager.Set_Hooks(Game_Sound_Manager::Game_Hooks{Running, On_Test_Map});
    Sound_Output output;
    output.loopback = true;
    output.clock = &clock;
    ASSERT_TRUE(manager.Initialise(output));
    beep = manager.Get_Sound_Handle("sounds\\beep.wav");
    ASSERT_NE(beep, nullptr);
    // Flat requests name only a tag; the map on each link resolves it to this sound during Update.
    map.Add_Near_Sound(beep, TAG, 1);
    for (Sound_Source_Link &link : links) {
      link.soundMap = &map;
    }
  }

  Sound_Data_Folder data;
  Sound_Frame_Clock clock;
  Recording_Music_Output musicOutput;
  Game_Sound_Manager manager{-1000, -1000, &musicOutput};
  Sound_Map map;
  Sound_Handle *beep = nullptr;
  std::array<Sound_Source_Link, 3> links;
};

TEST_F(Manager_On_Device, StoppingAMergedSoundThroughOneLinkStopsItForAll) {
  for (Sound_Source_Link &link : links) {
    ASSERT_TRUE(manager.Add_Source(TAG, link, false));
  }
  manager.Update();
  ASSERT_NE(links[0].voice, nullptr);
  EXPECT_EQ(links[0].voice->handle, beep);
  EXPECT_EQ(links[0].voice->channel, 0);
  EXPECT_EQ(links[2].voice, links[0].voice);
  // A started voice has left the waiting requests, though the links still point at it.
  EXPECT_EQ(manager.Request_Count(), 0u);
  EXPECT_TRUE(manager.Stop_Voice(links[1]));
  for (const Sound_Source_Link &link : links) {
    EXPECT_EQ(link.voice, nullptr);
  }
  EXPECT_EQ(manager.Device()->Voice_On(0), nullptr);
}

// Interface voices are never merged: an alert heard while a window speaks
// plays beside it, and stopping the window's voice leaves the alert on.
TEST_F(Manager_On_Device, InterfaceVoicesPlaySideBySideAndStopOneByOne) {
  // Interface requests carry no tag, so the sound is set on the link beforehand.
  for (Sound_Source_Link &link : links) {
    link.selected = beep;
  }
  ASSERT_TRUE(manager.Add_Interface_Source(links[0]));
  ASSERT_TRUE(manager.Add_Interface_Source(links[1]));
  manager.Update();
  ASSERT_NE(links[0].voice, nullptr);
  ASSERT_NE(links[1].voice, nullptr);
  EXPECT_NE(links[0].voice, links[1].voice);
  EXPECT_TRUE(manager.Stop_Voice(links[0]));
  EXPECT_EQ(links[0].voice, nullptr);
  EXPECT_NE(links[1].voice, nullptr);
  // The window's next page speaks while the alert still plays.
  ASSERT_TRUE(manager.Add_Interface_Source(links[2]));
  manager.Update();
  EXPECT_NE(links[2].voice, nullptr);
  EXPECT_NE(links[1].voice, nullptr);
}

TEST_F(Manager_On_Device, AFinishedSoundLeavesNoVoiceBehind) {
  ASSERT_TRUE(manager.Add_Source(TAG, links[0], false));
  manager.Update();
  ASSERT_NE(links[0].voice, nullptr);
  // Moves the clock on by 60 times 40, or 2400, which is past the end of the sound. Update must
  // run after the clock moves to notice this and clear the link.
  for (int frame = 0; frame < 60; ++frame) {
    clock.Advance(40);
    manager.Update();
  }
  EXPECT_EQ(links[0].voice, nullptr);
  // The voice is gone but the handle keeps its loaded sound.
  EXPECT_TRUE(beep->Is_Loaded());
}

}  // namespace

}  // namespace game_sound_manager_test
