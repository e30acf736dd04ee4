/*
 * Ties a fixed list of item names to the indexes that the item declaration registry gives them.
 * Resolve walks the name table once and stores one index per entry in ids, so later code can use
 * an item's position in the table instead of searching by name. The stored indexes are a snapshot:
 * Resolve has to run after the declarations are registered, and again if they change.
 */
#include "gameset/Well_Known_Item_Ids.h"

#include "gameset/Item_Declaration_Registry.h"

namespace {

// The position in this table is the item's value, so a name inserted, removed or moved here needs
// the same change in the Item enumeration. Too many names do not compile, but too few leave null
// pointers at the end, which Resolve would pass to the registry.
const char *const NAMES[Well_Known_Item_Ids::COUNT] = {
    "Gold Cost",
    "Gold",
    "Food Cost",
    "Food",
    "Wood Cost",
    "Wood",
    "Stone Cost",
    "Stone",
    "Hit Points",
    "Hit Points Of Object Being Spawned",
    "Hit Point Capacity Of Object Being Spawned",
    "Hit Point Capacity",
    "Structural Integrity",
    "Structural Integrity Capacity",
    "Weight",
    "Movement Minimum Relative Speed",
    "Movement Maximum Relative Speed",
    "Lead Unit Relative Speed",
    "Food Consumption",
    "Max Attackers Per Target",
    "Actual Sight Range",
    "I'm A Military Unit",
    "Building Paid For",
    "Charge Bar",
    "Charge Bar Capacity",
    "Maximum Missile Range",
    "Wall Index",
    "Race Type",
    "Follow X Offset",
    "Follow Y Offset",
    "Melee Attack Distance",
    "Population Count",
    "Total Population Count",
    "I Am A Peasant",
    "Palace Building",
    "H2H Damage",
    "Missile Damage",
    "Front Armour",
    "Experience",
    "Maximum Experience",
    "Heavy Infantry Armour Upgrade",
    "Heavy Infantry Weapon Upgrade",
    "Light Infantry Armour Upgrade",
    "Light Infantry Weapon Upgrade",
    "Heavy Cavalry Armour Upgrade",
    "Heavy Cavalry Weapon Upgrade",
    "Light Cavalry Armour Upgrade",
    "Light Cavalry Weapon Upgrade",
    "Piety Bonus",
    "Impiety Bonus",
    "Single Click Selects All Units Of This Type",
    "I am a wood sack",
    "I am a food sack",
    "I am a gold sack",
    "I am a stone sack",
    "Player Score",
    "Food Support Value",
    "Wood Chopper Count",
    "Shop Keeper Count",
    "I am a tree",
    "Reconnaissance",
    "Builder Count",
    "Stone Miner Count",
    "Gold Miner Count",
    "Idle Peasant Count",
    "Number of Farmers",
    "Lose on Manor Destroyed",
    "Trade Goods",
    "Food Support Not Applicable",
    "Gold Repair Cost",
    "Food Repair Cost",
    "Wood Repair Cost",
    "Is a Foundation",
    "I am a Cog",
    "I am a Dock",
    "Player Technology Level",
    "Number Of Enemies Killed",
    "Number Of Units Lost",
    "Number Of Enemies Destroyed",
    "Number Of Buildings Lost",
};

}  // namespace

// A name the registry does not know gets the registry's count instead of a negative index. With
// 200 items declared, for instance, every missing name resolves to 200.
void Well_Known_Item_Ids::Resolve() {
  const int16_t undeclared = static_cast<int16_t>(Item_Declaration_Registry::Count());
  for (int32_t item = 0; item < COUNT; ++item) {
    const int16_t index = Item_Declaration_Registry::Find_Item_Index(NAMES[item]);
    ids[item] = index < 0 ? undeclared : index;
  }
}

// Indexes the table directly, so item must lie from 0 to COUNT - 1; COUNT itself is not a name.
const char *Well_Known_Item_Ids::Get_Name(const Item item) { return NAMES[item]; }
