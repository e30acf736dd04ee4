#pragma once

#include "gameset/Blueprint.h"
#include "gameset/GS_Compliant_Animation_Set.h"

#include <cstdint>
#include <string>

class Animation_resource;
class Physical_Subtype_Blueprint;

// One look of a physical subtype, chosen by appearance tag, with the
// animations it plays. Its files load while the game set loads.
class Appearance_Blueprint : public Blueprint {
 public:
  // Reads an APPEARANCE block, whose opening line has been read.
  Appearance_Blueprint(int32_t tag, Text_File_Parser &parser, Physical_Subtype_Blueprint &owner);
  // The look made of every animation file in the subtype's own folder.
  Appearance_Blueprint(int32_t tag, Physical_Subtype_Blueprint &owner);

  const char *Get_Type_Name() const override { return "Appearance"; }
  // The three LOAD_ANIMATIONS_FROM words.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  int32_t Get_Tag() const { return tag; }
  Physical_Subtype_Blueprint &Get_Owner() const { return owner; }
  // Itself for its own tag, else the subtype's appearance for the tag.
  const Appearance_Blueprint *Find_By_Tag(int32_t appearanceTag) const;
  Animation_resource *Find_Animation(const uint8_t animationTag) const {
    return animations.Find_Animation(animationTag);
  }
  Animation_resource *Get_Animation_Or_Default(const uint8_t animationTag) const {
    return animations.Get_Animation_Or_Default(animationTag);
  }
  const Animation_Set &Get_Animations() const { return animations; }

 private:
  void Load_Animations_From(Text_File_Parser &parser, const std::string &baseFolder);

  GS_Compliant_Animation_Set animations;
  int32_t tag;
  Physical_Subtype_Blueprint &owner;
};
