#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Registry;
}

// The game's own settings in the settings store under the game's key: the
// sound switches and volumes and the network host settings
// as live numeric fields, and the names last chosen in the menus as texts
// read and written on demand. Screens change a field and write it with
// WriteNumber in the same step; other code reads the fields and never the
// store. Every write is saved at once, as the system's settings would be;
// a store that cannot be saved keeps the change for this run only.
class CQvRegistryObj {
 public:
  static constexpr const char *KEY = "Software\\Pelmarsh\\Quellvane";
  static constexpr const char *NETWORK = "Network";
  // Callers' text buffers hold 260 characters with the terminator.
  static constexpr size_t TEXT_LENGTH_MAX = 259;

  // The process's settings over the shared store, made on first use; the
  // program makes them before anything else.
  static CQvRegistryObj &Get();

  // Reads every numeric setting; each missing one is created with its
  // default. The store (borrowed) must outlive the object.
  explicit CQvRegistryObj(platform::Registry &store);
  virtual ~CQvRegistryObj();
  CQvRegistryObj(const CQvRegistryObj &) = delete;
  CQvRegistryObj &operator=(const CQvRegistryObj &) = delete;

  // The value into value; a value that cannot be read is created with
  // value's current content. A decimal text is read as its number; a
  // value of another type is first kept as "NAME (kept)" and named in a
  // warning on standard error.
  void ReadNumber(const std::string &subkey, const std::string &name, int32_t &value);
  void WriteNumber(const std::string &subkey, const std::string &name, int32_t value);
  // 0 with the stored text (at most TEXT_LENGTH_MAX characters), a plain
  // string value included (stored again as bytes); -1 with an empty text
  // when the value did not exist, which is then created empty (a number
  // there is kept aside as ReadNumber keeps one).
  int32_t ReadString(const std::string &subkey, const std::string &name, std::wstring &text);
  // Stored as UTF-16LE bytes without a terminator.
  void WriteString(const std::string &subkey, const std::string &name, const std::wstring &text);

  // "" addresses the key itself; a subkey is appended after a backslash
  // unless it begins with one.
  static std::string Key_Path(const std::string &subkey);

  // Volumes in hundredths of a decibel, -10000 .. 0.
  int32_t fxVolume = -1000;
  int32_t musicVolume = -1000;
  int32_t play3DSound = 1;
  int32_t playSounds = 1;
  int32_t playMusic = 1;
  int32_t dedicated = 0;
  // The player count of a hosted game less one.
  int32_t maxPlayers = 2;

 private:
  void Save();
  void Keep_Aside(const std::string &subkey, const std::string &name, const char *wanted);

  platform::Registry &store;
};
