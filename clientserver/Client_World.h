#pragma once

// The world a Client presents: the client level with its players, the
// object kinds' per-frame work and the minimap. Those subsystems build on
// this one, so the Client reaches them through this interface, which the
// application hands it.
class Client_World {
 public:
  virtual ~Client_World() = default;

  // Per frame in which the client clock moved.
  virtual void Update_Level() = 0;
  virtual void Update_Sinking_Corpses() = 0;
  virtual void Update_Schematics() = 0;
  // Every frame.
  virtual void Update_Minimap_Markers() = 0;
  virtual void Update_Players() = 0;
};
