/*
 * Prints the indented body of a command beneath its line in a game-set listing, and nothing for a
 * blueprint of another type. Print_Command_Body casts the blueprint once, then walks from class
 * and flags through bitmaps, conditions and cursor to the sequence sizes. Optional parts are left
 * out when absent, while a missing value on a line that is printed anyway shows as "-". The
 * helpers write straight to standard output, so the order of the calls is the order of the
 * listing.
 */
#include "tools/qvtool/Command_Body_Listing.h"

#include "core/Text_Encoding.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Condition_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Language_String_Blueprint.h"
#include "gameset/Manifestor_Blueprint.h"
#include "gameset/Named_Blueprint.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A null name must not reach printf's %s, so it becomes "-" here.
const char *Body_Listing_Class_Word(const Order_Class_Type type) {
  const char *const name = Order_Class_Type_Name(type);
  return name != nullptr ? name : "-";
}

// Game-set text is ANSI; the terminal takes UTF-8.
std::string Quoted(const std::string &ansi) { return "\"" + Wide_To_Utf8(Ansi_To_Wide(ansi)) + "\""; }

// Writes one line for a whole list: label "wait" with entries A and B gives wait "A" "B". An empty
// list leaves no line at all. Entries are dereferenced unchecked, so the list must hold no null
// pointers.
template <typename T>
void Body_Listing_Print_Names(const char *label, const std::vector<const T *> &list) {
  if (list.empty()) {
    return;
  }
  std::printf("      %s", label);
  for (const T *const entry : list) {
    std::printf(" %s", Quoted(entry->Get_Name()).c_str());
  }
  std::printf("\n");
}

// Adds to a line the caller has opened and will end; an empty name adds nothing.
void Print_Bitmap(const char *label, const std::string &name) {
  if (!name.empty()) {
    std::printf(" %s %s", label, Quoted(name).c_str());
  }
}

}  // namespace

void Print_Command_Body(const Blueprint &blueprint) {
  const Command_Blueprint *const command = dynamic_cast<const Command_Blueprint *>(&blueprint);
  if (command == nullptr) {
    return;
  }
  std::printf("      class %s formation %s\n", Body_Listing_Class_Word(command->Get_Class_Type()),
              Command_Blueprint::Formation_Type_Word(command->Get_Formation_Type()));
  std::printf("      flags %s\n", command->Describe_Flags().c_str());
  // The string made by Quoted lives until the end of the full printf call, so its c_str() stays
  // valid inside the conditional expression.
  std::printf("      order %s mode %s\n",
              command->Get_Order() != nullptr ? Quoted(command->Get_Order()->Get_Name()).c_str() : "-",
              Command_Blueprint::Assignment_Mode_Word(command->Get_Order_Assignment_Mode()));
  // The name is reached by a cast to Named_Blueprint at run time; an object that is not one still
  // gets its line, with "-".
  if (const Manifestor_Blueprint *const stampdown = command->Get_Stampdown_Object()) {
    const Named_Blueprint *const named = dynamic_cast<const Named_Blueprint *>(stampdown);
    std::printf("      stampdown %s\n", named != nullptr ? Quoted(named->Get_Name()).c_str() : "-");
  }
  // The flag alone decides this line, so a button without any bitmap names still prints the bare
  // word "bitmaps".
  if (command->Has_Flag(Command_Blueprint::HAS_BUTTON)) {
    std::printf("      bitmaps");
    Print_Bitmap("available", command->Get_Available_Bitmap());
    Print_Bitmap("impossible", command->Get_Impossible_Bitmap());
    Print_Bitmap("wait", command->Get_Wait_Bitmap());
    Print_Bitmap("highlighted", command->Get_Highlighted_Bitmap());
    Print_Bitmap("depressed", command->Get_Depressed_Bitmap());
    std::printf("\n");
  }
  Body_Listing_Print_Names("icon conditions", command->Get_Icon_Conditions());
  if (command->Get_Display_Value_Count() > 0) {
    std::printf("      display values %zu\n", command->Get_Display_Value_Count());
  }
  Body_Listing_Print_Names("impossible", command->Get_Impossible_Conditions());
  Body_Listing_Print_Names("wait", command->Get_Wait_Conditions());
  Body_Listing_Print_Names("warning", command->Get_Warning_Conditions());
  if (command->Offers_Cursor()) {
    std::printf("      cursor %s conditional %zu\n",
                command->Get_Cursor_File_Name().empty() ? "-" : Quoted(command->Get_Cursor_File_Name()).c_str(),
                command->Get_Conditional_Cursor_Count());
  }
  Body_Listing_Print_Names("cursor conditions", command->Get_Cursor_Conditions());
  if (const Language_String_Blueprint *const hint = command->Get_Hint()) {
    std::printf("      hint %s\n", hint->Get_Key().c_str());
  }
  // Eight hex digits with leading zeros keep the width fixed: 0x00FF8000 prints as 00FF8000.
  if (command->Get_Progress_Bar_Colour().has_value()) {
    std::printf("      progress bar colour %08X\n", static_cast<unsigned>(command->Get_Progress_Bar_Colour()->argb));
  }
  std::printf("      sequences start %zu post-order %zu\n", command->Get_Start_Sequence().Size(),
              command->Get_Post_Order_Sequence().Size());
}
