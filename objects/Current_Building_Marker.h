#pragma once

class Server_Side_Object;

// The building site whose building is being put down right now. While one
// is set, a new building of a town's kind joins the settlement that holds
// the site instead of the nearest one, so that a computer player's
// foundation stays with the settlement that chose the site.
namespace Current_Building_Marker {

// Null while no site is being built on.
Server_Side_Object *Get();
// The settlement holding the current site; null without a site, or when
// no settlement holds it.
Server_Side_Object *Settlement();

// Sets the site for its own lifetime.
class Scope {
 public:
  explicit Scope(Server_Side_Object &marker);
  ~Scope();
  Scope(const Scope &) = delete;
  Scope &operator=(const Scope &) = delete;

 private:
  Server_Side_Object *const outer;
};

}  // namespace Current_Building_Marker
