/*
 * Joins the order processor and physical object blueprints into one, passing keywords and late
 * resolving on to both.
 */
#include "gameset/Container_Blueprint.h"

Container_Blueprint::Container_Blueprint(Text_File_Parser &parser)
    : Manifestor_Blueprint(parser), Physical_Object_Blueprint(parser), Order_Processor_Blueprint(parser) {
  // Nothing is built on a sack lying on the ground.
  Default_Can_Be_Built_Upon(false);
}

bool Container_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  // The body is asked only when the order processor refuses the keyword, so a word known to both
  // goes to the order processor.
  return Order_Processor_Blueprint::Parse_Keyword(parser) || Physical_Object_Blueprint::Parse_Keyword(parser);
}

void Container_Blueprint::Late_Resolve() {
  Order_Processor_Blueprint::Late_Resolve();
  Physical_Object_Blueprint::Late_Resolve();
}
