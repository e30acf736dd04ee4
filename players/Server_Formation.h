#pragma once

#include "core/Vec2.h"
#include "objects/Server_Order_Processor.h"
#include "clientserver/Server_Spatial.h"
#include "orders/Server_Movable.h"
#include "objects/Member_Formation.h"
#include "orders/Formation_Performer.h"
#include "orders/Server_Movable_Instructor.h"
#include "players/Formation_Member_Record.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <vector>

class Command_Blueprint;
class Server_Character;
class Text_File_Manipulator;
struct Formation_Slot;

// At least eight characters of one player bound into one body that is
// ordered, moved and faced as a unit. The formation travels its own route as
// a circle as wide as its layout; its members do not path-find on their own
// but walk that route segment by segment, each offset sideways by its slot
// and stopping as far behind the route's end as its slot lies behind the
// front rank. A member that starts a move of its own puts the formation in
// free motion, after which everybody is brought back onto the route.
class Server_Formation : public Server_Order_Processor,
                         public Server_Spatial,
                         public Server_Movable,
                         public Server_Movable_Instructor,
                         public Formation_Performer,
                         public Member_Formation {
 public:
  // Formation types.
  static constexpr int32_t TYPE_LINE = 1;
  static constexpr int32_t TYPE_COLUMN = 2;
  static constexpr int32_t TYPE_ORB = 3;
  static constexpr int32_t TYPE_WEDGE = 4;
  // The members move each on its own.
  static constexpr int32_t TYPE_LOOSE = 5;
  // A fresh formation; as a pending form-up, none.
  static constexpr int32_t TYPE_UNSET = 6;
  // Fewer members than this and the formation breaks up.
  static constexpr size_t SMALLEST = 8;

  static constexpr uint8_t MESSAGE_DISBANDED = 0x2C;
  // To the owner's client: a member came back to it.
  static constexpr uint8_t MESSAGE_MEMBER_RETURNED = 17;

  static constexpr int32_t EVENT_ON_CONVERSION_BEGIN = 2;
  static constexpr int32_t EVENT_ON_CONVERSION_END = 3;
  static constexpr int32_t EVENT_ON_LAST_SUBORDINATE_RELEASED = 21;
  static constexpr int32_t EVENT_ON_FORMATION_FORM_UP = 23;
  static constexpr int32_t EVENT_ON_FORMATION_DISBAND = 24;

  // Save keywords of the formation, its segments and its members.
  static constexpr int32_t KEYWORD_FORMED_UP = 44101;
  static constexpr int32_t KEYWORD_TYPE = 44102;
  static constexpr int32_t KEYWORD_FORMATION_MEMBER = 44103;
  static constexpr int32_t KEYWORD_END_FORMATION_MEMBER = 44104;
  static constexpr int32_t KEYWORD_MOVE_SEGMENT = 44110;
  static constexpr int32_t KEYWORD_END_MOVE_SEGMENT = 44111;
  static constexpr int32_t KEYWORD_STANDARD_SPEED = 44112;
  static constexpr int32_t KEYWORD_COMPLETION_TIME = 44113;
  static constexpr int32_t KEYWORD_COMPLETION_TIME_Y = 44114;
  static constexpr int32_t KEYWORD_NUMBER_IN = 44115;
  static constexpr int32_t KEYWORD_MOVE_COMMAND = 44119;
  static constexpr int32_t KEYWORD_END_MOVE_COMMAND = 44120;
  static constexpr int32_t KEYWORD_FREE_MOTION_MODE = 44121;
  static constexpr int32_t KEYWORD_MEMBER_LOCAL_POSITION = 44150;
  static constexpr int32_t KEYWORD_MEMBER_CURRENT_SEGMENT = 44151;
  static constexpr int32_t KEYWORD_ON_PARTIAL_SEGMENT = 44152;
  static constexpr int32_t KEYWORD_CURRENT_ACTION = 44155;
  static constexpr int32_t KEYWORD_FORM_UP_COMMAND_SPEED = 44158;
  static constexpr int32_t KEYWORD_MOVED_START = 44159;
  static constexpr int32_t KEYWORD_MOVED_EXTENT = 44160;
  static constexpr int32_t KEYWORD_LEADER = 44162;
  static constexpr int32_t KEYWORD_IN_FREE_MOTION = 44163;
  static constexpr int32_t KEYWORD_FINISHED_FORM_UP = 44164;

  // The blueprint belongs to the game set; one that is no formation
  // blueprint gives a formation with the speeds' defaults.
  Server_Formation(int32_t networkId, Manifestor_Blueprint *blueprint);
  // Members still held leave and are deleted with it.
  ~Server_Formation() override;

  // The formation, then its movable, spatial and order parts.
  bool Query_Interface(int32_t interfaceId, void **part) override;

  // --- Membership.
  // The units a new formation would take: characters that stand in no
  // formation yet, each once, in list order.
  static std::vector<Server_Side_Object *> Candidates(const std::vector<Server_Side_Object *> &units);
  // The layout of a requested type: column, orb and wedge as asked, a line
  // for any other value.
  static int32_t Layout_Type_Of(int32_t requested);
  // Only characters; the formation becomes their controller.
  bool Adopt(Server_Side_Object *object) override;
  // The base's word for a member leaving: Remove_Member.
  void Release_Member(Server_Side_Object *member) override;
  // A member leaves: a new leader may be chosen, and below eight members
  // the formation disbands; an orb re-forms.
  void Remove_Member(Server_Side_Object *object);
  // Stops the member and hands it back to the formation's controller (its
  // player), whose client hears 17; without a controller the member simply
  // leaves.
  void Release_Unit(Server_Side_Object *unit) override;
  // Tells the replica, lets every member go and terminates the formation.
  void Disband();
  // Terminated with members still in it, the formation takes them along.
  void Remove() override;
  Server_Side_Object *Get_First_Member() const override;
  // The formation attack command of the first member's blueprint; null
  // without members.
  Command_Blueprint *Get_Attack_Command() const;
  // Formed up, and no more than one order held: a new order may come.
  bool Ready_For_Orders() const override;

  // --- Form-up and layout.
  // Arranges the members in the layout of the type (1 to 4) or lets them
  // loose (5); false when no arrangement was possible.
  bool Form_Up(int32_t type, bool reroute);
  // Form_Up with the formation's own movement put on hold.
  bool Request_Form_Up(int32_t type, bool reroute);
  // A form-up for the next update; TYPE_UNSET for none.
  void Set_Pending_Type(int32_t type) { pendingType = type; }
  // Switches to the type's blueprint and fills the slots for the current
  // members; nothing for loose formations.
  void Compute_Layout(std::vector<Formation_Slot> &slots, int32_t type);
  // Places the members in their current slots again at the point, facing
  // the heading angle.
  bool Re_Form(const Vec2<float> &point, float heading, bool keepMoves, bool keepRoute, bool reroute);
  bool All_Members_In() const override;
  float Get_Width() const;
  float Get_Depth() const;
  float Performer_Radius() const override { return 0.5f * std::max(Get_Width(), Get_Depth()); }
  // Members that went their own ways during a task come back onto the
  // route.
  void Re_Form_If_Flagged() override;

  // --- Per tick and messages.
  void Update() override;
  // Type, members, then the items' and the place's pieces.
  void Write_Creation_State(Network_Packet &packet) override;
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  bool Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) override;
  bool Enable() override;
  void Disable() override;
  void Became_Idle() override;
  void Became_Busy() override;
  // Faces the formation towards the point by re-forming it there.
  bool Face_Towards_Position(const Vec2<float> &point, Server_Movable_Instructor *instructor) override;
  // Stops every member too.
  void Cancel_All_Orders() override;
  // What the formation loses is shared out among its members.
  void Decrease_Item(int32_t item, float amount) override;
  // A member was hit for that many hit points: shared out while formed up.
  void Member_Damaged(Server_Side_Object &character, float amount) override;
  // Every hit reported by a character the formation controls, members or
  // not.
  float Damage_Taken() const { return damageTaken; }

  // --- Saving.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  // The formation's and its members' keywords, the move commands' and the
  // bases'.
  static void Add_Keyword_Tables(Text_File_Manipulator &manipulator);

  // --- As a movable: a circle as wide as the layout.
  float Get_Speed() override;
  bool Test_Tile_At_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId, int32_t column,
                              int32_t row) override;
  bool Test_Tile_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId) override;
  bool Can_Traverse_Tile_At(const Landscape_Tile &tile, int32_t column, int32_t row) override;
  bool Can_Traverse_Tile(const Landscape_Tile &tile) override;
  bool Can_Traverse_Terrain(const Landscape_Tile &tile) override;
  void Get_Facing_Direction(Vec2<float> &out) override;
  float Get_Radius() override { return width * 0.5f; }
  float Get_Ideal_Turn_Radius() override { return width * 0.5f + 0.1f; }
  float Get_Minimum_Turn_Radius() override { return width * 0.5f + 0.1f; }
  bool Has_Ideal_Turn_Radius() override { return width > 0.0f; }
  const Vec3<float> *Get_Position() override { return &position; }
  // The route is ready: its commands become segments.
  bool Begin_Route() override;
  // The formation's start of movement, attempt by attempt.
  bool Retry_Route(int32_t *retryCounter) override;
  void Stop_At(float time) override;
  // The formation itself never walks a command.
  bool Execute_Move_Command(const Move_Command &, float, float) override { return false; }

  // --- As its members' instructor.
  void Route_Result(int32_t code, const Vec2<float> *point) override;
  void Movement_Completed(Server_Movable *member, float time) override;
  // The member's stretch lies on the formation's route, whose own check
  // covers the change.
  void Path_Blocked() override {}

  // --- Free motion.
  // A member's own route became ready while its instructor is not the
  // formation.
  void Enter_Free_Motion(Server_Side_Object &member);
  void End_Free_Motion();

  // --- State.
  int32_t Type() const { return type; }
  int32_t Pending_Type() const { return pendingType; }
  bool Formed_Up() const { return formedUp; }
  bool Free_Motion_Mode() const { return freeMotionMode; }
  const std::vector<Formation_Member_Record> &Records() const { return records; }
  const std::vector<Move_Segment> &Segments() const { return segments; }
  std::vector<Server_Side_Object *> Members() const;
  // For tests and tools that lay a route by hand.
  void Append_Segment(const Move_Command &command);

 private:
  class Form_Up_Member;

  Formation_Member_Record *Record_Of(const Server_Side_Object *member);
  Server_Character *First_Unit() const;
  Vec2<float> Members_Centre() const;
  int32_t Front_Segment() const;
  int32_t Rear_Segment() const;
  Vec2<float> Facing_For_Type() const;
  void Face_Direction(const Vec2<float> &direction);
  float Heading_Angle() const;
  float Route_End() const;
  Vec2<float> Route_Point(const Formation_Member_Record &record) const;
  void Delete_Segments();
  void Report_Stopped();
  void Retarget_Centre();

  bool Assign_Slots(const std::vector<Formation_Slot> &slots, const Vec2<float> &target, float heading,
                    bool keepRoute, bool check);
  bool Place_With_Reroute(const std::vector<Formation_Slot> &slots, const Vec2<float> &target, float heading,
                          bool keepRoute);
  void Switch_Blueprint(int32_t type);
  void Resume_Form_Up_Moves();

  void Next_Step(Formation_Member_Record &record, float time);
  bool Walk_Route(Formation_Member_Record &record, float time);
  void Form_Up_Move(Formation_Member_Record &record);
  void Finish_Deciding(Formation_Member_Record &record, int32_t oldAction);
  void Complete_If_All_Waiting();
  void Catch_Up();
  void Trim_Segments();
  bool Footprint_Test(int32_t kind, int32_t column, int32_t row);
  bool Continue_Kept_Route(const Vec2<float> &destination);
  bool Start_Attempt(const Vec2<float> &destination, int32_t *retryCounter);
  void Watch_Members();
  void Choose_Leader();
  void Spread_Damage(float amount, const Server_Side_Object *source);

  void Write_Segment(Text_File_Writer &writer, const Move_Segment &segment) const;
  void Write_Member(Text_File_Writer &writer, const Formation_Member_Record &record) const;
  bool Read_Segment(Text_File_Parser &parser);
  void Read_Member(Text_File_Parser &parser);

  std::vector<Formation_Member_Record> records;
  std::vector<Move_Segment> segments;
  int32_t type = TYPE_UNSET;
  int32_t pendingType = TYPE_UNSET;
  bool routeRebuildPending = false;
  bool formedUp = false;
  bool freeMotionMode = false;
  float minimumRelativeSpeed = 0.0f;
  float maximumRelativeSpeed = 1.0f;
  float leadRelativeSpeed = 0.75f;
  bool beingDestroyed = false;
  // The members of the tick under way, kept to spare a list a tick.
  std::vector<Server_Character *> ticked;
  bool beingRemoved = false;
  bool disbanded = false;
  float width = 0.0f;
  float footprintRadius = 0.0f;
  float damageTaken = 0.0f;
};
