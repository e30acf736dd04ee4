/*
 * Keeps the table that ties script keywords to rows describing action blueprints, and finds a row
 * by keyword or by the class of an existing action. The table starts with the rows listed here and
 * grows through Add_Action_Rows, which also sorts it and rebuilds the lookup maps. Lookups return
 * pointers into the table itself, so additions belong before any use that keeps a row. Nothing
 * here locks, so rows must not be added while another thread looks one up.
 */
#include "gameset/Action_Factory.h"

#include "gameset/Action_Blueprint.h"
#include "gameset/Appearance_Message_Blueprint.h"
#include "gameset/Assert_Blueprint.h"
#include "gameset/Associate_Action_Blueprint.h"
#include "gameset/Change_Reaction_Profile_Blueprint.h"
#include "gameset/Clear_Associates_Blueprint.h"
#include "gameset/Disable_Blueprint.h"
#include "gameset/Display_Flag_Blueprint.h"
#include "gameset/Effect_Action_Blueprints.h"
#include "gameset/Enable_Blueprint.h"
#include "gameset/Event_Dispatch_Blueprint.h"
#include "gameset/Execute_One_At_Random_Blueprint.h"
#include "gameset/Execute_Sequence_Blueprint.h"
#include "gameset/Fog_Of_War_Blueprint.h"
#include "gameset/Game_Flow_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Item_Action_Blueprint.h"
#include "gameset/Placement_Action_Blueprint.h"
#include "gameset/Play_Animation_If_Idle_Blueprint.h"
#include "gameset/Player_Menu_Blueprint.h"
#include "gameset/Remove_Blueprint.h"
#include "gameset/Repeat_Sequence_Blueprint.h"
#include "gameset/Set_Ambient_Lighting_Blueprint.h"
#include "gameset/Sound_Action_Blueprints.h"
#include "gameset/Switch_Appearance_Blueprint.h"
#include "gameset/Switch_Condition_Blueprint.h"
#include "gameset/Switch_Footprint_Blueprint.h"
#include "gameset/Terminate_Blueprint.h"
#include "gameset/Trace_Blueprint.h"
#include "gameset/Trace_Finder_Results_Blueprint.h"
#include "gameset/Trace_Position_Blueprint.h"
#include "gameset/Trace_Positions_Of_Blueprint.h"
#include "gameset/Trace_Value_Blueprint.h"
#include "gameset/Transfer_Control_Blueprint.h"
#include "gameset/Upon_Condition_Blueprint.h"

#include <algorithm>
#include <cstring>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace {

// Each row joins a keyword, a blueprint class and the class's name as text. The class name need
// not follow the keyword: GSK_SEND_EVENT leads to Event_Dispatch_Blueprint. The last row goes by
// an id constant of its own in place of a GSK_ keyword. Readers of Action_Factory_Rows see this
// order until the first call of Add_Action_Rows sorts the table.
const Action_Factory_Row OWN_ROWS[] = {
    Action_Factory_Row_Of<Adopt_Appearance_For_Blueprint>(GSK_ADOPT_APPEARANCE_FOR, "Adopt_Appearance_For_Blueprint"),
    Action_Factory_Row_Of<Adopt_Default_Appearance_For_Blueprint>(GSK_ADOPT_DEFAULT_APPEARANCE_FOR, "Adopt_Default_Appearance_For_Blueprint"),
    Action_Factory_Row_Of<Assert_Blueprint>(GSK_ASSERT, "Assert_Blueprint"),
    Action_Factory_Row_Of<Attach_Looping_Special_Effect_Blueprint>(GSK_ATTACH_LOOPING_SPECIAL_EFFECT, "Attach_Looping_Special_Effect_Blueprint"),
    Action_Factory_Row_Of<Attach_Special_Effect_Blueprint>(GSK_ATTACH_SPECIAL_EFFECT, "Attach_Special_Effect_Blueprint"),
    Action_Factory_Row_Of<Auto_Save_Blueprint>(GSK_AUTO_SAVE, "Auto_Save_Blueprint"),
    Action_Factory_Row_Of<Change_Reaction_Profile_Blueprint>(GSK_CHANGE_REACTION_PROFILE, "Change_Reaction_Profile_Blueprint"),
    Action_Factory_Row_Of<Clear_Associates_Blueprint>(GSK_CLEAR_ASSOCIATES, "Clear_Associates_Blueprint"),
    Action_Factory_Row_Of<Copy_Facing_Of_Blueprint>(GSK_COPY_FACING_OF, "Copy_Facing_Of_Blueprint"),
    Action_Factory_Row_Of<Decrease_Item_Blueprint>(GSK_DECREASE_ITEM, "Decrease_Item_Blueprint"),
    Action_Factory_Row_Of<Deregister_Associate_Blueprint>(GSK_DEREGISTER_ASSOCIATES, "Deregister_Associate_Blueprint"),
    Action_Factory_Row_Of<Detach_Looping_Special_Effect_Blueprint>(GSK_DETACH_LOOPING_SPECIAL_EFFECT, "Detach_Looping_Special_Effect_Blueprint"),
    Action_Factory_Row_Of<Disable_Blueprint>(GSK_DISABLE, "Disable_Blueprint"),
    Action_Factory_Row_Of<Disable_Shadow_Blueprint>(GSK_DISABLE_SHADOW, "Disable_Shadow_Blueprint"),
    Action_Factory_Row_Of<Display_Save_Game_Menu_Blueprint>(GSK_DISPLAY_LOAD_GAME_MENU, "Display_Save_Game_Menu_Blueprint"),
    Action_Factory_Row_Of<Enable_Blueprint>(GSK_ENABLE, "Enable_Blueprint"),
    Action_Factory_Row_Of<Enable_Shadow_Blueprint>(GSK_ENABLE_SHADOW, "Enable_Shadow_Blueprint"),
    Action_Factory_Row_Of<Execute_One_At_Random_Blueprint>(GSK_EXECUTE_ONE_AT_RANDOM, "Execute_One_At_Random_Blueprint"),
    Action_Factory_Row_Of<Execute_Sequence_Blueprint>(GSK_EXECUTE_SEQUENCE, "Execute_Sequence_Blueprint"),
    Action_Factory_Row_Of<Exit_To_Main_Menu_Blueprint>(GSK_EXIT_TO_MAIN_MENU, "Exit_To_Main_Menu_Blueprint"),
    Action_Factory_Row_Of<Face_Towards_Blueprint>(GSK_FACE_TOWARDS, "Face_Towards_Blueprint"),
    Action_Factory_Row_Of<Fade_Stop_Music_Blueprint>(GSK_FADE_STOP_MUSIC, "Fade_Stop_Music_Blueprint"),
    Action_Factory_Row_Of<Force_Play_Music_Blueprint>(GSK_FORCE_PLAY_MUSIC, "Force_Play_Music_Blueprint"),
    Action_Factory_Row_Of<Increase_Item_Blueprint>(GSK_INCREASE_ITEM, "Increase_Item_Blueprint"),
    Action_Factory_Row_Of<Lock_Time_Blueprint>(GSK_LOCK_TIME, "Lock_Time_Blueprint"),
    Action_Factory_Row_Of<Pause_Game_Blueprint>(GSK_PAUSE_GAME, "Pause_Game_Blueprint"),
    Action_Factory_Row_Of<Play_Animation_If_Idle_Blueprint>(GSK_PLAY_ANIMATION_IF_IDLE, "Play_Animation_If_Idle_Blueprint"),
    Action_Factory_Row_Of<Play_Looped_Sound_Blueprint>(GSK_PLAY_LOOPED_SOUND, "Play_Looped_Sound_Blueprint"),
    Action_Factory_Row_Of<Play_Music_Blueprint>(GSK_PLAY_MUSIC, "Play_Music_Blueprint"),
    Action_Factory_Row_Of<Play_Sound_Blueprint>(GSK_PLAY_SOUND, "Play_Sound_Blueprint"),
    Action_Factory_Row_Of<Play_Sound_At_Position_Blueprint>(GSK_PLAY_SOUND_AT_POSITION, "Play_Sound_At_Position_Blueprint"),
    Action_Factory_Row_Of<Play_Special_Effect_Blueprint>(GSK_PLAY_SPECIAL_EFFECT, "Play_Special_Effect_Blueprint"),
    Action_Factory_Row_Of<Play_Special_Effect_Between_Blueprint>(GSK_PLAY_SPECIAL_EFFECT_BETWEEN, "Play_Special_Effect_Between_Blueprint"),
    Action_Factory_Row_Of<Register_Associate_Blueprint>(GSK_REGISTER_ASSOCIATES, "Register_Associate_Blueprint"),
    Action_Factory_Row_Of<Remove_Blueprint>(GSK_REMOVE, "Remove_Blueprint"),
    Action_Factory_Row_Of<Repeat_Sequence_Blueprint>(GSK_REPEAT_SEQUENCE, "Repeat_Sequence_Blueprint"),
    Action_Factory_Row_Of<Resume_Game_Blueprint>(GSK_RESUME_GAME, "Resume_Game_Blueprint"),
    Action_Factory_Row_Of<Reveal_Fog_Of_War_Blueprint>(GSK_REVEAL_FOG_OF_WAR, "Reveal_Fog_Of_War_Blueprint"),
    Action_Factory_Row_Of<Event_Dispatch_Blueprint>(GSK_SEND_EVENT, "Event_Dispatch_Blueprint"),
    Action_Factory_Row_Of<Set_Ambient_Lighting_Blueprint>(GSK_SET_AMBIENT_LIGHTING, "Set_Ambient_Lighting_Blueprint"),
    Action_Factory_Row_Of<Set_Item_Blueprint>(GSK_SET_ITEM, "Set_Item_Blueprint"),
    Action_Factory_Row_Of<Set_Renderable_Blueprint>(GSK_SET_RENDERABLE, "Set_Renderable_Blueprint"),
    Action_Factory_Row_Of<Set_Selectable_Blueprint>(GSK_SET_SELECTABLE, "Set_Selectable_Blueprint"),
    Action_Factory_Row_Of<Set_Targetable_Blueprint>(GSK_SET_TARGETABLE, "Set_Targetable_Blueprint"),
    Action_Factory_Row_Of<Stop_Music_Blueprint>(GSK_STOP_MUSIC, "Stop_Music_Blueprint"),
    Action_Factory_Row_Of<Stop_Sound_Blueprint>(GSK_STOP_SOUND, "Stop_Sound_Blueprint"),
    Action_Factory_Row_Of<Switch_Appearance_Blueprint>(GSK_SWITCH_APPEARANCE, "Switch_Appearance_Blueprint"),
    Action_Factory_Row_Of<Switch_Condition_Blueprint>(GSK_SWITCH_CONDITION, "Switch_Condition_Blueprint"),
    Action_Factory_Row_Of<Switch_Footprint_Blueprint>(GSK_SWITCH_FOOTPRINT, "Switch_Footprint_Blueprint"),
    Action_Factory_Row_Of<Teleport_Blueprint>(GSK_TELEPORT, "Teleport_Blueprint"),
    Action_Factory_Row_Of<Terminate_Blueprint>(GSK_TERMINATE, "Terminate_Blueprint"),
    Action_Factory_Row_Of<Trace_Blueprint>(GSK_TRACE, "Trace_Blueprint"),
    Action_Factory_Row_Of<Trace_Finder_Results_Blueprint>(GSK_TRACE_FINDER_RESULTS, "Trace_Finder_Results_Blueprint"),
    Action_Factory_Row_Of<Trace_Position_Blueprint>(GSK_TRACE_POSITION, "Trace_Position_Blueprint"),
    Action_Factory_Row_Of<Trace_Positions_Of_Blueprint>(GSK_TRACE_POSITIONS_OF, "Trace_Positions_Of_Blueprint"),
    Action_Factory_Row_Of<Trace_Value_Blueprint>(GSK_TRACE_VALUE, "Trace_Value_Blueprint"),
    Action_Factory_Row_Of<Transfer_Control_Blueprint>(GSK_TRANSFER_CONTROL, "Transfer_Control_Blueprint"),
    Action_Factory_Row_Of<Unlock_Time_Blueprint>(GSK_UNLOCK_TIME, "Unlock_Time_Blueprint"),
    Action_Factory_Row_Of<Upon_Condition_Blueprint>(GSK_UPON_CONDITION, "Upon_Condition_Blueprint"),
    Action_Factory_Row_Of<Reset_Fog_Of_War_Blueprint>(RESET_FOG_OF_WAR_ACTION_ID, "Reset_Fog_Of_War_Blueprint"),
};

// Every row with the maps that find them; rebuilt whenever rows are added,
// so a row found before an addition is not to be kept.
struct Factory_Table {
  // Owns the rows both maps point into. Growing or sorting this vector moves rows, which leaves
  // those pointers wrong until Index has run.
  std::vector<Action_Factory_Row> rows;
  std::unordered_map<int32_t, const Action_Factory_Row *> byKeyword;
  // Keyed by the blueprint's class, for the way back from an action to its row. Rows without a
  // type are absent here.
  std::unordered_map<std::type_index, const Action_Factory_Row *> byType;

  // The rows are copied before the body runs, so Index already finds them in their final place.
  Factory_Table() : rows(std::begin(OWN_ROWS), std::end(OWN_ROWS)) { Index(); }

  // Rebuilds both maps from nothing. It has to be the last step of any change to rows.
  void Index() {
    byKeyword.clear();
    byType.clear();
    // Taken by reference because the address of the row is stored; a copy would be gone after its
    // round.
    for (const Action_Factory_Row &row : rows) {
      // emplace keeps an entry that is already there, so of two rows with the same keyword or type
      // the earlier one in rows is found.
      byKeyword.emplace(row.keyword, &row);
      // A row without a type can still be found by its keyword.
      if (row.type != nullptr) {
        byType.emplace(*row.type, &row);
      }
    }
  }
};

Factory_Table &Table() {
  // Built on the first call and kept for the rest of the program, so every function here works on
  // the same table.
  static Factory_Table table;
  return table;
}

// Word order; a kind no word names comes after every named one.
bool Comes_Before(const Action_Factory_Row &first, const Action_Factory_Row &second) {
  const char *const firstWord = Game_Set_Keyword_Table().Get_Text(first.keyword);
  const char *const secondWord = Game_Set_Keyword_Table().Get_Text(second.keyword);
  // strcmp needs two strings, so missing words are settled first. Two rows without a word compare
  // as equal, which a sort requires of its ordering; answering true both ways round would break
  // it.
  if (firstWord == nullptr || secondWord == nullptr) {
    return firstWord != nullptr && secondWord == nullptr;
  }
  // Compares byte by byte, so a word comes before a longer one that starts with it, as "PLAY"
  // before "PLAYER".
  return std::strcmp(firstWord, secondWord) < 0;
}

}  // namespace

// The span looks straight into the table's vector. Adding rows can move or reorder them, so
// callers should ask again afterwards and not hold on to an old span.
std::span<const Action_Factory_Row> Action_Factory_Rows() { return Table().rows; }

// Copies in the rows whose keyword is still free. A keyword already in the table keeps its present
// row, so an addition cannot replace one, and nothing reports that a row was left out.
void Add_Action_Rows(const std::span<const Action_Factory_Row> rows) {
  Factory_Table &table = Table();
  for (const Action_Factory_Row &row : rows) {
    if (!table.byKeyword.contains(row.keyword)) {
      table.rows.push_back(row);
      // Marks the keyword as taken, so a repeat within the same call is skipped too: keywords 7, 7
      // and 9 add two rows. The pointer stays null for now because later additions and the sort
      // would move the row; Index fills in the real address.
      table.byKeyword.emplace(row.keyword, nullptr);
    }
  }
  // Sorts the whole table, the built-in rows included, even when nothing was added. Being stable,
  // it leaves rows that compare equal in the order they had.
  std::stable_sort(table.rows.begin(), table.rows.end(), Comes_Before);
  // Must follow the sort: until then the maps hold null for the new keywords, and the old pointers
  // may lead to other rows.
  table.Index();
}

// Null when no row has the keyword. A pointer returned here holds good until the next call of
// Add_Action_Rows.
const Action_Factory_Row *Find_Action_Row(const int32_t keyword) {
  const Factory_Table &table = Table();
  const auto found = table.byKeyword.find(keyword);
  return found == table.byKeyword.end() ? nullptr : found->second;
}

const Action_Factory_Row *Find_Action_Row_Of(const Action_Blueprint &action) {
  const Factory_Table &table = Table();
  // Action_Blueprint has virtual methods, so typeid gives the class of the actual object and not
  // the base. The match is exact: a class derived from a listed one is not found through its
  // parent's row.
  const auto found = table.byType.find(typeid(action));
  return found == table.byType.end() ? nullptr : found->second;
}
