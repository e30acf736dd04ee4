#pragma once

#include "tools/command/Tool_Command.h"

// A qvtool command's file defines a static Qvtool_Command_Registration.
using Qvtool_Command_Registration = Tool_Command_Registration;
