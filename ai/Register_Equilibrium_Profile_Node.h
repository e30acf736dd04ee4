/*
 * Declares the flow step that registers an equilibrium profile, split into a blueprint that keeps
 * what was read and a node that runs it. The node reaches the profile through the blueprint it was
 * made from and has no state of its own.
 */
#pragma once

#include "ai/Flow_Node.h"
#include "ai/Flow_Node_Blueprint.h"

#include <memory>
#include <string>

class Equilibrium_Profile_Blueprint;
class Text_File_Parser;

// REGISTER_EQUILIBRIUM_PROFILE and a profile's quoted name.
class Register_Equilibrium_Profile_Blueprint : public Flow_Node_Blueprint {
 public:
  explicit Register_Equilibrium_Profile_Blueprint(Text_File_Parser &parser);

  std::unique_ptr<Flow_Node> Create_Node() const override;
  const char *Get_Keyword() const override { return "REGISTER_EQUILIBRIUM_PROFILE"; }
  std::string Describe() const override;
  // Only for a blueprint that read well: the pointer is null when the profile was not found.
  Equilibrium_Profile_Blueprint &Get_Profile() const { return *profile; }

 private:
  Equilibrium_Profile_Blueprint *profile = nullptr;
};

// Hands the profile to the player's computer player and is done.
class Register_Equilibrium_Profile_Node : public Flow_Node {
 public:
  explicit Register_Equilibrium_Profile_Node(const Register_Equilibrium_Profile_Blueprint &blueprint)
      : blueprint(blueprint) {}

  int32_t Step(Server_Side_Object &context) override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) const override;

 private:
  // Borrowed, so the blueprint must outlive the nodes it makes.
  const Register_Equilibrium_Profile_Blueprint &blueprint;
};
