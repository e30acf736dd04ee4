#pragma once

#include "ai/Schedule_Entry.h"

#include <cstdint>

class Object_Finder_Blueprint;

// Puts a finished building, free of cost and work, on the first building
// marker its finder offers where the building may stand.
class Grant_Building_Entry : public Schedule_Entry {
 public:
  Grant_Building_Entry() = default;
  ~Grant_Building_Entry() override;

  // The finder belongs to the game set. Always true.
  bool Init(const Object_Finder_Blueprint &finder, Schedule *schedule);

  int32_t Tick(Server_Settlement &settlement) override;
  void Cancel() override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) override;
  bool Is_Like(const Schedule_Entry &other) const override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  const Object_Finder_Blueprint *Finder() const { return finder; }
  Server_Side_Object *Building() const { return building; }

 private:
  const Object_Finder_Blueprint *finder = nullptr;
  Server_Side_Object *building = nullptr;
};

// Puts a finished building, free of cost and work, on a given building
// marker.
class Grant_Specific_Building_Entry : public Schedule_Entry {
 public:
  Grant_Specific_Building_Entry() = default;
  ~Grant_Specific_Building_Entry() override;

  // Holds the marker by safe reference. Always true.
  bool Init(Server_Side_Object &marker, Schedule *schedule);

  int32_t Tick(Server_Settlement &settlement) override;
  void Cancel() override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) override;
  bool Is_Like(const Schedule_Entry &other) const override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  Server_Side_Object *Marker() const { return marker; }
  Server_Side_Object *Building() const { return building; }

 private:
  Server_Side_Object *marker = nullptr;
  Server_Side_Object *building = nullptr;
};
