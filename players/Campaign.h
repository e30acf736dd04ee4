#pragma once

#include <memory>
#include <string>

// One campaign as "Campaigns\\<name>.cam" describes it: the level it starts
// with and its synopsis. One campaign at a time is the current one, under
// which unlocked levels are filed.
class Campaign {
 public:
  static constexpr int32_t FIRST_LEVEL = 23485234;
  static constexpr int32_t SYNOPSIS = 23485235;

  Campaign() = default;
  virtual ~Campaign() = default;
  Campaign(const Campaign &) = delete;
  Campaign &operator=(const Campaign &) = delete;

  // The campaign read from its file, or null when the file cannot be opened.
  static std::unique_ptr<Campaign> Load(const std::wstring &name);
  // Sets the name and reads "Campaigns\\" + name + ".cam"; false when the
  // file cannot be opened. Lines of other keywords are passed over and a
  // keyword given twice keeps its last value.
  bool load_campaign_file(const std::wstring &name);

  const std::wstring &GetFirstLevel() const { return firstLevel; }
  const std::wstring &Get_Name() const { return name; }
  const std::wstring &Get_Synopsis() const { return synopsis; }

  // The current campaign, null at start. Setting one deletes the previous.
  static Campaign *Get_Current();
  static void Set_Current(std::unique_ptr<Campaign> campaign);

 private:
  std::wstring firstLevel;
  std::wstring name;
  std::wstring synopsis;
};
