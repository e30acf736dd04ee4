/*
 * Reads the quoted label that the diagnostic actions carry.
 */
#include "gameset/Diagnostic_Action_Blueprint.h"

#include "core/Text_File_Parser.h"

void Diagnostic_Action_Blueprint::Read_Text(Text_File_Parser &parser) { parser.Read_Quoted_String(text, CONSUME); }
