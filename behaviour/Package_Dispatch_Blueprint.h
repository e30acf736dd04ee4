#pragma once

#include "gameset/Action_Blueprint.h"

class Object_Finder_Blueprint;
class Package_Blueprint;
class Text_File_Parser;

// SEND_PACKAGE "package" finder: fills one package from the definition,
// sent by the script's object, and hands that same package to every object
// found.
class Package_Dispatch_Blueprint : public Action_Blueprint {
 public:
  // Invalid without a package definition of that name (any case) or a
  // finder.
  explicit Package_Dispatch_Blueprint(Text_File_Parser &parser);

  void Execute(Server_Side_Object *context) override;

  const Package_Blueprint *Get_Package() const { return package; }
  const Object_Finder_Blueprint *Get_Finder() const { return finder; }

 private:
  const Package_Blueprint *package = nullptr;
  const Object_Finder_Blueprint *finder = nullptr;
};
