/*
 * Turns the camera path or move that the client holds into an engine path and has the
 * cinematographer fly it. Update drives everything: it begins what is new, then either passes the
 * elapsed time back to the client or ends the flight. The flight is owned here while the camera
 * plays it by address, so the camera must let go of it before it is freed. A path takes precedence
 * over a move, and its serial tells a new one from one already begun.
 */
#include "interface/Script_Camera.h"

#include "clientserver/Client.h"
#include "clientserver/Time_Manager.h"
#include "core/Diagnostic_Trace.h"
#include "v/Structures/Camera_clock.h"
#include "v/Structures/Camera_path.h"
#include "v/Structures/Cinematographer.h"
#include "v/Structures/Spatial.h"

#include <algorithm>
#include <cmath>

namespace {

Spatial Script_Place(const Vec3<float> &position, const float pitch, const float heading) {
  Spatial place;
  place.position = position;
  place.pitch = pitch;
  place.heading = heading;
  return place;
}

// The clock a flight runs on, by the kind the server names: the game's
// clock, the application's, or the game's unless it is locked (a clip or a
// save holds it), then the application's. Null for any other kind.
const Camera_clock *Flight_Clock(const int32_t kind) {
  // Built on the first call and kept until the program ends, so the address given to the camera
  // stays good for the whole flight.
  static const Camera_clock_of<Time_Manager> game(Time_Manager::Client_Clock());
  static const Camera_clock_of<Time_Manager> application(Time_Manager::Application_Clock());
  switch (kind) {
    case Client_Camera_Path::GAME_CLOCK:
      return &game;
    case Client_Camera_Path::APPLICATION_CLOCK:
      return &application;
    case Client_Camera_Path::SCRIPTED:
      return Time_Manager::Client_Clock().Lock_Count() > 0 ? &application : &game;
    default:
      return nullptr;
  }
}

// Rounded to the nearest millisecond, so 0.0016 s gives 2; negative times count as 0.
uint32_t Milliseconds(const float seconds) {
  return static_cast<uint32_t>(std::lround(std::max(seconds, 0.0f) * 1000.0f));
}

}  // namespace

Script_Camera::Script_Camera(Cinematographer &camera) : camera(camera) {}

Script_Camera::~Script_Camera() {
  // The camera may be on some other path by now, which is left alone.
  if (flight != nullptr && camera.Path() == flight.get()) {
    camera.Stop_Path();
  }
}

void Script_Camera::Update(Client &client) {
  Client_Camera_Paths &paths = client.Camera_Paths();
  // A new path interrupts any flight, while a move waits until nothing flies.
  if (paths.Is_Playing() && paths.Serial() != pathSerial) {
    Begin_Path(client);
  } else if (client.Has_Camera_Move() && flight == nullptr) {
    Begin_Move(client);
  }
  // Begin_Path can return without a flight, when it refuses the path or finds it empty.
  if (flight == nullptr) {
    return;
  }
  if (flightIsPath) {
    bool runActions = true;
    // Asked before the elapsed time is reported, so a stopped or skipped path reports no more
    // progress. Only a skip puts the camera on the last key.
    const Client_Camera_Paths::Ending ending = paths.Take_Ending(runActions);
    if (ending != Client_Camera_Paths::Ending::NONE) {
      End_Flight(client, runActions, ending == Client_Camera_Paths::Ending::SKIP);
      return;
    }
    paths.Set_Elapsed(static_cast<int32_t>(camera.Path_Elapsed()));
  } else if (!client.Has_Camera_Move()) {
    // The move was ended by another camera message.
    End_Flight(client, false, false);
    return;
  } else {
    client.Set_Camera_Move_Reached(static_cast<int32_t>(camera.Path_Elapsed()));
  }
  // The camera lets a path go by itself at its end.
  if (camera.Path() != flight.get()) {
    End_Flight(client, true, false);
  }
}

void Script_Camera::Begin_Path(Client &client) {
  if (flight != nullptr) {
    // A new path replaces what flies; the old path's actions do not run.
    camera.Stop_Path();
    flight.reset();
    if (!flightIsPath) {
      client.End_Camera_Move();
    }
  }
  const Client_Camera_Path &path = client.Camera_Paths().Current();
  // Noted before the path can be turned down; otherwise Update would try the same path again on
  // its next call.
  pathSerial = client.Camera_Paths().Serial();
  const Camera_clock *const clock = Flight_Clock(path.playMode);
  if (clock == nullptr) {
    Diagnostic_Trace("Camera path \"%s\" names no clock (%d): not flown\n", path.name.c_str(), path.playMode);
    client.Camera_Path_Ended(false);
    return;
  }
  auto built = std::make_unique<Camera_path>();
  uint32_t previous = 0;
  if (path.startAtCurrent) {
    built->Append_Key(Script_Place(camera.Position(), camera.Pitch(), camera.Heading()), 0);
  }
  for (const Client_Camera_Path::Key &key : path.keys) {
    const uint32_t time = Milliseconds(key.seconds);
    // Key times count from the start of the path, but each key is appended with its gap from the
    // latest time so far. Keys at 1, 2.5 and 2 seconds give gaps of 1000, 1500 and 0: a key out of
    // order adds no time, and the subtraction can't wrap below zero.
    built->Append_Key(Script_Place(key.position, key.direction.x, key.direction.y), time - std::min(time, previous));
    previous = std::max(previous, time);
  }
  built->Set_Loop(path.loop);
  // Without keys there is nothing to fly, so the path counts as finished at once and its actions
  // run.
  if (built->Key_Count() == 0) {
    client.Camera_Path_Ended(true);
    return;
  }
  camera.Stop_Path();
  flight = std::move(built);
  flightIsPath = true;
  // A negative offset would become a huge unsigned one, so it starts at 0.
  camera.Play_Path(*flight, clock, static_cast<uint32_t>(std::max(path.startOffset, 0)));
}

void Script_Camera::Begin_Move(Client &client) {
  const Client::Camera_Interpolation &move = client.Camera_Move();
  auto built = std::make_unique<Camera_path>();
  built->Append_Key(Script_Place(camera.Position(), camera.Pitch(), camera.Heading()), 0);
  built->Append_Key(Script_Place(move.position, move.direction.x, move.direction.y), Milliseconds(move.duration));
  camera.Stop_Path();
  flight = std::move(built);
  flightIsPath = false;
  // Game time here means the scripted kind, so a move begun while the game's clock is locked runs
  // on the application's clock.
  const int32_t kind = move.gameTime ? Client_Camera_Path::SCRIPTED : Client_Camera_Path::APPLICATION_CLOCK;
  camera.Play_Path(*flight, Flight_Clock(kind), static_cast<uint32_t>(std::max(move.startOffset, 0)));
}

void Script_Camera::End_Flight(Client &client, const bool runActions, const bool atLastKey) {
  // The end state belongs to the path, so it must be applied before the flight is reset below.
  const Spatial *const last = atLastKey && flight != nullptr ? flight->End_State() : nullptr;
  if (camera.Path() == flight.get()) {
    camera.Stop_Path();
  }
  if (last != nullptr) {
    camera.Set_Position(last->position);
    camera.Set_Direction(last->pitch, last->heading);
    camera.Apply_State();
  }
  flight.reset();
  if (flightIsPath) {
    client.Camera_Path_Ended(runActions);
  } else {
    client.End_Camera_Move();
  }
}
