#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Small helpers shared by the file system and start-up: narrow/wide text,
// the host's file calls, and the splitting of the game's backslash paths.
//
// Narrow game text is in the "ANSI" code page, which for us is Windows-1252;
// the conversions go through Text_Encoding. Host paths are wide in memory and
// handed to the operating system as UTF-8; they use the host's separator (the
// game's backslash names are turned into host paths by the file layer).

// Wide text to the ANSI code page; empty when a character has no byte there.
std::string To_Narrow_String(std::wstring_view text);
// ANSI text to wide text. Every byte converts.
std::wstring To_Wide_String(std::string_view text);
// Converts the terminated ANSI text into the caller's buffer of bufferUnits
// wide characters and terminates it. False (with an empty text when there is
// room for one) when the text is null or its conversion does not fit.
bool To_Wide_Buffer(const char *text, wchar_t *buffer, size_t bufferUnits);
// Converts the terminated wide text, terminator included, into the caller's
// buffer; a size of 0 means the text's length + 1. 0, or -1 when a pointer is
// null, a character has no ANSI byte, or the result does not fit (the buffer
// then holds an empty text when it has room for one).
int32_t To_Narrow_Buffer(const wchar_t *text, char *buffer, size_t bufferSize);

// Host file calls. Failure is reported by the result alone; errno tells why.
bool Host_Set_Current_Directory(const std::wstring &path);
// Empty when the current directory cannot be read.
std::wstring Host_Get_Current_Directory();
// Fails when the path already exists.
bool Host_Create_Directory(const std::wstring &path);
// Only an empty directory is removed.
bool Host_Remove_Directory(const std::wstring &path);
// Fails on directories and on files whose read-only attribute is set: the
// attribute has to be cleared first, so deletion is never silent.
bool Host_Delete_File(const std::wstring &path);
// Renames within one file system; fails when the new path already exists.
bool Host_Move_File(const std::wstring &existingPath, const std::wstring &newPath);

// File attributes on POSIX: the read-only bit stands for a missing owner write
// permission, the directory bit for a directory. Nothing else is reported, so
// what Host_Set_File_Attributes sets is exactly what is read back.
const uint32_t HOST_FILE_ATTRIBUTE_READ_ONLY = 0x00000001;
const uint32_t HOST_FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
const uint32_t HOST_FILE_ATTRIBUTES_INVALID = 0xFFFFFFFF;

// HOST_FILE_ATTRIBUTES_INVALID when the path does not exist.
uint32_t Host_Get_File_Attributes(const std::wstring &path);
// Only the read-only bit takes effect: set, it removes every write permission;
// clear, it grants the owner's. The directory bit is the path's nature and is
// ignored here.
bool Host_Set_File_Attributes(const std::wstring &path, uint32_t attributes);

const uint32_t HOST_FILE_ACCESS_READ = 0x1;
const uint32_t HOST_FILE_ACCESS_WRITE = 0x2;

enum Host_File_Disposition : uint32_t {
  HOST_FILE_CREATE_NEW,        // fails when the file exists
  HOST_FILE_CREATE_ALWAYS,     // an existing file is truncated
  HOST_FILE_OPEN_EXISTING,     // fails when the file is missing
  HOST_FILE_OPEN_ALWAYS,       // creates the file when it is missing
  HOST_FILE_TRUNCATE_EXISTING  // fails when missing, else truncates
};

// Opens a regular file and returns its descriptor (close-on-exec; the caller
// closes it), or -1. Sharing modes have no POSIX counterpart and are not
// taken; new files get read and write permission less the umask.
int Host_Create_File(const std::wstring &path, uint32_t access, Host_File_Disposition disposition);

// Game paths: wide text in which only the backslash separates.
// The text before the last backslash; empty when there is none or it is the first character.
std::wstring Directory_Part(std::wstring_view path);
// The text after the last backslash; the whole text when there is none.
std::wstring Leaf_Part(std::wstring_view path);
// Position of the first character of set at or after from, or -1.
int32_t Find_First_Of(std::wstring_view text, std::wstring_view set, int32_t from);
// Position of the last character of set at or before upTo, or -1. An upTo
// past the end searches the whole text.
int32_t Find_Last_Of(std::wstring_view text, std::wstring_view set, int32_t upTo);

// Copies the text after the last backslash or slash of path (the whole path
// when it has neither) into buffer: at most length bytes, and no terminator
// when the name fills the buffer.
void Get_Leaf_Name(const char *path, char *buffer, size_t length);
// Removes, in place, blanks and tabs outside single quotes; the quotes stay.
void Remove_Blanks_Outside_Quotes(char *text);
// The version text of the executable fileName, copied as Get_Leaf_Name does.
// Our executables carry no version resource: every one of ours is of the
// build's version, so this is that text for any file that exists. 0, or -1
// when the file is missing.
int32_t Get_Exe_File_Version(const char *fileName, char *buffer, size_t length);
// The last-write time of the file named in ANSI text, in 100 ns ticks since
// 1601-01-01 UTC; 0 when it cannot be opened for reading.
uint64_t Get_File_Write_Time(const char *fileName);
