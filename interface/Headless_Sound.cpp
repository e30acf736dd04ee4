/*
 * Runs a sound manager on a loopback output whose time moves only in whole frames handed out by
 * the caller. Construction opens the device and installs the manager as the shared instance,
 * Reopen swaps the rules and the output, and Advance keeps listener, mixing and clock in step.
 */
#include "interface/Headless_Sound.h"

#include "clientserver/Client.h"
#include "sound/Sound_Device.h"
#include "sound/Sound_Output.h"
#include "v/Structures/Camera_orientation.h"

#include <cstdio>

// The manager's initial hooks are saved before Open can replace them with empty ones, so that a
// later Reopen can put them back.
Headless_Sound::Headless_Sound() : manager(0, 0), gameHooks(manager.Hooks()) {
  Open(true, {});
  Sound_Manager::Install(&manager);
}

Headless_Sound::~Headless_Sound() {
  if (Sound_Manager::Instance() == &manager) {
    Sound_Manager::Install(nullptr);
  }
}

bool Headless_Sound::Reopen(const bool gameRules, const std::string &wavFile) {
  manager.Shutdown();
  pendingMs = 0;
  return Open(gameRules, wavFile);
}

bool Headless_Sound::Open(const bool gameRules, const std::string &wavFile) {
  manager.Set_Hooks(gameRules ? gameHooks : Game_Sound_Manager::Game_Hooks{});
  manager.Initialise(Sound_Output{true, wavFile, &clock});
  open = manager.Is_Enabled() && manager.Device() != nullptr && manager.Device()->Is_Initialised();
  if (!open) {
    std::fprintf(stderr, "sound: the loopback sound device does not open; the game runs silent\n");
  }
  return open;
}

void Headless_Sound::Advance(const uint32_t ms, const Client *const client,
                             const std::function<void()> &eachFrame) {
  // The remainder carries over: 100 ms runs two frames and keeps 20, so the next 20 ms completes a
  // third.
  pendingMs += ms;
  while (pendingMs >= FRAME_MS) {
    pendingMs -= FRAME_MS;
    if (client != nullptr) {
      const Vec2<float> &direction = client->Camera_Direction();
      const Matrix3x4_template<float> camera =
          Camera_Orientation(direction.x, direction.y, client->Camera_Position());
      manager.Update_Listener(&camera.m[0][0]);
    }
    manager.Update();
    if (eachFrame) {
      eachFrame();
    }
    clock.Advance(FRAME_MS);
  }
}
