#include "interface/Script_Camera.h"

#include "clientserver/Client.h"
#include "clientserver/Time_Manager.h"
#include "platform/Registry.h"
#include "tests/clientserver/Test_Worlds.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Cinematographer.h"

#include <gtest/gtest.h>

namespace script_camera_test {

namespace {

class Script_Camera_Test : public testing::Test {
 protected:
  Script_Camera_Test() { Reset_Clocks(); }
  ~Script_Camera_Test() override { Reset_Clocks(); }

  static void Reset_Clocks() {
    for (Time_Manager *clock : {&Time_Manager::Application_Clock(), &Time_Manager::Client_Clock()}) {
      clock->Reset();
      clock->Set_Time(10.0f);
    }
  }
  // Ten seconds along x from the origin.
  static Client_Camera_Path Path(const int32_t clockKind) {
    Client_Camera_Path path;
    path.name = "along x";
    path.playMode = clockKind;
    path.keys = {{{0.0f, 10.0f, 0.0f}, {0.0f, 0.0f}, 0.0f}, {{100.0f, 10.0f, 0.0f}, {0.0f, 0.0f}, 10.0f}};
    return path;
  }

  platform::Registry registry;
  Engine_options options{registry};
  Recording_Client_World world;
  Client client{world};
  Cinematographer camera{options, nullptr};
  Script_Camera flights{camera};
};

// A path runs on the clock the server names: the game's, the application's,
// or the game's unless it is locked. Two seconds pass on one clock only.
TEST_F(Script_Camera_Test, APathRunsOnTheClockItsKindNames) {
  Time_Manager &game = Time_Manager::Client_Clock();
  Time_Manager &application = Time_Manager::Application_Clock();
  const struct {
    int32_t kind;
    bool gameLocked;
    Time_Manager *advanced;
    int32_t elapsed;
  } cases[] = {
      {Client_Camera_Path::GAME_CLOCK, false, &game, 2000},
      {Client_Camera_Path::GAME_CLOCK, false, &application, 0},
      {Client_Camera_Path::APPLICATION_CLOCK, false, &application, 2000},
      {Client_Camera_Path::APPLICATION_CLOCK, false, &game, 0},
      {Client_Camera_Path::SCRIPTED, false, &game, 2000},
      {Client_Camera_Path::SCRIPTED, false, &application, 0},
      {Client_Camera_Path::SCRIPTED, true, &application, 2000},
      {Client_Camera_Path::SCRIPTED, true, &game, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.gameLocked ? " locked" : "")
                                    << (c.advanced == &game ? " game" : " application"));
    Reset_Clocks();
    if (c.gameLocked) {
      game.Lock();
    }
    client.Camera_Paths().Play(Path(c.kind));
    flights.Update(client);
    ASSERT_TRUE(flights.Is_Flying());
    c.advanced->Set_Time(12.0f);
    flights.Update(client);
    EXPECT_EQ(client.Camera_Paths().Elapsed(), c.elapsed);
    game.Unlock_All();
  }
}

// A kind the game does not know leaves the path unflown, and ended.
TEST_F(Script_Camera_Test, APathOnAnUnknownClockIsNotFlown) {
  for (const int32_t kind : {-1, 3}) {
    client.Camera_Paths().Play(Path(kind));
    flights.Update(client);
    EXPECT_FALSE(flights.Is_Flying()) << kind;
    EXPECT_EQ(camera.Path(), nullptr) << kind;
    EXPECT_FALSE(client.Camera_Paths().Is_Playing()) << kind;
  }
}

// A smooth move tells the client how far it has come, counted from where
// it started: a saved game resumes it there.
TEST_F(Script_Camera_Test, AMoveReportsHowFarItHasCome) {
  client.Interpolate_Camera_To({{50.0f, 10.0f, 0.0f}, {0.0f, 0.0f}, 10.0f, 500, true});
  EXPECT_EQ(client.Camera_Move_Reached(), 500);
  flights.Update(client);
  ASSERT_TRUE(flights.Is_Flying());
  Time_Manager::Client_Clock().Set_Time(12.0f);
  flights.Update(client);
  EXPECT_EQ(client.Camera_Move_Reached(), 2500);
}

}  // namespace

}  // namespace script_camera_test
