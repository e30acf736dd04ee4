#pragma once

#include "gameset/Finder_Result_List.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Client_Side_Object;
class Definition_References;
class Object_Finder_Blueprint;
class Server_Side_Object;
class Text_File_Parser;

// One node of a finder tree: names a set of objects found from a context
// object, on the server side or on the client side. Finders append to the
// list they are given and never clear or sort it (only the chain empties
// it, when a step finds nothing). A composite finder's sub-finders stand on
// the lines directly below its own, depth first; the counts alone give the
// structure.
class Object_Finder {
 public:
  Object_Finder() = default;
  virtual ~Object_Finder() = default;
  Object_Finder(const Object_Finder &) = delete;
  Object_Finder &operator=(const Object_Finder &) = delete;

  // Builds the kind of the keyword and lets it read the rest of the current
  // line and its sub-finder lines; null for a word that is no finder kind or
  // a finder that does not parse.
  static std::unique_ptr<Object_Finder> Create_From_Keyword(int32_t keyword, Text_File_Parser &parser);

  // Reads the kind's parameters and, for kinds with sub-finders, their lines.
  virtual bool Parse(Text_File_Parser &parser) = 0;
  // True when something was found. Server-only kinds find nothing on the
  // client and the client-only kind nothing on the server.
  virtual bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const = 0;
  virtual bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const = 0;
  // Kinds that find at most one object answer here without building a list,
  // for the many equations that only measure one object: true for such a
  // kind, found then what Find would list (null for nothing); false for
  // kinds that must be asked through Find.
  virtual bool Find_Single_Server(Server_Side_Object &, Server_Side_Object *&found) const {
    found = nullptr;
    return false;
  }
  virtual bool Find_Single_Client(Client_Side_Object &, Client_Side_Object *&found) const {
    found = nullptr;
    return false;
  }
  // The one object of the context that a kind always finds, if it is such
  // a kind; asked once when a blueprint takes the finder, so that the many
  // measures of the context or its controller need no call each time.
  enum class Fixed_Object : uint8_t { NONE, CONTEXT, CONTROLLER };
  virtual Fixed_Object Finds_Fixed_Object() const { return Fixed_Object::NONE; }
  // Reads as many finder lines as the sub-finder count; on failure every
  // sub-finder read so far is deleted.
  bool Parse_Sub_Finders(Text_File_Parser &parser);
  // Rewrites the description; kinds that can stand inline in a reference
  // give texts of their own, from which interned blueprints are named.
  virtual void Describe();

  // The blueprint whose tree holds this finder, given to the whole subtree.
  void Set_Owner(Object_Finder_Blueprint *blueprint);
  Object_Finder_Blueprint *Get_Owner() const { return owner; }
  // Every sub-finder in order, with the same context and the same list.
  bool Find_All_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const;
  bool Find_All_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const;

  const std::string &Get_Description() const { return description; }
  const std::vector<std::unique_ptr<Object_Finder>> &Get_Sub_Finders() const { return subFinders; }
  // For composite finders built in code rather than read.
  void Add_Sub_Finder(std::unique_ptr<Object_Finder> finder) { subFinders.push_back(std::move(finder)); }
  // The named finders and equations this tree evaluates, directly or in a
  // sub-finder.
  virtual void Collect_References(Definition_References &references) const;

 protected:
  void Set_Description(std::string text) { description = std::move(text); }

  int32_t subFinderCount = 0;

 private:
  bool Parse_Sub_Finder_Lines(Text_File_Parser &parser);

  Object_Finder_Blueprint *owner = nullptr;
  std::vector<std::unique_ptr<Object_Finder>> subFinders;
  std::string description;
};
