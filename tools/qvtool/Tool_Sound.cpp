#include "tools/qvtool/Tool_Sound.h"

#include "clientserver/Client.h"
#include "sound/Music_Player.h"
#include "sound/Sound_Device.h"
#include "sound/Sound_Output.h"
#include "v/Structures/Camera_orientation.h"

#include <cstdio>

Tool_Sound::Tool_Sound(const bool gameRules, const std::string &wavFile, const bool held)
    : manager(0, 0),
      printer(clock, held ? Sound_Event_Printer::Line_Sink([this](const std::string &line) { lines.push_back(line); })
                          : nullptr) {
  if (!gameRules) {
    manager.Set_Hooks(Game_Sound_Manager::Game_Hooks{});
  }
  manager.Initialise(Sound_Output{true, wavFile, &clock});
  open = manager.Is_Enabled() && manager.Device() != nullptr && manager.Device()->Is_Initialised();
  if (!open) {
    std::fprintf(stderr, "sound: the loopback sound device does not open; the game runs silent\n");
  } else {
    manager.Device()->Set_Voice_Observer(&printer);
  }
  Sound_Manager::Install(&manager);
}

Tool_Sound::~Tool_Sound() {
  Sound_Manager::Install(nullptr);
  // What still plays stops now, each voice with its line.
  manager.Shutdown();
  Watch_Music();
  for (const std::string &line : lines) {
    std::printf("%s\n", line.c_str());
  }
}

void Tool_Sound::Advance(const uint32_t ms, const Client *const client) {
  pendingMs += ms;
  while (pendingMs >= FRAME_MS) {
    pendingMs -= FRAME_MS;
    Frame(client);
  }
}

void Tool_Sound::Frame(const Client *const client) {
  if (client != nullptr) {
    const Vec2<float> &direction = client->Camera_Direction();
    const Matrix3x4_template<float> camera = Camera_Orientation(direction.x, direction.y, client->Camera_Position());
    manager.Update_Listener(&camera.m[0][0]);
  }
  manager.Update();
  Watch_Music();
  clock.Advance(FRAME_MS);
}

void Tool_Sound::Watch_Music() {
  const bool playing = manager.Is_Music_Playing();
  if (playing && !musicHeard) {
    track = manager.Music().Track_Name();
    printer.Music_Started(track);
  } else if (!playing && musicHeard) {
    printer.Music_Stopped(track);
  }
  musicHeard = playing;
}
