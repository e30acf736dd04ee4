/*
 * Ties the words of the game set's language to the classes that carry them out. The action words
 * are data, a table of rows; the operand words are code, a switch that builds an equation node for
 * a keyword. Add_Behaviour_Kinds hands both over together, behind a guard that lets the work
 * happen once. A new action therefore needs a row and its include, and a new operand needs a case.
 */
#include "behaviour/Behaviour_Kinds.h"

#include "core/Text_File_Parser.h"
#include "gameset/Action_Factory.h"
#include "gameset/Game_Set_Equation.h"
#include "gameset/Game_Set_Equation_Node_Factory.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "behaviour/Alias_Action_Blueprint.h"
#include "behaviour/Assign_Order_Via_Blueprint.h"
#include "behaviour/Boot_Level_Blueprint.h"
#include "behaviour/Camera_Action_Blueprint.h"
#include "behaviour/Change_Diplomatic_Status_Blueprint.h"
#include "behaviour/Clear_Alias_Blueprint.h"
#include "behaviour/Conversion_Action_Blueprint.h"
#include "behaviour/Formation_Action_Blueprint.h"
#include "behaviour/Game_Text_Window_Action_Blueprint.h"
#include "behaviour/Geometric_Operands.h"
#include "behaviour/Interface_Lock_Blueprint.h"
#include "behaviour/Line_Of_Sight_Operand.h"
#include "behaviour/Minimap_Mark_Blueprint.h"
#include "behaviour/Mission_Objectives_Entry_Blueprint.h"
#include "behaviour/Object_State_Operands.h"
#include "behaviour/Order_Control_Blueprint.h"
#include "behaviour/Package_Dispatch_Blueprint.h"
#include "behaviour/Play_Clip_Blueprint.h"
#include "behaviour/Recalculate_Sight_Range_Blueprint.h"
#include "behaviour/Register_Victor_Blueprint.h"
#include "behaviour/Remove_Multiplayer_Player_Blueprint.h"
#include "behaviour/Set_Active_Mission_Objectives_Blueprint.h"
#include "behaviour/Set_Active_Mission_Objectives_Map_Graphic_Blueprint.h"

namespace {

// Each row joins a keyword, the class made for it and that class's name as text. The class comes
// from the template argument, while keyword and text are plain arguments, so nothing in this table
// checks that the three belong together; a copied row needs all three changed. The name cannot be
// derived from the keyword: GSK_SEND_PACKAGE makes a Package_Dispatch_Blueprint, and
// GSK_CONVERT_TO a Direct_Conversion_Blueprint. The rows stand in alphabetical order of their
// keywords, which makes a missing or doubled word easy to spot.
const Action_Factory_Row ROWS[] = {
    Action_Factory_Row_Of<Abort_Task_Blueprint>(GSK_ABORT_TASK, "Abort_Task_Blueprint"),
    Action_Factory_Row_Of<Assign_Alias_Blueprint>(GSK_ASSIGN_ALIAS, "Assign_Alias_Blueprint"),
    Action_Factory_Row_Of<Assign_Order_Via_Blueprint>(GSK_ASSIGN_ORDER_VIA, "Assign_Order_Via_Blueprint"),
    Action_Factory_Row_Of<Boot_Level_Blueprint>(GSK_BOOT_LEVEL, "Boot_Level_Blueprint"),
    Action_Factory_Row_Of<Cancel_Order_Blueprint>(GSK_CANCEL_ORDER, "Cancel_Order_Blueprint"),
    Action_Factory_Row_Of<Change_Diplomatic_Status_Blueprint>(GSK_CHANGE_DIPLOMATIC_STATUS, "Change_Diplomatic_Status_Blueprint"),
    Action_Factory_Row_Of<Clear_Alias_Blueprint>(GSK_CLEAR_ALIAS, "Clear_Alias_Blueprint"),
    Action_Factory_Row_Of<Collapsing_Circle_On_Minimap_Blueprint>(GSK_COLLAPSING_CIRCLE_ON_MINIMAP, "Collapsing_Circle_On_Minimap_Blueprint"),
    Action_Factory_Row_Of<Adaptive_Conversion_Blueprint>(GSK_CONVERT_ACCORDING_TO_TAG, "Adaptive_Conversion_Blueprint"),
    Action_Factory_Row_Of<Direct_Conversion_Blueprint>(GSK_CONVERT_TO, "Direct_Conversion_Blueprint"),
    Action_Factory_Row_Of<Create_Formation_Blueprint>(GSK_CREATE_FORMATION_REFERENCE, "Create_Formation_Blueprint"),
    Action_Factory_Row_Of<Create_Object_Via_Blueprint>(GSK_CREATE_OBJECT_VIA, "Create_Object_Via_Blueprint"),
    Action_Factory_Row_Of<Disable_Diplomacy_Window_Blueprint>(GSK_DISABLE_DIPLOMACY_WINDOW, "Disable_Diplomacy_Window_Blueprint"),
    Action_Factory_Row_Of<Disable_Diplomatic_Report_Window_Blueprint>(GSK_DISABLE_DIPLOMATIC_REPORT_WINDOW, "Disable_Diplomatic_Report_Window_Blueprint"),
    Action_Factory_Row_Of<Disable_Game_Interface_Blueprint>(GSK_DISABLE_GAME_INTERFACE, "Disable_Game_Interface_Blueprint"),
    Action_Factory_Row_Of<Disable_Tributes_Window_Blueprint>(GSK_DISABLE_TRIBUTES_WINDOW, "Disable_Tributes_Window_Blueprint"),
    Action_Factory_Row_Of<Disband_Formation_Blueprint>(GSK_DISBAND_FORMATION, "Disband_Formation_Blueprint"),
    Action_Factory_Row_Of<CDisplayGameTextWindow>(GSK_DISPLAY_GAME_TEXT_WINDOW, "CDisplayGameTextWindow"),
    Action_Factory_Row_Of<Enable_Diplomacy_Window_Blueprint>(GSK_ENABLE_DIPLOMACY_WINDOW, "Enable_Diplomacy_Window_Blueprint"),
    Action_Factory_Row_Of<Enable_Diplomatic_Report_Window_Blueprint>(GSK_ENABLE_DIPLOMATIC_REPORT_WINDOW, "Enable_Diplomatic_Report_Window_Blueprint"),
    Action_Factory_Row_Of<Enable_Game_Interface_Blueprint>(GSK_ENABLE_GAME_INTERFACE, "Enable_Game_Interface_Blueprint"),
    Action_Factory_Row_Of<Enable_Tributes_Window_Blueprint>(GSK_ENABLE_TRIBUTES_WINDOW, "Enable_Tributes_Window_Blueprint"),
    Action_Factory_Row_Of<Hide_Current_Game_Text_Window_Blueprint>(GSK_HIDE_CURRENT_GAME_TEXT_WINDOW, "Hide_Current_Game_Text_Window_Blueprint"),
    Action_Factory_Row_Of<Hide_Game_Text_Window_Blueprint>(GSK_HIDE_GAME_TEXT_WINDOW, "Hide_Game_Text_Window_Blueprint"),
    Action_Factory_Row_Of<Hide_Mission_Objectives_Entry_Blueprint>(GSK_HIDE_MISSION_OBJECTIVES_ENTRY, "Hide_Mission_Objectives_Entry_Blueprint"),
    Action_Factory_Row_Of<Indicate_Position_Of_Mission_Objectives_Entry_Blueprint>(GSK_INDICATE_POSITION_OF_MISSION_OBJECTIVES_ENTRY, "Indicate_Position_Of_Mission_Objectives_Entry_Blueprint"),
    Action_Factory_Row_Of<Interpolate_Camera_To_Position_Blueprint>(GSK_INTERPOLATE_CAMERA_TO_POSITION, "Interpolate_Camera_To_Position_Blueprint"),
    Action_Factory_Row_Of<Interpolate_Camera_To_Stored_Position_Blueprint>(GSK_INTERPOLATE_CAMERA_TO_STORED_POSITION, "Interpolate_Camera_To_Stored_Position_Blueprint"),
    Action_Factory_Row_Of<Leave_Formation_Blueprint>(GSK_LEAVE_FORMATION, "Leave_Formation_Blueprint"),
    Action_Factory_Row_Of<Play_Camera_Path_Blueprint>(GSK_PLAY_CAMERA_PATH, "Play_Camera_Path_Blueprint"),
    Action_Factory_Row_Of<Play_Clip_Blueprint>(GSK_PLAY_CLIP, "Play_Clip_Blueprint"),
    Action_Factory_Row_Of<Recalculate_Sight_Range_Blueprint>(GSK_RECALCULATE_SIGHT_RANGE, "Recalculate_Sight_Range_Blueprint"),
    Action_Factory_Row_Of<Reevaluate_Task_Proximity_Blueprint>(GSK_REEVALUATE_TASK_PROXIMITY, "Reevaluate_Task_Proximity_Blueprint"),
    Action_Factory_Row_Of<Reevaluate_Task_Target_Blueprint>(GSK_REEVALUATE_TASK_TARGET, "Reevaluate_Task_Target_Blueprint"),
    Action_Factory_Row_Of<Register_Victor_Blueprint>(GSK_REGISTER_VICTOR, "Register_Victor_Blueprint"),
    Action_Factory_Row_Of<Remove_Multiplayer_Player_Blueprint>(GSK_REMOVE_MULTIPLAYER_PLAYER, "Remove_Multiplayer_Player_Blueprint"),
    Action_Factory_Row_Of<Resume_Order_Blueprint>(GSK_RESUME_ORDER, "Resume_Order_Blueprint"),
    Action_Factory_Row_Of<Package_Dispatch_Blueprint>(GSK_SEND_PACKAGE, "Package_Dispatch_Blueprint"),
    Action_Factory_Row_Of<Set_Active_Mission_Objectives_Blueprint>(GSK_SET_ACTIVE_MISSION_OBJECTIVES, "Set_Active_Mission_Objectives_Blueprint"),
    Action_Factory_Row_Of<Set_Active_Mission_Objectives_Map_Graphic_Blueprint>(GSK_SET_ACTIVE_MISSION_OBJECTIVES_MAP_GRAPHIC, "Set_Active_Mission_Objectives_Map_Graphic_Blueprint"),
    Action_Factory_Row_Of<Show_Blinking_Dot_On_Minimap_Blueprint>(GSK_SHOW_BLINKING_DOT_ON_MINIMAP, "Show_Blinking_Dot_On_Minimap_Blueprint"),
    Action_Factory_Row_Of<Show_Mission_Objectives_Entry_Blueprint>(GSK_SHOW_MISSION_OBJECTIVES_ENTRY, "Show_Mission_Objectives_Entry_Blueprint"),
    Action_Factory_Row_Of<Show_Mission_Objectives_Entry_Inactive_Blueprint>(GSK_SHOW_MISSION_OBJECTIVES_ENTRY_INACTIVE, "Show_Mission_Objectives_Entry_Inactive_Blueprint"),
    Action_Factory_Row_Of<Skip_Camera_Path_Playback_Blueprint>(GSK_SKIP_CAMERA_PATH_PLAYBACK, "Skip_Camera_Path_Playback_Blueprint"),
    Action_Factory_Row_Of<Snap_Camera_To_Position_Blueprint>(GSK_SNAP_CAMERA_TO_POSITION, "Snap_Camera_To_Position_Blueprint"),
    Action_Factory_Row_Of<Snap_Camera_To_Stored_Position_Blueprint>(GSK_SNAP_CAMERA_TO_STORED_POSITION, "Snap_Camera_To_Stored_Position_Blueprint"),
    Action_Factory_Row_Of<Stop_Camera_Path_Playback_Blueprint>(GSK_STOP_CAMERA_PATH_PLAYBACK, "Stop_Camera_Path_Playback_Blueprint"),
    Action_Factory_Row_Of<Stop_Indicating_Position_Of_Mission_Objectives_Entry_Blueprint>(GSK_STOP_INDICATING_POSITION_OF_MISSION_OBJECTIVES_ENTRY, "Stop_Indicating_Position_Of_Mission_Objectives_Entry_Blueprint"),
    Action_Factory_Row_Of<Store_Camera_Position_Blueprint>(GSK_STORE_CAMERA_POSITION, "Store_Camera_Position_Blueprint"),
    Action_Factory_Row_Of<Suspend_Order_Blueprint>(GSK_SUSPEND_ORDER, "Suspend_Order_Blueprint"),
    Action_Factory_Row_Of<Terminate_Order_Blueprint>(GSK_TERMINATE_ORDER, "Terminate_Order_Blueprint"),
    Action_Factory_Row_Of<Terminate_Task_Blueprint>(GSK_TERMINATE_TASK, "Terminate_Task_Blueprint"),
    Action_Factory_Row_Of<Terminate_This_Order_Blueprint>(GSK_TERMINATE_THIS_ORDER, "Terminate_This_Order_Blueprint"),
    Action_Factory_Row_Of<Terminate_This_Task_Blueprint>(GSK_TERMINATE_THIS_TASK, "Terminate_This_Task_Blueprint"),
    Action_Factory_Row_Of<Track_Object_Position_From_Mission_Objectives_Entry_Blueprint>(GSK_TRACK_OBJECT_POSITION_FROM_MISSION_OBJECTIVES_ENTRY, "Track_Object_Position_From_Mission_Objectives_Entry_Blueprint"),
    Action_Factory_Row_Of<Unassign_Alias_Blueprint>(GSK_UNASSIGN_ALIAS, "Unassign_Alias_Blueprint"),
    Action_Factory_Row_Of<Unlock_Level_Blueprint>(GSK_UNLOCK_LEVEL, "Unlock_Level_Blueprint"),
};

// The operand of a word that asks objects, or null for any other word.
std::unique_ptr<Equation_Node> Make_World_Operand(const int32_t keyword, Text_File_Parser &parser,
                                                 Game_Set_Equation &equation) {
  using Test = Object_Test_Operand::Test;
  using Pair = Object_Pair_Operand::Test;
  using Count = Object_Count_Operand::Count;
  using Arc = Within_Arc_Operand::Kind;
  // Each case hands the parser and the equation to the operand's constructor, which is where the
  // word's arguments can be read; nothing is read from the parser in this function. The caller
  // owns the node it gets back. A node that is not null says only that the word was recognised:
  // make_unique does not return null, so arguments that fail to read cannot show up as a null
  // result here.
  switch (keyword) {
    case GSK_ANGLE_BETWEEN:
      return std::make_unique<Angle_Between_Operand>(parser, equation);
    case GSK_DISTANCE_BETWEEN:
      // Both distance words share one class, and the last argument is the whole difference: false
      // for the plain distance, true for the one that takes the radius into account. Swapping them
      // would still compile and would quietly change what scripts measure.
      return std::make_unique<Distance_Between_Operand>(parser, equation, false);
    case GSK_DISTANCE_BETWEEN_INCLUDING_RADIUS:
      return std::make_unique<Distance_Between_Operand>(parser, equation, true);
    case GSK_FRONT_BACK_LEFT_RIGHT:
      return std::make_unique<Front_Back_Left_Right_Operand>(parser, equation);
    case GSK_GRADIENT_IN_FRONT:
      return std::make_unique<Gradient_In_Front_Operand>(parser, equation);
    case GSK_IS_BEHIND:
      // One class answers both questions. The flag is true for behind and false for in front, so
      // GSK_IS_IN_FRONT_OF builds an Is_Behind_Operand with false; there is no separate class to
      // look for.
      return std::make_unique<Is_Behind_Operand>(parser, equation, true);
    case GSK_IS_IN_FRONT_OF:
      return std::make_unique<Is_Behind_Operand>(parser, equation, false);
    case GSK_WITHIN_ARC:
      // The three arc words differ only in the Kind passed on. A further sort of arc needs a new
      // Kind handled inside Within_Arc_Operand as well as a case here.
      return std::make_unique<Within_Arc_Operand>(parser, equation, Arc::CENTRED);
    case GSK_WITHIN_ARC_TOWARDS:
      return std::make_unique<Within_Arc_Operand>(parser, equation, Arc::TOWARDS);
    case GSK_WITHIN_FORWARD_ARC:
      return std::make_unique<Within_Arc_Operand>(parser, equation, Arc::FORWARD);
    case GSK_HAS_DIRECT_LINE_OF_SIGHT_TO:
      return std::make_unique<Has_Direct_Line_Of_Sight_To_Operand>(parser, equation);
    case GSK_OBJECT_CLASS:
      // From here eight words share Object_Test_Operand, each with its own Test value. The value
      // is fixed when the node is built, so the keyword is not needed again when the equation is
      // evaluated. Several of the words sound alike, such as class, type and building type, and
      // only the Test value keeps them apart.
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::CLASS);
    case GSK_OBJECT_TYPE:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::TYPE);
    case GSK_BUILDING_TYPE_OPERAND:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::BUILDING_TYPE);
    case GSK_OBJECT_NAME:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::NAME);
    case GSK_HAS_APPEARANCE:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::APPEARANCE);
    case GSK_IS_IDLE:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::IDLE);
    case GSK_CURRENTLY_DOING_ORDER:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::ORDER);
    case GSK_CURRENTLY_DOING_TASK:
      return std::make_unique<Object_Test_Operand>(parser, equation, Test::TASK);
    case GSK_OBJECT_ID:
      // Words that compare two sides use Object_Pair_Operand instead. GSK_OBJECT_ID belongs here
      // and not with the tests above, despite its name: it asks for SAME_ID, a comparison between
      // objects.
      return std::make_unique<Object_Pair_Operand>(parser, equation, Pair::SAME_ID);
    case GSK_DOING_SAME_ORDER:
      return std::make_unique<Object_Pair_Operand>(parser, equation, Pair::SAME_ORDER);
    case GSK_IS_SUBSET_OF:
      return std::make_unique<Object_Pair_Operand>(parser, equation, Pair::SUBSET);
    case GSK_NUM_OBJECTS:
      // The counting words share a class too. GSK_NUM_OBJECTS and GSK_FINDER_RESULTS_COUNT are
      // separate modes, OBJECTS and FINDER_RESULTS, so one is not a synonym of the other.
      return std::make_unique<Object_Count_Operand>(parser, equation, Count::OBJECTS);
    case GSK_FINDER_RESULTS_COUNT:
      return std::make_unique<Object_Count_Operand>(parser, equation, Count::FINDER_RESULTS);
    case GSK_ATTACHMENT_POINT_COUNT:
      return std::make_unique<Object_Count_Operand>(parser, equation, Count::ATTACHMENT_POINTS);
    case GSK_GAME_TIME:
      return std::make_unique<Game_Time_Operand>(parser, equation);
    default:
      // Null means that the word is not one of these, and is no error in itself. The caller can
      // tell an unknown word from a known one only by this, so a new case must not return null for
      // a word it does recognise.
      return nullptr;
  }
}

}  // namespace

void Add_Behaviour_Kinds() {
  // A static local is initialised the first time control reaches it, so the first call runs the
  // lambda and a second call finds the variable set and skips it. The language also makes a second
  // thread wait while the first is still inside. If the lambda threw, the variable would stay
  // uninitialised and the next call would start again from the action rows.
  static const bool added = [] {
    // ROWS has static storage, so the rows outlive this call. It is filled no later than the other
    // namespace-scope objects of its file, which is why this belongs in the program's start and
    // not in another file's static initialiser.
    Add_Action_Rows(ROWS);
    Add_Game_Operands(Make_World_Operand);
    // The value carries no news; it only gives the static something to be initialised with.
    return true;
  }();
  (void)added;
}
