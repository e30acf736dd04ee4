#pragma once

#include <cstdint>

// The computer players' time slices. Every periodic piece of their work (a
// master plan's step, a work order's run, a schedule's round) takes a slot,
// a server tick number, and runs when the tick count reaches it; so all of
// them, of all players, take turns at one piece of work per tick.
//
// The dispenser hands out the next free tick after every slot handed out
// before; when none lies in the future, it looks 15 ticks (3 seconds of
// game time) ahead. The counter is the next free tick.
int32_t Next_AI_Slot(int32_t tickCount, int32_t &counter);

// The slot of the running server: its tick count and its counter, which
// every new game starts afresh. Without a server no game runs and the slot
// is the first one of a new game.
int32_t next_ai_slot();
