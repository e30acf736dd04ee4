/*
 * Builds the violation text for a holder asked to release something it does not know, shows it,
 * and answers false so that an override can return the call's result directly as its refusal.
 */
#include "core/Safe_Referencer.h"

#include "core/Safe_Reference_Reason_Table.h"
#include "core/Safe_Reference_Violation_Box.h"
#include "core/Text_Encoding.h"

#include <cstdio>

bool Safe_Referencer::Report_Unknown_Safe_Reference(const int32_t reason) {
  char text[1024];
  // snprintf cuts a text that is too long for the buffer and still ends it with a zero.
  std::snprintf(text, sizeof(text),
                "Safe Referencer did not release Safe Reference when requested to do so.\n"
                "Reason for reference - '%s'\n"
                "You MUST overload Release_Safe_Reference() and release Safe References when "
                "requested to do so!\n"
                "Assert follows - check call stack. More information may follow (if Safe "
                "Reference Target is destructing)!\n",
                Safe_Reference_Reason_Table::Get_Name(reason));
  Show_Safe_Reference_Violation(L"Safe Reference Violation", Ansi_To_Wide(text));
  return false;
}
