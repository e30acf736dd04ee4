#pragma once

#include "core/CStringTable.h"

// The process's string table (Global_String_Table), under the name the
// front end's first screens were written against.
CStringTable &Language_Strings();
