/*
 * Reads and holds one variant of a physical object kind: its folder, its scale and its appearances
 * keyed by tag. A subtype is either parsed from a block or built from a bare name, and both ways
 * aim to leave it with at least one appearance, or else with OK set to false so that the owning
 * kind rejects it. Lookups then go by tag, with tag 0 as the default look.
 */
#include "gameset/Physical_Subtype_Blueprint.h"

#include "core/Lcg_Random.h"
#include "core/Text_File_Parser.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Physical_Object_Blueprint.h"

// The folder must be complete before the body is read, since appearances are built with a
// reference to this unfinished subtype. The parent is held by reference and must outlive it.
Physical_Subtype_Blueprint::Physical_Subtype_Blueprint(Text_File_Parser &parser, Physical_Object_Blueprint &parent)
    : Named_Blueprint(parser), owner(parent), folder(parent.Get_Entity_Folder()) {
  std::string subFolder;
  parser.Read_Quoted_String(subFolder, CONSUME);
  folder += subFolder;
  // The closing keyword has to be set before Parse_Body starts reading.
  parser.Begin_Block(GSK_END_PHYSICAL_SUBTYPE);
  Parse_Body(parser);
}

// Used when there is no block to read: the folder is the parent's, unchanged, and the one
// appearance has tag 0.
Physical_Subtype_Blueprint::Physical_Subtype_Blueprint(const std::string &name, Physical_Object_Blueprint &parent)
    : Named_Blueprint(name), owner(parent), folder(parent.Get_Entity_Folder()) {
  if (!Make_Default_Appearance()) {
    OK = false;
  }
}

Physical_Subtype_Blueprint::~Physical_Subtype_Blueprint() = default;

bool Physical_Subtype_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_SCALE_APPEARANCE:
      scaled = true;
      parser.Read_Vec3(scale, CONSUME);
      return true;
    case GSK_VARY_X_SCALE:
      Parse_Vary_Scale(parser, minimum.x, maximum.x);
      return true;
    case GSK_VARY_Y_SCALE:
      Parse_Vary_Scale(parser, minimum.y, maximum.y);
      return true;
    case GSK_VARY_Z_SCALE:
      Parse_Vary_Scale(parser, minimum.z, maximum.z);
      return true;
    case GSK_APPEARANCE:
      Parse_Appearance(parser);
      return true;
    case END_OF_BLOCK:
      // Also covers a block whose appearances were all dropped.
      if (appearances.empty() && !Make_Default_Appearance()) {
        OK = false;
      }
      // Leaves the switch instead of returning, so the sound map and the base class get to see the
      // end of the block too.
      break;
    default:
      break;
  }
  if (soundMap.Parse_Keyword(parser, *this)) {
    return true;
  }
  return Named_Blueprint::Parse_Keyword(parser);
}

void Physical_Subtype_Blueprint::Parse_Vary_Scale(Text_File_Parser &parser, float &low, float &high) {
  varied = true;
  parser.Read_Float(low, CONSUME);
  parser.Read_Float(high, CONSUME);
}

void Physical_Subtype_Blueprint::Parse_Appearance(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  const int32_t tag = Game_Set::Appearance_Tags.Find(name, true);
  // An undeclared tag or a second block for a tag is passed over whole.
  if (tag < 0 || appearances.count(tag) != 0) {
    parser.Skip_To_Keyword(GSK_END_APPEARANCE);
    return;
  }
  auto appearance = std::make_unique<Appearance_Blueprint>(tag, parser, *this);
  // A failed appearance leaves its tag free, so a later block for the same tag can still fill it.
  if (appearance->OK) {
    appearances[tag] = std::move(appearance);
  }
}

bool Physical_Subtype_Blueprint::Make_Default_Appearance() {
  auto appearance = std::make_unique<Appearance_Blueprint>(0, *this);
  if (!appearance->OK) {
    return false;
  }
  appearances[0] = std::move(appearance);
  return true;
}

const Appearance_Blueprint *Physical_Subtype_Blueprint::Find_Appearance(const int32_t appearanceTag) const {
  const auto found = appearances.find(appearanceTag);
  return found == appearances.end() ? nullptr : found->second.get();
}

const Appearance_Blueprint *Physical_Subtype_Blueprint::Get_Default_Appearance() const {
  if (appearances.empty()) {
    return nullptr;
  }
  // Tag 0 wins when present and costs no draw. Otherwise each call picks afresh, so two calls may
  // return different looks.
  const Appearance_Blueprint *const byDefault = Find_Appearance(0);
  if (byDefault != nullptr) {
    return byDefault;
  }
  const size_t count = appearances.size();
  size_t n = static_cast<size_t>(Global_Random.Next_Float() * static_cast<float>(count));
  // Float rounding may reach the count itself.
  n = n < count ? n : count - 1;
  auto entry = appearances.begin();
  std::advance(entry, static_cast<std::ptrdiff_t>(n));
  return entry->second.get();
}

// Multiplies into the caller's vector, so the subtype's scale comes on top of what is already
// there.
void Physical_Subtype_Blueprint::Apply_Scale(Vec3<float> &vector) const {
  if (scaled) {
    vector.x *= scale.x;
    vector.y *= scale.y;
    vector.z *= scale.z;
  }
  if (varied) {
    // Drawn in the order z, y, x, as in Physical_Object_Blueprint::Compute_Object_Scale. Bounds of
    // 0.8 and 1.2 with a draw of 0.25 give a factor of 0.9.
    const float drawZ = Global_Random.Next_Float();
    const float drawY = Global_Random.Next_Float();
    const float drawX = Global_Random.Next_Float();
    vector.z *= minimum.z + drawZ * (maximum.z - minimum.z);
    vector.y *= minimum.y + drawY * (maximum.y - minimum.y);
    vector.x *= minimum.x + drawX * (maximum.x - minimum.x);
  }
}
