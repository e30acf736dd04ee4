/*
 * Turns a preview request into a stamped model, tile squares and wall pieces, and prints what the
 * client's own placement code decided about them. Show is the way in: it checks for a player and a
 * placement service, then handles the stamp before the wall. A stamp name is tried as a building
 * first and otherwise as a marker, which skips the placement test. The destructor calls back into
 * the player and the placement service, so the player must outlive this object.
 */
#include "tools/qvtool/Placement_Previews.h"

#include "core/Text_Encoding.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Building_Placement_Services.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Wall.h"
#include "players/Client_Player.h"
#include "players/Player_Building_Placement.h"
#include "terrain/Client_Landscape.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"

#include <cstdio>

namespace {

// Tiles per world unit. A tile is 5 units wide, which the 5.0f and 2.5f in Show_Stamp have to
// match.
constexpr float TILE_SCALE = 0.2f;

// The cast drops the fraction: x = 12 gives 2.4 and so tile 2. The result must fit in 16 bits.
Tile_Coordinate Cell_Of(const Vec3<float> &point) {
  return {static_cast<int16_t>(point.x * TILE_SCALE), static_cast<int16_t>(point.z * TILE_SCALE)};
}

// The mask drops the alpha byte, so 0x80FF0000 is still "red". A colour that is not listed
// exactly, however bright, prints as "black".
const char *Colour_Name(const uint32_t colour) {
  switch (colour & 0x00FFFFFFu) {
    case 0x00FF0000u: return "red";
    case 0x0000FF00u: return "green";
    case 0x000000FFu: return "blue";
    case 0x00FFFF00u: return "yellow";
    case 0x00FFFFFFu: return "white";
    default: return "black";
  }
}

// Null both when there is no service and when the current one is of another type, so a caller must
// test the result or run after Show has done so.
Player_Building_Placement *Placement() {
  return dynamic_cast<Player_Building_Placement *>(Building_Placement_Services::Get());
}

}  // namespace

Placement_Previews::~Placement_Previews() {
  // Still null if Show was never called, had nothing to draw or was refused, and then there is no
  // preview to end.
  if (player != nullptr) {
    player->End_Placement_Preview();
  }
  if (Player_Building_Placement *const placement = Placement()) {
    placement->Placement_Decals().Clear();
  }
}

bool Placement_Previews::Show(Client_Player *const localPlayer, const Request &request) {
  // An empty request succeeds before the player is looked at, so a level without one is no error
  // here.
  if (request.stampBlueprint.empty() && !request.wall) {
    return true;
  }
  if (localPlayer == nullptr || Placement() == nullptr) {
    std::fprintf(stderr, "qvtool worldview: the level has no local player to preview placements for\n");
    return false;
  }
  // Kept before anything is drawn, so the destructor ends the preview even when the stamp below
  // fails.
  player = localPlayer;
  // An unknown stamp name ends the whole request: the wall is then not laid out either.
  if (!request.stampBlueprint.empty() && !Show_Stamp(request.stampBlueprint, request.stampAt)) {
    return false;
  }
  if (request.wall) {
    Show_Wall(request.wallFrom, request.wallTo);
  }
  return true;
}

// Markers have no footprint and no placement test: only their model.
bool Placement_Previews::Show_Marker_Stamp(const std::string &name, const Vec3<float> &centre) {
  // Building markers are searched first, so they win when both registries hold the name.
  const Manifestor_Blueprint *marker = Building_Marker_Blueprint::Registry.Find_By_Name(name);
  if (marker == nullptr) {
    marker = Marker_Blueprint::Registry.Find_By_Name(name);
  }
  if (marker == nullptr) {
    std::fprintf(stderr, "qvtool worldview: the game set has no building or marker \"%s\"\n", name.c_str());
    return false;
  }
  // A marker without a preview model is reported as "no model" but still counts as shown; only an
  // unknown name fails.
  stampPreview = marker->Make_Stampdown_Preview();
  std::printf("stamp marker \"%s\" %g %g %s\n", marker->Get_Name().c_str(), static_cast<double>(centre.x),
              static_cast<double>(centre.z), stampPreview != nullptr ? "shown" : "no model");
  if (stampPreview != nullptr) {
    stampPreview->set_position(centre, 0);
    if (Scene_manager *const scene = Client_Landscape::Scene()) {
      scene->Add_Renderable(*stampPreview);
    }
  }
  return true;
}

// As the game window places it: on the centre of the tile under the point,
// heading 0.
bool Placement_Previews::Show_Stamp(const std::string &name, const Vec3<float> &at) {
  const Tile_Coordinate cell = Cell_Of(at);
  // The middle of the tile: a point at x = 12 is on tile 2, whose centre is 2 * 5 + 2.5 = 12.5.
  // The height stays 0 when there is no scene to ask.
  Vec3<float> centre = {cell.x * 5.0f + 2.5f, 0.0f, cell.z * 5.0f + 2.5f};
  Scene_manager *const scene = Client_Landscape::Scene();
  if (scene != nullptr) {
    centre.y = scene->Height_At(centre.x, centre.z);
  }
  const Building_Blueprint *const building = Building_Blueprint::Registry.Find_By_Name(name);
  if (building == nullptr) {
    return Show_Marker_Stamp(name, centre);
  }
  // Dereferenced untested because Show returns early when Placement() is null.
  Player_Building_Placement &placement = *Placement();
  // Emptied before the test, so that the marks printed below come from this stamp and not an
  // earlier one.
  placement.Placement_Decals().Clear();
  const bool placeable = building->Client_Position_Allowed(centre, 0.0f, 0);
  std::printf("stamp \"%s\" %g %g %s", building->Get_Name().c_str(), static_cast<double>(centre.x),
              static_cast<double>(centre.z), placeable ? "placeable" : "refused");
  if (!placeable) {
    std::printf(" \"%s\"", Wide_To_Utf8(placement.Client_Refusal()).c_str());
  }
  std::printf("\n");
  for (const Placement_Decal_List::Mark &mark : placement.Placement_Decals().Marks()) {
    std::printf("stamp tile %d %d %s\n", mark.tile.x, mark.tile.z, Colour_Name(mark.colour));
  }
  stampPreview = building->Make_Stampdown_Preview();
  if (stampPreview != nullptr) {
    // The footprint's offset moves only this copy. The test and the printed line use the tile's
    // centre, so the model may stand elsewhere than the coordinates printed.
    Vec3<float> shown = centre;
    if (const Footprint_Blueprint *const footprint = building->Get_Footprint()) {
      footprint->Add_Origin_Offset(shown, 0.0f);
    }
    stampPreview->set_position(shown, 0);
    stampPreview->tint = Colour(placeable ? Client_Wall::PLACEABLE_COLOUR : Client_Wall::REFUSED_COLOUR);
    stampPreview->Set_Flag(Renderable::OWN_TINT, true);
    stampPreview->Set_Flag(Renderable::PICK_TARGET, false);
    if (scene != nullptr) {
      scene->Add_Renderable(*stampPreview);
    }
  }
  return true;
}

// As the game window drags it, with the player's wall style.
void Placement_Previews::Show_Wall(const Vec3<float> &from, const Vec3<float> &to) {
  Client_Wall &wall = player->Wall_Layout();
  // Items are held as floats, so the style index is cut to a whole number. The style is chosen
  // before the layout that uses it.
  wall.Select_Style(static_cast<int32_t>(player->Get_Item(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_WALL_INDEX))));
  wall.Reset();
  const Tile_Coordinate first = Cell_Of(from);
  const Tile_Coordinate last = Cell_Of(to);
  wall.Lay_Out(first, last, false);
  // Judges the pieces just laid out; the counts and tints printed below are read after it.
  wall.Re_Evaluate();
  const float wood = player->Get_Item(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_WOOD));
  std::printf("wall %d %d to %d %d style %d pieces %zu placeable %d send %s\n", first.x, first.z, last.x, last.z,
              wall.Selected_Style(), wall.Pending().size(), wall.Placeable_Count(),
              wall.Ready_To_Send(wood) ? "yes" : "no");
  for (const Wall::Segment &segment : wall.Pending()) {
    // The tint is the piece's own test result. A piece without a preview has no tint, and the 0
    // set here is never printed: the line says "none" instead.
    const uint32_t colour = segment.preview != nullptr ? segment.preview->tint.argb : 0;
    std::printf("wall piece %d %d \"%s\" heading %g %s\n", segment.cell.x, segment.cell.z,
                segment.piece != nullptr ? segment.piece->Get_Name().c_str() : "", static_cast<double>(segment.heading),
                segment.preview != nullptr ? Colour_Name(colour) : "none");
  }
}
