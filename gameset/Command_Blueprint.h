#pragma once

#include "gameset/Action_Sequence.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"
#include "gameset/Order_Blueprint.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Client_Side_Object;
class Condition_Blueprint;
class Equation_Blueprint;
class Language_String_Blueprint;
class Manifestor_Blueprint;
class Server_Side_Object;
class Value_Determination_Blueprint;
struct Sprite;

// How a command's button looks: the first failing condition of the
// strongest kind decides.
enum Command_Button_State : int32_t {
  COMMAND_BUTTON_IMPOSSIBLE = 0,
  COMMAND_BUTTON_WAIT = 1,
  COMMAND_BUTTON_WARNING = 2,
  COMMAND_BUTTON_AVAILABLE = 3,
};

// A command that players give to their objects: its button with bitmaps,
// hint and cursor, the conditions that grey it out, the order it issues and
// the two sequences that run around that order on the server.
class Command_Blueprint : public Named_Blueprint {
 public:
  // Bits of the flag word.
  static constexpr uint32_t HAS_BUTTON = 1u << 0;
  static constexpr uint32_t ALWAYS_OFFERED_BY_FORMATION = 1u << 1;
  static constexpr uint32_t DISPLAY_TOOL_TIP = 1u << 2;
  static constexpr uint32_t CURSOR_NOT_OFFERED_BY_DEFAULT = 1u << 3;
  static constexpr uint32_t HONOURS_RIGHT_CLICK = 1u << 4;
  static constexpr uint32_t CAN_BE_ASSIGNED_TO_SPAWNED_UNITS = 1u << 5;

  // The FORMATION_TYPE words, spelled exactly.
  enum Formation_Type : int32_t { GROUP = 0, LINE = 1, COLUMN = 2, ORB = 3, WEDGE = 4, FORMATION_UNKNOWN = -1 };
  // The queue mode handed to the order processor with the order.
  enum Assignment_Mode : int32_t {
    FORGET_EVERYTHING_ELSE = 0,
    DO_LAST = 1,
    DO_LAST_SET_UP_IMMEDIATELY = 2,
    DO_FIRST = 3,
  };

  explicit Command_Blueprint(Text_File_Parser &parser);
  // Gives back every sprite reference the block took.
  ~Command_Blueprint() override;

  const char *Get_Type_Name() const override { return "Command"; }
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Shown only when every icon condition is positive and no display value
  // is exactly 0 for the client object.
  bool Should_Display(Client_Side_Object &object) const;
  // The bitmaps to draw and, for a failing condition or the available
  // button, the hint text.
  Command_Button_State Get_Button_State(Client_Side_Object &object, std::string &normal, std::string &highlighted,
                                        std::string &depressed, std::wstring &hint) const;
  // With conditional cursors the first whose condition holds becomes the
  // current cursor (none when none holds); without, whether every cursor
  // condition is positive.
  bool Select_Cursor(Client_Side_Object &object) const;
  bool Offers_Cursor() const { return !cursorFileName.empty() || !conditionalCursors.empty(); }
  Sprite *Get_Current_Cursor() const;
  // The cursor the last command asked chose; shared by all commands.
  static Sprite *Current_Cursor;

  // Runs the sequence with the context object when it has actions; the
  // label names the sequence for the callers' readers only.
  static void Run_Sequence(Server_Side_Object *context, Action_Sequence &sequence, const char *label);
  // Runs a sequence of a command given outside an order, with the command's
  // target published for the target finder while it runs.
  static void Run_Sequence_For_Target(Server_Side_Object *context, Action_Sequence &sequence,
                                      Server_Side_Object *target);
  // The target of the command whose sequence runs outside an order; null
  // at any other time.
  static Server_Side_Object *Current_Command_Target() { return currentCommandTarget; }
  Action_Sequence &Get_Start_Sequence() const { return startSequence; }
  Action_Sequence &Get_Post_Order_Sequence() const { return postOrderSequence; }

  uint32_t Get_Flags() const { return flags; }
  bool Has_Flag(const uint32_t flag) const { return (flags & flag) != 0; }
  const std::string &Get_Available_Bitmap() const { return availableBitmap; }
  const std::string &Get_Impossible_Bitmap() const { return impossibleBitmap; }
  const std::string &Get_Wait_Bitmap() const { return waitBitmap; }
  const std::string &Get_Highlighted_Bitmap() const { return highlightedBitmap; }
  const std::string &Get_Depressed_Bitmap() const { return depressedBitmap; }
  const std::vector<const Equation_Blueprint *> &Get_Icon_Conditions() const { return iconConditions; }
  size_t Get_Display_Value_Count() const { return displayValues.size(); }
  const std::vector<const Condition_Blueprint *> &Get_Impossible_Conditions() const { return impossibleConditions; }
  const std::vector<const Condition_Blueprint *> &Get_Wait_Conditions() const { return waitConditions; }
  const std::vector<const Condition_Blueprint *> &Get_Warning_Conditions() const { return warningConditions; }
  const std::string &Get_Cursor_File_Name() const { return cursorFileName; }
  const std::vector<const Equation_Blueprint *> &Get_Cursor_Conditions() const { return cursorConditions; }
  int32_t Get_Formation_Type() const { return formationType; }
  Order_Class_Type Get_Class_Type() const { return classType; }
  // The order that giving the command issues; null when it names none.
  Order_Blueprint *Get_Order() const { return order; }
  int32_t Get_Order_Assignment_Mode() const { return assignmentMode; }
  Manifestor_Blueprint *Get_Stampdown_Object() const { return stampdownObject; }
  const std::optional<Colour> &Get_Progress_Bar_Colour() const { return progressBarColour; }
  const Language_String_Blueprint *Get_Hint() const { return hint.get(); }
  size_t Get_Conditional_Cursor_Count() const { return conditionalCursors.size(); }

  // The flag words set, space-separated, for listings.
  std::string Describe_Flags() const;
  // The words of the lines for listings; "-" for none or unknown.
  static const char *Formation_Type_Word(int32_t formationType);
  static const char *Assignment_Mode_Word(int32_t mode);

  static inline Named_Blueprint_Mapper<Command_Blueprint> Registry;

 private:
  struct Conditional_Cursor {
    const Condition_Blueprint *condition;
    Sprite *sprite;
  };

  void Read_Bitmap(Text_File_Parser &parser, std::string &bitmap);
  void Read_Flag(Text_File_Parser &parser);
  void Read_Class_Type(Text_File_Parser &parser);
  void Read_Formation_Type(Text_File_Parser &parser);
  void Read_Use_Order(Text_File_Parser &parser);
  void Read_Assignment_Mode(Text_File_Parser &parser);
  void Read_Hint(Text_File_Parser &parser);
  void Read_Cursor(Text_File_Parser &parser);
  void Read_Conditional_Cursor(Text_File_Parser &parser);
  void Read_Stampdown_Object(Text_File_Parser &parser);
  void Read_Progress_Bar_Colour(Text_File_Parser &parser);
  void Write_Available_Hint(Client_Side_Object &object, std::wstring &hint) const;

  uint32_t flags = DISPLAY_TOOL_TIP | HONOURS_RIGHT_CLICK;
  // Executing actions may change their own run state, so the sequences stay
  // usable through a const blueprint.
  mutable Action_Sequence startSequence;
  mutable Action_Sequence postOrderSequence;
  static inline Server_Side_Object *currentCommandTarget = nullptr;
  std::string availableBitmap;
  std::string impossibleBitmap;
  std::string waitBitmap;
  std::string highlightedBitmap;
  std::string depressedBitmap;
  // One reference per bitmap line read, each given back once.
  std::vector<Sprite *> bitmapSprites;
  std::vector<const Equation_Blueprint *> iconConditions;
  std::vector<std::unique_ptr<Value_Determination_Blueprint>> displayValues;
  std::vector<const Condition_Blueprint *> impossibleConditions;
  std::vector<const Condition_Blueprint *> waitConditions;
  std::vector<const Condition_Blueprint *> warningConditions;
  std::string cursorFileName;
  Sprite *cursorSprite = nullptr;
  std::vector<const Equation_Blueprint *> cursorConditions;
  int32_t formationType = GROUP;
  Order_Class_Type classType = ORDER_CLASS_NONE;
  Order_Blueprint *order = nullptr;
  int32_t assignmentMode = FORGET_EVERYTHING_ELSE;
  Manifestor_Blueprint *stampdownObject = nullptr;
  std::optional<Colour> progressBarColour;
  std::unique_ptr<Language_String_Blueprint> hint;
  std::vector<Conditional_Cursor> conditionalCursors;
};
