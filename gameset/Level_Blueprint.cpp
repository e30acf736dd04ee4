/*
 * Reads a level's victory rules and applies them to server objects. Parsing stores pointers to
 * equations found through the equation registry: an immediate criterion, a final criterion and a
 * list of grading equations. The criteria give a yes or no for one object, while
 * Select_Victorious_Player tries the grading equations in file order until one of them yields a
 * single best candidate.
 */
#include "gameset/Level_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"

bool Level_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  return Parse_Victory_Keyword(parser) || Manifestor_Blueprint::Parse_Keyword(parser) ||
         Item_Bearer_Blueprint::Parse_Keyword(parser);
}

bool Level_Blueprint::Parse_Victory_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    // A later line for a criterion replaces the earlier one, whereas grading equations accumulate.
    case GSK_NOMINATED_VICTOR_CRITERIA_FOR_IMMEDIATE_TERMINATION:
      immediateCriterion = Equation_Blueprint::Registry.Find_From_Parser(parser);
      return true;
    case GSK_NOMINATED_VICTOR_CRITERIA_FOR_FINAL_VERIFICATION:
      finalCriterion = Equation_Blueprint::Registry.Find_From_Parser(parser);
      return true;
    case GSK_VICTORIOUS_PLAYER_GRADING_EQUATION: {
      const Equation_Blueprint *const equation = Equation_Blueprint::Registry.Find_From_Parser(parser);
      // Nulls stay out of the list because Select_Victorious_Player dereferences its entries
      // unchecked.
      if (equation != nullptr) {
        gradingEquations.push_back(equation);
      }
      return true;
    }
    default:
      return false;
  }
}

bool Level_Blueprint::Victor_Criterion_Immediate(Server_Side_Object &object) const {
  return immediateCriterion != nullptr && immediateCriterion->Evaluate_Server(object) > 0.0;
}

bool Level_Blueprint::Victor_Criterion_Final(Server_Side_Object &object) const {
  return finalCriterion == nullptr || finalCriterion->Evaluate_Server(object) > 0.0;
}

Server_Side_Object *Level_Blueprint::Select_Victorious_Player(
    const std::vector<Server_Side_Object *> &candidates) const {
  for (const Equation_Blueprint *const equation : gradingEquations) {
    Server_Side_Object *const winner = Single_Best(*equation, candidates);
    if (winner != nullptr) {
      return winner;
    }
  }
  return nullptr;
}

Server_Side_Object *Level_Blueprint::Single_Best(const Equation_Blueprint &equation,
                                                 const std::vector<Server_Side_Object *> &candidates) {
  // Grades compare as floats, so that values that differ only beyond float
  // precision tie, as they do wherever grades are shown or stored.
  float best = 0.0f;
  Server_Side_Object *winner = nullptr;
  for (Server_Side_Object *const candidate : candidates) {
    if (candidate == nullptr) {
      continue;
    }
    const float grade = static_cast<float>(equation.Evaluate_Server(*candidate));
    // As best starts at 0, only a positive grade can take the lead. Grades 3, 5, 5 end without a
    // winner, since the second 5 clears it; grades 5, 5, 7 end with the third candidate, since a
    // higher grade settles the earlier tie.
    if (grade > best) {
      best = grade;
      winner = candidate;
    } else if (grade == best) {
      winner = nullptr;
    }
  }
  return winner;
}

const Equation_Blueprint *Level_Blueprint::Get_Grading_Equation(const int32_t index) const {
  if (index < 0 || index >= Get_Grading_Equation_Count()) {
    return nullptr;
  }
  return gradingEquations[static_cast<size_t>(index)];
}
