/*
 * Evaluates a value tag over the objects a finder finds. The constructor turns the tag's name into
 * an index, and evaluation passes that index to each object's blueprint, leaving the combining of
 * the numbers to Value_Of_Found_Objects. The server and client paths run alike, each with its own
 * object, list and manifestation types.
 */
#include "gameset/Value_Tag_Interpretation_Blueprint.h"

#include "clientserver/Client_Manifestation.h"
#include "clientserver/Server_Manifestation.h"
#include "core/Text_File_Parser.h"
#include "gameset/Definition_References.h"
#include "gameset/Game_Set.h"
#include "gameset/Manifestor_Blueprint.h"

Value_Tag_Interpretation_Blueprint::Value_Tag_Interpretation_Blueprint(Text_File_Parser &parser,
                                                                       const Value_Aggregate aggregate)
    : aggregate(aggregate) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  valueTag = Game_Set::Value_Tags.Find(name, true);
  // A negative index means that the name was not found. The finder is then left unread and null.
  if (valueTag < 0) {
    OK = false;
    return;
  }
  finder = Object_Finder_Blueprint::Parse_Reference(parser);
  if (finder == nullptr) {
    OK = false;
  }
}

float Value_Tag_Interpretation_Blueprint::Evaluate_Server(Server_Side_Object &context) const {
  // The finder is dereferenced unchecked. Create_From_Parser returns no blueprint with OK cleared,
  // so one obtained there has its finder.
  return Value_Of_Found_Objects<Server_Finder_Result_List>(
      *finder, context, aggregate, [this](Server_Side_Object &object, float &value) {
        void *part = nullptr;
        // An object that does not offer this interface returns false and leaves the value unset.
        if (!object.Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part)) {
          return false;
        }
        // The cast relies on the ID queried above belonging to this same type, so change the two
        // together.
        const Manifestor_Blueprint *const blueprint = static_cast<Server_Manifestation *>(part)->Blueprint();
        value = blueprint == nullptr ? 0.0f : blueprint->Interpret_Value_Tag_Server(valueTag, object);
        return true;
      });
}

float Value_Tag_Interpretation_Blueprint::Evaluate_Client(Client_Side_Object &context) const {
  return Value_Of_Found_Objects<Client_Finder_Result_List>(
      *finder, context, aggregate, [this](Client_Side_Object &object, float &value) {
        void *part = nullptr;
        if (!object.Query_Interface(Client_Manifestation::CLIENT_MANIFESTATION_ID, &part)) {
          return false;
        }
        const Manifestor_Blueprint *const blueprint = static_cast<Client_Manifestation *>(part)->Blueprint();
        // The object goes along with the tag, so one blueprint can give different numbers for
        // different objects.
        value = blueprint == nullptr ? 0.0f : blueprint->Interpret_Value_Tag_Client(valueTag, object);
        return true;
      });
}

std::string Value_Tag_Interpretation_Blueprint::Describe() const {
  return std::string(Aggregate_Prefix(aggregate)) + "VALUE_TAG_INTERPRETATION '" + Game_Set::Value_Tags.Get(valueTag);
}

void Value_Tag_Interpretation_Blueprint::Collect_References(Definition_References &references) const {
  // The finder is the only definition to report, as the tag is just an index.
  references.Add(finder);
}
