#pragma once

#include "objects/Wall.h"

#include <cstdint>
#include <vector>

class Client;
class Client_Side_Object;
class Network_Packet;

// The local player's wall planner on the client: it previews the wall the
// player drags, each piece green where it may stand and red where not, and
// asks the server to build it. Every cell of a dragged run is planned; the
// real placement test of each planned piece is Re_Evaluate's.
class Client_Wall : public Wall {
 public:
  // The type byte of the build-wall request.
  static constexpr uint8_t MESSAGE_BUILD_WALL = 2;
  // The colour words of a placeable and a refused preview piece.
  static constexpr uint32_t PLACEABLE_COLOUR = 0x0000FF00u;
  static constexpr uint32_t REFUSED_COLOUR = 0x00FF0000u;

  // player: the local player, whose colour, stock, selection and own
  // buildings the preview uses; borrowed, it owns the wall through its city
  // manager. Null in tools that only lay out.
  explicit Client_Wall(Client_Side_Object *player = nullptr);
  // The previews go with the planned pieces.
  ~Client_Wall() override;

  // Tests each planned piece where it stands and shows it: a piece that
  // does not fit takes the piece that joins the player's wall around it.
  // Counts the placeable ones.
  void Re_Evaluate() override;
  // Some planned piece passed the last Re_Evaluate.
  bool Has_Preview() const { return placeableCount > 0; }
  int32_t Placeable_Count() const { return placeableCount; }
  // The joint piece of the selected style for the cell from the player's
  // wall, gatehouse and tower pieces on the four neighbouring tiles; a
  // neighbour off the grid counts as none. Planned pieces are not looked at.
  bool Choose_Piece_At(Tile_Coordinate cell, Choice &choice) const;
  // Whether a release over the dragged run sends it: two planned pieces at
  // least, some placeable, and wood for the style's wall piece.
  bool Ready_To_Send(float wood) const;
  // The request from the first cell to the last planned piece with the
  // selected style and the selected builders that take the build command,
  // queued to the local player's server object. False, sending nothing,
  // with builders selected but no "Build" command in the game set, or
  // without a client or a planned piece.
  bool Send_Build_Request(Tile_Coordinate firstCell, bool facing);
  // The request's bytes; builders as network ids, in order.
  static void Write_Build_Request(Network_Packet &packet, Tile_Coordinate first, Tile_Coordinate last, bool facing,
                                  int32_t style, const std::vector<int32_t> &builders);

  // The piece's client placement test where the segment stands, city rules
  // included.
  static bool Check_Placement(const Segment &segment);
  // Makes the segment's preview model once, tinted by placeable; a segment
  // already shown keeps its first colour.
  void Show_Preview(Segment &segment, bool placeable) const;

  // The local player of the wall; null when none was given.
  Client_Side_Object *Player() const { return player; }

 protected:
  // True when no planned piece stands on the cell yet.
  bool Can_Place(float heading, Tile_Coordinate cell, Building_Blueprint *piece) override;

 private:
  Client_Side_Object *player;
  int32_t placeableCount = 0;
};
