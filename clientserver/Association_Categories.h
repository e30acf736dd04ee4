#pragma once

#include <cstdint>
#include <string>

// What the object bases need to know of the game set's associate
// categories: how many there are (the range of a category index on the wire)
// and the safe-reference reason under which each category's members are
// held. The game set provides the implementation and installs it; without
// one there are no categories and no association can be made.
class Association_Categories {
 public:
  virtual ~Association_Categories() = default;

  virtual int32_t Count() const = 0;
  // -1 for an index that names no category.
  virtual int32_t Reason_Id(int32_t category) const = 0;
  // Empty for an index that names no category, and where categories are
  // known only by number.
  virtual std::string Name(int32_t) const { return std::string(); }
  // Members of a SERVER_ONLY category never reach the clients.
  virtual bool Is_Server_Only(int32_t) const { return false; }

  static void Install(const Association_Categories *categories);
  static bool Is_Installed();
  static int32_t Installed_Count();
  static int32_t Installed_Reason_Id(int32_t category);
  static std::string Installed_Name(int32_t category);
  static bool Installed_Is_Server_Only(int32_t category);
  // -1 when no category has the reason, or exactly the name.
  static int32_t Installed_Find_By_Reason(int32_t reasonId);
  static int32_t Installed_Find_By_Name(const std::string &name);
};
