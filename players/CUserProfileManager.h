#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class Client_Player;
class Game_file_manager;
class User_Profile;

// The one owner of every player profile on this machine and of the choice
// of the current one. Main thread only.
class CUserProfileManager {
 public:
  // The longest profile name, in characters.
  static constexpr size_t MAX_NAME_LENGTH = 40;
  // How many names a profile that does not load may be set aside under:
  // NAME.usr.bad, NAME.usr.bad2 and so on.
  static constexpr int32_t MAX_SET_ASIDE_NAMES = 100;
  // The levels every new profile starts with, under the "Tutorial" campaign.
  static constexpr const wchar_t *TUTORIAL_LEVELS[] = {L"Basic Economy.lvl", L"Advanced Economy.lvl",
                                                      L"Basic Military.lvl", L"Advanced Military.lvl"};

  using Iterator = size_t;

  // files: the saved area of the profiles, which must outlive the manager.
  // Holds no profiles until load_all_profiles.
  explicit CUserProfileManager(Game_file_manager &files);
  virtual ~CUserProfileManager();
  CUserProfileManager(const CUserProfileManager &) = delete;
  CUserProfileManager &operator=(const CUserProfileManager &) = delete;

  // The process's manager, made and loaded on first use over the process's
  // file manager; null while no file manager has been started.
  static CUserProfileManager *GetInstance();
  // Deletes the process's manager with its profiles, and the current campaign.
  static void ReleaseInstance();
  // The current profile of the process's manager, which this does not make:
  // null while nobody has asked for the manager or no profile is current.
  static User_Profile *Current_Profile_If_Any();
  // The server's copy of the local player's user object (message 121) goes
  // into the current profile's user state file; nothing without a current
  // profile bound to that player.
  static void Store_User_State(const Client_Player *player, std::span<const uint8_t> bytes);
  // The server saved the game (message 148): the current profile is saved
  // with it, so that what the game unlocked stays with the save.
  static void Save_Current_Profile();

  // Loads every "users\\*.usr", in name order. A file that does not load is
  // renamed with ".bad" added and left out; when no such name is free it
  // stays where it is, untouched, and its name is taken. A profile whose
  // name no player could have typed (see Is_Acceptable_Name), or that
  // another profile has, is listed under its file's name, or when that
  // cannot be either, left out and kept like a file that does not load;
  // each with a warning. With no profile
  // loaded, makes the default one, named by the text of
  // PROFILE_DEFAULT_PLAYER, or that text and a number when its file is one
  // that stayed.
  void load_all_profiles();

  // Iteration in list order; null at the end.
  User_Profile *GetFirstProfile(Iterator &iterator) const;
  User_Profile *GetNextProfile(Iterator &iterator) const;

  // The first profile of exactly that name becomes current and is returned;
  // with none, nothing changes and null is returned.
  User_Profile *SetCurrentProfile(const std::wstring &name);
  User_Profile *GetCurrentProfile() const { return currentProfile; }

  // Makes, saves and appends a profile with a new GUID and the tutorial
  // levels unlocked, which becomes the current campaign. True on failure,
  // which a box has reported: a name in use, a name that is no file name
  // (see Is_Acceptable_Name) or one differing only in letter case from a
  // profile's, or a failed save. The current profile stays.
  bool CreateProfile(const std::wstring &name);
  // Removes the first profile of exactly that name and deletes its file; when
  // it was current, no profile and no campaign are current afterwards. True
  // when no profile has that name.
  bool DeleteProfile(const std::wstring &name);

  // Whether the name can be the stem of a file in the profile folder: 1 to
  // MAX_NAME_LENGTH characters, only characters a name may hold
  // (Is_Name_Character), no '\\', '/', ':', '"' and no "..".
  static bool Is_Acceptable_Name(const std::wstring &name);

  // The profile files kept as they are and not listed: ones that did not
  // load and could not be set aside, and ones with no name to be listed by.
  const std::vector<std::wstring> &Kept_Unreadable_Files() const { return keptUnreadableFiles; }
  // A profile file that did not load, under its old and new names in the
  // saved area.
  struct Set_Aside_File {
    std::wstring fileName;
    std::wstring keptAs;
  };
  // Those set aside since the last call, which the player is to be told of.
  std::vector<Set_Aside_File> Take_Set_Aside_Files() { return std::exchange(setAsideFiles, {}); }

 private:
  void List_Loaded_Profiles(std::vector<std::unique_ptr<User_Profile>> loaded);
  bool Is_Name_Taken_In_Other_Case(const std::wstring &name) const;
  bool Is_File_Of_Kept_Unreadable_Profile(const std::wstring &name) const;
  bool Set_Aside_Unreadable_File(const std::wstring &fileName);
  std::wstring Free_Default_Name(const std::wstring &name) const;

  Game_file_manager &files;
  std::vector<std::unique_ptr<User_Profile>> profiles;
  User_Profile *currentProfile = nullptr;
  std::vector<std::wstring> keptUnreadableFiles;
  std::vector<Set_Aside_File> setAsideFiles;
};
