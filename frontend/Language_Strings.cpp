/*
 * Returns the global table by reference, so both names share one content.
 */
#include "frontend/Language_Strings.h"

CStringTable &Language_Strings() { return Global_String_Table(); }
