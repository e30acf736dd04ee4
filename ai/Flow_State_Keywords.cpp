/*
 * Pairs each number of Flow_State_Keyword with its word in a saved state, so that the nodes' Load
 * and Save work with numbers while the file holds text.
 */
#include "ai/Flow_State_Keywords.h"

#include "core/Keyword_Table.h"

const Keyword_Table &Flow_State_Keywords() {
  // Built at the first call and shared by later ones. A new state word needs both its constant and
  // a row here.
  static const Keyword_Table table = {
      {Flow_State_Keyword::RESET, "RESET"},
      {Flow_State_Keyword::EXHAUSTED, "EXHAUSTED"},
      {Flow_State_Keyword::LOOP, "LOOP"},
      {Flow_State_Keyword::END_LOOP, "END_LOOP"},
      {Flow_State_Keyword::CHOOSE_AT_RANDOM, "CHOOSE_AT_RANDOM"},
      {Flow_State_Keyword::END_CHOOSE_AT_RANDOM, "END_CHOOSE_AT_RANDOM"},
      {Flow_State_Keyword::SELECTOR, "SELECTOR"},
      {Flow_State_Keyword::END_SELECTOR, "END_SELECTOR"},
      {Flow_State_Keyword::WAIT_FOR, "WAIT_FOR"},
      {Flow_State_Keyword::WAIT_UNTIL, "WAIT_UNTIL"},
      {Flow_State_Keyword::IF, "IF"},
      {Flow_State_Keyword::END_IF, "END_IF"},
      {Flow_State_Keyword::ELSE, "ELSE"},
      {Flow_State_Keyword::END_ELSE, "END_ELSE"},
      {Flow_State_Keyword::SELECTED_INDEX, "SELECTED_INDEX"},
  };
  return table;
}
