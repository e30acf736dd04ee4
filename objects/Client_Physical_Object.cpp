/*
 * Gives a replicated object its body on the client: model, animation, flags, map tile, fog-of-war
 * disc and looping effects. Creation state and later messages are read in full before the values
 * they carry are applied, and most changes of look end by choosing a model from the current
 * appearance and animation state. The body remembers where its sight disc was added, so a disc has
 * to be removed before another is added. Effects live outside the body in one map keyed by network
 * id, which the destructor clears for its own id.
 */
#include "objects/Client_Physical_Object.h"

#include "clientserver/Client.h"
#include "clientserver/Manifestation_Presentation.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "core/Diagnostic_Trace.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Appearance_Message_Blueprint.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "gameset/Physical_Subtype_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Item_Bearer.h"
#include "clientserver/Player_Colour_Table.h"
#include "objects/Client_Owner.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "objects/Schematic.h"
#include "terrain/Landscape_lighting.h"
#include "terrain/Visibility_grid.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Game_view.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The player this machine controls; null before the host named it.
Client_Owner *Local_Player() {
  Client *const client = Client::Instance();
  if (client == nullptr) {
    return nullptr;
  }
  Client_Side_Object *const chosen = client->Local_Player();
  // The player chosen on the client comes first, and the active player's id is looked up only
  // without one. A missing object, or one that is no Client_Owner, gives null, so callers must
  // test the result.
  return dynamic_cast<Client_Owner *>(chosen != nullptr ? chosen : client->Find_Object(client->Active_Player_Id()));
}

uint32_t Object_Client_Milliseconds() { return Time_Manager::Client_Clock().Current_Milliseconds(); }

// The looping effects bodies carry, by the carrier's network id and then by
// effect tag, oldest first. Ordered by id so that runs do not depend on
// where objects lie in memory.
using Effect_List = std::deque<std::unique_ptr<Renderable>>;
std::map<int32_t, std::map<int32_t, Effect_List>> &Attached_Effects() {
  // The map owns the effects, so erasing an entry destroys its renderables. Being a local static,
  // it is built on first use.
  static std::map<int32_t, std::map<int32_t, Effect_List>> effects;
  return effects;
}

Landscape *Ground() {
  Client_Landscape *const landscape = Client_Landscape::Current();
  return landscape != nullptr ? landscape->Ground() : nullptr;
}

// The client tile under a place; null off the play area (or off the grid
// where no map lies under it).
Landscape_Tile *Tile_Under(const Vec3<float> &at) {
  Client_Landscape *const landscape = Client_Landscape::Current();
  if (landscape == nullptr) {
    return nullptr;
  }
  const Landscape *const ground = landscape->Ground();
  if (ground != nullptr && !ground->Contains(at.x, at.z)) {
    return nullptr;
  }
  return landscape->Get_Tile_At_Position(at);
}

// The fog-of-war cell of a world place: the grid counts the edge around the
// play area, and a cell's disc is centred one cell further in.
void Sight_Cell(const float x, const float z, int32_t &column, int32_t &row) {
  const Landscape *const ground = Ground();
  // Cells are 5 units wide. With an edge of 8, x = 12 gives 8 + 2 + 1 = 11 and x = -3 gives 8 - 1
  // + 1 = 8. Floor matters below zero: plain truncation would put -3 in the same cell as 3.
  const auto edge = static_cast<int32_t>(ground != nullptr ? ground->Edge() : 0);
  column = edge + static_cast<int32_t>(std::floor(x * 0.2f)) + 1;
  row = edge + static_cast<int32_t>(std::floor(z * 0.2f)) + 1;
}

Visibility_grid *Fog_Of_War() {
  Landscape *const ground = Ground();
  return ground != nullptr ? ground->Visibility() : nullptr;
}

bool Granted_Radius(const Client_Owner *viewer, const int32_t objectId, int32_t &radius) {
  if (viewer == nullptr) {
    return false;
  }
  const auto found = viewer->Sight_Grants().find(objectId);
  if (found == viewer->Sight_Grants().end()) {
    return false;
  }
  const float now = Time_Manager::Client_Clock().Current_Time();
  // A negative expiry never runs out. An expiry of 30 still holds at exactly 30 seconds and fails
  // after that. The radius is written only when the function returns true.
  if (found->second.expiry >= 0.0f && now > found->second.expiry) {
    return false;
  }
  radius = found->second.radius;
  return true;
}

// A player scouts for others while its "Reconnaissance" is above 0.
bool Reconnoitres(const Client_Owner &player) {
  const int16_t item = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_RECONNAISSANCE);
  const auto *const items = dynamic_cast<const Client_Item_Bearer *>(&player);
  // A negative item id means the item is not known here, and a player object that bears no items
  // has no such value; neither scouts.
  return item >= 0 && items != nullptr && items->Get_Item(item) > 0.0f;
}

uint32_t Scaled_Channel(const uint32_t colour, const int32_t shift, const float factor) {
  // For colour 0x00804020, shift 16 and factor 1.5, the channel 128 becomes 192 and the result is
  // 0x00C00000. The clamp keeps a bright channel from spilling into its neighbour: 128 times 2.5
  // gives 255, not 320.
  const float scaled = static_cast<float>((colour >> shift) & 0xFFu) * factor;
  return static_cast<uint32_t>(std::clamp(scaled, 0.0f, 255.0f)) << shift;
}

}  // namespace

Client_Physical_Object::Client_Physical_Object(const int32_t networkId, Physical_Object_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint), Client_Collidable(networkId),
      physicalBlueprint(blueprint) {
  // This default look stands until the creation state picks a subtype's own. A body without a
  // blueprint is accepted too: it is visible, but neither selectable nor targetable.
  appearance = blueprint != nullptr ? blueprint->Get_Default_Appearance() : nullptr;
  Set_Flag(LIT, true);
  Set_Flag(VISIBLE, blueprint == nullptr || blueprint->Get_Renderable());
  selectable = blueprint != nullptr && blueprint->Get_Selectable();
  targetable = blueprint != nullptr && blueprint->Get_Targetable();
  // Must follow both assignments above, since the pick flag is set when either of the two is true.
  Update_Pickable();
  Set_Floats_On_Water(blueprint != nullptr && blueprint->Get_Floats_On_Water());
}

Client_Physical_Object::~Client_Physical_Object() {
  // The view's picks of the last frame may hold the body; a body deleted
  // between the frame and the mouse's turn must not be picked.
  if (Game_view *const view = Schematic::Client_View()) {
    view->Forget_Renderable(*this);
  }
  // Destroys the looping effects the body still carries; nothing else would remove them once their
  // carrier is gone.
  Attached_Effects().erase(Network_Id());
  // The tiles were given this object's address, so it has to be taken off them before its memory
  // goes.
  Leave_Tiles();
}

void Client_Physical_Object::Leave_Tiles() {
  Client_Landscape *const landscape = Client_Landscape::Current();
  if (landscape != nullptr) {
    // Every listed tile is left here, whereas the tile updates only take the body off the first.
    for (Landscape_Tile *const tile : tiles) {
      landscape->Remove_Tile_Occupant(*tile, this, true);
    }
  }
  // A landscape that went first took its grid and discs with it.
  tiles.clear();
  sightRadius = 0;
}

bool Client_Physical_Object::Query_Interface(const int32_t interfaceId, void **const part) {
  // Each base may sit at its own address inside the object, so the pointer is cast to the asked
  // type before it becomes a void pointer. The caller must cast it back to that same type.
  switch (interfaceId) {
    case PHYSICAL_OBJECT_ID:
      *part = this;
      return true;
    case Renderable::INTERFACE_ID:
      *part = static_cast<Renderable *>(this);
      return true;
    case CLIENT_COLLIDABLE_ID:
      *part = static_cast<Client_Collidable *>(this);
      return true;
    default:
      // The manifestation answers first, and the spatial part is asked only for what it does not
      // know.
      return Client_Manifestation::Query_Interface(interfaceId, part) ||
             Client_Spatial::Query_Interface(interfaceId, part);
  }
}

// Reads the fields in a fixed order that must match the sender's: the spatial state, an optional
// scale, the subtype, the appearance tag and then the animation. False means the packet ran short,
// and the spatial part may already be applied by then.
bool Client_Physical_Object::Read_Creation_State(Network_Packet &packet) {
  if (!Client_Spatial::Read_Creation_State(packet)) {
    return false;
  }
  Vec3<float> scale{1.0f, 1.0f, 1.0f};
  // One bit says whether three floats follow; without it the scale is neither sent nor set.
  const bool scaled = packet.Read_Bit();
  if (scaled) {
    packet.Read_Bytes(&scale.x, 4);
    packet.Read_Bytes(&scale.y, 4);
    packet.Read_Bytes(&scale.z, 4);
  }
  const int32_t subtypes = physicalBlueprint != nullptr ? physicalBlueprint->Get_Subtype_Count() : 0;
  const int32_t subtype = packet.Read_Ranged(0, subtypes);
  const int32_t appearanceTag = packet.Read_Ranged(0, Game_Set::Appearance_Tags.Count());
  if (packet.Has_Error()) {
    return false;
  }
  if (scaled) {
    Set_Scale(scale);
  }
  if (physicalBlueprint != nullptr) {
    // The static shadow and the dynamic one exclude each other.
    const bool dynamic = physicalBlueprint->Get_Dynamic_Shadow();
    Set_Dynamic_Shadow(dynamic);
    Set_Casts_Shadow(!dynamic && physicalBlueprint->Get_Static_Shadow());
    Set_Terrain_Tilt_Footprint(physicalBlueprint->Get_Perpendicular_To_Landscape());
  }
  // A blueprint without subtypes sends 0 for the one it does not have.
  if (subtype < subtypes) {
    subtypeIndex = subtype;
    bool exactMatch = false;
    appearance = physicalBlueprint->Select_Appearance(physicalBlueprint->Get_Subtype(subtype)->Get_Name(),
                                                      appearanceTag, exactMatch);
  }
  // Has to come after the appearance is chosen: the animation is stamped with that appearance's
  // tag and its model is looked up there.
  if (!Read_Animation(packet)) {
    return false;
  }
  if (physicalBlueprint != nullptr) {
    physicalBlueprint->Apply_Indicators(*this);
  }
  return true;
}

// Besides passing the call on to the base class, this is where the body enters the scene and takes
// its first tile. Without a scene or landscape those steps do nothing.
void Client_Physical_Object::Reapply_Disable() {
  if (Scene_manager *const scene = Client_Landscape::Scene()) {
    scene->Add_Renderable(*this);
  }
  Update_Tile();
  Client_Side_Object::Reapply_Disable();
}

bool Client_Physical_Object::Is_Body_Message(const uint8_t type) {
  // The list has to match the cases Handle_Message treats itself; a type added to one belongs in
  // the other.
  switch (type) {
    case MESSAGE_APPEARANCE_TAG:
    case MESSAGE_SELECTABLE:
    case MESSAGE_RENDERABLE:
    case MESSAGE_TARGETABLE:
    case MESSAGE_ADD_INDICATOR:
    case MESSAGE_REMOVE_INDICATOR:
    case Appearance_Message_Blueprint::MESSAGE_ADOPT_APPEARANCE:
    case Appearance_Message_Blueprint::MESSAGE_SHADOW:
    case MESSAGE_ATTACH_EFFECT:
    case MESSAGE_DETACH_EFFECT:
    case MESSAGE_REFRESH_SIGHT:
      return true;
    default:
      return false;
  }
}

bool Client_Physical_Object::Handle_Message(const uint8_t type, Network_Packet &packet) {
  switch (type) {
    case MESSAGE_APPEARANCE_TAG:
      return Read_Appearance_Tag(packet);
    case MESSAGE_SELECTABLE:
    case MESSAGE_RENDERABLE:
    case MESSAGE_TARGETABLE:
      return Read_Flag(packet, type);
    case MESSAGE_ADD_INDICATOR:
      return Read_Indicator(packet, true);
    case MESSAGE_REMOVE_INDICATOR:
      return Read_Indicator(packet, false);
    case Appearance_Message_Blueprint::MESSAGE_ADOPT_APPEARANCE:
      return Read_Appearance(packet);
    case Appearance_Message_Blueprint::MESSAGE_SHADOW:
      return Read_Shadow(packet);
    case MESSAGE_ATTACH_EFFECT:
      return Read_Attach_Effect(packet);
    case MESSAGE_DETACH_EFFECT:
      return Read_Detach_Effect(packet);
    case MESSAGE_REFRESH_SIGHT:
      // No viewer is named, so no sight grant can apply: the disc then depends on the local
      // player's control or on a scouting controller.
      Refresh_Sight(nullptr);
      return true;
    default:
      return Client_Manifestation::Handle_Message(type, packet);
  }
}

bool Client_Physical_Object::Handle_Message_80(Network_Packet &packet) {
  // Both parts share one packet, the place first. If the place fails, the animation is not read.
  return Client_Spatial::Handle_Message_80(packet) && Read_Animation(packet);
}

// False covers both a type not handled here and a packet that ran short; the caller cannot tell
// the two apart.
bool Client_Physical_Object::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  switch (type) {
    case UPDATE_ANIMATION:
      return Read_Animation(packet);
    case UPDATE_POSITION: {
      Vec3<float> at{};
      packet.Read_Bytes(&at.x, 4);
      packet.Read_Bytes(&at.y, 4);
      packet.Read_Bytes(&at.z, 4);
      if (packet.Has_Error()) {
        return false;
      }
      // A place set outright ends whatever walk was being played.
      Clear_Moves();
      // An unchanged place skips Set_Place, though the moves have been cleared all the same.
      if (at.x != position.x || at.y != position.y || at.z != position.z) {
        Set_Place(at);
      }
      return true;
    }
    case UPDATE_HEADING:
      return Defer_Heading(packet);
    case MESSAGE_STRAIGHT_MOVE:
    case MESSAGE_ARC_MOVE:
      return Read_Move_Message(packet, type);
    default:
      return false;
  }
}

Vec3<float> Client_Physical_Object::Position() const {
  // Others get a point lifted by the bounding radius: a body at height 3 with radius 2 reports 5.
  // The tile and sight code in this class uses the raw position member instead.
  const float raise = physicalBlueprint != nullptr ? physicalBlueprint->Get_Bounding_Radius() : 0.0f;
  return {position.x, position.y + raise, position.z};
}

// --- Messages.

bool Client_Physical_Object::Read_Appearance_Tag(Network_Packet &packet) {
  const int32_t tag = packet.Read_Ranged(0, Game_Set::Appearance_Tags.Count());
  if (packet.Has_Error()) {
    return false;
  }
  Set_Variant(tag);
  return true;
}

// Serves three message types with the same one-byte layout. Whatever is not selectable or
// targetable falls to the visible flag, so only those three types may be passed in.
bool Client_Physical_Object::Read_Flag(Network_Packet &packet, const uint8_t type) {
  uint8_t flag = 0;
  packet.Read_Bytes(&flag, 1);
  if (packet.Has_Error()) {
    return false;
  }
  if (type == MESSAGE_SELECTABLE) {
    Set_Selectable(flag != 0);
  } else if (type == MESSAGE_TARGETABLE) {
    Set_Targetable(flag != 0);
  } else {
    Set_Flag(VISIBLE, flag != 0);
  }
  return true;
}

// A marker over a formation's member shows the formation's own model.
bool Client_Physical_Object::Read_Indicator(Network_Packet &packet, const bool add) {
  const int32_t indicatorId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  // A removal carries the id alone and needs nothing further.
  if (!add) {
    Remove_Indicator(indicatorId);
    return true;
  }
  Indicator *const made = Add_Indicator(indicatorId);
  void *group = nullptr;
  if (made != nullptr && Owner() != nullptr && Owner()->Query_Interface(GROUP_ID, &group)) {
    Diagnostic_Trace("Indicator %d of object %d keeps its own model: formations are not part of this game yet\n",
                     indicatorId, Network_Id());
  }
  return true;
}

// A blueprint id of -1 carries nothing more: the server sends the default
// look as the id alone.
bool Client_Physical_Object::Read_Appearance(Network_Packet &packet) {
  const int32_t blueprintId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  if (blueprintId == -1) {
    Set_Appearance(nullptr);
    return true;
  }
  std::string subtypeName;
  packet.Read_String(subtypeName);
  // The tag comes as a full 32-bit integer here, while Read_Appearance_Tag reads a ranged value.
  // The two layouts are not interchangeable.
  const int32_t appearanceTag = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  const Game_Set *const gameSet = Game_Set::Get_Current();
  const auto *const chosen =
      gameSet != nullptr ? dynamic_cast<const Physical_Object_Blueprint *>(gameSet->Get_Blueprint(blueprintId)) : nullptr;
  // A blueprint this game set lacks leaves the look as it is.
  if (chosen != nullptr) {
    bool exactMatch = false;
    Set_Appearance(chosen->Select_Appearance(subtypeName, appearanceTag, exactMatch));
  }
  return true;
}

bool Client_Physical_Object::Read_Shadow(Network_Packet &packet) {
  uint8_t on = 0;
  packet.Read_Bytes(&on, 1);
  if (packet.Has_Error()) {
    return false;
  }
  Set_Shadow(on != 0);
  return true;
}

bool Client_Physical_Object::Read_Attach_Effect(Network_Packet &packet) {
  const int32_t tag = packet.Read_Ranged(0, Game_Set::Special_Effect_Tags.Count());
  Vec3<float> point{};
  point.x = packet.Read_Float();
  point.y = packet.Read_Float();
  point.z = packet.Read_Float();
  if (packet.Has_Error()) {
    return false;
  }
  Attach_Schematic(tag, point);
  Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed();
  // Attach_Schematic makes the same lookup, so a tag unknown to the blueprint neither adds an
  // effect nor reaches the presentation.
  Animation_resource *const model = Blueprint() != nullptr ? Blueprint()->Find_Special_Effect(tag) : nullptr;
  if (presentation != nullptr && model != nullptr) {
    presentation->Effect_Message(*this, MESSAGE_ATTACH_EFFECT, tag, model);
  }
  return true;
}

bool Client_Physical_Object::Read_Detach_Effect(Network_Packet &packet) {
  const int32_t tag = packet.Read_Ranged(0, Game_Set::Special_Effect_Tags.Count());
  if (packet.Has_Error()) {
    return false;
  }
  // Asked before the detach, because removing the last effect brings the count to 0 and the
  // presentation would then not hear of the end.
  const bool running = Schematic_Count(tag) > 0;
  Detach_Schematic(tag);
  Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed();
  if (presentation != nullptr && running) {
    presentation->Effect_Message(*this, MESSAGE_DETACH_EFFECT, tag, nullptr);
  }
  return true;
}

// --- Flags and selection.

void Client_Physical_Object::Update_Pickable() { Set_Flag(PICK_TARGET, selectable || targetable); }

void Client_Physical_Object::Set_Selectable(const bool flag) {
  // The old value is tested before it is overwritten, so groups are touched only when the body
  // really stops being selectable. Without the controller test, a body that nobody controls would
  // match a local player that is still null.
  if (!flag && selectable && Controller() != nullptr &&
      dynamic_cast<const Client_Owner *>(Controller()) == Local_Player()) {
    if (Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed()) {
      presentation->Remove_From_Groups(*this);
    }
  }
  selectable = flag;
  Update_Pickable();
}

void Client_Physical_Object::Set_Targetable(const bool flag) {
  targetable = flag;
  Update_Pickable();
}

// A selected body is drawn at full light, unshaded by the ground.
void Client_Physical_Object::Set_Selected(const bool flag) {
  if (flag) {
    ambient = Colour(0x00FFFFFFu);
  }
  // Deselecting only turns LIT on again; the white ambient colour set above is not put back here.
  Set_Flag(LIT, !flag);
}

void Client_Physical_Object::On_Destroyed() {
  Set_Flag(PICK_TARGET, false);
  Set_Flag(LIT, false);
  // The lighting gives three quarters of the shaded ground colour under the
  // body; the dead body takes a fifth of the whole of it.
  float red = 255.0f;
  float green = 255.0f;
  float blue = 255.0f;
  if (const Landscape *const landscape = Ground()) {
    Colour lit(0u);
    uint8_t intensity = 0;
    Landscape_lighting(*landscape).colour_at(lit, position.x, position.z, intensity);
    // A lit channel of 150 stands for 200 in full light and ends as 40. One of 210 would be 280,
    // is capped at 255 and ends as 51, the same value a body gets when there is no ground.
    red = std::min(static_cast<float>(lit.Get_Red()) / 0.75f, 255.0f);
    green = std::min(static_cast<float>(lit.Get_Green()) / 0.75f, 255.0f);
    blue = std::min(static_cast<float>(lit.Get_Blue()) / 0.75f, 255.0f);
  }
  ambient.Set_RGB(static_cast<uint32_t>(std::lround(red * TERMINATED_SHADE)),
                  static_cast<uint32_t>(std::lround(green * TERMINATED_SHADE)),
                  static_cast<uint32_t>(std::lround(blue * TERMINATED_SHADE)));
}

void Client_Physical_Object::Set_Controller(Client_Side_Object *const player) {
  // Taken before the base class replaces the controller, since the sight refresh below depends on
  // whether there was one.
  const Client_Side_Object *const previous = Controller();
  Client_Manifestation::Set_Controller(player);
  const auto *const owner = dynamic_cast<const Client_Owner *>(player);
  // With no owner, or a baresark one, the mesh variant keeps its former value. Minimap_Colour uses
  // the same variant as its index into the colour table.
  if (owner != nullptr && !owner->Is_Baresark()) {
    meshVariant = static_cast<uint32_t>(owner->Colour_Index());
  }
  Set_Flag(FOG_HIDDEN, physicalBlueprint != nullptr && physicalBlueprint->Get_Hidden_By_Fog_Of_War());
  // A first controller does not touch the sight disc. A change or loss of controller does, because
  // the sight radius depends on who controls the body.
  if (previous != nullptr) {
    Refresh_Sight(nullptr);
  }
}

void Client_Physical_Object::On_Disabled() {
  Set_Flag(VISIBLE, false);
  // Removes the disc and adds none as long as the disable count is already 1 or more, for which
  // Sight_Radius_For returns 0.
  Refresh_Sight(nullptr);
  Client_Manifestation::On_Disabled();
}

void Client_Physical_Object::On_Enabled() {
  Set_Flag(VISIBLE, true);
  // Brings the disc back only if the disable count has already dropped to 0 by this point.
  Refresh_Sight(nullptr);
  Client_Manifestation::On_Enabled();
}

// --- Looks and animation.

bool Client_Physical_Object::Read_Animation(Network_Packet &packet) {
  Pending_Animation animation;
  animation.restart = packet.Read_Bit();
  packet.Read_Bytes(&animation.state, 1);
  Emulated_renderable timing;
  Unpack_Animation_State(packet, timing);
  if (packet.Has_Error()) {
    return false;
  }
  // Records which look the animation was meant for. If it has to wait behind a walk,
  // Apply_Animation_State compares this tag with the one worn by then; -1 stands for no look on
  // both sides.
  animation.appearanceTag = appearance != nullptr ? appearance->Get_Tag() : -1;
  animation.startMilliseconds = timing.start;
  animation.speed = timing.speed;
  animation.holdFraction = static_cast<float>(timing.holdPercentage) / 100.0f;
  animation.holdPercentage = timing.holdPercentage;
  animation.offsetMilliseconds = static_cast<uint32_t>(timing.offset);
  animation.playOnce = (timing.flags & Emulated_renderable::PLAY_ONCE) != 0;
  animation.hold = (timing.flags & Emulated_renderable::HOLD_AT_PERCENTAGE) != 0;
  // A walk's own animation would overwrite it: it waits for the walk's end.
  if (!Set_Pending_Animation(animation)) {
    Show_Animation(animation.state, animation);
  }
  return true;
}

// The look may have changed while the animation waited: the body then
// returns to its default animation instead.
void Client_Physical_Object::Apply_Animation_State(const Pending_Animation &animation) {
  const int32_t tag = appearance != nullptr ? appearance->Get_Tag() : -1;
  if (animation.appearanceTag != tag) {
    Return_To_Default_Animation();
    return;
  }
  Show_Animation(animation.state, animation);
}

void Client_Physical_Object::Show_Animation(const uint8_t state, const Pending_Animation &animation) {
  // The same state without a restart keeps the running model and takes over only the new timing. A
  // new state or a restart sets the model afresh from the given start time.
  if (state != animationState || animation.restart) {
    animationState = state;
    Set_Model(Animation_For_State(state), animation.startMilliseconds);
  }
  Replicated_animation_state record;
  record.playOnce = animation.playOnce;
  record.hold = animation.hold;
  record.holdPercentage = animation.holdPercentage;
  record.start = animation.startMilliseconds;
  record.speed = animation.speed;
  record.offset = static_cast<int32_t>(animation.offsetMilliseconds);
  // Comes after Set_Model so that the received hold, speed and offset apply to the model now in
  // place.
  Restore_Animation_State(record);
  Apply_Terrain_Following();
}

Animation_resource *Client_Physical_Object::Animation_For_State(const uint8_t state) const {
  return Animation_For_State(appearance, state);
}

Animation_resource *Client_Physical_Object::Animation_For_State(const Appearance_Blueprint *const look,
                                                                const uint8_t state) const {
  // Without a look there is no model either, and the callers pass that null on as the model.
  return look != nullptr ? look->Get_Animation_Or_Default(state) : nullptr;
}

void Client_Physical_Object::Play_Animation(const uint8_t state) {
  // Starts the animation at the present client time, whereas Set_Animation_State_Keep_Time below
  // swaps the model through Change_Model_Keep_Time.
  Set_Model(Animation_For_State(state), Object_Client_Milliseconds());
  animationState = state;
}

void Client_Physical_Object::Set_Animation_State_Keep_Time(const uint8_t state) {
  animationState = state;
  Change_Model_Keep_Time(Animation_For_State(state), Object_Client_Milliseconds());
}

void Client_Physical_Object::Return_To_Default_Animation() {
  // A body already in state 0 is left alone, so its default animation does not start over; a held
  // animation is not interrupted either.
  if (animationState == 0 || animationHeld) {
    return;
  }
  animationState = 0;
  Set_Model(Animation_For_State(0), Object_Client_Milliseconds());
}

void Client_Physical_Object::Set_Variant(const int32_t appearanceTag) {
  if (appearance == nullptr || appearance->Get_Tag() == appearanceTag) {
    return;
  }
  // The new look is searched from the current one. An unknown tag changes nothing, and a known one
  // keeps the animation state and swaps only the model.
  const Appearance_Blueprint *const switched = appearance->Find_By_Tag(appearanceTag);
  if (switched == nullptr) {
    return;
  }
  appearance = switched;
  Change_Model_Keep_Time(Animation_For_State(animationState), Object_Client_Milliseconds());
  Apply_Terrain_Following();
}

// Allies of the controller, and the controller itself, see through a
// disguise.
bool Client_Physical_Object::Sees_Disguise(const Client_Owner *const viewer) const {
  const auto *const controller = dynamic_cast<const Client_Owner *>(Controller());
  // True means the viewer is taken in by the disguise. A null viewer and the controller itself
  // never are, nor is a viewer whose status toward the controller is 0. For a body without a
  // controller the viewer's default status decides.
  return viewer != nullptr && viewer != controller && viewer->Diplomatic_Status_Toward(controller) != 0;
}

void Client_Physical_Object::Set_Appearance(const Appearance_Blueprint *const chosen) {
  // Both fields are set first because the two steps below read them: Choose_Appearance uses the
  // adopted look, and Update_Disguised_Sets the explicit flag. Passing null ends the disguise.
  explicitAppearance = chosen != nullptr;
  adoptedAppearance = chosen;
  const Client_Owner *const local = Local_Player();
  if (Sees_Disguise(local)) {
    Choose_Appearance(local);
  }
  Update_Disguised_Sets();
}

void Client_Physical_Object::Choose_Appearance(const Client_Owner *const viewer) {
  const Appearance_Blueprint *const own =
      physicalBlueprint != nullptr ? physicalBlueprint->Get_Default_Appearance() : nullptr;
  const Appearance_Blueprint *shown = nullptr;
  // A deceived viewer gets the adopted look, or the body's own when none is adopted. Another
  // viewer gets the body's own look back only if the adopted one is being shown at the moment.
  if (Sees_Disguise(viewer)) {
    shown = adoptedAppearance != nullptr ? adoptedAppearance : own;
  } else if (adoptedAppearance != nullptr && appearance == adoptedAppearance) {
    shown = own;
  } else {
    // A look of its own (a variant, another blueprint's) stays as it is.
    return;
  }
  appearance = shown;
  Change_Model_Keep_Time(Animation_For_State(animationState), Object_Client_Milliseconds());
  Apply_Terrain_Following();
}

void Client_Physical_Object::Apply_Viewer_Appearance(const Client_Owner *const viewer) {
  const Client_Owner *const local = Local_Player();
  if (local != nullptr) {
    meshVariant = static_cast<uint32_t>(local->Colour_Index());
  }
  // The stored look is used only when the local player has a status other than 0 toward a
  // different viewer; otherwise the blueprint's default is shown. Only the model changes, and the
  // appearance field stays as it was.
  const bool disguised = viewer != nullptr && viewer != local && local != nullptr &&
                         local->Diplomatic_Status_Toward(viewer) != 0;
  const Appearance_Blueprint *const shown =
      disguised || physicalBlueprint == nullptr ? appearance : physicalBlueprint->Get_Default_Appearance();
  Change_Model_Keep_Time(Animation_For_State(shown, animationState), Object_Client_Milliseconds());
  Apply_Terrain_Following();
}

// Each player keeps the objects it sees in a disguise, so that it can show
// them so again whenever its view is refreshed.
void Client_Physical_Object::Update_Disguised_Sets() {
  std::vector<Client_Side_Object *> players;
  Finder_Role_Sources::Current().Collect_Level_Players(players);
  for (Client_Side_Object *const object : players) {
    auto *const player = dynamic_cast<Client_Owner *>(object);
    if (player == nullptr || player->Is_Neutral()) {
      continue;
    }
    // Removing first for every player clears entries that no longer hold, such as that of a player
    // who has since become an ally. The id then goes back in only where the disguise still works.
    player->Remove_Disguised_Object(Network_Id());
    if (explicitAppearance && Sees_Disguise(player)) {
      player->Add_Disguised_Object(Network_Id());
    }
  }
}

void Client_Physical_Object::Change_Blueprint(Physical_Object_Blueprint *const newBlueprint) {
  if (newBlueprint == nullptr) {
    return;
  }
  physicalBlueprint = newBlueprint;
  // The new blueprint picks its counterpart to the present look. The selectable, targetable,
  // visible and shadow settings are not taken from the new blueprint here.
  appearance = newBlueprint->Select_Appearance_For_Request(appearance);
  Change_Model_Keep_Time(Animation_For_State(animationState), Object_Client_Milliseconds());
  Apply_Terrain_Following();
}

void Client_Physical_Object::Set_Shadow(const bool on) {
  // The static shadow replaces the dynamic one when it comes on.
  Set_Dynamic_Shadow(false);
  // Switching the shadow off leaves the body with neither kind, as the dynamic one has just been
  // cleared.
  Set_Casts_Shadow(on);
}

// A sheared model leans with the ground along the axis it faces: headings
// within half a radian of 0 or pi run along x.
void Client_Physical_Object::Apply_Terrain_Following() {
  if (physicalBlueprint == nullptr || !physicalBlueprint->Get_Shear_Model()) {
    return;
  }
  constexpr float PI = std::numbers::pi_v<float>;
  const float h = heading;
  // A heading of 3.0 lies between 2.64 and 3.64 and so runs along x, while 1.57 fits neither range
  // and tilts along z.
  const bool alongX = (h > PI - 0.5f && h < PI + 0.5f) || (h > -0.5f && h < 0.5f);
  if (alongX) {
    Set_Terrain_Tilt_X(true);
  } else {
    Set_Terrain_Tilt_Z(true);
  }
  if (Local_Player() != nullptr) {
    Set_Raised(true);
  }
}

// --- Tiles and sight.

void Client_Physical_Object::Update_Tile() {
  Client_Landscape *const landscape = Client_Landscape::Current();
  Landscape_Tile *const tile = Tile_Under(position);
  // Off the play area the body stays listed on its last tile. Staying within the same tile costs
  // no change to the occupant lists.
  if (landscape == nullptr || tile == nullptr || Get_First_Tile() == tile) {
    return;
  }
  if (!tiles.empty()) {
    landscape->Remove_Tile_Occupant(*tiles.front(), this, true);
    tiles.clear();
  }
  // The list is empty at this point, so a body placed by this method or by Update_Tile_At holds
  // one tile at a time.
  tiles.push_back(tile);
  landscape->Add_Tile_Occupant(*tile, this, true);
}

// Does the work of Update_Tile for a place given by the caller, and reports back: false means the
// place has no tile and the old one is kept. The changed flag is set only when the body moved to
// another tile. Without a landscape the answer is true, with nothing changed.
bool Client_Physical_Object::Update_Tile_At(const Vec3<float> &at, bool &changed) {
  changed = false;
  Client_Landscape *const landscape = Client_Landscape::Current();
  if (landscape == nullptr) {
    return true;
  }
  Landscape_Tile *const tile = Tile_Under(at);
  if (tile == nullptr) {
    return false;
  }
  if (Get_First_Tile() == tile) {
    return true;
  }
  changed = true;
  if (!tiles.empty()) {
    landscape->Remove_Tile_Occupant(*tiles.front(), this, true);
    tiles.clear();
  }
  tiles.push_back(tile);
  landscape->Add_Tile_Occupant(*tile, this, false);
  return true;
}

int32_t Client_Physical_Object::Sight_Range() {
  void *part = nullptr;
  const int16_t item = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_ACTUAL_SIGHT_RANGE);
  // A game set without the sight item, or a body that bears no items, sees nothing.
  if (item < 0 || !Query_Interface(Client_Item_Bearer::CLIENT_ITEM_BEARER_ID, &part)) {
    return 0;
  }
  // Adding a half before the cast rounds to the nearest whole number: 7.4 becomes 7 and 7.5
  // becomes 8. The upper bound below keeps the cast within 32 bits, beyond which its result would
  // be undefined.
  const float range = static_cast<Client_Item_Bearer *>(part)->Get_Item(item) + 0.5f;
  // Written so that a range that is not a number sees nothing.
  return range >= 0.0f && range < 2147483520.0f ? static_cast<int32_t>(range) : 0;
}

int32_t Client_Physical_Object::Sight_Radius_For(const Client_Owner *const viewer) {
  // The order of the cases matters: a disabled body sees nothing, whatever has been granted.
  if (Disable_Count() >= 1) {
    return 0;
  }
  int32_t granted = 0;
  // A valid grant decides by itself, even when its radius is 0 or smaller than the body's own
  // range.
  if (Granted_Radius(viewer, Network_Id(), granted)) {
    return granted;
  }
  const auto *const controller = dynamic_cast<const Client_Owner *>(Controller());
  if (controller == nullptr) {
    return 0;
  }
  if (controller == Local_Player()) {
    return Sight_Range();
  }
  // Someone else's body lends its sight only while its controller scouts and has status 0 toward
  // the viewer. With a null viewer the controller's default status is tested.
  if (Reconnoitres(*controller) && controller->Diplomatic_Status_Toward(viewer) == 0) {
    return Sight_Range();
  }
  return 0;
}

int32_t Client_Physical_Object::Add_Sight_Area_For(const Client_Owner *const viewer) {
  const int32_t radius = Sight_Radius_For(viewer);
  if (radius == 0) {
    return 0;
  }
  int32_t column = 0;
  int32_t row = 0;
  Sight_Cell(position.x, position.z, column, row);
  if (Visibility_grid *const grid = Fog_Of_War()) {
    grid->Add_Viewer(column, row, radius);
  }
  // The place and radius are kept because removal must name the very disc that was added. Calling
  // this twice without Remove_Sight_Area in between would lose track of the first disc.
  sightX = position.x;
  sightZ = position.z;
  sightRadius = radius;
  return radius;
}

void Client_Physical_Object::Remove_Sight_Area() {
  if (sightRadius == 0) {
    return;
  }
  int32_t column = 0;
  int32_t row = 0;
  // Uses the remembered place, not the present one: a disc added at x = 12 is taken from that cell
  // even if the body now stands at x = 30. A radius of 0 means that no disc is out.
  Sight_Cell(sightX, sightZ, column, row);
  if (Visibility_grid *const grid = Fog_Of_War()) {
    grid->Remove_Viewer(column, row, sightRadius);
  }
  sightX = 0.0f;
  sightZ = 0.0f;
  sightRadius = 0;
}

void Client_Physical_Object::Refresh_Sight(const Client_Owner *const viewer) {
  Remove_Sight_Area();
  // A destroyed body only loses its disc and gets no new one.
  if (!Is_Destroyed()) {
    Add_Sight_Area_For(viewer);
  }
}

bool Client_Physical_Object::Minimap_Colour(const uint8_t categoryMask, uint32_t &colour) {
  // With fog of war switched off, none of these tests apply and every body gets a colour. When the
  // method returns false, the colour argument is left untouched.
  if (Engine_options::Instance().enable_fog_of_war.Get() != 0) {
    const Ground_heights *const ground = Ground();
    if (physicalBlueprint == nullptr || !physicalBlueprint->Shows_On_Minimap(categoryMask) ||
        (Flags() & VISIBLE) == 0 || Is_Destroyed() || (ground != nullptr && fog_hidden(*ground))) {
      return false;
    }
  }
  // A neutral controller gives grey. Any other body, including one without a controller, takes the
  // table colour of its mesh variant, and a variant beyond the table uses the last entry.
  const auto *const controller = dynamic_cast<const Client_Owner *>(Controller());
  if (controller != nullptr && controller->Is_Neutral()) {
    colour = Player_Colour_Grey;
  } else {
    // The table holds 0x00RRGGBB; the minimap takes 0xAARRGGBB. (A table
    // kept with its bytes the other way round would be reversed here.)
    colour = 0xFF000000u | Player_Colour_Table[std::clamp<uint32_t>(meshVariant, 0, PLAYER_COLOUR_COUNT - 1)];
  }
  // Brightness counts in tenths: 10 leaves the colour as it is, and 5 turns a channel of 200 into
  // 100. The alpha byte is carried over unscaled.
  const float factor = static_cast<float>(physicalBlueprint != nullptr ? physicalBlueprint->Get_Minimap_Brightness()
                                                                       : 10) * 0.1f;
  colour = (colour & 0xFF000000u) | Scaled_Channel(colour, 16, factor) | Scaled_Channel(colour, 8, factor) |
           Scaled_Channel(colour, 0, factor);
  return true;
}

// --- Effects.

void Client_Physical_Object::Attach_Schematic(const int32_t specialEffectTag, const Vec3<float> &point) {
  Manifestor_Blueprint *const blueprint = Blueprint();
  Animation_resource *const model = blueprint != nullptr ? blueprint->Find_Special_Effect(specialEffectTag) : nullptr;
  if (model == nullptr) {
    return;
  }
  auto effect = std::make_unique<Renderable>();
  effect->Set_Model_Flagged(model, Object_Client_Milliseconds());
  // The point is used as it comes, without adding the body's own place.
  effect->set_position(point, 1);
  effect->Set_Flag(FOG_HIDDEN, true);
  effect->Set_Flag(PICK_TARGET, false);
  if (Scene_manager *const scene = Client_Landscape::Scene()) {
    scene->Add_Renderable(*effect);
  }
  // The scene was given the renderable itself, and moving the unique pointer into the list does
  // not change its address. The entry for this body and tag is created on first use.
  Attached_Effects()[Network_Id()][specialEffectTag].push_back(std::move(effect));
}

void Client_Physical_Object::Detach_Schematic(const int32_t specialEffectTag) {
  auto &effects = Attached_Effects();
  const auto object = effects.find(Network_Id());
  if (object == effects.end()) {
    return;
  }
  const auto tag = object->second.find(specialEffectTag);
  if (tag == object->second.end()) {
    return;
  }
  // Ends the oldest effect of the tag and destroys it. Popping needs a list that is not empty,
  // which holds because emptied lists are erased below and Attach_Schematic fills each one it
  // creates.
  tag->second.pop_front();
  if (tag->second.empty()) {
    object->second.erase(tag);
  }
  // Carriers without effects leave the map as well, so Looping_Effect_Points reports only bodies
  // that still have some.
  if (object->second.empty()) {
    effects.erase(object);
  }
}

// Copies the places out by carrier id and then tag, oldest effect first, so the caller's result
// stays valid when effects end later.
std::map<int32_t, std::map<int32_t, std::vector<Vec3<float>>>> Client_Physical_Object::Looping_Effect_Points() {
  std::map<int32_t, std::map<int32_t, std::vector<Vec3<float>>>> points;
  for (const auto &[objectId, byTag] : Attached_Effects()) {
    for (const auto &[tag, effects] : byTag) {
      std::vector<Vec3<float>> &at = points[objectId][tag];
      for (const std::unique_ptr<Renderable> &effect : effects) {
        at.push_back(effect->position);
      }
    }
  }
  return points;
}

size_t Client_Physical_Object::Schematic_Count(const int32_t specialEffectTag) const {
  const auto &effects = Attached_Effects();
  // Searches with find, because indexing the map would create empty entries, which
  // Detach_Schematic does not expect.
  const auto object = effects.find(Network_Id());
  if (object == effects.end()) {
    return 0;
  }
  const auto tag = object->second.find(specialEffectTag);
  return tag == object->second.end() ? 0 : tag->second.size();
}
