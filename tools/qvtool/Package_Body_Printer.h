#pragma once

class Blueprint;

// The body of a package, indented under its blueprint line: the game events
// it reports, its item changes with their amounts, its reaction changes and
// its related party. Nothing for other kinds.
void Print_Package_Body(const Blueprint &blueprint);
