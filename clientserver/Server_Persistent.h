#pragma once

#include "clientserver/Server_Side_Object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Text_File_Manipulator;
class Text_File_Parser;
class Text_File_Writer;

// A server object that saves itself as a keyword block and reads itself back
// from one. Each kind writes its own keywords and its bases'; on reading, it
// claims its own keywords and hands the others down. Objects of the child
// kinds are read from child blocks inside their holder's block and offered
// to the holder.
class Server_Persistent : public Server_Side_Object {
 public:
  static constexpr int32_t SERVER_PERSISTENT_ID = 2008;

  // Keywords of the base block.
  static constexpr int32_t KEYWORD_NAME = 19080;
  static constexpr int32_t KEYWORD_SCENARIO_REACTION = 19090;
  static constexpr int32_t KEYWORD_INDIVIDUAL_REACTION = 19091;
  static constexpr int32_t KEYWORD_ASSOCIATE = 19092;
  static constexpr int32_t KEYWORD_DISABLE_COUNT = 88933478;

  // Makes the object of a child kind for a network id and a blueprint name
  // as written in the file: null, with found false, when the kind has no
  // blueprint of that name.
  using Child_Maker = Server_Persistent *(*)(int32_t networkId, const std::string &blueprintName, bool &found);
  // A child kind: its keyword and END keyword, the interface id its objects
  // answer and how they are made.
  struct Child_Kind {
    int32_t keyword;
    int32_t endKeyword;
    int32_t interfaceId;
    Child_Maker make;
  };

  explicit Server_Persistent(int32_t networkId);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The base lines: NAME, DISABLE_COUNT, ASSOCIATE and INDIVIDUAL_REACTION.
  // False when the block could not be written.
  virtual bool Write_Block(Text_File_Writer &writer);
  // True when the keyword on the parser's line was this object's.
  virtual bool Read_Keyword(Text_File_Parser &parser);
  // Keyword lines into Read_Keyword until the end of the block the caller
  // opened, which it closes after offering its END_OF_BLOCK too; false when the file ends first or the load
  // failed meanwhile.
  bool Read_Block(Text_File_Parser &parser);
  // Saved association ids into members; ids of missing objects dropped.
  void Resolve_References() override;
  // A holder's writing of one child: the child line, its block one level
  // deeper and the END line, also after a failed block. False when the
  // child is of no child kind (nothing is written) or its block fails.
  static bool Write_Child_Block(Text_File_Writer &writer, Server_Persistent &child);
  // The blueprint name a child line carries; empty for objects without one.
  virtual std::string Saved_Blueprint_Name() const;

  static void Add_Keyword_Table(Text_File_Manipulator &manipulator);
  static void Register_Child_Kind(const Child_Kind &kind);

  // Why the file being read cannot be loaded; empty while it can. A
  // blueprint the game set lacks is a game-set error: the caller shows it
  // under GAMESET_LOAD_ERROR and ends the program through its shutdown.
  static const std::string &Load_Error() { return loadError; }
  static bool Is_Game_Set_Load_Error() { return gameSetLoadError; }
  static void Clear_Load_Error();
  static constexpr const char *GAMESET_LOAD_ERROR = "GAMESET LOAD ERROR";
  // Network ids an object of a file may have: 0 names no object, and the
  // largest would leave no id for the objects made in the game.
  static bool Is_File_Network_Id(int32_t networkId);
  static constexpr const char *LAST_NETWORK_ID_REFUSED =
      "network id 2147483647 is the last one and leaves none for the objects made in the game";
  // Stops the load at the parser's line, which cannot be taken as it is:
  // the error names the file, the line and why.
  static void Refuse_Line(const Text_File_Parser &parser, const std::string &why);
  // Whether the rest of the parser's line holds count entries of wordsEach
  // words (Text_File_Parser::Holds_Entries); when it does not, the load
  // stops at the line as with Refuse_Line, before anything goes by the
  // count.
  static bool Line_Holds(const Text_File_Parser &parser, std::string_view keyword, int32_t count, size_t wordsEach,
                         std::string_view entries);

 protected:
  // The child block on the parser's line, offered to this object; a child
  // it refuses is deleted.
  void Read_Child(Text_File_Parser &parser, const Child_Kind &kind);
  // Whether a child this object refuses on load also fails the load, naming
  // the child's line: for holders whose children have nowhere else to be,
  // so that the game does not go on without them.
  virtual bool Refused_Child_Fails_Load() const;

 private:
  static Server_Persistent *Read_Child_Block(Text_File_Parser &parser, const Child_Kind &kind);
  void Read_Associate(Text_File_Parser &parser);
  void Read_Reaction(Text_File_Parser &parser);
  void Write_Associations(Text_File_Writer &writer) const;
  void Write_Reactions(Text_File_Writer &writer) const;
  static void Fail_Load(const std::string &text, bool gameSet);

  static inline std::string loadError;
  static inline bool gameSetLoadError = false;
};
