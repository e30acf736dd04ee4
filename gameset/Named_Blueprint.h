#pragma once

#include "gameset/Blueprint.h"

#include <string>

// A blueprint with the name under which the game set writes it (kept as
// written; registries compare it without ASCII case) and a tooltip key.
class Named_Blueprint : public Blueprint {
 public:
  // Reads the quoted name of the block line; an empty or missing name
  // leaves the blueprint invalid.
  explicit Named_Blueprint(Text_File_Parser &parser);
  // For blueprints made in code; an empty name leaves it invalid.
  explicit Named_Blueprint(const std::string &name);
  // Named "Unnamed <id>".
  Named_Blueprint();

  const std::string &Get_Name() const { return name; }
  const std::string &Get_Tooltip_Key() const { return tooltipKey; }

  // BLUEPRINT_TOOLTIP and the key word.
  bool Parse_Keyword(Text_File_Parser &parser) override;

 private:
  void Check_Name();

  std::string name;
  std::string tooltipKey;
};
