#include "players/CUserProfileManager.h"

#include "core/CStringTable.h"
#include "core/Character_Kinds.h"
#include "core/Diagnostic_Trace.h"
#include "core/File_search.h"
#include "core/Game_file_manager.h"
#include "core/Printable_Text.h"
#include "core/Text_Encoding.h"
#include "players/Campaign.h"
#include "players/Profile_Message_Box.h"
#include "players/User_Profile.h"

#include <uuid/uuid.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <set>

namespace {

std::unique_ptr<CUserProfileManager> &Instance() {
  static std::unique_ptr<CUserProfileManager> instance;
  return instance;
}

std::wstring Lower_Case(const std::wstring &text) {
  std::wstring lower = text;
  for (wchar_t &c : lower) {
    c = static_cast<wchar_t>(std::towlower(c));
  }
  return lower;
}

// A random GUID; its sixteen bytes fill the fields in the order they are written.
User_Profile::Guid New_Guid() {
  uuid_t bytes;
  uuid_generate(bytes);
  User_Profile::Guid guid;
  guid.Data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  guid.Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  guid.Data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  std::copy(bytes + 8, bytes + 16, guid.Data4.begin());
  return guid;
}

// How many numbered names the default profile may try when its own name's
// file is a broken profile that had to stay.
constexpr int32_t MAX_DEFAULT_NAMES = 100;

std::wstring Profile_File_Name(const std::wstring &name) { return L"users\\" + name + L".usr"; }

// "users\\NAME.usr" gives NAME.
std::wstring File_Stem(const std::wstring &fileName) {
  std::wstring stem = fileName.substr(fileName.rfind(L'\\') + 1);
  constexpr size_t EXTENSION_LENGTH = 4;
  if (stem.size() >= EXTENSION_LENGTH && Lower_Case(stem.substr(stem.size() - EXTENSION_LENGTH)) == L".usr") {
    stem.resize(stem.size() - EXTENSION_LENGTH);
  }
  return stem;
}

}  // namespace

CUserProfileManager::CUserProfileManager(Game_file_manager &files) : files(files) {}

CUserProfileManager::~CUserProfileManager() = default;

CUserProfileManager *CUserProfileManager::GetInstance() {
  std::unique_ptr<CUserProfileManager> &instance = Instance();
  if (instance == nullptr) {
    Game_file_manager *const fileManager = Game_file_manager::Get();
    if (fileManager == nullptr) {
      return nullptr;
    }
    instance = std::make_unique<CUserProfileManager>(*fileManager);
    instance->load_all_profiles();
  }
  return instance.get();
}

User_Profile *CUserProfileManager::Current_Profile_If_Any() {
  const std::unique_ptr<CUserProfileManager> &instance = Instance();
  return instance != nullptr ? instance->currentProfile : nullptr;
}

void CUserProfileManager::Store_User_State(const Client_Player *const player, const std::span<const uint8_t> bytes) {
  if (User_Profile *const profile = Current_Profile_If_Any()) {
    profile->store_user_blob(player, bytes);
  }
}

void CUserProfileManager::Save_Current_Profile() {
  if (User_Profile *const profile = Current_Profile_If_Any()) {
    profile->Save();
  }
}

void CUserProfileManager::ReleaseInstance() {
  Instance().reset();
  Campaign::Set_Current(nullptr);
}

void CUserProfileManager::load_all_profiles() {
  std::vector<std::wstring> found;
  if (const std::unique_ptr<File_search> search = files.Find_Files(L"users\\*.usr", false, true, false)) {
    for (const wchar_t *leaf = search->Next(false, nullptr); leaf != nullptr; leaf = search->Next(false, nullptr)) {
      found.emplace_back(leaf);
    }
  }
  // Listings come in no fixed order; the profiles' order must not change
  // from one start to the next.
  std::sort(found.begin(), found.end());
  std::vector<std::unique_ptr<User_Profile>> loaded;
  for (const std::wstring &leaf : found) {
    const std::wstring fileName = L"users\\" + leaf;
    auto profile = std::make_unique<User_Profile>(files);
    if (profile->read_profile_file(fileName)) {
      if (!Set_Aside_Unreadable_File(fileName)) {
        Diagnostic_Trace("Profile \"%s\" does not load and cannot be set aside: it is kept as it is\n",
                         Printable_Utf8(fileName).c_str());
        keptUnreadableFiles.push_back(fileName);
      }
    } else {
      loaded.push_back(std::move(profile));
    }
  }
  List_Loaded_Profiles(std::move(loaded));
  if (!profiles.empty()) {
    return;
  }
  const std::wstring defaultName = Global_String_Table().LookupNarrow("PROFILE_DEFAULT_PLAYER");
  const std::wstring name = Free_Default_Name(defaultName);
  if (name != defaultName) {
    Diagnostic_Trace("The default profile is named \"%s\": \"%s\" is a kept profile that does not load\n",
                     Printable_Utf8(name).c_str(), Printable_Utf8(Profile_File_Name(defaultName)).c_str());
  }
  if (name.empty() || CreateProfile(name)) {
    Show_Profile_Message_Box_Keys("PROFILE_WINDOW", "PROFILE_FAILED_TO_CREATE_DEFAULT");
  }
}

// A name read from a file is listed as it is only when a player could have
// typed it, and no listed profile has it in any letter case: two such
// profiles would be chosen by one name and share one user state file. The
// profile whose file is named after the name has the first claim to it, that
// being the file a profile of the name is saved to; the others claim theirs
// in file order. A profile that cannot have its own name is listed under its
// file's, where that name is free and one a player could have typed, and is
// otherwise left out, its file kept as it is.
void CUserProfileManager::List_Loaded_Profiles(std::vector<std::unique_ptr<User_Profile>> loaded) {
  std::vector<bool> listed(loaded.size(), false);
  std::set<std::wstring> taken;
  const auto claim = [&taken](const std::wstring &name) {
    return Is_Acceptable_Name(name) && taken.insert(Lower_Case(name)).second;
  };
  for (size_t i = 0; i < loaded.size(); ++i) {
    const std::wstring &name = loaded[i]->Get_Name();
    listed[i] = Lower_Case(name) == Lower_Case(File_Stem(loaded[i]->Get_File_Name())) && claim(name);
  }
  for (size_t i = 0; i < loaded.size(); ++i) {
    User_Profile &profile = *loaded[i];
    if (listed[i] || claim(profile.Get_Name())) {
      listed[i] = true;
      continue;
    }
    const std::wstring stem = File_Stem(profile.Get_File_Name());
    if (claim(stem)) {
      std::fprintf(stderr,
                   "quellvane: warning: profile \"%s\" names itself \"%s\", which %s; it is listed as \"%s\"\n",
                   Printable_Utf8(profile.Get_File_Name()).c_str(), Printable_Utf8(profile.Get_Name()).c_str(),
                   Is_Acceptable_Name(profile.Get_Name()) ? "another profile has" : "is no name a profile may have",
                   Printable_Utf8(stem).c_str());
      profile.Set_Name(stem);
      listed[i] = true;
      continue;
    }
    std::fprintf(stderr,
                 "quellvane: warning: profile \"%s\" names itself \"%s\", and neither that nor its file's name can "
                 "be listed; it is left out, its file kept as it is\n",
                 Printable_Utf8(profile.Get_File_Name()).c_str(), Printable_Utf8(profile.Get_Name()).c_str());
    keptUnreadableFiles.push_back(profile.Get_File_Name());
  }
  for (size_t i = 0; i < loaded.size(); ++i) {
    if (listed[i]) {
      profiles.push_back(std::move(loaded[i]));
    }
  }
}

// The name itself, else the first of "NAME 2", "NAME 3", ... whose file is
// not a broken profile that stayed; empty when all are.
std::wstring CUserProfileManager::Free_Default_Name(const std::wstring &name) const {
  for (int32_t number = 1; number <= MAX_DEFAULT_NAMES; ++number) {
    const std::wstring candidate = number == 1 ? name : name + L" " + std::to_wstring(number);
    if (!Is_File_Of_Kept_Unreadable_Profile(candidate)) {
      return candidate;
    }
  }
  return std::wstring();
}

// The file layer finds names whatever their letter case.
bool CUserProfileManager::Is_File_Of_Kept_Unreadable_Profile(const std::wstring &name) const {
  const std::wstring file = Lower_Case(Profile_File_Name(name));
  return std::any_of(keptUnreadableFiles.begin(), keptUnreadableFiles.end(),
                     [&file](const std::wstring &kept) { return Lower_Case(kept) == file; });
}

// Kept rather than deleted, so that the player's progress can still be
// recovered by hand; the new name no longer matches the profile search.
bool CUserProfileManager::Set_Aside_Unreadable_File(const std::wstring &fileName) {
  for (int32_t attempt = 1; attempt <= MAX_SET_ASIDE_NAMES; ++attempt) {
    const std::wstring suffix = attempt == 1 ? L".bad" : L".bad" + std::to_wstring(attempt);
    if (files.Rename_Saved_File(fileName, fileName + suffix)) {
      setAsideFiles.push_back({fileName, fileName + suffix});
      return true;
    }
  }
  return false;
}

User_Profile *CUserProfileManager::GetFirstProfile(Iterator &iterator) const {
  iterator = 0;
  return profiles.empty() ? nullptr : profiles.front().get();
}

User_Profile *CUserProfileManager::GetNextProfile(Iterator &iterator) const {
  if (iterator + 1 >= profiles.size()) {
    iterator = profiles.size();
    return nullptr;
  }
  return profiles[++iterator].get();
}

User_Profile *CUserProfileManager::SetCurrentProfile(const std::wstring &name) {
  for (const std::unique_ptr<User_Profile> &profile : profiles) {
    if (profile->Get_Name() == name) {
      currentProfile = profile.get();
      return currentProfile;
    }
  }
  return nullptr;
}

bool CUserProfileManager::Is_Acceptable_Name(const std::wstring &name) {
  if (name.empty() || name.size() > MAX_NAME_LENGTH || name.find(L"..") != std::wstring::npos) {
    return false;
  }
  return std::none_of(name.begin(), name.end(), [](const wchar_t c) {
    return !Is_Name_Character(static_cast<char32_t>(c)) || c == L'\\' || c == L'/' || c == L':' || c == L'"';
  });
}

// Two such names would share one file where letter case does not count.
bool CUserProfileManager::Is_Name_Taken_In_Other_Case(const std::wstring &name) const {
  const std::wstring lower = Lower_Case(name);
  return std::any_of(profiles.begin(), profiles.end(), [&lower](const std::unique_ptr<User_Profile> &profile) {
    return Lower_Case(profile->Get_Name()) == lower;
  });
}

bool CUserProfileManager::CreateProfile(const std::wstring &name) {
  for (const std::unique_ptr<User_Profile> &profile : profiles) {
    if (profile->Get_Name() == name) {
      Show_Profile_Message_Box_Keys("PROFILE_WINDOW", "PROFILE_NAME_ALREADY_IN_USE");
      return true;
    }
  }
  // A broken profile that had to stay would be overwritten by the new one.
  if (!Is_Acceptable_Name(name) || Is_Name_Taken_In_Other_Case(name) || Is_File_Of_Kept_Unreadable_Profile(name)) {
    Show_Profile_Message_Box_Keys("PROFILE_WINDOW", "PROFILE_ERROR_CREATING_PROFILE");
    return true;
  }
  auto profile = std::make_unique<User_Profile>(files);
  profile->Set_Guid(New_Guid());
  profile->Set_Name(name);
  Campaign::Set_Current(Campaign::Load(L"Tutorial"));
  for (const wchar_t *const level : TUTORIAL_LEVELS) {
    profile->Unlock_Level(level);
  }
  if (profile->save_profile_file()) {
    return true;
  }
  profiles.push_back(std::move(profile));
  return false;
}

bool CUserProfileManager::DeleteProfile(const std::wstring &name) {
  const auto found = std::find_if(profiles.begin(), profiles.end(),
                                  [&name](const std::unique_ptr<User_Profile> &profile) {
                                    return profile->Get_Name() == name;
                                  });
  if (found == profiles.end()) {
    return true;
  }
  if (!(*found)->Get_File_Name().empty()) {
    files.Delete_Saved_File((*found)->Get_File_Name());
  }
  if (found->get() == currentProfile) {
    currentProfile = nullptr;
    Campaign::Set_Current(nullptr);
  }
  profiles.erase(found);
  return false;
}
