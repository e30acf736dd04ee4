#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <typeinfo>

class Action_Blueprint;
class Text_File_Parser;

// One kind of action the factory knows: the word that names it on an ACTION
// line, the class it makes and how to make it from the rest of the line.
struct Action_Factory_Row {
  int32_t keyword;
  const char *className;
  std::unique_ptr<Action_Blueprint> (*create)(Text_File_Parser &parser);
  // The made class, to name an action.
  const std::type_info *type;
};

// The row of action class T, made from the rest of its line.
template <typename T>
constexpr Action_Factory_Row Action_Factory_Row_Of(const int32_t keyword, const char *className) {
  return {keyword, className, [](Text_File_Parser &parser) -> std::unique_ptr<Action_Blueprint> {
            return std::make_unique<T>(parser);
          }, &typeid(T)};
}

// The word of the kind that clears the fog of war again: no game-set word
// names it (no keyword table hands out negative ids), so no script line
// can make it.
inline constexpr int32_t RESET_FOG_OF_WAR_ACTION_ID = -2;

// Every action kind, in the order of their words (the kind without a word
// last). Rows added later are sorted among them.
std::span<const Action_Factory_Row> Action_Factory_Rows();
// Adds the action kinds of a library above the game set's own (those that
// reach objects, players or orders). The program adds them once where it
// starts, before it loads a game set: a word of a kind nobody added reads
// as an unknown action. A row whose word the factory knows already is
// passed over.
void Add_Action_Rows(std::span<const Action_Factory_Row> rows);
// Null for a word that names no action kind.
const Action_Factory_Row *Find_Action_Row(int32_t keyword);
// The row of the action's class; null for a class the factory does not make.
const Action_Factory_Row *Find_Action_Row_Of(const Action_Blueprint &action);
