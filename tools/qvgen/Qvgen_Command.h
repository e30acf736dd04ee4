#pragma once

#include "tools/command/Tool_Command.h"

// A qvgen command's file defines a static Qvgen_Command_Registration.
using Qvgen_Command_Registration = Tool_Command_Registration;
