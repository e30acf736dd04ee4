#pragma once

#include "clientserver/Client_Manifestation.h"
#include "clientserver/Object_Message_Type.h"
#include "objects/Client_Collidable.h"
#include "terrain/Client_Sight_Area.h"
#include "v/Structures/Renderable.h"

#include <cstdint>
#include <map>
#include <vector>

class Animation_resource;
class Appearance_Blueprint;
class Client_Owner;
class Physical_Object_Blueprint;
struct Landscape_Tile;

// The replica of an object with a body in the world: its model in the
// client's scene, the look and shadow the server's scripts give it, its
// tile and its sight disc in the fog of war, and its place, which it keeps
// by playing back the moves the server announces. The kinds (props,
// characters, buildings...) derive from it.
class Client_Physical_Object : public Renderable,
                               public Client_Collidable,
                               public Client_Sight_Area,
                               public virtual Client_Manifestation {
 public:
  static constexpr uint8_t ANIMATION_STATE_NONE = 255;
  // The one-shot messages a body reads.
  static constexpr uint8_t MESSAGE_APPEARANCE_TAG = 13;
  static constexpr uint8_t MESSAGE_SELECTABLE = 29;
  static constexpr uint8_t MESSAGE_RENDERABLE = 30;
  static constexpr uint8_t MESSAGE_TARGETABLE = 31;
  static constexpr uint8_t MESSAGE_ADD_INDICATOR = 36;
  static constexpr uint8_t MESSAGE_REMOVE_INDICATOR = 37;
  static constexpr uint8_t MESSAGE_ATTACH_EFFECT = MESSAGE_LOOPING_EFFECT_ATTACHED;
  static constexpr uint8_t MESSAGE_DETACH_EFFECT = MESSAGE_LOOPING_EFFECT_DETACHED;
  static constexpr uint8_t MESSAGE_REFRESH_SIGHT = 225;
  static constexpr uint8_t UPDATE_ANIMATION = 211;
  // A dead body is lit at this share of the ground's colour under it.
  static constexpr float TERMINATED_SHADE = 0.2f;

  // The most derived class builds the shared bases again with the same
  // values. The object shows the blueprint's default look; it is not in
  // the scene until it starts (Reapply_Disable).
  Client_Physical_Object(int32_t networkId, Physical_Object_Blueprint *blueprint);
  // Leaves its tiles (and with them the fog of war), the scene and the
  // effects it carries.
  ~Client_Physical_Object() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The body's creation state: place and heading, scale, subtype, look and
  // animation. False when the packet ends inside it or a value is out of
  // its range.
  bool Read_Creation_State(Network_Packet &packet) override;
  bool Read_Body_State(Network_Packet &packet) { return Client_Physical_Object::Read_Creation_State(packet); }
  // Starts the object: into the scene and onto its tile, then as the
  // server left it disabled.
  void Reapply_Disable() override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  // The messages the body reads itself, for kinds that also carry items
  // or orders to route the others there.
  static bool Is_Body_Message(uint8_t type);
  // Place when it differs, heading, then the animation.
  bool Handle_Message_80(Network_Packet &packet) override;
  // Position, heading, animation and the moves of message 215 and 216.
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
  void Set_Controller(Client_Side_Object *player) override;
  void On_Disabled() override;
  void On_Enabled() override;
  // Heard where the body stands.
  const Vec3<float> *Sound_Position() const override { return &position; }
  void On_Selected() override { Set_Selected(true); }
  void On_Deselected() override { Set_Selected(false); }
  // Message 5: the body darkens and can no longer be picked.
  void On_Destroyed() override;
  // The point the object is aimed at: its place raised by its bounding
  // sphere.
  Vec3<float> Position() const override;

  // Another blueprint's look, chosen by the server; null returns to the
  // blueprint's default. Only players not allied to the object's
  // controller see a chosen look: to them it is disguised.
  void Set_Appearance(const Appearance_Blueprint *chosen);
  // Another look of the same appearance set; an unknown tag changes
  // nothing.
  void Set_Variant(int32_t appearanceTag);
  // What the viewer sees of the object when its view is refreshed.
  virtual void Apply_Viewer_Appearance(const Client_Owner *viewer);
  // Shows the look the viewer sees: the adopted one to a player not allied
  // to the controller, the blueprint's own to everyone else.
  void Choose_Appearance(const Client_Owner *viewer);
  // The shadow cast on the landscape; off, the object casts none at all.
  void Set_Shadow(bool on);
  void Set_Selectable(bool flag);
  void Set_Targetable(bool flag);
  void Set_Selected(bool flag);
  bool Is_Selectable() const { return selectable; }
  bool Is_Targetable() const { return targetable; }

  // Animation.
  void Play_Animation(uint8_t state);
  // Another animation state whose model runs on from the current time.
  void Set_Animation_State_Keep_Time(uint8_t state);
  void Return_To_Default_Animation();
  // Tilts a sheared model along its heading's axis and raises it.
  void Apply_Terrain_Following();
  // The kinds' part of a blueprint change: the matching look of the new one.
  void Change_Blueprint(Physical_Object_Blueprint *newBlueprint);
  // While held, nothing returns the body to its default animation.
  void Hold_Animation(bool held) { animationHeld = held; }
  bool Animation_Held() const { return animationHeld; }

  // Tiles and sight.
  virtual int32_t Sight_Range();
  // Registers the object on the tile under it; a place off the play area
  // leaves it where it was.
  virtual void Update_Tile();
  // For a body that moves: false for a place off the play area; changed
  // tells that it stands on another tile now (its sight follows later).
  virtual bool Update_Tile_At(const Vec3<float> &at, bool &changed);
  // The colour of its dot on a minimap showing the categories of the mask;
  // false when no dot is drawn.
  virtual bool Minimap_Colour(uint8_t categoryMask, uint32_t &colour);
  // The radius of the disc the object sees for that viewer (null: no one
  // in particular), in tiles.
  virtual int32_t Sight_Radius_For(const Client_Owner *viewer);
  virtual void Refresh_Sight(const Client_Owner *viewer);
  int32_t Add_Sight_Area_For(const Client_Owner *viewer);
  void Add_Sight_Area() override { Add_Sight_Area_For(nullptr); }
  void Remove_Sight_Area() override;
  // The disc now in the fog of war; radius 0 when none is.
  int32_t Sight_Radius() const { return sightRadius; }
  Vec2<float> Sight_Centre() const { return {sightX, sightZ}; }
  // Null while the object stands on no tile.
  Landscape_Tile *Get_First_Tile() const { return tiles.empty() ? nullptr : tiles.front(); }
  const Landscape_Tile *First_Occupied_Tile() const override { return Get_First_Tile(); }

  // A looping effect of the tag at the point, until the tag's oldest is
  // stopped (message 221) or the object goes.
  void Attach_Schematic(int32_t specialEffectTag, const Vec3<float> &point);
  void Detach_Schematic(int32_t specialEffectTag);
  // The effects of the tag the object runs, oldest first.
  size_t Schematic_Count(int32_t specialEffectTag) const;
  // The points of the looping effects every body runs: by network id, then
  // by tag, oldest first.
  static std::map<int32_t, std::map<int32_t, std::vector<Vec3<float>>>> Looping_Effect_Points();

  const Appearance_Blueprint *Appearance() const { return appearance; }
  bool Has_Explicit_Appearance() const { return explicitAppearance; }
  Physical_Object_Blueprint *Physical_Blueprint() const { return physicalBlueprint; }
  uint8_t Animation_State() const { return animationState; }
  // The subtype the server chose; -1 for a blueprint without subtypes.
  int32_t Subtype_Index() const { return subtypeIndex; }
  // The current look's animation for the state, else its default one.
  Animation_resource *Animation_For_State(uint8_t state) const;
  Animation_resource *Animation_For_State(const Appearance_Blueprint *look, uint8_t state) const;

 protected:
  void Apply_Animation_State(const Pending_Animation &animation) override;
  bool Accept_Position(const Vec3<float> &at, bool &tileChanged) override { return Update_Tile_At(at, tileChanged); }
  void Refresh_Sight_Area() override { Refresh_Sight(nullptr); }
  // Sets the animation state and its model; with restart the animation
  // starts again at the record's start.
  void Show_Animation(uint8_t state, const Pending_Animation &animation);
  // The tile list, for kinds that stand on more than one tile.
  std::vector<Landscape_Tile *> &Tiles() { return tiles; }

 private:
  bool Read_Animation(Network_Packet &packet);
  bool Read_Appearance(Network_Packet &packet);
  bool Read_Appearance_Tag(Network_Packet &packet);
  bool Read_Flag(Network_Packet &packet, uint8_t type);
  bool Read_Shadow(Network_Packet &packet);
  bool Read_Indicator(Network_Packet &packet, bool add);
  bool Read_Attach_Effect(Network_Packet &packet);
  bool Read_Detach_Effect(Network_Packet &packet);
  bool Sees_Disguise(const Client_Owner *viewer) const;
  void Update_Disguised_Sets();
  void Update_Pickable();
  void Leave_Tiles();

  std::vector<Landscape_Tile *> tiles;
  Physical_Object_Blueprint *physicalBlueprint;
  const Appearance_Blueprint *appearance = nullptr;
  // Kept whoever looks now, so that another local player can be shown it.
  const Appearance_Blueprint *adoptedAppearance = nullptr;
  uint8_t animationState = ANIMATION_STATE_NONE;
  bool selectable = false;
  bool targetable = false;
  float sightX = 0.0f;
  float sightZ = 0.0f;
  int32_t sightRadius = 0;
  bool explicitAppearance = false;
  bool animationHeld = false;
  int32_t subtypeIndex = -1;
};
