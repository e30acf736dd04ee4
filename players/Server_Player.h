#pragma once

#include "clientserver/Network_Player_Object.h"
#include "core/Vec3.h"
#include "objects/Server_Owner.h"
#include "players/Diplomatic_Relations.h"
#include "players/Presented_Items.h"
#include "players/Server_City_Manager.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <map>
#include <optional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Computer_Player;
class Equation_Blueprint;
class Item_Bearer_Blueprint;
class Keyword_Table;
class Object_Finder_Blueprint;
class Player_Blueprint;
class Server_Level;
class Server_Subordinate_Finder;
class Text_File_Manipulator;
class Tick_Source;

// A player of the level: the owner and controller of the objects it holds,
// which it ticks, pays for and saves; it keeps its diplomacy toward the
// other players and what its client needs to start (camera, colour, name).
// In a network game this program hosts, the human seated in its slot
// brings the name and colour of the lobby.
class Server_Player : public Server_City_Manager, public Network_Player_Object, public Server_Owner {
 public:
  static constexpr int32_t SERVER_USER_ID = 2026;

  // The three flags a client may switch for its player.
  static constexpr int32_t FLAG_RESOURCE_GRANT = 0;
  static constexpr int32_t FLAG_FROZEN_HIT_POINTS = 1;
  static constexpr int32_t FLAG_FOG_LIFTED = 2;
  static constexpr int32_t FLAG_COUNT = 3;
  // Cheat_Flags has bit i set while flag i is on.
  static_assert(CHEAT_PROTECT_HEALTH == 1u << FLAG_FROZEN_HIT_POINTS);

  // Colours of the player table; a saved index outside it becomes 0.
  static constexpr int32_t COLOUR_COUNT = 8;

  // Messages to the player's own client.
  static constexpr uint8_t MESSAGE_FORMATION_CREATED = 43;
  static constexpr uint8_t MESSAGE_USER_STATE = 121;
  static constexpr uint8_t MESSAGE_OUT_OF_GAME = 198;
  static constexpr uint8_t CODE_OUT_OF_GAME = 5;

  // Keywords of the player's block.
  static constexpr int32_t KEYWORD_COLOUR_INDEX = 3002;
  static constexpr int32_t KEYWORD_AI_CONTROLLER = 3003;
  static constexpr int32_t KEYWORD_END_AI_CONTROLLER = 3004;
  static constexpr int32_t KEYWORD_START_CAMERA_POS = 3005;
  static constexpr int32_t KEYWORD_START_CAMERA_ORIENTATION = 3006;
  static constexpr int32_t KEYWORD_GROUP_INFO = 3007;
  static constexpr int32_t KEYWORD_GROUP = 3008;
  static constexpr int32_t KEYWORD_END_GROUP_INFO = 3009;
  static constexpr int32_t KEYWORD_USER = 3010;
  static constexpr int32_t KEYWORD_END_USER = 3011;
  static constexpr int32_t KEYWORD_REVEALED_OBJECTS = 3012;
  static constexpr int32_t KEYWORD_CONCEALED_OBJECTS = 3013;
  static constexpr int32_t KEYWORD_DISCOVERED_BUILDINGS = 3014;
  static constexpr int32_t KEYWORD_CHOSEN_CELESTIAL = 3015;
  static constexpr int32_t KEYWORD_PRESENTED_ITEMS = 3016;
  static constexpr int32_t KEYWORD_OUT_OF_THE_GAME = 3017;
  // Revealed objects go three numbers an object, 20 objects a line.
  static constexpr size_t REVEALED_PER_LINE = 20;

  // The kinds of object a player holds in lists of their own, in the order
  // they are saved.
  enum Kind : int32_t {
    TOWNS,
    CHARACTERS,
    BUILDINGS,
    BUILDING_MARKERS,
    MISSILES,
    CONTAINERS,
    PROPS,
    MARKERS,
    FORMATIONS,
    ARMIES,
    KIND_COUNT,
  };

  // One group of objects the interface asked the player to remember.
  struct Group_Record {
    int32_t number = 0;
    std::vector<int32_t> ids;
  };

  // A saved "Chosen Celestial" waiting for a user object: a saved game gets
  // its user object back from the client, and this puts back the value the
  // game had. Set by a loaded player block, taken by the next user object a
  // client sends.
  struct Chosen_Celestial_Override {
    bool pending;
    float value;
  };
  static inline Chosen_Celestial_Override Pending_Chosen_Celestial{false, 0.0f};

  Server_Player(int32_t networkId, Manifestor_Blueprint *blueprint);
  // Everything the player holds goes with it, cities first.
  ~Server_Player() override;

  // A level's slots for humans are its players' network ids.
  int32_t Player_Slot() const override { return Network_Id(); }
  void Set_Player_Name(const std::wstring &name) override;
  void Terminate() override { Server_Side_Object::Terminate(); }
  // The seated human left the game: the item "Left The Game" is 1 while the
  // player ends, where the game set declares it.
  void Leave() override;
  static constexpr const char *LEFT_THE_GAME_ITEM = "Left The Game";

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Takes every object of the child kinds and its user object.
  bool Adopt(Server_Side_Object *object) override;
  void Release_Member(Server_Side_Object *member) override;
  void Update() override;
  bool Enable() override;
  void Disable() override;
  void Remove() override;
  // A player answers a finder for what it holds, by the class asked for.
  bool Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) override;
  bool Handle_Message(uint8_t code, Network_Packet &packet, Server_Side_Object *sender) override;
  bool Skip_Refused_Message(uint8_t code, Network_Packet &packet) override;
  void Write_Creation_State(Network_Packet &packet) override;
  // Only the changed items are sent.
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  bool Write_Block(Text_File_Writer &writer) override;
  // Only a player blueprint is taken.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;

  // The player keyword table and those of everything its block holds.
  static void Add_Keyword_Tables(Text_File_Manipulator &manipulator);
  static const Keyword_Table &Keywords();

  // Objects it makes during play: null when the blueprint may not stand
  // there for this player, or when the object refuses to join it.
  Server_Side_Object *Try_Create_Owned_Object(Manifestor_Blueprint *blueprint, const Vec3<float> &position,
                                              Camera_Heading heading);
  Server_Side_Object *Create_Owned_Object(Manifestor_Blueprint *blueprint, const Vec3<float> &position,
                                          Camera_Heading heading) override;
  // Null below 8 units, when every unit is refused (not a character, or in
  // a formation already), or when the parent or the arrangement refuses it.
  // Fewer than 8 members left after the refusals make a formation that is
  // not arranged.
  Server_Side_Object *Create_Formation(const std::vector<Server_Side_Object *> &units, int32_t type,
                                       Server_Side_Object *parent);

  // Gold, food and wood; stone is no part of a cost.
  bool Can_Afford(const Item_Bearer_Blueprint &blueprint) override;
  void Deduct_Cost(const Item_Bearer_Blueprint &blueprint) override;
  void Refund_Cost(const Item_Bearer_Blueprint &blueprint) override;

  // Statuses are indices into the game set's diplomatic ladder; the
  // relation is symmetric, and the default status is kept as no entry.
  int32_t Get_Diplomatic_Status(const Server_Player *other) const;
  int32_t Diplomatic_Status_Towards(const Server_Owner *other) const override;
  void Set_Diplomatic_Status(Server_Player *other, int32_t status);
  // -1 when there is none.
  int32_t Get_Diplomatic_Offer(const Server_Player *other) const;
  void Set_Diplomatic_Offer(Server_Player *other, int32_t offer);
  void Withdraw_Diplomatic_Offer(Server_Player *other);
  const std::map<Server_Player *, int32_t> &Diplomatic_Statuses() const { return relations.Statuses(); }
  const std::map<Server_Player *, int32_t> &Diplomatic_Offers() const { return relations.Offers(); }

  // Sends the player's user object, as its user state file, to the
  // replica, whose client keeps it with its profile; nothing without a user.
  void Send_User_State();

  // The player leaves the game but keeps its objects, which go on ticking.
  void Mark_Out_Of_Game();
  bool Is_Out_Of_Game() const { return Is_Terminated() || outOfGame; }

  // The nearest town or city; the town on a tie.
  Server_Side_Object *Find_Nearest_Settlement(const Vec3<float> &position) const override;
  // Hands a member to the next nearer (or farther) settlement or army,
  // wrapping round at the ends.
  void Reassign_Member(Server_Side_Object *member, bool farther);
  // The client's requests to move a member to the next army reach it here.
  void Place_Member(Server_Side_Object *member, bool farther) override { Reassign_Member(member, farther); }

  static Server_Player *Find_Player_By_Id(const std::vector<Server_Player *> &players, int32_t networkId);

  uint8_t Player_Flag(int32_t index) const;
  // An index outside the three flags is ignored.
  void Set_Player_Flag(int32_t index, uint8_t value);
  uint32_t Cheat_Flags() const override;
  void Set_Cheat_Flags(uint32_t flags);

  // By network id, so that they are visited in a fixed order; cities and
  // the user object included.
  const std::map<int32_t, Server_Side_Object *> &Members() const { return members; }
  const std::vector<Server_Side_Object *> &Objects(Kind kind) const { return lists[kind]; }
  // What the player's objects ask of it.
  const std::vector<Server_Side_Object *> &Towns() const override { return lists[TOWNS]; }
  const std::vector<Server_Side_Object *> &Cities() const override { return Server_City_Manager::Cities(); }
  bool Join_Civic_Building(Server_Side_Object &building) override {
    return Server_City_Manager::Join_Civic_Building(building);
  }
  bool Join_Wall_Building(Server_Side_Object &building) override {
    return Server_City_Manager::Join_Wall_Building(building);
  }
  Server_Side_Object *User() const { return user; }
  Server_Level *Level() const;

  int32_t Colour_Index() const { return colourIndex; }
  void Set_Colour_Index(int32_t index);
  const std::wstring &Display_Name() const { return displayName; }
  void Set_Display_Name(const std::wstring &text) { displayName = text; }
  bool Is_Human() const { return human; }
  bool Is_Neutral() const { return neutral; }
  bool Is_Baresark() const { return baresark; }
  bool Has_Reconnaissance() const { return reconnaissance; }
  bool Computer_Player_On() const { return computerPlayerOn; }
  // The computer player that drives this player; null for one that nobody
  // drives (its block had no AI_CONTROLLER, or it did not read).
  Computer_Player *Get_AI_Controller() const { return aiController.get(); }
  // Replaces the computer player; null leaves the player to nobody.
  void Set_AI_Controller(std::unique_ptr<Computer_Player> controller);
  void Toggle_Computer_Player() { computerPlayerOn = !computerPlayerOn; }

  const Vec3<float> &Start_Camera_Position() const { return startCameraPosition; }
  Camera_Heading Start_Camera_Heading() const { return startCameraHeading; }
  void Set_Start_Camera(const Vec3<float> &position, Camera_Heading heading);

  const std::vector<float> &Revealed_Objects() const { return revealedObjects; }
  const std::vector<int32_t> &Concealed_Objects() const { return concealedObjects; }
  const std::vector<int32_t> &Discovered_Buildings() const { return discoveredBuildings; }

  std::vector<Group_Record> &Group_Records() { return groupRecords; }
  Presented_Items &Presented() { return presented; }

  uint8_t Interface_State() const { return interfaceState; }
  void Set_Interface_State(uint8_t state) { interfaceState = state; }
  uint8_t Music_Playing() const { return musicPlaying; }
  void Set_Music_Playing(uint8_t playing) { musicPlaying = playing; }
  uint8_t Statistics_Wanted() const { return statisticsWanted; }
  void Set_Statistics_Wanted(uint8_t wanted) { statisticsWanted = wanted; }

  // How long worker counts stand before they are counted again, in real
  // time: the system's clock unless another is given.
  static constexpr uint32_t STATISTICS_PERIOD_MS = 1000;
  void Set_Statistics_Clock(Tick_Source &clock) { statisticsClock = &clock; }

 private:
  void Identify_Blueprint();
  // A town or city the player gained gets the computer player's agent.
  void Tell_Computer_Player_Gained(Server_Side_Object &settlement);
  void Read_AI_Controller(Text_File_Parser &parser);
  void Write_AI_Controller(Text_File_Writer &writer);
  static std::optional<uint32_t> Offset_After(Text_File_Parser &parser, int32_t keyword);
  static void Seek_Line(Text_File_Parser &parser, uint32_t lineStart);
  void Place_New_Object(Server_Side_Object &object, const Vec3<float> &position, Camera_Heading heading);
  void Refresh_Statistics();
  void Write_Children(Text_File_Writer &writer, bool &written);
  void Write_Visibility(Text_File_Writer &writer) const;
  void Write_Group_Records(Text_File_Writer &writer);
  void Read_Colour_Index(Text_File_Parser &parser);
  void Read_Chosen_Celestial(Text_File_Parser &parser);
  void Write_Chosen_Celestial(Text_File_Writer &writer) const;
  void Read_Revealed_Objects(Text_File_Parser &parser);
  static void Read_Int_List(Text_File_Parser &parser, const char *keyword, std::vector<int32_t> &list);
  void Read_Presented_Items(Text_File_Parser &parser);
  void Delete_Objects(Kind kind);
  void Mark_All_Terminated(std::span<const Kind> kinds);
  static bool Offer_To_Members(std::initializer_list<const std::vector<Server_Side_Object *> *> memberLists,
                               const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results);
  bool Test_Armies(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results);

  std::wstring displayName;
  int32_t colourIndex = 0;
  bool human = false;
  bool neutral = false;
  bool baresark = false;
  bool reconnaissance = false;
  Server_Side_Object *user = nullptr;
  std::unique_ptr<Computer_Player> aiController;
  bool computerPlayerOn = true;
  bool outOfGame = false;
  Diplomatic_Relations<Server_Player> relations;
  std::vector<float> revealedObjects;
  std::vector<int32_t> concealedObjects;
  std::vector<int32_t> discoveredBuildings;
  std::array<uint8_t, FLAG_COUNT> playerFlags = {};
  std::array<std::vector<Server_Side_Object *>, KIND_COUNT> lists;
  std::map<int32_t, Server_Side_Object *> members;
  uint32_t lastStatisticsTime = 0;
  Tick_Source *statisticsClock = nullptr;
  Vec3<float> startCameraPosition{0.0f, 0.0f, 0.0f};
  Camera_Heading startCameraHeading;
  std::vector<Group_Record> groupRecords;
  Presented_Items presented;
  uint8_t interfaceState = 0;
  uint8_t musicPlaying = 0;
  uint8_t statisticsWanted = 0;
};
