/*
 * Keeps the declared associate categories in parallel lists, where one index gives the name,
 * visibility, reason id and colour. A map leads back from a reason id to that index.
 * Parse_Declaration adds to all of them together, and the getters check the index against the
 * number of names.
 */
#include "gameset/Associate_Category_Registry.h"

#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_File_Parser.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Parse_Colour.h"

#include <string>

void Associate_Category_Registry::Parse_Declaration(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  const int32_t index = names.Add(name);
  const int32_t reasonId = Safe_Reference_Reason_Table::Register("Associate - " + name);
  indexByReason[reasonId] = index;
  reasonIds.push_back(reasonId);

  int32_t word = parser.Read_Keyword(CONSUME);
  const int32_t visibility = Visibility_From_Keyword(word);
  // The visibility is optional, so the first word may already be the colour. Only when it was a
  // visibility is another word read.
  if (visibility != Item_Declaration_Registry::NOT_GIVEN) {
    visibilities.push_back(visibility);
    word = parser.Read_Keyword(CONSUME);
  } else {
    // An entry is added even when no visibility was given, or later categories would read their
    // neighbour's.
    visibilities.push_back(Item_Declaration_Registry::SERVER_ONLY);
  }
  Colour colour;
  Parse_Colour_Word(word, parser, colour);
  colours.push_back(colour);
}

int32_t Associate_Category_Registry::Get_Visibility(const int32_t index) {
  return Valid(index) ? visibilities[static_cast<size_t>(index)] : Item_Declaration_Registry::NOT_GIVEN;
}

int32_t Associate_Category_Registry::Get_Reason_Id(const int32_t index) {
  return Valid(index) ? reasonIds[static_cast<size_t>(index)] : -1;
}

int32_t Associate_Category_Registry::Find_By_Reason_Id(const int32_t reasonId) {
  const auto found = indexByReason.find(reasonId);
  return found == indexByReason.end() ? -1 : found->second;
}

Colour Associate_Category_Registry::Get_Colour(const int32_t index) {
  return Valid(index) ? colours[static_cast<size_t>(index)] : Colour::Black;
}

void Associate_Category_Registry::Clear() {
  // All five are emptied together, as an index is only good while they agree.
  names.Clear();
  visibilities.clear();
  reasonIds.clear();
  colours.clear();
  indexByReason.clear();
}
