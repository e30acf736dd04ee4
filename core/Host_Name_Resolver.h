#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Turns the game's file names (relative, backslash-separated, any letter
// case) into host paths relative to one directory, spelling every component
// that exists as it is spelled on disk. Components are compared blind to
// ASCII case; an exact spelling wins. Directory listings are cached and read
// again when a name is not found in them or no longer exists.
class Host_Name_Resolver {
 public:
  explicit Host_Name_Resolver(int directoryDescriptor);

  // UTF-8 host path with '/' separators ("." for the directory itself);
  // components not on disk keep the spelling given. False when the name
  // would leave the directory (a ".." component) or cannot be a host name.
  bool Resolve(std::wstring_view name, std::string &hostPath);
  // The game name's components, without empty and "." ones; false on ".."
  // and on a NUL inside a component.
  static bool Split(std::wstring_view name, std::vector<std::string> &components);
  // Every entry of a directory given by its host path, sorted, without "."
  // and ".."; empty when it cannot be listed.
  static std::vector<std::string> List_Directory(int directoryDescriptor, const std::string &hostPath);

 private:
  std::string Resolve_Component(const std::string &directory, const std::string &component);
  bool Exists(const std::string &hostPath) const;
  const std::string *Find_In_Listing(const std::string &directory, const std::string &component, bool reread);

  int directoryDescriptor;
  std::unordered_map<std::string, std::vector<std::string>> listings;
};
