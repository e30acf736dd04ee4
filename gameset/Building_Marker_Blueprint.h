#pragma once

#include "gameset/Item_Bearer_Blueprint.h"
#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Animation_resource;
class Building_Blueprint;
class Client_Building_Marker;
class Object_Finder_Blueprint;
class Order_Blueprint;
class Server_Building_Marker;

// A kind of building site: the building under construction, the building
// that stands as its foundation meanwhile, and who builds it by which order.
// A site whose names do not all resolve fails the game set's load.
class Building_Marker_Blueprint : public Manifestor_Of<Client_Building_Marker, Server_Building_Marker>,
                                  public Item_Bearer_Blueprint {
 public:
  explicit Building_Marker_Blueprint(Text_File_Parser &parser)
      : Manifestor_Blueprint(parser), Item_Bearer_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Building Marker"; }
  // Its own words, then the items, then the words of every entity kind.
  bool Parse_Keyword(Text_File_Parser &parser) override;
  bool Needs_Late_Resolve() const override { return true; }
  // A building and a foundation of different building types make the site
  // invalid.
  void Late_Resolve() override;

  bool Available_For_Stampdown() const override { return true; }
  // The building's default animation, or the game set's default one.
  std::unique_ptr<Renderable> Make_Stampdown_Preview() const override;
  // The building and then its foundation must both be accepted by the city
  // managers at the position; on the server extra is the placing player's
  // city manager.
  bool Client_Position_Allowed(const Vec3<float> &position, float facing, int32_t extra) const override;
  bool Server_Position_Allowed(const Vec3<float> &position, float facing, int32_t cityManager) const override;

  // What the stamp-down preview shows: the building's default animation, or
  // the game set's default one without a building; null when neither loaded.
  Animation_resource *Get_Preview_Animation() const;

  const Building_Blueprint *Get_Building() const { return building; }
  const Building_Blueprint *Get_Foundation() const { return foundation; }
  const Object_Finder_Blueprint *Get_Construction_Party() const { return constructionParty; }
  const Order_Blueprint *Get_Construction_Order() const { return constructionOrder; }

  static inline Manifestor_Mapper<Building_Marker_Blueprint, Client_Building_Marker, Server_Building_Marker> Registry;

 private:
  bool Parse_Site_Keyword(Text_File_Parser &parser);
  // The blueprint read, which clears the valid flag when null.
  template <typename T>
  T *Require(T *blueprint);

  Building_Blueprint *building = nullptr;
  Building_Blueprint *foundation = nullptr;
  Object_Finder_Blueprint *constructionParty = nullptr;
  Order_Blueprint *constructionOrder = nullptr;
};
