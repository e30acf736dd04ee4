#pragma once

class Server_Level;

// The level that the actions' shared state (aliases, the victor) belongs
// to: the one the finders know as the current level; null without one.
Server_Level *Current_Server_Level();
