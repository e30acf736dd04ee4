#pragma once

#include "clientserver/Server_Body.h"
#include "clientserver/Server_Manifestation.h"
#include "objects/Idle_Animation_Schedule.h"
#include "objects/Sight_Proximity.h"
#include "orders/Server_Collidable.h"
#include "v/Structures/Emulated_renderable.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class Appearance_Blueprint;
class Attachment_Path_Warehouse;
class Physical_Object_Blueprint;
class Server_Terrain_Zone;
struct Landscape_Tile;

// The server half of every object with a body: an appearance (a subtype of
// its blueprint and an appearance tag within it), a scale, the animation its
// replica plays (timed here without drawing), the tiles it stands on and its
// place on another object's attachment path. Sight and proximity, the idle
// schedule, attachment paths and terrain zones build on it.
class Server_Physical_Object : public virtual Server_Manifestation, public Server_Collidable, public Server_Body {
 public:
  static constexpr uint8_t UPDATE_ANIMATION = 211;
  static constexpr uint8_t MESSAGE_APPEARANCE_TAG = 13;
  static constexpr uint8_t MESSAGE_SELECTABLE = 29;
  static constexpr uint8_t MESSAGE_RENDERABLE = 30;
  static constexpr uint8_t MESSAGE_TARGETABLE = 31;
  static constexpr int32_t EVENT_ON_SHARE_TILE = 5;

  enum Keyword : int32_t {
    KEYWORD_APPEARANCE = 6011,
    KEYWORD_SCALE = 6012,
    KEYWORD_ANIMATION_STATE = 6013,
    KEYWORD_RENDERABLE = 6014,
    KEYWORD_SELECTABLE = 6015,
    KEYWORD_TARGETABLE = 6016,
    KEYWORD_ANIMATION_PRESERVED = 6017,
    KEYWORD_ATTACHMENT_OBJECT_ID = 6018,
    KEYWORD_ATTACHMENT_TAG_ID = 6019,
    KEYWORD_ATTACHMENT_UNIQUE_ID = 6020,
    KEYWORD_ATTACHMENT_REFERENCES = 6021,
  };
  // Attachment references are written this many pairs to a line.
  static constexpr int32_t REFERENCES_PER_LINE = 30;

  // The replica switches a save names for network ids. The server keeps no
  // copy of them: a local game's Client gives them to its replicas once the
  // game is loaded.
  struct Saved_Switches {
    std::map<int32_t, bool> renderable;
    std::map<int32_t, bool> selectable;
    std::map<int32_t, bool> targetable;
  };
  static Saved_Switches &Saved_Replica_Switches();

  // The blueprint belongs to the game set; its physical part gives the body.
  Server_Physical_Object(int32_t networkId, Manifestor_Blueprint *blueprint);
  // Leaves its tiles and lets go of its attachment parent.
  ~Server_Physical_Object() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;

  // --- Appearance and animation.
  // The appearance's animation for the state (its default one when it has
  // none), started now at normal pace; once only unless loop.
  void Play_Animation(uint8_t state, bool loop) override;
  // As Play_Animation, paced so that one cycle lasts the given time; a time
  // under a millisecond, negative or not a number keeps the own pace.
  void Play_Animation_For_Duration(uint8_t state, float seconds, bool loop) override;
  // From now on the animation runs to the fraction of its length and stays
  // there, or runs at that many animation milliseconds per world
  // millisecond; the replicas hear of it with the next Resend_Animation.
  void Hold_Animation_At(float fraction) override;
  void Set_Animation_Speed(float speed) override;
  // The current animation again, unchanged, for replicas that need it.
  void Resend_Animation() const override;
  // Back to the default animation unless preserved; force plays it anew even
  // while it plays.
  void Reset_Animation(bool force);
  // Looks like the other object: its very look when both share a blueprint,
  // else the look of the same subtype and tag in this blueprint, when it
  // has that subtype; then plays the default animation.
  void Copy_Appearance(const Server_Physical_Object &other);
  void Switch_Appearance(int32_t appearanceTag) override;
  void Play_Animation_If_Idle(uint8_t animationTag) override;
  bool Set_Selectable(bool selectable) override;
  bool Set_Renderable(bool renderable) override;
  bool Set_Targetable(bool targetable) override;
  Server_Body *Body() override { return this; }
  // Tiles, from the item "Actual Sight Range"; 0 for an object without items.
  virtual int32_t Sight_Range();
  virtual float Bounding_Radius() const;

  // --- Tiles.
  // Stands on the tile at the position; false when the position lies off
  // the play area (the tiles then stay as they were).
  virtual bool Update_Map_Cell_At(const Vec3<float> &at);
  // The same at the current position, the occupants of the new tile told
  // before the object leaves the old one.
  virtual bool Update_Map_Cell();
  // The steeper triangle normal of the first tile stood on; straight up when
  // the object stands on none.
  Vec3<float> Get_Tile_Surface() const;
  const std::vector<Landscape_Tile *> &Occupied_Tiles() const { return occupiedTiles; }
  const Landscape_Tile *First_Occupied_Tile() const override {
    return occupiedTiles.empty() ? nullptr : occupiedTiles.front();
  }

  // --- Attachment paths: ways into, out of and around this object along its
  // model's attachment points, by category (ENTRY_EXIT, SPAWN ...). A child
  // attached along a path is counted on it so that the next one picks a
  // free path; ENTRY_EXIT paths are shared without counting.
  // Chooses a path for the child (none: only find one) from the start point
  // and fills the list with its points in step order; a child attached
  // elsewhere is detached there first. False when the category has no
  // declared point type, the model no such points or no path fits.
  bool Attach_Child(Server_Physical_Object *child, int32_t category, std::vector<Vec2<float>> &points,
                    const Vec2<float> &start, int32_t &pathId);
  // The child leaves its path: its count drops and the list gets the
  // points of the path it was attached along. False without a child, and
  // when the model has no points of the category (the counts then stay).
  bool Detach_Child(Server_Physical_Object *child, int32_t category, std::vector<Vec2<float>> &points,
                    const Vec2<float> &position);
  bool Attach_Along_Path(Server_Collidable *child, int32_t category, std::vector<Vec2<float>> &points,
                         const Vec2<float> &start, int32_t &pathId) override;
  int32_t Count_Attachments_On_Path(int32_t pathId) const override;
  // One walker fewer on the path; the entry stays.
  void Release_Attachment_Path(int32_t pathId);
  void Set_Attachment_Parent(Server_Physical_Object *parent);

  // --- Sight, idle animations and zones.
  // Game events of a zone's members.
  static constexpr int32_t EVENT_ON_ENTER_ZONE = 10;
  static constexpr int32_t EVENT_ON_EXIT_ZONE = 11;
  static constexpr int32_t EVENT_ON_OBJECT_ENTERS = 12;
  static constexpr int32_t EVENT_ON_OBJECT_EXITS = 13;
  Sight_Proximity::Record &Sight_Record() { return sight; }
  const Sight_Proximity::Record &Sight_Record() const { return sight; }
  Idle_Animation_Schedule::Place &Idle_Place() { return idlePlace; }
  const Idle_Animation_Schedule::Place &Idle_Place() const { return idlePlace; }
  // The animation playing now stops at its end, as one played once.
  void Mark_Play_Once() { model.flags |= Emulated_renderable::PLAY_ONCE; }
  // The zone takes the body in; with raise both hear of it (the body first).
  void Enter_Zone(Server_Terrain_Zone *zone, bool raise);
  // The zone lets the body go, both hearing of it.
  void Exit_Zone(Server_Terrain_Zone *zone);
  // The zone lets the body go in silence.
  void Forget_Zone(Server_Terrain_Zone *zone);
  const std::set<Server_Terrain_Zone *> &Zones() const { return zones; }
  void Became_Idle() override;
  void Became_Busy() override;

  // --- Life.
  void Add_Blueprint_Reactions() override;
  void Start() override;
  void Update() override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  // What the body saw when it was saved is seen again, then the rest.
  void Resolve_References() override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  // --- Replication: the physical piece of the creation state; kinds add
  // their other parts' pieces after it.
  void Write_Creation_State(Network_Packet &packet) override;
  void Write_Full_Update(Network_Packet &packet, uint8_t updateCode);
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;

  // --- Saving: the physical keywords; kinds add their other parts' lines.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  // The physical table and the spatial ones.
  static void Add_Keyword_Tables(Text_File_Manipulator &manipulator);

  // --- State.
  const Physical_Object_Blueprint *Physical_Blueprint() const { return physicalBlueprint; }
  const Appearance_Blueprint *Appearance() const { return appearance; }
  uint8_t Animation_State() const override { return animationState; }
  // Placed where the body stands and facing its way when asked: the body's
  // place and facing are written in many places, its model is read in few.
  const Emulated_renderable &Model() const override;
  bool Replica_Created() const { return replicaCreated; }
  bool Animation_Preserved() const { return animationPreserved; }
  void Set_Animation_Preserved(bool preserved) { animationPreserved = preserved; }
  const std::map<int32_t, int32_t> &Attachment_References() const { return attachmentReferences; }
  void Set_Attachment_Reference_Count(int32_t pathId, int32_t count);
  Server_Physical_Object *Attachment_Parent() const { return attachmentParent; }
  int32_t Attachment_Tag() const { return attachmentTag; }
  int32_t Attachment_Path_Id() const { return attachmentPathId; }

  // Whether the object takes part in sight (or is a building), and so
  // stands in the object lookup once it has started.
  bool Indexed_By_Distance();

 protected:
  Tile_Move Move_To_Tile_At(const Vec3<float> &at) override;
  // Off every tile it occupies, for kinds that occupy tiles of their own.
  void Leave_Tiles();
  // The lines and pieces of this part alone, for kinds that interleave them
  // with their other parts'.
  void Write_Physical_Lines(Text_File_Writer &writer) const;
  bool Read_Physical_Keyword(Text_File_Parser &parser);
  // The body's own share of resolving after a load, for kinds that resolve
  // their other parts first.
  void Restore_Sight() { Sight_Proximity::Restore(*this); }

 private:
  // After a change of look: fidgets when the new look can, not otherwise.
  void Adjust_Idle_Schedule();
  void Take_Appearance(const Appearance_Blueprint *chosen);
  // durationMs 0 plays at the animation's own pace.
  void Start_Animation(uint8_t state, bool loop, uint32_t durationMs = 0);
  void Send_Animation(bool started) const;
  void Write_Animation(Network_Packet &packet) const;
  bool Is_Kind(int32_t interfaceId);
  bool Stand_On(const Vec3<float> &at, bool tellBeforeLeaving);
  void Share_Tile(const Landscape_Tile &tile);
  // Whether arriving on a tile raises the sharing events with the occupant:
  // another side's object that is not disabled.
  bool Meets(Network_Aware_Object *occupant);
  void Read_Appearance(Text_File_Parser &parser);
  void Read_Animation_State(Text_File_Parser &parser);
  void Read_Attachment_Parent(Text_File_Parser &parser);
  void Read_Attachment_References(Text_File_Parser &parser);
  void Finish_Block();
  bool Gather_Attachment_Paths(int32_t category, Attachment_Path_Warehouse &warehouse) const;
  void Write_Attachment_Lines(Text_File_Writer &writer) const;
  void Write_Replica_Switches(Text_File_Writer &writer) const;
  void Send_Flag(uint8_t code, bool flag) const;

  bool replicaCreated = false;
  const Physical_Object_Blueprint *physicalBlueprint = nullptr;
  const Appearance_Blueprint *appearance = nullptr;
  std::vector<Landscape_Tile *> occupiedTiles;
  // Children along each attachment path id.
  std::map<int32_t, int32_t> attachmentReferences;
  int32_t attachmentPathId = 0;
  Server_Physical_Object *attachmentParent = nullptr;
  // The same object as the target of the safe reference held to it.
  Safe_Reference_Target *parentReference = nullptr;
  int32_t attachmentTag = 0;
  uint8_t animationState = STATE_NONE;
  bool animationPreserved = false;
  mutable Emulated_renderable model;
  Sight_Proximity::Record sight;
  Idle_Animation_Schedule::Place idlePlace;
  std::set<Server_Terrain_Zone *> zones;
};
