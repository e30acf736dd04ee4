#pragma once

// Lets the client's selection groups ask the world's replicas what their
// blueprints offer, what items they hold, what kind of building they are
// and whether they can be picked (Client_Group::Object_Rules).
void Install_Client_Group_Rules();
