#pragma once

#include <string>
#include <vector>

// The "--data DIR" option that the commands reading game data share. DIR is
// the folder holding "data.pmp", "saved" and "data_used"; without the option
// the bundled demo data built beside the tools is used.
struct Qvtool_Data_Option {
  std::string folder;
  // The arguments without "--data DIR", in their order.
  std::vector<std::string> rest;
};

// False when "--data" has no folder after it.
bool Take_Data_Option(const std::vector<std::string> &arguments, Qvtool_Data_Option &option);

// Starts the process's file manager over the folder; on failure prints why,
// prefixed by the command's name, and returns false.
bool Mount_Data_Option(const Qvtool_Data_Option &option, const char *commandName);
