#include "core/Diagnostic_Trace.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Music_Map.h"
#include "gameset/Narration_Blueprint.h"
#include "gameset/Physical_Subtype_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "gameset/Sound_Blueprint.h"
#include "gameset/Sound_Map.h"
#include "gameset/Sound_Placement.h"
#include "gameset/Tick_Seeded_Pick.h"
#include "platform/Tick_Count.h"
#include "sound/Sound_Manager.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sound_map_test {

namespace {

// One handle per file, whatever the number of requests, as the sample cache
// gives; each request is one reference, counted until given back.
class Sound_File_Services : public Fake_Game_Set_Services {
 public:
  Sound_Handle *Get_Sound_Handle(const std::string &path) override {
    // Requests are noted before the lookup, so files that cannot be loaded appear too and a test
    // can prove that a file was never asked for.
    soundRequests.push_back(path);
    const auto found = std::find(loadable.begin(), loadable.end(), path);
    if (found == loadable.end()) {
      return nullptr;
    }
    // The handle is a made-up number that is never dereferenced: the file's index plus one, times
    // 16. The third file gets 48, and Name_Of turns it back with 48 / 16 - 1 = 2. Adding one keeps
    // the first file's handle from being null.
    Sound_Handle *const sound =
        reinterpret_cast<Sound_Handle *>(static_cast<uintptr_t>(found - loadable.begin() + 1) * 16);
    references[Name_Of(sound)]++;
    return sound;
  }
  // The count may reach zero but its entry stays, which lets a test go through every file that was
  // ever handed out.
  void Release_Sound(Sound_Handle *sound) override { references[Name_Of(sound)]--; }
  void Set_Sound_Placement(Sound_Handle &sound, const Sound_Placement &placement) override {
    // One placement is kept per file, so a later call for the same file replaces the earlier one.
    placements[Name_Of(&sound)] = placement;
  }

  // The file's short name ("F1" for "...\\Sounds\\F1.wav"); "null" for none.
  std::string Name_Of(const Sound_Handle *sound) const {
    if (sound == nullptr) {
      return "null";
    }
    const std::string &path = loadable.at(reinterpret_cast<uintptr_t>(sound) / 16 - 1);
    // If the path has no backslash, rfind gives npos, and adding one wraps to 0, so the name
    // starts at the beginning.
    const size_t start = path.rfind('\\') + 1;
    return path.substr(start, path.rfind('.') - start);
  }
  std::map<std::string, int32_t> references;
  std::map<std::string, Sound_Placement> placements;
};

// Only the listener's distance matters to the maps.
class Listener_Sound_Manager : public Sound_Manager {
 public:
  // Installs itself for as long as it lives, so being a member of the fixture covers one test.
  Listener_Sound_Manager() { Install(this); }
  ~Listener_Sound_Manager() override { Install(nullptr); }
  // The limit is inclusive: x = 300 is near and x = 301 is far.
  bool Is_Near_Listener(const Vec3<float> &position) const override { return position.x <= 300.0f; }

  // The overrides from here on do nothing or return null or false; the handles in these tests come
  // from the game set services.
  void Register_Source(int32_t, Sound_Source_Link &, int32_t) override {}
  void Play_Streamed_Sound(Sound_Handle &, Sound_Source_Link &) override {}
  void Stop_Source_Voice(Sound_Source_Link &) override {}
  void Detach_Link(Sound_Source_Link &) override {}
  void Play_Music_File(const std::string &, int32_t) override {}
  void Set_Music_Track(const std::string &, int32_t) override {}
  void Stop_Music() override {}
  void Fade_Out_Music() override {}
  bool Is_Music_Playing() override { return false; }
  void Update_Music() override {}
  Sound_Handle *Get_Sound_Handle(const std::string &) override { return nullptr; }
  void Release_Sound_Handle(Sound_Handle &) override {}
};

// "Missing" is deliberately not here, so a line naming Missing.wav gets a null handle.
constexpr const char *FILES[] = {"F1", "F2", "F3", "F4", "Near", "Far", "Global", "GlobalFar", "Shared", "N1", "N2"};

class Sound_Map_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    for (const char *file : FILES) {
      services.loadable.push_back(Path("Sounds\\") + file + ".wav");
    }
    // Set before any test calls Load, because the files are requested while the game set is being
    // read.
    Game_Set::Set_Services(&services);
  }
  void TearDown() override {
    // The tick source is global, so without this the next test would run with this one's frozen
    // clock.
    platform::Set_Tick_Source(nullptr);
    Game_Set_Test::TearDown();
  }

  void Load(const std::string &text) {
    // Every text gets the same three declarations in front. A test that uses another tag must rely
    // on a preset one or expect it to be undeclared.
    Write_Game_Set_File("Sounds.gsf", "VERSION 3.1\nSOUND_TAG \"Cheer\"\nMUSIC_TAG \"Peace\"\nAPPEARANCE_TAG \"Winter\"\n" + text);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Sounds.gsf"))) << Game_Set::Get_Load_Error();
  }
  static const Sound_Map &Map_Of(const char *player) {
    return Player_Blueprint::Registry.Find_By_Name(player)->Get_Sound_Map();
  }
  static int32_t Tag(const char *name) { return Game_Set::Sound_Tags.Find(name, true); }
  std::string Select(const char *player, const char *tag, const int32_t count) const {
    return services.Name_Of(Map_Of(player).Select_Sound(Tag(tag), count));
  }
  std::string Select_At(const char *player, const char *tag, const int32_t count, const float distance) const {
    // The distance is used as the x coordinate, the only one Is_Near_Listener looks at.
    return services.Name_Of(Map_Of(player).Select_Sound_For_Position(Tag(tag), count, {distance, 0.0f, 0.0f}));
  }
  // Every name a selection gives over many milliseconds of the clock.
  template <typename Selection>
  static std::set<std::string> Picks(Selection select) {
    std::set<std::string> names;
    // Each tick seeds another draw, so 64 of them are meant to bring up every candidate at least
    // once. The result is a set, which shows which names are possible but not how often.
    for (uint32_t tick = 0; tick < 64; ++tick) {
      currentTick = tick;
      platform::Set_Tick_Source([] { return currentTick; });
      names.insert(select());
    }
    return names;
  }

  // Static because the lambdas used as tick source capture nothing and could not reach an ordinary
  // member.
  static inline uint32_t currentTick = 0;
  Sound_File_Services services;
  Listener_Sound_Manager manager;
};

}  // namespace

TEST_F(Sound_Map_Test, TheCountChoosesTheBandAndEachSelectorItsOwnLimit) {
  Load(R"(GLOBAL_MAP_SOUND_TAG "Cheer" 10 NEAR "Global.wav"
GLOBAL_MAP_SOUND_TAG "Cheer" 10 FAR "GlobalFar.wav"
PLAYER "Crowd"
	MAP_SOUND_TAG "Cheer" 5 NEAR "F3.wav"
	MAP_SOUND_TAG "Cheer" 1 NEAR "F1.wav"
	MAP_SOUND_TAG "Cheer" 1 NEAR "F2.wav"
	MAP_SOUND_TAG "Cheer" 1 FAR "Far.wav"
	MAP_SOUND_TAG "Cheer" 5 FAR "Far.wav"
END_PLAYER
)");
  // Both files share the band of 1, so either may be picked. The band of 5 stands first in the
  // text but is not used, as bands go by their number and not by line order.
  EXPECT_EQ(Picks([&] { return Select("Crowd", "Cheer", 1); }), (std::set<std::string>{"F1", "F2"}));
  struct Case {
    int32_t count;
    float distance;
    const char *flat;
    const char *placed;
  };
  // Above every band the flat pick keeps the highest one; the placed pick
  // asks the global map.
  const Case cases[] = {{2, 10.0f, "F3", "F3"}, {3, 10.0f, "F3", "F3"},           {5, 300.0f, "F3", "F3"},
                        {3, 301.0f, "F3", "Far"}, {9, 10.0f, "F3", "Global"}, {9, 301.0f, "F3", "GlobalFar"}};
  for (const Case &entry : cases) {
    EXPECT_EQ(Select("Crowd", "Cheer", entry.count), entry.flat) << entry.count;
    EXPECT_EQ(Select_At("Crowd", "Cheer", entry.count, entry.distance), entry.placed)
        << entry.count << " at " << entry.distance;
  }
}

TEST_F(Sound_Map_Test, AMapWithoutANearSoundAsksTheGlobalMapWhichEndsTheChain) {
  Load(R"(GLOBAL_MAP_SOUND_TAG "On_Click" 1 NEAR "Global.wav"
PLAYER "Distant"
	MAP_SOUND_TAG "Cheer" 1 FAR "Far.wav"
	MAP_SOUND_TAG "On_Click" 1 FAR "Far.wav"
END_PLAYER
)");
  // Only far entries: the flat pick falls back whatever the distance.
  EXPECT_EQ(Select("Distant", "On_Click", 1), "Global");
  // The global map is the last one asked, so a tag missing there gives null, even though the
  // player has a far sound for it.
  EXPECT_EQ(Select("Distant", "Cheer", 1), "null") << "the global map has no Cheer";
  // With a position beyond 300 the far list is used, and the player's own entry is found.
  EXPECT_EQ(Select_At("Distant", "Cheer", 1, 400.0f), "Far");
  EXPECT_EQ(Select("Distant", "Death", 1), "null") << "in neither map";
  EXPECT_TRUE(Game_Set::Get_Current()->Get_Global_Sound_Map().Is_Global());
  EXPECT_FALSE(Map_Of("Distant").Is_Global());
}

TEST_F(Sound_Map_Test, LinesThatNameNothingAddNothingAndTheListsKeepLineOrder) {
  Load(R"(SOUND "Loop"
	SOUND_FILE "N1.wav"
	START_DIST 7
END_SOUND
PLAYER "Lines"
	SIMPLE_MAP_SOUND_TAG "Cheer" "F1.wav"
	MAP_SOUND_TAG "Cheer" 1 NEAR "F2.wav"
	MAP_SOUND_TAG "Cheer" 1 NEAR "F2.wav"
	MAP_SOUND_TAG "Undeclared" 1 NEAR "F3.wav"
	MAP_SOUND_TAG "cheer" 1 NEAR "F3.wav"
	MAP_SOUND_TAG "Cheer" 1 BESIDE "F3.wav"
	MAP_SOUND_TAG "Cheer" 1 NEAR "Missing.wav"
	LOOPED_SOUND_TAG_TO "Move" 1 NEAR "loop"
	LOOPED_SOUND_TAG_TO "Death" 1 NEAR "No Such Sound"
END_PLAYER
)");
  // F1 once, F2 twice: F2 is picked about twice as often.
  std::map<std::string, int32_t> picks;
  // The ticks are spread by a factor of 7919 so that the 300 draws do not come from neighbouring
  // seeds.
  for (uint32_t tick = 0; tick < 300; ++tick) {
    currentTick = tick * 7919;
    platform::Set_Tick_Source([] { return currentTick; });
    picks[Select("Lines", "Cheer", 1)]++;
  }
  EXPECT_EQ(picks.size(), 2u);
  // Three equal entries make about 100 picks of F1 and 200 of F2. The bound is looser, 150 for 100
  // picks of F1, to leave room for uneven draws.
  EXPECT_GT(picks["F2"], picks["F1"] * 3 / 2);
  // A looped line takes the block's files at once; its distances stay.
  EXPECT_EQ(Select("Lines", "Move", 1), "N1");
  EXPECT_TRUE(services.placements.empty());
  // A looped line that names no SOUND block adds nothing, and the global map has no entry either.
  EXPECT_EQ(Select("Lines", "Death", 1), "null");
  // The undeclared and the misspelt tag read no file; the wrong list word
  // reads none either.
  EXPECT_EQ(std::count(services.soundRequests.begin(), services.soundRequests.end(), Path("Sounds\\F3.wav")), 0);
}

TEST_F(Sound_Map_Test, SoundBlocksFillEveryNamingMapWithEachFileAndTheirPlacement) {
  Load(R"(SOUND "Shout"
	SOUND_FILE "F1.wav"
	SOUND_FILE "F2.wav"
	SOUND_FILE "Missing.wav"
	MUTE_DIST 80
	ROLLOFF -500
	GROUP 4
END_SOUND
SOUND "Plain"
	SOUND_FILE "Shared.wav"
	ROLLOFF 3
END_SOUND
SOUND "Later"
	SOUND_FILE "Shared.wav"
	ROLLOFF 9
	VELOCITY 1.5
END_SOUND
PLAYER "Shouter"
	MAP_SOUND_TAG_TO "Cheer" 1 NEAR "shout"
	MAP_SOUND_TAG_TO "Cheer" 2 FAR "Shout"
	MAP_SOUND_TAG_TO "Move" 1 NEAR "Plain"
	MAP_SOUND_TAG_TO "Death" 1 ASIDE "Later"
END_PLAYER
PROP "Tree" ""
	PHYSICAL_SUBTYPE "Oak" "Oak\"
		APPEARANCE "Winter"
		END_APPEARANCE
		MAP_SOUND_TAG_TO "On_Idle" 1 NEAR "Shout"
	END_PHYSICAL_SUBTYPE
END_PROP
)");
  const Sound_Blueprint &shout = *Sound_Blueprint::Registry.Find_By_Name("Shout");
  EXPECT_EQ(shout.Get_Group(), 4);
  // Two uses come from the player and one from the subtype. The ASIDE line belongs to "Later" and
  // is not counted here.
  EXPECT_EQ(shout.Get_Uses().size(), 3u);
  // Two files of two uses of the player: four entries; the subtype's own
  // map holds its two, and the entity map none of them.
  EXPECT_EQ(Picks([&] { return Select("Shouter", "Cheer", 1); }), (std::set<std::string>{"F1", "F2"}));
  EXPECT_EQ(Picks([&] { return Select_At("Shouter", "Cheer", 2, 400.0f); }), (std::set<std::string>{"F1", "F2"}));
  const Prop_Blueprint &tree = *Prop_Blueprint::Registry.Find_By_Name("Tree");
  EXPECT_EQ(Picks([&] { return services.Name_Of(tree.Get_Subtype(0)->Get_Sound_Map().Select_Sound(4, 1)); }),
            (std::set<std::string>{"F1", "F2"}));
  // The same tag asked of the prop itself gives null: a line inside a subtype fills that subtype's
  // map only.
  EXPECT_EQ(tree.Get_Sound_Map().Select_Sound(4, 1), nullptr);
  // One reference for each use of the block: near and far for the player, near for the subtype.
  EXPECT_EQ(services.references["F1"], 3);

  // Fields not set here keep their defaults, so the comparison also shows that the block changed
  // nothing else.
  Sound_Placement shouted;
  shouted.muteDist = 80.0f;
  shouted.rolloff = -500;
  EXPECT_EQ(services.placements["F1"], shouted);
  EXPECT_EQ(services.placements["F2"], shouted);
  // The word that is neither NEAR nor FAR adds nothing, yet the block that
  // resolves last places the shared file.
  EXPECT_EQ(Select("Shouter", "Death", 1), "null");
  EXPECT_EQ(services.placements["Shared"].rolloff, 9);
  EXPECT_EQ(services.placements["Shared"].velocity, 1.5f);
  // "Move" was mapped through "Plain" and still plays the shared file, whose placement is now the
  // one from "Later".
  EXPECT_EQ(Select("Shouter", "Move", 1), "Shared");
}

TEST_F(Sound_Map_Test, NarrationPlaysItsLastFileAndEveryReferenceIsGivenBack) {
  Load(R"(NARRATION "Tutorial"
	SOUND_FILE "N1.wav"
	SOUND_FILE "N2.wav"
END_NARRATION
NARRATION "Lost"
	SOUND_FILE "Missing.wav"
END_NARRATION
GLOBAL_MAP_SOUND_TAG "Cheer" 1 NEAR "Global.wav"
PLAYER "Any"
	MAP_SOUND_TAG "Cheer" 1 NEAR "F1.wav"
	MAP_SOUND_TAG "Cheer" 1 NEAR "F1.wav"
END_PLAYER
)");
  const Narration_Blueprint &tutorial = *Narration_Blueprint::Registry.Find_By_Name("tutorial");
  // A second SOUND_FILE replaces the first instead of adding to it, unlike in a SOUND block, where
  // each file becomes an entry.
  EXPECT_EQ(tutorial.Get_File(), Path("Sounds\\N2.wav"));
  EXPECT_EQ(services.Name_Of(tutorial.Get_Handle()), "N2");
  EXPECT_EQ(Narration_Blueprint::Registry.Find_By_Name("Lost")->Get_Handle(), nullptr);
  EXPECT_EQ(services.references["N1"], 0) << "the replaced file's handle";
  // Two identical lines are two entries, and each holds a reference of its own.
  EXPECT_EQ(services.references["F1"], 2);

  Game_Set::Unload();
  // After Unload each count must be back at zero; a positive one would be a handle kept too long,
  // a negative one a handle given back twice.
  for (const auto &[file, count] : services.references) {
    EXPECT_EQ(count, 0) << file;
  }
}

TEST_F(Sound_Map_Test, TagsTravelInOneByteWith255ForAnUndeclaredName) {
  // The number is the low byte of the index: -1 becomes 255, 256 becomes 0 and 257 becomes 1.
  const std::pair<int32_t, int32_t> cases[] = {{-1, 255}, {0, 0}, {254, 254}, {255, 255}, {256, 0}, {257, 1}};
  for (const auto &[declared, number] : cases) {
    EXPECT_EQ(Sound_Map::Tag_Number(declared), number) << declared;
  }
}

// A 257th tag would travel as the first: it is left out, naming it.
TEST_F(Sound_Map_Test, TheTagPastTheTwoHundredAndFiftySixthIsLeftOutWithAWarning) {
  std::vector<std::string> traces;
  // The sink holds a reference to the local traces, so the previous one is put back at the end of
  // the test.
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traces](const std::string &text) { traces.push_back(text); });
  Load("");
  // The empty load shows how many tags exist before the test adds its own. Numbering goes on from
  // there, so the number in each name equals the tag's index.
  const int32_t before = Game_Set::Sound_Tags.Count();
  // With 256 tags "Tag 255" takes the last place and nothing is reported. With 257, "Tag 256" is
  // refused, the count stays at 256 and one warning names it.
  for (const int32_t declared : {256, 257}) {
    std::string tags;
    for (int32_t i = before; i < declared; ++i) {
      tags += "SOUND_TAG \"Tag " + std::to_string(i) + "\"\n";
    }
    traces.clear();
    Game_Set::Unload();
    Load(tags);
    EXPECT_EQ(Game_Set::Sound_Tags.Count(), 256) << declared;
    EXPECT_EQ(Tag("Tag 255"), 255) << declared;
    EXPECT_EQ(Tag("Tag 256"), -1) << declared;
    const auto warned = std::ranges::count_if(
        traces, [](const std::string &trace) { return trace.find("sound tag \"Tag 256\" is past the 256") != std::string::npos; });
    EXPECT_EQ(warned, declared == 257 ? 1 : 0) << declared;
  }
  Set_Diagnostic_Sink(previous);
}

TEST_F(Sound_Map_Test, MusicMapsKeepTracksPerDeclaredTag) {
  Load(R"(PLAYER "Bard"
	MAP_MUSIC_TAG "Peace" "Music\calm.mp2"
	MAP_MUSIC_TAG "War" "Music\loud.mp2"
	MAP_MUSIC_TAG "Peace" "Music\still.mp2"
END_PLAYER
)");
  const Player_Blueprint &bard = *Player_Blueprint::Registry.Find_By_Name("Bard");
  const int32_t peace = Game_Set::Music_Tags.Find("Peace", true);
  // The two tracks of "Peace" keep their line order although a line for "War" stands between them,
  // and their paths are completed with the Sounds folder.
  EXPECT_EQ(bard.Get_Music_Map().Get_Tracks(peace),
            (std::vector<std::string>{Path("Sounds\\Music\\calm.mp2"), Path("Sounds\\Music\\still.mp2")}));
  EXPECT_EQ(Picks([&] { return bard.Get_Music_Map().Pick_Track(peace); }),
            (std::set<std::string>{Path("Sounds\\Music\\calm.mp2"), Path("Sounds\\Music\\still.mp2")}));
  // "War" is not declared by Load, so the number after "Peace" has no tracks and the pick returns
  // an empty path.
  EXPECT_EQ(bard.Get_Music_Map().Pick_Track(peace + 1), "") << "an undeclared tag adds nothing";

  // The object bases reach both maps through the game set's services.
  Game_Set_Manifestor_Services manifestors;
  // Comparing addresses shows that the service returns the blueprint's own map and not a copy.
  EXPECT_EQ(manifestors.Sound_Map_Of(bard), &bard.Get_Sound_Map());
  EXPECT_EQ(manifestors.Pick_Music_Track(bard, peace + 1), "");
}

// The draw r = state * 1664525 + 1013904223 (mod 2^32) after seeding with
// the tick: below the count it picks count mod r, and r = 0 would divide by
// zero.
TEST_F(Sound_Map_Test, TheTickSeededPickStaysInRangeEvenForADrawOfZero) {
  struct Case {
    uint32_t tick;
    size_t count;
    size_t index;
  };
  // Each tick is a seed for which the formula gives the draw named beside it. Together they cover
  // a draw of zero, one below the count, one equal to it and one far above.
  const Case cases[] = {
      {634785765u, 3, 0},  // r = 0: the first entry
      {597082479u, 3, 1},  // r = 2, below the count: 3 mod 2
      {578230836u, 3, 0},  // r = 3, the count itself: 3 mod 3
      {0u, 4, 3},          // r = 1013904223: r mod 4
  };
  for (const Case &entry : cases) {
    currentTick = entry.tick;
    platform::Set_Tick_Source([] { return currentTick; });
    EXPECT_EQ(Tick_Seeded_Pick(entry.count), entry.index) << entry.tick;
  }
}

}  // namespace sound_map_test
