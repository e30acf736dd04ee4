#pragma once

#include <cstdint>
#include <memory>

class Camera_path;
class Client;
class Cinematographer;

// Flies the game camera as the server's scripts ask: the client's smooth
// moves and camera paths, built into engine paths and played by the
// camera. Each frame it takes what is new, carries out a stop or skip, and
// reports a flight over to the client.
class Script_Camera {
 public:
  explicit Script_Camera(Cinematographer &camera);
  ~Script_Camera();
  Script_Camera(const Script_Camera &) = delete;
  Script_Camera &operator=(const Script_Camera &) = delete;

  void Update(Client &client);
  bool Is_Flying() const { return flight != nullptr; }

 private:
  void Begin_Path(Client &client);
  void Begin_Move(Client &client);
  void End_Flight(Client &client, bool runActions, bool atLastKey);

  Cinematographer &camera;
  std::unique_ptr<Camera_path> flight;
  // The flight is one of the client's paths (else a move).
  bool flightIsPath = false;
  uint32_t pathSerial = 0;
};
