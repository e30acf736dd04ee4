#pragma once

class Blueprint;

// The body of a computer-player blueprint under its line of a game-set
// listing: a plan's nodes indented by nesting, a work order's worker lines,
// an equilibrium profile's entries, a schedule's entries. Nothing for other
// blueprints.
void Print_AI_Blueprint_Body(const Blueprint &blueprint);
