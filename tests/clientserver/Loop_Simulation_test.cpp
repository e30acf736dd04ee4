/*
 * Runs the game loop simulation for a set span under different settings and checks the readings it
 * leaves. Run_Loop steps a Loop_Simulation to its end and returns the last reading, which the
 * tests compare with the tick rate, the lag between client and server, and the counts of updates
 * and frames. The simulation borrows the clocks that Time_Manager shares across the process, so
 * the last test checks that they are handed back.
 */
#include "clientserver/Loop_Simulation.h"
#include "clientserver/Time_Manager.h"

#include <gtest/gtest.h>

namespace loop_simulation_test {

namespace {

// Steps to the end and returns the final reading. With atPause, the first paused reading is kept
// there too: zero ticks mark it as not yet filled, so the pause must come after the first tick.
Loop_Reading Run_Loop(const Loop_Settings &settings, Loop_Reading *atPause = nullptr) {
  Loop_Simulation simulation(settings);
  Loop_Reading reading = simulation.Read();
  while (!simulation.Finished()) {
    simulation.Step();
    reading = simulation.Read();
    if (atPause != nullptr && reading.serverPaused && atPause->ticks == 0) {
      *atPause = reading;
    }
  }
  return reading;
}

// Measured against game time, so the speed setting cancels out: 100 ticks in 20000 ms give 5.0.
// The server clock must have moved.
double Ticks_Per_Game_Second(const Loop_Reading &reading) {
  return reading.ticks / (reading.serverMilliseconds * 0.001);
}

// A tick falls due after 200 ms but waits for a frame boundary: 33 ms frames need 7 frames, 231
// ms, and 1000 / 231 is about 4.33.
TEST(Loop_Simulation, ServerTicksFiveTimesPerGameSecondLessTheWaitForTheNextFrame) {
  struct Case {
    uint32_t frameMilliseconds;
    double least;
    double most;
  };
  // 2 ms frames catch a due tick at once; 16 ms frames a tick in 13 frames.
  for (const Case c : {Case{2, 4.95, 5.0}, Case{16, 4.8, 4.86}, Case{33, 4.3, 4.35}}) {
    Loop_Settings settings;
    settings.seconds = 20.0;
    settings.frameMilliseconds = c.frameMilliseconds;
    const Loop_Reading end = Run_Loop(settings);
    EXPECT_GE(Ticks_Per_Game_Second(end), c.least) << c.frameMilliseconds;
    EXPECT_LE(Ticks_Per_Game_Second(end), c.most) << c.frameMilliseconds;
  }
}

TEST(Loop_Simulation, TheClientPlaysEveryUpdateBehindTheServerAndItsAnswersComeBack) {
  Loop_Settings settings;
  settings.seconds = 10.0;
  settings.objects = 4;
  const Loop_Reading end = Run_Loop(settings);
  // Game time runs with real time; the client starts on its chase target
  // and so stays the first 50 ms step behind the server.
  EXPECT_NEAR(end.serverMilliseconds, 10000.0, 100.0);
  EXPECT_EQ(end.serverMilliseconds - end.clientMilliseconds, Time_Manager::FIRST_STEP_MS);
  EXPECT_GT(end.chaseTarget, end.clientMilliseconds);
  EXPECT_LE(end.chaseTarget, end.serverMilliseconds + 200);
  // Every tick's updates are played and answered, the last tick's perhaps
  // not yet.
  EXPECT_GE(end.updatesPlayed, settings.objects * (end.ticks - 1));
  // With 4 objects and 50 ticks the two bounds are 196 and 200.
  EXPECT_LE(end.updatesPlayed, settings.objects * end.ticks);
  EXPECT_EQ(end.repliesReceived, end.updatesPlayed);
  // The last frame may still be under way when the run ends.
  EXPECT_GE(end.framesPlayed, end.framesSent - 1);
}

TEST(Loop_Simulation, SpeedScalesGameTimeOnBothSides) {
  for (const float speed : {0.5f, 2.0f}) {
    Loop_Settings settings;
    settings.seconds = 10.0;
    settings.speed = speed;
    const Loop_Reading end = Run_Loop(settings);
    EXPECT_EQ(end.serverSpeed, speed);
    EXPECT_EQ(end.clientSpeed, speed);
    EXPECT_NEAR(end.serverMilliseconds, 10000.0 * speed, 150.0) << speed;
    EXPECT_NEAR(end.clientMilliseconds, end.serverMilliseconds, 100.0) << speed;
    // Speed stretches the game time a frame covers, and so the wait. At double speed a 16 ms frame
    // covers 32 ms, and a tick takes 7 frames, 224 ms: about 4.46.
    EXPECT_GT(Ticks_Per_Game_Second(end), 4.4) << speed;
    EXPECT_LE(Ticks_Per_Game_Second(end), 5.2) << speed;
  }
}

TEST(Loop_Simulation, APauseStopsBothClocksAndTheTicks) {
  Loop_Settings settings;
  settings.seconds = 8.0;
  settings.pauseAt = 3.0;
  Loop_Reading atPause;
  const Loop_Reading end = Run_Loop(settings, &atPause);
  EXPECT_TRUE(end.serverPaused);
  EXPECT_FALSE(end.clientRunning);
  EXPECT_NEAR(atPause.serverMilliseconds, 3000.0, 100.0);
  // Exact, although the run goes on for five seconds after the pause.
  EXPECT_EQ(end.serverMilliseconds, atPause.serverMilliseconds);
  EXPECT_EQ(end.ticks, atPause.ticks);
  // The client stops where it played the pause, within a frame of the server.
  EXPECT_NEAR(end.clientMilliseconds, end.serverMilliseconds, 16.0);
  EXPECT_EQ(end.framesPlayed, end.framesSent);
}

TEST(Loop_Simulation, GivesTheClocksBackToTheSystem) {
  {
    Loop_Settings settings;
    settings.seconds = 0.1;
    Run_Loop(settings);
  }
  // The simulation died when Run_Loop returned. Addresses are compared, because it must be the
  // system source itself that is back.
  EXPECT_EQ(&Time_Manager::Server_Clock().Get_Tick_Source(), &Tick_Source::System());
  EXPECT_EQ(&Time_Manager::Client_Clock().Get_Tick_Source(), &Tick_Source::System());
  EXPECT_EQ(&Time_Manager::Application_Clock().Get_Tick_Source(), &Tick_Source::System());
}

}  // namespace

}  // namespace loop_simulation_test
