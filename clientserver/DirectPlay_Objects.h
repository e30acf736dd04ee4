#pragma once

class CDirectPlay8Client;
class CDirectPlay8Server;

// The process's hosting session and joining session: at most one of each,
// null when none. The screens that make them hand them over here; whoever
// ends a session deletes it here, so no screen keeps a pointer that dangles.
CDirectPlay8Server *DirectPlay_Server();
CDirectPlay8Client *DirectPlay_Client();

// Takes ownership; an object held before is deleted first (its session ends).
void Set_DirectPlay_Server(CDirectPlay8Server *server);
void Set_DirectPlay_Client(CDirectPlay8Client *client);

// Deletes the object (ending or leaving its session) and clears the pointer;
// nothing when none is held. The pointer is cleared before the object goes,
// so listeners told of the end during the deletion already see none.
void Delete_DirectPlay_Server();
void Delete_DirectPlay_Client();
