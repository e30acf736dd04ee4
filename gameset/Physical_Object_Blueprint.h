#pragma once

#include "core/Vec3.h"
#include "gameset/Manifestor_Blueprint.h"
#include "v/Structures/Renderable_decal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Animation_resource;
class Appearance_Blueprint;
class Client_Side_Object;
class Equation_Blueprint;
class Physical_Subtype_Blueprint;
class Reaction_Blueprint;
class Renderable_decal;
class Scene_manager;
class Value_Determination_Blueprint;
struct Sprite;

// The layer of every entity kind with a body in the world: how it looks
// (subtypes, appearances, scale), how it takes part in the simulation and
// how the interface treats it. After loading it has at least one subtype.
class Physical_Object_Blueprint : public virtual Manifestor_Blueprint {
 public:
  static constexpr uint8_t MINIMAP_ECONOMIC = 1;
  static constexpr uint8_t MINIMAP_MILITARY = 2;
  static constexpr uint8_t MINIMAP_RESOURCE = 4;

  // Reads the optional quoted sub-folder after the name: the entity folder
  // is the folder of the file being read followed by it.
  explicit Physical_Object_Blueprint(Text_File_Parser &parser);
  ~Physical_Object_Blueprint() override;

  bool Parse_Keyword(Text_File_Parser &parser) override;
  // A kind that declares no subtype gets one named "Default".
  bool Needs_Late_Resolve() const override { return true; }
  void Late_Resolve() override;

  // Where a new object may stand: inside the landscape's play area.
  bool Client_Position_Allowed(const Vec3<float> &position, float facing, int32_t extra) const override;
  bool Server_Position_Allowed(const Vec3<float> &position, float facing, int32_t extra) const override;
  bool Available_For_Stampdown() const override { return availableForStampdown; }
  // The default look's "Default" animation, scaled by the kind's
  // appearance scale.
  std::unique_ptr<Renderable> Make_Stampdown_Preview() const override;
  bool Randomize_Stampdown_Orientation() const override { return randomizeStampdownOrientation; }

  const std::string &Get_Entity_Folder() const { return entityFolder; }

  // --- Subtypes and looks.
  int32_t Get_Subtype_Count() const { return static_cast<int32_t>(subtypes.size()); }
  // The index must be valid.
  Physical_Subtype_Blueprint *Get_Subtype(int32_t index) const { return subtypes[static_cast<size_t>(index)].get(); }
  // -1 when the subtype is not one of this kind's.
  int32_t Index_Of_Subtype(const Physical_Subtype_Blueprint *subtype) const;
  // Names compare byte for byte; null when none matches.
  Physical_Subtype_Blueprint *Find_Subtype_By_Name(const std::string &name) const;
  // The only one, else one drawn uniformly with the global generator; null
  // when there is none.
  Physical_Subtype_Blueprint *Random_Subtype() const;
  const Appearance_Blueprint *Get_Default_Appearance() const;
  Animation_resource *Get_Default_Animation() const;
  // The named subtype's look for the tag (exactMatch set); else its default
  // look. An unknown name falls back to a random subtype. An appearance tag
  // of -1 asks for the default look.
  const Appearance_Blueprint *Select_Appearance(const std::string &subtypeName, int32_t appearanceTag,
                                                bool &exactMatch) const;
  // This kind's look for an object that wore the other look: the same
  // subtype name and tag, the tag always tried. Null other: the default
  // look of the unnamed subtype, else of one drawn as for an unknown name.
  const Appearance_Blueprint *Select_Appearance_For_Request(const Appearance_Blueprint *other) const;

  // --- Scale and idling.
  // The scale of a new object: the game set's, the kind's, then a random
  // variation drawn for z, y, then x.
  Vec3<float> Compute_Object_Scale() const;
  // Seconds, uniform between average - variation and average + variation.
  float Random_Idle_Interval() const;
  bool Get_Idle_Animations_Enabled() const { return idleAnimationsEnabled; }

  // --- Interface.
  // Whether the object shows on a minimap that displays the categories of
  // the mask; a kind without categories shows on every one.
  bool Shows_On_Minimap(uint8_t categoryMask) const;
  uint8_t Get_Minimap_Categories() const { return minimapCategories; }
  int32_t Get_Minimap_Brightness() const { return minimapBrightness; }
  bool Get_Renderable() const { return renderable; }
  bool Get_Selectable() const { return selectable; }
  bool Get_Targetable() const { return targetable; }
  bool Get_Hidden_By_Fog_Of_War() const { return hiddenByFogOfWar; }

  // The rings of sprites drawn round a selected object and round the spot
  // an object of the kind is being stamped down on: one decal per 5 units
  // of circumference (the radius at least 5), turning once every
  // RING_TURN_MS. The radius is the ring's expression on the object; the
  // decals go into the list, whose owner deletes them after the frame.
  // Nothing without the ring's sprite, a scene or an object.
  static constexpr uint32_t RING_TURN_MS = 28000;
  static constexpr float RING_MIN_RADIUS = 5.0f;
  using Decal_List = std::vector<std::unique_ptr<Renderable_decal>>;
  void Draw_Selection_Radius_Decal(Client_Side_Object &object, const Vec3<float> &centre, uint32_t tickMs,
                                   Scene_manager &scene, Decal_List &decals) const;
  void Draw_Pointer_Radius_Decal(const Vec3<float> &point, Client_Side_Object &object, uint32_t tickMs,
                                 Scene_manager &scene, Decal_List &decals) const;
  Sprite *Get_Selection_Ring_Sprite() const { return selectionRing.sprite; }
  Sprite *Get_Stampdown_Ring_Sprite() const { return stampdownRing.sprite; }

  // --- Simulation.
  bool Get_Shear_Model() const { return shearModel; }
  bool Get_Floats_On_Water() const { return floatsOnWater; }
  bool Get_Uses_Pathfinding() const { return usesPathfinding; }
  bool Get_Can_Be_Built_Upon() const { return canBeBuiltUpon; }
  bool Get_Faces_Target_After_Movement() const { return facesTargetAfterMovement; }
  int32_t Get_Ignore_Below_Machine_Spec() const { return ignoreBelowMachineSpec; }
  bool Get_Ignores_Friendly_Missile_Collision() const { return ignoresFriendlyMissileCollision; }
  bool Get_Ignores_All_Missile_Collision() const { return ignoresAllMissileCollision; }
  bool Get_Dynamic_Shadow() const { return dynamicShadow; }
  bool Get_Static_Shadow() const { return staticShadow; }
  bool Get_Perpendicular_To_Landscape() const { return perpendicularToLandscape; }
  bool Get_Generates_Sight_Range_Events() const { return generatesSightRangeEvents; }
  bool Get_Receives_Sight_Range_Events() const { return receivesSightRangeEvents; }
  const Equation_Blueprint *Get_Sight_Range_Equation() const { return sightRangeEquation; }
  float Get_Bounding_Radius() const { return boundingRadius; }
  float Get_Bounding_Radius_Squared() const { return boundingRadiusSquared; }
  bool Get_Collidable() const { return collidable; }
  // In the order of the INDIVIDUAL_REACTION lines, repeats kept.
  const std::vector<const Reaction_Blueprint *> &Get_Individual_Reactions() const { return individualReactions; }

 protected:
  // Kinds whose bodies start from other defaults set them in their
  // constructors, before any line of the body is read.
  void Default_Can_Be_Built_Upon(const bool value) { canBeBuiltUpon = value; }
  void Default_Ignores_All_Missile_Collision(const bool value) { ignoresAllMissileCollision = value; }
  void Default_Ignores_Friendly_Missile_Collision(const bool value) { ignoresFriendlyMissileCollision = value; }

 private:
  bool Parse_Flag_Keyword(Text_File_Parser &parser);
  bool Parse_Value_Keyword(Text_File_Parser &parser);
  void Parse_Vary_Scale(Text_File_Parser &parser, float &lower, float &upper);
  void Parse_Bounding_Volume(Text_File_Parser &parser);
  void Parse_Minimap_Category(Text_File_Parser &parser);
  void Parse_Individual_Reaction(Text_File_Parser &parser);
  void Parse_Physical_Subtype(Text_File_Parser &parser);
  struct Ring {
    // A reference of the game set's sprite cache; null when none.
    Sprite *sprite = nullptr;
    std::unique_ptr<Value_Determination_Blueprint> radius;
  };
  // DISPLAY_SPRITE_WHEN_*: claimed only when the sprite and the radius
  // were both read, and only for a ring that has no sprite yet.
  bool Parse_Ring(Text_File_Parser &parser, Ring &ring);
  void Draw_Ring(const Ring &ring, float centreX, float centreZ, Client_Side_Object &object, uint32_t tickMs,
                 Scene_manager &scene, Decal_List &decals) const;
  Physical_Subtype_Blueprint *Choose_Subtype() const;
  bool Position_In_Play_Area(const Vec3<float> &position) const;

  std::string entityFolder;
  bool renderable = true;
  bool selectable = true;
  bool targetable = true;
  bool shownOnMinimap = true;
  int32_t minimapBrightness = 10;
  bool hiddenByFogOfWar = true;
  bool availableForStampdown = true;
  bool randomizeStampdownOrientation = false;
  bool shearModel = false;
  bool floatsOnWater = false;
  bool usesPathfinding = true;
  bool canBeBuiltUpon = true;
  bool facesTargetAfterMovement = true;
  int32_t ignoreBelowMachineSpec = 0;
  bool ignoresFriendlyMissileCollision = false;
  bool ignoresAllMissileCollision = false;
  bool dynamicShadow = false;
  bool staticShadow = false;
  bool perpendicularToLandscape = false;
  std::vector<std::unique_ptr<Physical_Subtype_Blueprint>> subtypes;
  bool appearanceScaleGiven = false;
  Vec3<float> appearanceScale = {1.0f, 1.0f, 1.0f};
  bool scaleVariationGiven = false;
  Vec3<float> variationLower = {1.0f, 1.0f, 1.0f};
  Vec3<float> variationUpper = {1.0f, 1.0f, 1.0f};
  bool idleAnimationsEnabled = true;
  float idleIntervalBase = 30.0f;
  float idleIntervalSpread = 20.0f;
  bool generatesSightRangeEvents = false;
  bool receivesSightRangeEvents = false;
  const Equation_Blueprint *sightRangeEquation = nullptr;
  float boundingRadius = 1.0f;
  float boundingRadiusSquared = 1.0f;
  bool collidable = true;
  uint8_t minimapCategories = 0;
  std::vector<const Reaction_Blueprint *> individualReactions;
  Ring selectionRing;
  Ring stampdownRing;
};
