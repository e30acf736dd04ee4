#pragma once

#include "core/Text_File_Parser.h"
#include "gameset/Blueprint_Mapper.h"
#include "gameset/Name_Registry.h"

#include <map>
#include <string>
#include <string_view>

enum class Second_Pass_Result { BODY_PARSED, BODY_INVALID, NAME_NOT_FOUND };

// The registry of one named blueprint kind by id and by key: the name with
// "A" to "Z" lower-cased, so names of a kind are one when they differ only
// in the case of ASCII letters. Keys order byte by byte as unsigned bytes.
template <typename T>
class Named_Blueprint_Mapper : public Blueprint_Mapper<T> {
 public:
  static void Make_Key(std::string &name) { name = To_Lower_Ascii(name); }

  // Null when no blueprint of this kind has the name.
  T *Find_By_Name(const std::string_view name) const {
    const auto found = byKey.find(To_Lower_Ascii(name));
    return found == byKey.end() ? nullptr : found->second;
  }
  // Reads a quoted name from the current line (consuming it) and finds it.
  T *Find_From_Parser(Text_File_Parser &parser) const {
    std::string name;
    parser.Read_Quoted_String(name, CONSUME);
    return Find_By_Name(name);
  }

  // Files the blueprint under its key; false when the key is taken.
  bool Add_Key(T *blueprint) {
    T *&entry = byKey[To_Lower_Ascii(blueprint->Get_Name())];
    if (entry != nullptr) {
      return false;
    }
    entry = blueprint;
    return true;
  }
  // Files the blueprint under its id and key; false, changing nothing, when
  // either is taken.
  bool Add_With_Name(T *blueprint) {
    const std::string key = To_Lower_Ascii(blueprint->Get_Name());
    const auto found = byKey.find(key);
    if (found != byKey.end() && found->second != nullptr) {
      return false;
    }
    if (this->Find_By_Id(blueprint->Get_Id()) != nullptr) {
      return false;
    }
    this->Set_Id_Entry(blueprint);
    byKey[key] = blueprint;
    return true;
  }

  // The second pass at a block or extension line of this kind: finds the
  // blueprint of the line's quoted name (read into name, as written) and
  // lets it read the body up to closingKeyword.
  Second_Pass_Result Second_Pass_Parse(Text_File_Parser &parser, const int32_t closingKeyword, std::string &name) {
    parser.Read_Quoted_String(name, CONSUME);
    T *const blueprint = Find_By_Name(name);
    if (blueprint == nullptr) {
      return Second_Pass_Result::NAME_NOT_FOUND;
    }
    parser.Begin_Block(closingKeyword);
    return blueprint->Parse_Body(parser) ? Second_Pass_Result::BODY_PARSED : Second_Pass_Result::BODY_INVALID;
  }

  void Destroy_All() {
    // The keys go first so that no lookup can meet a deleted blueprint.
    byKey.clear();
    Blueprint_Mapper<T>::Destroy_All();
  }

 private:
  std::map<std::string, T *> byKey;
};
