#include "interface/Ambient_Sounds.h"

#include "clientserver/Client.h"
#include "clientserver/Client_World.h"
#include "gameset/Sound_Map.h"
#include "players/Client_Town.h"
#include "sound/Sound_Manager.h"
#include "sound/Sound_Source_Link.h"
#include "terrain/Landscape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace ambient_sounds_test {

namespace {

// The wait, in frames, is five times upper mod r for a draw below the upper
// bound, r mod upper otherwise, and never below five times the lower bound.
TEST(Ambient_Sounds, TheWaitFollowsTheDrawWithinTheBounds) {
  struct Case {
    uint32_t r;
    int32_t lower;
    int32_t upper;
    int32_t frames;
  };
  const Case cases[] = {
      {39, 20, 40, 100},     // r below upper: 40 mod 39 is 1, raised to the lower bound
      {17, 2, 40, 30},       // 40 mod 17
      {40, 0, 40, 0},        // r at upper: 40 mod 40
      {107, 20, 40, 135},    // 107 mod 40 is 27
      {100, 20, 40, 100},    // 100 mod 40 is exactly the lower bound
      {99, 20, 40, 100},     // 19, one below it
      {0, 20, 40, 100},      // a draw of 0 would divide by zero
      {12345, 20, 0, 100},   // so would an upper bound of 0
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Ambient_Sounds::Next_Countdown(c.r, c.lower, c.upper), c.frames) << c.r << " " << c.upper;
  }
}

class Quiet_World : public Client_World {
 public:
  void Update_Level() override {}
  void Update_Sinking_Corpses() override {}
  void Update_Schematics() override {}
  void Update_Minimap_Markers() override {}
  void Update_Players() override {}
};

// Keeps the links of the flat requests it is given.
class Request_Log : public Sound_Manager {
 public:
  Request_Log() { Install(this); }
  ~Request_Log() override { Install(nullptr); }
  Request_Log(const Request_Log &) = delete;
  Request_Log &operator=(const Request_Log &) = delete;

  void Register_Source(const int32_t tag, Sound_Source_Link &link, int32_t) override {
    EXPECT_EQ(tag, Ambient_Sounds::AMBIENT_TAG);
    requests.push_back(&link);
  }
  void Play_Streamed_Sound(Sound_Handle &, Sound_Source_Link &) override {}
  void Stop_Source_Voice(Sound_Source_Link &) override {}
  void Detach_Link(Sound_Source_Link &link) override { link.voice = nullptr; }
  void Play_Music_File(const std::string &, int32_t) override {}
  void Set_Music_Track(const std::string &, int32_t) override {}
  void Stop_Music() override {}
  void Fade_Out_Music() override {}
  bool Is_Music_Playing() override { return false; }
  void Update_Music() override {}
  Sound_Handle *Get_Sound_Handle(const std::string &) override { return nullptr; }
  void Release_Sound_Handle(Sound_Handle &) override {}

  std::vector<Sound_Source_Link *> requests;
};

// A town whose sound map is the test's.
class Heard_Town : public Client_Town {
 public:
  Heard_Town(const int32_t id, const Sound_Map *map, const float x)
      : Client_Side_Object(id), Client_Manifestation(id, nullptr), Client_Town(id, nullptr), map(map) {
    position = Vec3<float>{x, 0.0f, 0.0f};
  }
  const Sound_Map *Sound_Map_For(int32_t) const override { return map; }

 private:
  const Sound_Map *map;
};

// The settlement channel takes the nearest settlement that has an ambient
// sound whenever it is idle; a search that finds none waits twelve frames,
// counting 1 to 11 and back to 0, before the next.
TEST(Ambient_Sounds, TheNearestSettlementWithAnAmbientSoundFillsItsIdleChannel) {
  Request_Log sound;
  Quiet_World world;
  Client client(world);
  Sound_Map ambient;
  // Any handle: the map is only asked whether it has the tag.
  ambient.Add_Near_Sound(reinterpret_cast<Sound_Handle *>(&sound), Ambient_Sounds::AMBIENT_TAG, 1);
  Sound_Map farAmbient;
  farAmbient.Add_Near_Sound(reinterpret_cast<Sound_Handle *>(&sound), Ambient_Sounds::AMBIENT_TAG, 1);
  Sound_Map silent;
  Ambient_Sounds sounds;

  for (int32_t frame = 1; frame <= Ambient_Sounds::SETTLEMENT_RETRY_FRAMES; ++frame) {
    sounds.Update(client, sound, 20, 40, 1);
    EXPECT_EQ(sounds.Settlement_Retry(), frame % Ambient_Sounds::SETTLEMENT_RETRY_FRAMES) << frame;
  }
  EXPECT_TRUE(sound.requests.empty());

  auto *const far = new Heard_Town(20, &farAmbient, 300.0f);
  auto *const near = new Heard_Town(21, &ambient, 100.0f);
  auto *const nearest = new Heard_Town(22, &silent, 1.0f);
  for (Client_Side_Object *town : {static_cast<Client_Side_Object *>(far), static_cast<Client_Side_Object *>(near),
                                   static_cast<Client_Side_Object *>(nearest)}) {
    client.Register_Object(town);
  }
  sounds.Update(client, sound, 20, 40, 1);
  ASSERT_EQ(sound.requests.size(), 1u);
  EXPECT_EQ(sound.requests.front()->soundMap, &ambient);
  EXPECT_EQ(sounds.Settlement_Retry(), 0);

  // While its sound plays the channel takes nothing more.
  Voice_Record *const playing = reinterpret_cast<Voice_Record *>(&sound);
  sound.requests.front()->voice = playing;
  sounds.Update(client, sound, 20, 40, 1);
  EXPECT_EQ(sound.requests.size(), 1u);
  sound.requests.front()->voice = nullptr;
  sounds.Update(client, sound, 20, 40, 1);
  EXPECT_EQ(sound.requests.size(), 2u);
  for (Client_Side_Object *town : {static_cast<Client_Side_Object *>(far), static_cast<Client_Side_Object *>(near),
                                   static_cast<Client_Side_Object *>(nearest)}) {
    client.Delete_Object(town);
  }
}

// A camera read from a save may be infinite or no number: it hears no
// settlement, and one far out hears none either.
TEST(Ambient_Sounds, ACameraThatIsNowhereOrFarOutHearsNoSettlement) {
  Request_Log sound;
  Quiet_World world;
  Client client(world);
  Landscape ground;
  Landscape::Build_Input input;
  input.gridWidth = 9;
  input.gridHeight = 9;
  input.heights.assign(81, 0.0f);
  ASSERT_TRUE(ground.Build(input));
  Landscape::Set_Current(&ground);
  Sound_Map ambient;
  ambient.Add_Near_Sound(reinterpret_cast<Sound_Handle *>(&sound), Ambient_Sounds::AMBIENT_TAG, 1);
  auto *const town = new Heard_Town(20, &ambient, 10.0f);
  town->position.z = 10.0f;
  client.Register_Object(town);
  constexpr float INF = std::numeric_limits<float>::infinity();
  const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vec3<float> camera;
    bool hears;
  };
  const Case cases[] = {{{12.0f, 0.0f, 12.0f}, true},     {{NOT_A_NUMBER, 0.0f, 12.0f}, false},
                        {{12.0f, 0.0f, INF}, false},      {{-INF, 0.0f, 12.0f}, false},
                        {{3.4e38f, 0.0f, -3.4e38f}, false}};
  for (const Case &c : cases) {
    EXPECT_EQ(Ambient_Sounds::Nearest_Source(client, c.camera), c.hears ? town : nullptr)
        << c.camera.x << ", " << c.camera.z;
  }
  client.Delete_Object(town);
  Landscape::Set_Current(nullptr);
}

// An object with an ambient sound is found up to nineteen tiles from the
// camera's tile, however near it is; one tile further it is not heard.
TEST(Ambient_Sounds, TheSearchForAnAmbientSourceEndsNineteenTilesOut) {
  Request_Log sound;
  Quiet_World world;
  Client client(world);
  Landscape ground;
  Landscape::Build_Input input;
  input.gridWidth = 41;
  input.gridHeight = 41;
  input.heights.assign(41 * 41, 0.0f);
  ASSERT_TRUE(ground.Build(input));
  Landscape::Set_Current(&ground);
  Sound_Map ambient;
  ambient.Add_Near_Sound(reinterpret_cast<Sound_Handle *>(&sound), Ambient_Sounds::AMBIENT_TAG, 1);
  const Vec3<float> camera{2.5f, 0.0f, 1.0f};
  const struct {
    int32_t ring;
    bool heard;
  } cases[] = {{0, true}, {18, true}, {19, true}, {20, false}, {21, false}};
  for (const auto &c : cases) {
    auto *const town = new Heard_Town(30, &ambient, 5.0f * static_cast<float>(c.ring) + 2.5f);
    client.Register_Object(town);
    EXPECT_EQ(Ambient_Sounds::Nearest_Source(client, camera) == town, c.heard) << c.ring;
    client.Delete_Object(town);
  }
  Landscape::Set_Current(nullptr);
}

}  // namespace

}  // namespace ambient_sounds_test
