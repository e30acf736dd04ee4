/*
 * Gives each word of the computer player's save blocks a number, used both by the code that writes
 * a save and by the code that reads it back. The constants are compile-time integers, so they can
 * be case labels or be compared with the parser's current keyword, as Action_Node does with
 * ACTION. Where a word has an END_ partner, the partner's id is one higher, as with 584552376 and
 * 584552377 for an army creation schedule. Others, such as ARMY_CREATED, have no partner.
 */
#pragma once

#include <cstdint>

class Keyword_Table;

// The words of the computer player's blocks in saved games. The plan blocks
// of the game set spell some of them alike but have ids of their own.
namespace AI_Save_Keyword {

// A reader that compares ids could not tell two words with the same number apart, so a new word
// needs a number not yet taken. The run has gaps at 584552354, 584552364, 584552365 and 584552416:
// 66 numbers from first to last, but 62 words.
inline constexpr int32_t MASTER_PLAN = 584552352;
inline constexpr int32_t END_MASTER_PLAN = 584552353;
// Action_Node writes this word alone on its line and checks for nothing else on loading, since the
// action itself comes from the blueprint.
inline constexpr int32_t ACTION = 584552355;
inline constexpr int32_t DEPLOY_ARMY_FROM = 584552356;
inline constexpr int32_t END_DEPLOY_ARMY_FROM = 584552357;
inline constexpr int32_t EXPAND_SETTLEMENT = 584552358;
inline constexpr int32_t END_EXPAND_SETTLEMENT = 584552359;
inline constexpr int32_t REGISTER_EQUILIBRIUM_PROFILE = 584552360;
inline constexpr int32_t REGISTER_WORK_ORDER = 584552361;
inline constexpr int32_t EMBEDDED_PLAN = 584552362;
inline constexpr int32_t END_EMBEDDED_PLAN = 584552363;
inline constexpr int32_t SETTLEMENT_CONTROLLER = 584552366;
inline constexpr int32_t END_SETTLEMENT_CONTROLLER = 584552367;
inline constexpr int32_t ACTIVE_SCHEDULE = 584552368;
inline constexpr int32_t END_ACTIVE_SCHEDULE = 584552369;
inline constexpr int32_t PENDING_SCHEDULE = 584552370;
inline constexpr int32_t ACTIVE_WORK_ORDER = 584552371;
inline constexpr int32_t PENDING = 584552372;
inline constexpr int32_t ENGAGED = 584552373;
inline constexpr int32_t FINISHED = 584552374;
inline constexpr int32_t IMPOSSIBLE = 584552375;
// Army_Creation_Schedule::Save puts the blueprint's quoted name and then the settlement's network
// id on the same line.
inline constexpr int32_t ARMY_CREATION_SCHEDULE = 584552376;
inline constexpr int32_t END_ARMY_CREATION_SCHEDULE = 584552377;
// Followed by the army's network id. The line is written only while an army is held, so its
// absence in a block is normal.
inline constexpr int32_t ARMY_CREATED = 584552378;
inline constexpr int32_t SPAWN_CHARACTER = 584552379;
inline constexpr int32_t END_SPAWN_CHARACTER = 584552380;
inline constexpr int32_t CONSTRUCT_BUILDING = 584552381;
inline constexpr int32_t END_CONSTRUCT_BUILDING = 584552382;
inline constexpr int32_t CONSTRUCT_SPECIFIC_BUILDING = 584552383;
inline constexpr int32_t END_CONSTRUCT_SPECIFIC_BUILDING = 584552384;
inline constexpr int32_t GRANT_BUILDING = 584552385;
inline constexpr int32_t END_GRANT_BUILDING = 584552386;
inline constexpr int32_t GRANT_CHARACTER = 584552387;
inline constexpr int32_t END_GRANT_CHARACTER = 584552388;
inline constexpr int32_t GRANT_SPECIFIC_BUILDING = 584552389;
inline constexpr int32_t END_GRANT_SPECIFIC_BUILDING = 584552390;
inline constexpr int32_t PERFORM_INDIVIDUAL_UPGRADE = 584552391;
inline constexpr int32_t END_PERFORM_INDIVIDUAL_UPGRADE = 584552392;
inline constexpr int32_t PERFORM_UPGRADE = 584552393;
inline constexpr int32_t END_PERFORM_UPGRADE = 584552394;
inline constexpr int32_t EXPANSION_SCHEDULE = 584552395;
inline constexpr int32_t END_EXPANSION_SCHEDULE = 584552396;
inline constexpr int32_t BUILDING_MARKER_FINDER = 584552397;
inline constexpr int32_t EQUILIBRIUM_SCHEDULE = 584552398;
inline constexpr int32_t END_EQUILIBRIUM_SCHEDULE = 584552399;
inline constexpr int32_t EQUILIBRIUM_PROFILE = 584552400;
inline constexpr int32_t REPLACE_REQUEST = 584552401;
inline constexpr int32_t END_REPLACE_REQUEST = 584552402;
inline constexpr int32_t SETTLEMENT = 584552403;
inline constexpr int32_t CHARACTER_LOST = 584552404;
inline constexpr int32_t BUILDING_LOST = 584552405;
inline constexpr int32_t ORDER_ASSIGNED = 584552406;
inline constexpr int32_t BUILDING_MARKER_SELECTED = 584552407;
inline constexpr int32_t FOUNDATION = 584552408;
inline constexpr int32_t SPECIFIC_BUILDING_MARKER = 584552409;
inline constexpr int32_t BUILDING_GRANTED = 584552410;
inline constexpr int32_t CHARACTER_TYPE = 584552411;
inline constexpr int32_t CHARACTER_GRANTED = 584552412;
inline constexpr int32_t UPGRADE_TYPE = 584552413;
inline constexpr int32_t CHARACTER_SPAWNED = 584552414;
inline constexpr int32_t UPGRADE_PERFORMER = 584552415;
inline constexpr int32_t INACTIVE_TIMEOUT = 584552417;

}  // namespace AI_Save_Keyword

// Added to a parser or writer before it reads or writes a computer player's block.
const Keyword_Table &AI_Save_Keywords();
