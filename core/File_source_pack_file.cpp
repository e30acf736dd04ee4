/*
 * Keeps a whole tree of files inside one pack file: a header, the contents blobs, and a directory
 * that lists blobs and names. Opening an existing pack reads the directory into a tree of records,
 * each pointing to a counted blob that several records may share. New contents are written at once
 * into free space, while the directory and header are written only by Flush, when dirty is set.
 * The usedExtents list, ordered by offset, is the only map of occupied space, so header, directory
 * and blobs must all be entered in it. Detach flushes before letting go of the file.
 */
#include "core/File_source_pack_file.h"

#include "core/Diagnostic_Trace.h"
#include "core/File.h"
#include "core/File_in_pack_file.h"
#include "core/File_record_in_pack_file.h"
#include "core/File_search_non_recursive_polled_file_source.h"
#include "core/File_search_recursive.h"
#include "core/File_source_pack_file_subdirectory.h"
#include "core/Input_buffer.h"
#include "core/Multi_pass_output_buffer.h"
#include "core/Pack_Compress_For_Store.h"
#include "core/Text_Encoding.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Signature and placeholder have the same length, so Write_Header can put either in the same
// place. The sizes compared below leave out the terminating zero, which is not written.
constexpr char PACK_SIGNATURE[] = "PAK File 2.01 (c) Pelmarsh Interactive Works ";
constexpr char PACK_PLACEHOLDER[] = "Invalid PAK file                             ";
constexpr uint32_t PACK_SIGNATURE_SIZE = 45;
// Five 32-bit fields: start, end, size, crc and method. Read_Blob_Table and Flush must agree on
// them and on their order.
constexpr uint32_t BLOB_RECORD_SIZE = 20;
static_assert(sizeof PACK_SIGNATURE - 1 == PACK_SIGNATURE_SIZE, "the signature is 45 bytes");
static_assert(sizeof PACK_PLACEHOLDER - 1 == PACK_SIGNATURE_SIZE, "the placeholder is 45 bytes");

// Writes the lowest byte first whatever the host's byte order: 0x12345678 becomes 78 56 34 12.
void Put_U32_At(uint8_t *const bytes, const uint32_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
  bytes[2] = static_cast<uint8_t>(value >> 16);
  bytes[3] = static_cast<uint8_t>(value >> 24);
}

// Names longer than the length byte allows are refused before they reach the
// tree; the cut here only keeps the block readable should one get through.
void Write_Name(Multi_pass_output_buffer &out, const std::wstring &name) {
  // The length byte counts UTF-16 units, not bytes: "ab" is written as a 2 followed by four bytes.
  const std::string units = Wide_To_Utf16le_Bytes(name);
  const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(units.size() / 2), PACK_LONGEST_NAME);
  out.Write_U8(static_cast<uint8_t>(count));
  out.Write(units.data(), 2 * count);
}

}  // namespace

File_source_pack_file::File_source_pack_file(File_service &service, File *const file, const bool readOnly)
    : Single_file_source(service, readOnly), Polled_file_source(L"root", nullptr), file(file) {
  uint32_t headerStart = 0;
  // This must be the first allocation. With an empty list it lands at offset 0, and from then on
  // the header's extent keeps everything else behind it.
  Allocate_Extent(PACK_HEADER_SIZE, nullptr, headerStart);
  if (file == nullptr) {
    Refuse("no file");
    return;
  }
  if (file->Opened_For_Create()) {
    valid = Write_Header(0, 0, true);
    // Set even though the pack is still empty, so that the first Flush replaces the placeholder
    // header with a real one and writes an empty directory.
    dirty = true;
    if (!valid) {
      Refuse("the new pack's header cannot be written");
    }
    return;
  }
  valid = Read_Pack();
  if (!valid) {
    Diagnostic_Trace("Pack refused: %s\n", error.c_str());
  }
}

File_source_pack_file::~File_source_pack_file() {
  if (!detached) {
    Detach();
  }
  // Open files can outlive the pack, so each is told to drop its pointer to it before the object
  // goes.
  for (File_in_pack_file *const openFile : openFiles) {
    openFile->Forget_Pack();
  }
}

void File_source_pack_file::Detach() {
  // The flush needs the file, so it comes before the release. Afterwards the null pointer makes
  // Open return null.
  Flush();
  if (file != nullptr) {
    file->Release();
    file = nullptr;
  }
  hasDirectoryExtent = false;
  Single_file_source::Detach();
}

// Stores the reason in error and returns false in every case, so that a check can end with "return
// Refuse(...)". Text beyond 255 characters is cut off.
bool File_source_pack_file::Refuse(const char *const format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  error = text;
  return false;
}

bool File_source_pack_file::Read_Pack() {
  const uint32_t fileSize = file->Get_Size();
  uint8_t header[PACK_HEADER_SIZE];
  if (fileSize < PACK_HEADER_SIZE || !file->Read(header, PACK_HEADER_SIZE, 0)) {
    return Refuse("the file is shorter than a pack header");
  }
  // A new pack that was never flushed still carries the placeholder and is refused here.
  if (std::memcmp(header, PACK_SIGNATURE, PACK_SIGNATURE_SIZE) != 0) {
    return Refuse("the file does not begin with the pack signature");
  }
  // The directory's place closes the header.
  Input_buffer place(header + 48, 8);
  uint32_t offset = 0;
  uint32_t size = 0;
  place.Read_U32(offset);
  place.Read_U32(size);
  // The sum is taken in 64 bits: an offset of 4294967295 with a size of 2 would wrap to 1 in 32
  // bits and pass the test.
  if (offset < PACK_HEADER_SIZE || static_cast<uint64_t>(offset) + size > fileSize) {
    return Refuse("the directory (%u bytes at %u) lies outside the file of %u bytes", size, offset, fileSize);
  }
  const uint8_t *const directory = file->Map(size, offset);
  if (directory == nullptr) {
    return Refuse("the directory cannot be read");
  }
  hasDirectoryExtent = true;
  directoryStart = offset;
  // Appending keeps the list in order, because only the header's extent is in it so far and the
  // offset was checked to lie behind the header.
  usedExtents.push_back({offset, offset + size, nullptr});
  Input_buffer in(directory, size);
  // The order matters: file entries name blobs by index, so the blob table must be read first, and
  // overlaps can be judged only when every extent is known. The map is released whatever the
  // outcome.
  const bool read = Read_Blob_Table(in) && Read_Directory(*this, in, 0) && Check_Extents(fileSize);
  file->Release_Map(directory);
  return read;
}

bool File_source_pack_file::Read_Blob_Table(Input_buffer &in) {
  uint32_t count = 0;
  // Bounds the count by the bytes that are really there before memory is reserved for it: 3 blobs
  // need 60 bytes. It also means the field reads in the loop cannot run out of data, so their
  // results are not tested.
  if (!in.Read_U32(count) || static_cast<uint64_t>(count) * BLOB_RECORD_SIZE > in.Remaining()) {
    return Refuse("the blob table runs past the directory");
  }
  const uint32_t fileSize = file->Get_Size();
  blobs.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Contents_record_in_pack_file *const blob = new Contents_record_in_pack_file;
    blob->index = i;
    blobs.push_back(blob);
    in.Read_U32(blob->start);
    in.Read_U32(blob->end);
    in.Read_U32(blob->size);
    in.Read_U32(blob->crc);
    in.Read_U32(blob->method);
    if (!Check_Blob(*blob, fileSize)) {
      return false;
    }
    if (blob->Has_Extent()) {
      Insert_Extent({blob->start, blob->end, blob});
    }
  }
  return true;
}

// Tests one blob on its own; overlaps with others are left to Check_Extents. For stored contents
// the extent must be exactly as long as the size, so 100 to 150 needs a size of 50. For compressed
// contents the two may differ.
bool File_source_pack_file::Check_Blob(const Contents_record_in_pack_file &blob, const uint32_t fileSize) {
  if (blob.method < PACK_METHOD_STORED || blob.method > PACK_METHOD_LZRW3) {
    return Refuse("blob %u has the unknown method %u", blob.index, blob.method);
  }
  if (blob.method == PACK_METHOD_EMPTY) {
    if (blob.size != 0 || blob.start != PACK_NO_EXTENT || blob.end != PACK_NO_EXTENT) {
      return Refuse("empty blob %u has a size or an extent", blob.index);
    }
    return true;
  }
  if (!blob.Has_Extent() || blob.start < PACK_HEADER_SIZE || blob.end < blob.start || blob.end > fileSize) {
    return Refuse("blob %u (%u to %u) lies outside the file of %u bytes", blob.index, blob.start, blob.end,
                  fileSize);
  }
  if (blob.method == PACK_METHOD_STORED && blob.Stored_Length() != blob.size) {
    return Refuse("stored blob %u holds %u bytes but records a size of %u", blob.index, blob.Stored_Length(),
                  blob.size);
  }
  return true;
}

bool File_source_pack_file::Read_Name(Input_buffer &in, std::wstring &name) {
  uint8_t length = 0;
  uint8_t units[2 * PACK_LONGEST_NAME];
  if (!in.Read_U8(length) || !in.Read(units, 2u * length)) {
    return Refuse("a name runs past the directory");
  }
  name = Utf16le_Bytes_To_Wide(units, 2u * length);
  // A length of 0 gives an empty name, which is refused here along with names that a path could
  // not spell.
  if (!Name_Is_Reachable(name)) {
    return Refuse("the name \"%s\" cannot be reached by any path", Wide_To_Utf8(name).c_str());
  }
  return true;
}

// Reads one directory level: a count and the files, then a count and the subdirectories, each name
// followed at once by that directory's own level. The counts need no check of their own, as the
// first read past the end stops the loop. The depth limit bounds the recursion however the data
// nests.
bool File_source_pack_file::Read_Directory(Polled_file_source &node, Input_buffer &in, const int depth) {
  if (depth > PACK_DEEPEST_LEVEL) {
    return Refuse("directories nest deeper than %d levels", PACK_DEEPEST_LEVEL);
  }
  uint32_t fileCount = 0;
  if (!in.Read_U32(fileCount)) {
    return Refuse("the directory ends inside a file list");
  }
  for (uint32_t i = 0; i < fileCount; ++i) {
    uint32_t blobIndex = 0;
    uint64_t time = 0;
    if (!in.Read_U32(blobIndex) || !in.Read_U64(time)) {
      return Refuse("the directory ends inside a file entry");
    }
    if (blobIndex >= blobs.size()) {
      return Refuse("a file names blob %u of %zu", blobIndex, blobs.size());
    }
    std::wstring name;
    if (!Read_Name(in, name)) {
      return false;
    }
    File_record_in_pack_file *const record = new File_record_in_pack_file;
    record->blob = blobs[blobIndex];
    // The count is not stored in the pack; it is rebuilt here, one for each file entry that names
    // the blob.
    record->blob->referenceCount++;
    record->time = time;
    node.Append_Record(record, name);
  }
  uint32_t subdirectoryCount = 0;
  if (!in.Read_U32(subdirectoryCount)) {
    return Refuse("the directory ends inside a subdirectory list");
  }
  for (uint32_t i = 0; i < subdirectoryCount; ++i) {
    std::wstring name;
    if (!Read_Name(in, name) || !Read_Directory(*node.Create_Subdirectory(name), in, depth + 1)) {
      return false;
    }
  }
  return true;
}

bool File_source_pack_file::Check_Extents(const uint32_t fileSize) {
  // Because the list is ordered, comparing neighbours is enough. With 56 to 100 followed by 90 to
  // 120, the second starts before the first ends and the pack is refused.
  for (size_t i = 1; i < usedExtents.size(); ++i) {
    const Used_Extent &extent = usedExtents[i];
    if (extent.start < usedExtents[i - 1].end) {
      if (extent.blob != nullptr) {
        return Refuse("blob %u overlaps the header, the directory or another blob", extent.blob->index);
      }
      return Refuse("the directory overlaps a blob");
    }
  }
  if (!usedExtents.empty() && usedExtents.back().end > fileSize) {
    return Refuse("an extent runs past the end of the file");
  }
  return true;
}

void File_source_pack_file::Insert_Extent(const Used_Extent &extent) {
  // An extent of no bytes goes before any other that starts where it does,
  // so that the list stays ordered by end as well as by start.
  const bool empty = extent.start == extent.end;
  const auto position = std::find_if(usedExtents.begin(), usedExtents.end(), [&](const Used_Extent &used) {
    return used.start > extent.start || (empty && used.start == extent.start);
  });
  usedExtents.insert(position, extent);
}

// The start is compared too, because a null blob marks both the header and the directory.
void File_source_pack_file::Remove_Extent(const Contents_record_in_pack_file *const blob, const uint32_t start) {
  const auto position = std::find_if(usedExtents.begin(), usedExtents.end(), [&](const Used_Extent &used) {
    return used.blob == blob && used.start == start;
  });
  if (position != usedExtents.end()) {
    usedExtents.erase(position);
  }
}

bool File_source_pack_file::Allocate_Extent(const uint32_t length, const Contents_record_in_pack_file *const blob,
                                            uint32_t &start) {
  // The first gap between two used extents that is large enough; otherwise
  // the space after the last one. The space before the first is never used.
  uint32_t previousEnd = 0;
  auto position = usedExtents.begin();
  for (; position != usedExtents.end(); ++position) {
    // With 0 to 56 and 100 to 300 in use, a request for 40 bytes fits the gap of 44 and starts at
    // 56; one for 50 bytes goes to 300. The unsigned subtraction relies on the extents being in
    // order and not overlapping.
    if (previousEnd != 0 && position->start - previousEnd >= length) {
      break;
    }
    previousEnd = position->end;
  }
  // Offsets are 32-bit and all ones marks "no extent".
  if (static_cast<uint64_t>(previousEnd) + length >= PACK_NO_EXTENT) {
    return false;
  }
  start = previousEnd;
  usedExtents.insert(position, {previousEnd, previousEnd + length, blob});
  return true;
}

bool File_source_pack_file::Write_Header(const uint32_t directoryOffset, const uint32_t directorySize,
                                         const bool placeholder) {
  // The three bytes between the 45-byte signature and the offset at 48 stay zero.
  uint8_t header[PACK_HEADER_SIZE] = {};
  std::memcpy(header, placeholder ? PACK_PLACEHOLDER : PACK_SIGNATURE, PACK_SIGNATURE_SIZE);
  Put_U32_At(header + 48, directoryOffset);
  Put_U32_At(header + 52, directorySize);
  return file->Write(header, PACK_HEADER_SIZE, 0);
}

// Must write exactly the sequence that Read_Directory reads. Blobs are named by index, so the
// indices have to be renumbered before this runs, as Flush does.
void File_source_pack_file::Write_Directory(const Polled_file_source &node, Multi_pass_output_buffer &out) const {
  out.Write_U32(static_cast<uint32_t>(node.Files().size()));
  for (const std::unique_ptr<File_record> &entry : node.Files()) {
    const File_record_in_pack_file &record = static_cast<const File_record_in_pack_file &>(*entry);
    out.Write_U32(record.blob->index);
    out.Write_U64(record.time);
    Write_Name(out, record.Get_Name());
  }
  out.Write_U32(static_cast<uint32_t>(node.Subdirectories().size()));
  for (const std::unique_ptr<Polled_file_source> &child : node.Subdirectories()) {
    Write_Name(out, child->Get_Name());
    Write_Directory(*child, out);
  }
}

bool File_source_pack_file::Flush() {
  // A clean pack counts as flushed and gives true. A dirty one gives false when its file is gone
  // or when a flush is already under way.
  if (!dirty || flushing || file == nullptr) {
    return !dirty;
  }
  flushing = true;
  Multi_pass_output_buffer out;
  do {
    out.Write_U32(static_cast<uint32_t>(blobs.size()));
    for (uint32_t i = 0; i < blobs.size(); ++i) {
      Contents_record_in_pack_file &blob = *blobs[i];
      // Release_Blob closes gaps in the list without renumbering: after blob 1 of 0, 1 and 2 goes,
      // the old blob 2 is at position 1 and gets that index here. Each pass assigns the same
      // numbers, so the passes agree.
      blob.index = i;
      out.Write_U32(blob.start);
      out.Write_U32(blob.end);
      out.Write_U32(blob.size);
      out.Write_U32(blob.crc);
      out.Write_U32(blob.method);
    }
    Write_Directory(*this, out);
  } while (out.Next_Pass());

  if (hasDirectoryExtent) {
    Remove_Extent(nullptr, directoryStart);
    hasDirectoryExtent = false;
  }
  uint32_t start = 0;
  bool written = Allocate_Extent(out.Get_Size(), nullptr, start);
  if (written) {
    hasDirectoryExtent = true;
    directoryStart = start;
    // The header is written only after the directory it points to was written successfully. The
    // file then ends with the last used extent, which drops free space at its tail.
    written = file->Write(out.Get_Data(), out.Get_Size(), start) && Write_Header(start, out.Get_Size(), false) &&
              file->Set_Size(usedExtents.back().end);
  }
  flushing = false;
  // On failure dirty stays set, so a later Flush tries again.
  if (!written) {
    Diagnostic_Trace("Pack flush failed: the directory or header could not be written\n");
    return false;
  }
  dirty = false;
  return true;
}

File *File_source_pack_file::Open(const std::wstring &path, const bool read, const bool write, const bool create) {
  if ((write && readOnly) || file == nullptr || (create && !Path_Is_Storable(path))) {
    return nullptr;
  }
  File_record_in_pack_file *record = static_cast<File_record_in_pack_file *>(Find_File_Record(path));
  if (create) {
    if (record != nullptr) {
      // Deleting through Delete_File makes files still open on the old record forget it before it
      // is freed.
      Delete_File(path, false, false);
    }
    record = nullptr;
  } else if (record == nullptr) {
    return nullptr;
  }
  // A created file starts with a null record; nothing is added to the tree at this point.
  return new File_in_pack_file(path, *this, record, read, write, create);
}

bool File_source_pack_file::Make_Directories(const std::wstring &path) {
  // The whole path is checked before the first directory is made, so a bad component at the end
  // leaves no half-made path behind.
  if (!Path_Is_Storable(path)) {
    return false;
  }
  Polled_file_source *node = this;
  size_t from = 0;
  for (;;) {
    const size_t separator = path.find(L'\\', from);
    const std::wstring component = path.substr(from, separator == std::wstring::npos ? separator : separator - from);
    Polled_file_source *next = node->Find_Subdirectory(component, false);
    if (next == nullptr) {
      next = node->Create_Subdirectory(component);
      dirty = true;
    }
    node = next;
    if (separator == std::wstring::npos) {
      return true;
    }
    from = separator + 1;
  }
}

// Neither flag is looked at. The result is 0 or 1, never -1.
int32_t File_source_pack_file::Delete_File(const std::wstring &path, bool, bool) {
  File_record_in_pack_file *const record = static_cast<File_record_in_pack_file *>(Find_File_Record(path));
  if (record == nullptr) {
    return 0;
  }
  Delete_Record(record);
  return 1;
}

// The record is freed last, after the tree and the open files have let go of it and its blob has
// been read from it. The freed flag is set even if other records still share the blob, which costs
// at most a needless flush.
void File_source_pack_file::Delete_Record(File_record_in_pack_file *const record) {
  record->Get_Directory()->Unlink_Record(record);
  for (File_in_pack_file *const openFile : openFiles) {
    openFile->Forget_Record(record);
  }
  Release_Blob(record->blob);
  delete record;
  freedSinceFlush = true;
  dirty = true;
}

bool File_source_pack_file::Add_Record_At(File_record_in_pack_file *const record, const std::wstring &path) {
  // Taken before the add, since a failed add destroys the record. Either way the caller gives up
  // both the record and its reference to the blob.
  Contents_record_in_pack_file *const blob = record->blob;
  if (!Add_Record(record, path)) {
    // The record is gone with the failed add; its blob must not stay behind unused.
    Release_Blob(blob);
    return false;
  }
  dirty = true;
  return true;
}

// Returns a blob that already carries one reference for the caller, or null when storing fails.
// Size and crc only pick candidates; the bytes are compared as well, because different contents
// can have the same crc. A candidate that cannot be read counts as different. Empty contents are
// not shared and get a blob each.
Contents_record_in_pack_file *File_source_pack_file::Add_Contents(const uint8_t *const bytes, const uint32_t size,
                                                                  const uint32_t crc) {
  if (size > 0) {
    for (Contents_record_in_pack_file *const blob : blobs) {
      if (blob->size != size || blob->crc != crc) {
        continue;
      }
      const uint8_t *const data = blob->Get_Data(*file);
      const bool same = data != nullptr && std::memcmp(data, bytes, size) == 0;
      if (data != nullptr) {
        blob->Release_Data(data, *file);
      }
      if (same) {
        blob->referenceCount++;
        return blob;
      }
    }
  }
  return Store_Blob(bytes, size, crc);
}

Contents_record_in_pack_file *File_source_pack_file::Store_Blob(const uint8_t *const bytes, const uint32_t size,
                                                                const uint32_t crc) {
  // Freed space is only reused once the directory on disk no longer names
  // it; should that flush fail, nothing is placed.
  if (freedSinceFlush) {
    if (!Flush()) {
      return nullptr;
    }
    // Cleared only after a successful flush, so that the next attempt flushes again if this one
    // failed.
    freedSinceFlush = false;
  }
  std::unique_ptr<Contents_record_in_pack_file> blob = std::make_unique<Contents_record_in_pack_file>();
  blob->referenceCount = 1;
  // The size is that of the original bytes, while the extent has the length of the stored form:
  // 1000 bytes packed into 600 give a size of 1000 and an extent of 600.
  blob->size = size;
  blob->crc = crc;
  blob->index = static_cast<uint32_t>(blobs.size());
  if (size > 0) {
    const Pack_Stored_Form form = Pack_Compress_For_Store(bytes, size);
    const uint32_t length = static_cast<uint32_t>(form.bytes.size());
    uint32_t start = 0;
    if (!Allocate_Extent(length, blob.get(), start)) {
      return nullptr;
    }
    if (!file->Write(form.bytes.data(), length, start)) {
      // The extent holds a pointer to the blob, which is freed on return, so the entry must go
      // first.
      Remove_Extent(blob.get(), start);
      Diagnostic_Trace("Pack: %u bytes of new contents could not be written\n", length);
      return nullptr;
    }
    blob->start = start;
    blob->end = start + length;
    blob->method = form.method;
  } else {
    blob->start = PACK_NO_EXTENT;
    blob->end = PACK_NO_EXTENT;
    blob->method = PACK_METHOD_EMPTY;
  }
  blobs.push_back(blob.get());
  dirty = true;
  return blob.release();
}

// Gives back one reference; the last one removes the extent and frees the blob, so the pointer
// must not be used afterwards. The blob must be in the list, as the erase relies on finding it.
void File_source_pack_file::Release_Blob(Contents_record_in_pack_file *const blob) {
  if (--blob->referenceCount > 0) {
    return;
  }
  if (blob->Has_Extent()) {
    Remove_Extent(blob, blob->start);
  }
  blobs.erase(std::find(blobs.begin(), blobs.end(), blob));
  delete blob;
}

void File_source_pack_file::Get_Root_Path(std::wstring &out) {
  // Once the pack is detached, out is left as it was.
  if (file != nullptr) {
    file->Get_Name(out, false);
  }
}

File_source *File_source_pack_file::Open_Subdirectory(const std::wstring &path, bool, const bool subdirectoryReadOnly) {
  Polled_file_source *const node = Walk_Path(path, false);
  if (node == nullptr) {
    return nullptr;
  }
  return new File_source_pack_file_subdirectory(service, *this, *node, subdirectoryReadOnly);
}

std::unique_ptr<File_search> File_source_pack_file::Search(const std::wstring &pattern, const bool recursive,
                                                           const bool files, const bool directories) {
  if (recursive) {
    return std::make_unique<File_search_recursive>(*this, pattern, files, directories);
  }
  return std::make_unique<File_search_non_recursive_polled_file_source>(*this, pattern, files, directories);
}

Polled_file_source *File_source_pack_file::Get_Polled_View() { return this; }

File_record *File_source_pack_file::New_Record() { return new File_record_in_pack_file; }

// The tree in memory is the current state, so refreshing writes it out rather than reading the
// file again.
bool File_source_pack_file::Refresh() { return Flush(); }

void File_source_pack_file::Register_Open_File(File_in_pack_file *const openFile) { openFiles.push_back(openFile); }

void File_source_pack_file::Unregister_Open_File(File_in_pack_file *const openFile) {
  const auto position = std::find(openFiles.begin(), openFiles.end(), openFile);
  if (position != openFiles.end()) {
    openFiles.erase(position);
  }
}

namespace {

// Looks through a directory's own files before going down into its subdirectories, and returns
// null when no record uses the blob.
const File_record_in_pack_file *Find_User_Below(const Polled_file_source &node,
                                                const Contents_record_in_pack_file *const blob) {
  for (const std::unique_ptr<File_record> &entry : node.Files()) {
    const File_record_in_pack_file &record = static_cast<const File_record_in_pack_file &>(*entry);
    if (record.blob == blob) {
      return &record;
    }
  }
  for (const std::unique_ptr<Polled_file_source> &child : node.Subdirectories()) {
    if (const File_record_in_pack_file *const found = Find_User_Below(*child, blob)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

const File_record_in_pack_file *File_source_pack_file::Find_First_User(
    const Contents_record_in_pack_file *const blob) const {
  return Find_User_Below(*this, blob);
}

bool File_source_pack_file::Name_Is_Reachable(const std::wstring_view name) {
  // The length is given explicitly because the second forbidden character is a zero, at which a
  // plain string would end.
  const std::wstring_view forbidden(L"\\\0", 2);
  return !name.empty() && name != L"." && name != L".." && name.find_first_of(forbidden) == std::wstring_view::npos;
}

bool File_source_pack_file::Path_Is_Storable(const std::wstring &path) {
  size_t from = 0;
  for (;;) {
    const size_t separator = path.find(L'\\', from);
    const std::wstring_view component =
        std::wstring_view(path).substr(from, separator == std::wstring::npos ? std::wstring::npos : separator - from);
    // Names are measured in UTF-16 units, as the pack stores them, so a character outside the
    // basic plane counts as two. A leading, trailing or doubled backslash yields an empty
    // component and refuses the path.
    if (!Name_Is_Reachable(component) || Wide_To_Utf16(component).size() > PACK_LONGEST_NAME) {
      return false;
    }
    if (separator == std::wstring::npos) {
      return true;
    }
    from = separator + 1;
  }
}
