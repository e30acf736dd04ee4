#pragma once

#include "core/OK_Object.h"

#include <cstdint>

class Text_File_Parser;

// Every definition of the game set. Construction enters the blueprint in the
// current game set's table, whose index is its id for the life of that game
// set; destruction empties the entry, so no later blueprint takes the id.
// The valid flag starts set and a failed read clears it. A current game set
// must exist while blueprints are made and destroyed: one made without any
// has the id -1 and is invalid.
class Blueprint : public virtual OK_Object {
 public:
  Blueprint();
  virtual ~Blueprint();
  Blueprint(const Blueprint &) = delete;
  Blueprint &operator=(const Blueprint &) = delete;

  int32_t Get_Id() const { return id; }

  // The kind, for messages.
  virtual const char *Get_Type_Name() const { return "Not Defined"; }
  // Once every file's blocks exist.
  virtual void After_First_Pass() {}
  // The third pass, for the blueprints that ask for it.
  virtual bool Needs_Late_Resolve() const { return false; }
  virtual void Late_Resolve() {}
  // Reads the current line when it holds one of the blueprint's own
  // keywords; false for a word it does not know. Errors clear the valid flag.
  virtual bool Parse_Keyword(Text_File_Parser &parser);

  // Offers every keyword line up to the end of the block (whose closing word
  // the caller has pushed) to Parse_Keyword and closes the block. A file
  // that ends inside the block leaves the blueprint invalid. Returns the
  // valid flag.
  bool Parse_Body(Text_File_Parser &parser);

 private:
  int32_t id = -1;
};
