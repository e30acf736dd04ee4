#pragma once

#include "core/OK_Object.h"
#include "core/Text_File_Parser_Callback.h"
#include "core/Vec3.h"
#include "gameset/Game_Set_File.h"
#include "gameset/Name_Registry.h"
#include "gameset/Sound_Map.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class Animation_resource;
class Blueprint;
class Client_Side_Object;
class Folder_Listing_Cache;
class Game_Set_Services;
class Server_Side_Object;
class Sound_Handle;
class Text_File_Parser;
class Value_Determination_Blueprint;

// The loaded game set: the tree of keyword files under "Quellvane Game Set\\"
// read in three passes into blueprints, one table of them by id, and the
// declarations of the game set. At most one exists, the current one, which
// blueprints register in while they are made. Blueprint ids follow the order
// of construction and depend on nothing but the files, so that server and
// client build identical tables. Main thread only.
class Game_Set : public Text_File_Parser_Callback, public OK_Object {
 public:
  static constexpr const char *LOAD_ERROR_TITLE = "GAMESET LOAD ERROR";

  // Keeps the current game set when its root path is the same, byte for
  // byte; otherwise replaces it by the one at rootPath. False when the new
  // one failed to load, leaving no current game set; Get_Load_Error then
  // says why.
  static bool Load_Or_Reuse(const std::string &rootPath);
  static void Unload();
  static Game_Set *Get_Current() { return current; }
  static const std::string &Get_Root_Folder();
  // Why the last load failed, for the caller to show under LOAD_ERROR_TITLE;
  // empty after a load that succeeded.
  static const std::string &Get_Load_Error() { return loadError; }
  // Not owned; null removes them.
  static void Set_Services(Game_Set_Services *newServices) { services = newServices; }
  static Game_Set_Services *Get_Services() { return services; }

  ~Game_Set() override;
  Game_Set(const Game_Set &) = delete;
  Game_Set &operator=(const Game_Set &) = delete;

  // --- The blueprint table.
  int32_t Register_Blueprint(Blueprint *blueprint);
  void Unregister_Blueprint(const Blueprint *blueprint);
  // Null for an id outside the table (ids also arrive from the network) or
  // of a destroyed blueprint.
  Blueprint *Get_Blueprint(int32_t id) const;
  int32_t Get_Blueprint_Count() const { return static_cast<int32_t>(blueprints.size()); }
  // The blueprint's new client object; null when the id names no entity
  // blueprint.
  Client_Side_Object *Create_Client_Manifestation(int32_t blueprintId, uint32_t networkId) const;
  // A kind word and a quoted name, read from the line (consuming them); null
  // for a word that names no kind it accepts (reading nothing more) or a name
  // that its kind lacks. Entity kinds, triggers and reactions are accepted.
  Blueprint *Parse_Blueprint_Reference(Text_File_Parser &parser) const;

  // --- The files.
  const std::vector<std::unique_ptr<Game_Set_File>> &Get_Files() const { return files; }
  const std::string &Get_Root_File_Path() const;
  // The folder of the file being read; empty outside the first two passes.
  const std::string &Get_Current_Folder() const;
  const std::string &Get_Textures_Folder() const { return texturesFolder; }
  const std::string &Get_Sounds_Folder() const { return soundsFolder; }
  const std::string &Get_Music_Folder() const { return musicFolder; }
  // The folder listings that the blueprints of a load share; null outside
  // a load.
  Folder_Listing_Cache *Get_Folder_Listings() const { return folderListings.get(); }

  // --- Global values.
  // Multiplies the vector by SCALE_ALL_OBJECTS when the game set has it.
  bool Apply_Object_Scale(Vec3<float> &vector) const;
  // Stands in for animations that did not load; null when it did not load.
  Animation_resource *Get_Default_Animation() const { return defaultAnimation; }

  // --- Declarations.
  int32_t Get_Task_Category_Reason_Id(int32_t category) const;
  int32_t Find_Task_Category(int32_t reasonId) const;
  // 0 for a number that names no defined value.
  float Get_Defined_Value(int32_t number) const;
  bool Can_Animation_Be_Interrupted(uint8_t animationTag) const;
  int32_t Get_Tribute_Count() const { return static_cast<int32_t>(tributeItems.size()); }
  // -1 for a position outside the list.
  int16_t Get_Tribute_Item(int32_t position) const;
  const char *Get_Tribute_Item_Name(int32_t position) const;
  Sound_Handle *Find_Chat_Keyword_Sound(std::wstring_view line) const;
  // The GLOBAL_MAP_SOUND_TAG sounds: every sound map that has no sound for
  // a tag asks this one.
  const Sound_Map &Get_Global_Sound_Map() const { return globalSoundMap; }
  // A new indicator tag for the name; -1 when its animation does not load.
  int32_t Add_Indicator(const std::string &name);
  Animation_resource *Get_Indicator_Animation(int32_t indicatorTag) const;
  // The game set takes over the handle as the tag's animation, making the
  // entry when absent and giving back the handle it replaces.
  void Set_Indicator_Animation(int32_t indicatorTag, Animation_resource *animation);
  Animation_resource *Find_Global_Special_Effect(int32_t specialEffectTag) const;
  // The value tag's default interpretation evaluated on the object; 0 when
  // the tag has none.
  float Default_Value_Tag_Value_Server(int32_t valueTag, Server_Side_Object &object) const;
  float Default_Value_Tag_Value_Client(int32_t valueTag, Client_Side_Object &object) const;
  // Null when the value tag has no default interpretation.
  const Value_Determination_Blueprint *Get_Default_Value_Tag_Interpretation(int32_t valueTag) const;
  // A quoted attachment point type name (consuming it), compared exactly.
  bool Parse_Attachment_Point_Type(Text_File_Parser &parser, uint32_t &typeId) const;
  // The same for a declared name given as text.
  bool Find_Attachment_Point_Type(const std::string &name, uint32_t &typeId) const;
  int32_t Add_Game_Event(const std::string &name);
  int32_t Get_Ambient_Sound_Lower_Bound() const { return ambientSoundLowerBound; }
  int32_t Get_Ambient_Sound_Upper_Bound() const { return ambientSoundUpperBound; }
  int32_t Get_Spawning_Order_Reason_Id() const { return spawningOrderReasonId; }

  // --- The name registries: numbers are positions. Emptied with every game
  // set and given their preset entries again by the next.
  static inline Name_Registry Animation_Tags;
  static inline Name_Registry Appearance_Tags;
  static inline Name_Registry Type_Tags;
  static inline Name_Registry Value_Tags;
  static inline Name_Registry Sound_Tags;
  static inline Name_Registry Music_Tags;
  static inline Name_Registry Indicator_Tags;
  static inline Name_Registry Special_Effect_Tags;
  static inline Name_Registry Task_Categories;
  static inline Name_Registry Order_Categories;
  static inline Name_Registry Game_Events;
  static inline Name_Registry Defined_Value_Names;
  static inline Name_Registry Diplomatic_Statuses;
  static inline Name_Registry Attachment_Point_Types;
  // An index into the diplomatic statuses: 0 when the program starts, then
  // whatever the last DEFAULT_DIPLOMATIC_STATUS of any game set named. Game
  // sets come and go without resetting it.
  static inline int32_t Default_Diplomatic_Status = 0;

  // --- Used by the passes over one kind of block.
  template <typename T, typename Registry>
  bool First_Pass_Create(Text_File_Parser &parser, Registry &registry);
  template <typename T, typename Registry>
  bool First_Pass_Block(Text_File_Parser &parser, Registry &registry, int32_t closingKeyword);
  // Records why the load fails, with the parser's current line.
  void Fail(Text_File_Parser &parser, const std::string &reason);

  void On_Line(Text_File_Parser &parser) override;

 private:
  Game_Set();

  void Add_Preset_Names();
  void Add_Builtins();
  bool Load(const std::string &rootPath);
  bool Run_Passes(const std::string &rootPath);
  // Appends a record for the file and opens it; null, with no record, when
  // it cannot be opened.
  Text_File_Parser *Open_File(const std::string &path);
  // Opens a listed file again for another pass, from its start.
  bool Reopen_File(Game_Set_File &file);
  // Reads a file's lines with readLine until it sets stop or the file ends;
  // a parser error fails the load.
  using Line_Reader = bool (Game_Set::*)(Text_File_Parser &parser, int32_t keyword, bool &stop);
  bool Read_Lines(Text_File_Parser &parser, Line_Reader readLine);
  bool First_Pass();
  bool First_Pass_Line(Text_File_Parser &parser, int32_t keyword, bool &stop);
  bool Link_Game_Set(Text_File_Parser &parser, bool &stop);
  bool Second_Pass();
  bool Second_Pass_Line(Text_File_Parser &parser, int32_t keyword, bool &stop);
  void Third_Pass();
  void Close_Parsers();
  void Begin_Pass(int32_t pass, const char *labelKey, uint32_t range) const;
  void Report_Progress(int32_t pass, uint32_t position, uint32_t range) const;
  void End_Progress() const;

  // Declarations of the first pass.
  // True when the keyword is such a declaration; done tells whether it was
  // read without failing the load.
  bool Parse_First_Pass_Declaration(Text_File_Parser &parser, int32_t keyword, bool &done);
  void Add_Task_Category(const std::string &name);
  bool Parse_Diplomatic_Ladder(Text_File_Parser &parser);
  void Parse_Chat_Keyword(Text_File_Parser &parser);
  void Declare_Attachment_Point_Type(const std::string &name);
  // Declarations of the second pass.
  bool Parse_Second_Pass_Declaration(Text_File_Parser &parser, int32_t keyword, bool &done);
  bool Parse_Tributes(Text_File_Parser &parser);
  void Parse_Default_Value_Tag_Interpretation(Text_File_Parser &parser);
  void Parse_Global_Special_Effect_Mapping(Text_File_Parser &parser);

  void Release_Animations();
  void Destroy_Blueprints();

  static inline Game_Set *current = nullptr;
  static inline std::string loadError;
  static inline Game_Set_Services *services = nullptr;

  std::vector<uint8_t> interruptibleAnimationTags;
  std::map<int32_t, Animation_resource *> indicatorAnimations;
  std::string texturesFolder;
  std::string soundsFolder;
  std::string musicFolder;
  std::vector<std::unique_ptr<Game_Set_File>> files;
  // The paths of the files, lower-cased, for the links to compare with.
  std::unordered_set<std::string> lowerCasePaths;
  Game_Set_File *currentFile = nullptr;
  std::unique_ptr<Folder_Listing_Cache> folderListings;
  std::vector<Blueprint *> blueprints;
  bool scaleDeclared = false;
  Vec3<float> objectScale = {1.0f, 1.0f, 1.0f};
  Animation_resource *defaultAnimation = nullptr;
  std::map<int32_t, std::unique_ptr<Value_Determination_Blueprint>> valueTagInterpretations;
  std::map<int32_t, Animation_resource *> globalSpecialEffects;
  std::vector<int32_t> taskCategoryReasonIds;
  std::map<int32_t, int32_t> taskCategoryByReason;
  std::vector<float> definedValues;
  std::map<std::wstring, Sound_Handle *> chatKeywords;
  Sound_Map globalSoundMap;
  std::vector<int16_t> tributeItems;
  int32_t spawningOrderReasonId = 0;
  int32_t ambientSoundLowerBound = 20;
  int32_t ambientSoundUpperBound = 40;
  std::vector<uint32_t> attachmentPointTypeIds;
};
