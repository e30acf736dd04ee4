#pragma once

// A replica that sees: while it stands on the client's tiles its sight
// disc counts in the fog-of-war grid. The client landscape adds the disc
// when the replica first occupies a tile with the sight flag and takes it
// out when it leaves that tile.
class Client_Sight_Area {
 public:
  virtual ~Client_Sight_Area() = default;
  virtual void Add_Sight_Area() = 0;
  virtual void Remove_Sight_Area() = 0;
};
