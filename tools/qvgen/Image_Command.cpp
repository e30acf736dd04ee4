/*
 * Registers the "image" command, which turns a text manifest into picture files under an output
 * folder. Run_Image loads the optional label face, parses the whole manifest and lets Add_Images
 * paint each entry into a list kept in memory. Check_Unique goes over the finished list, and after
 * that Image_Write_Image encodes and stores the pictures one by one. The step that finds a problem
 * prints it to stderr and returns false, so Run_Image has only to turn that into exit code 1.
 */
#include "tools/qvgen/Image_Encoder.h"
#include "tools/qvgen/Image_Manifest.h"
#include "tools/qvgen/Image_Painter.h"
#include "tools/qvgen/Label_Painter.h"
#include "tools/qvgen/Qvgen_Command.h"
#include "v/Structures/Bitmap.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

namespace {

// A painted picture waiting to be written. The manifest line travels with it so that later steps
// can still name it; a button's three pictures share one line.
struct Output_Image {
  std::string path;  // relative, "/" between folders
  Bitmap bitmap;
  uint32_t line;
};

// Each stem of a tab strip wears its caption, written as on a button of
// the stem's size.
bool Caption_Tabs(const Image_Manifest_Entry &entry, const Label_Painter &labels, Bitmap &bitmap) {
  // For a kind other than TABS the list is empty, so Add_Images can call this for each entry
  // without looking at its kind.
  for (const Image_Painter::Tab &tab : Image_Painter::Tabs_Of(entry)) {
    Bitmap stem;
    stem.Allocate(tab.right - tab.left, tab.bottom - tab.top, bitmap.Get_Format());
    // Coordinates shift by the tab's corner: with left 105, column 105 of the strip becomes column
    // 0 of the stem. The bevel is copied too, so the caption is drawn over the painted stem.
    for (uint32_t y = tab.top; y < tab.bottom; ++y) {
      for (uint32_t x = tab.left; x < tab.right; ++x) {
        stem.Set_Pixel(x - tab.left, y - tab.top, bitmap.Get_Pixel(x, y));
      }
    }
    // Draw gets the stem alone, so the caption is fitted to this tab and cannot reach its
    // neighbours.
    if (!labels.Draw(tab.caption, stem)) {
      std::fprintf(stderr, "qvgen image: line %u: the caption \"%s\" does not fit its tab\n", entry.line,
                   tab.caption.c_str());
      return false;
    }
    for (uint32_t y = tab.top; y < tab.bottom; ++y) {
      for (uint32_t x = tab.left; x < tab.right; ++x) {
        bitmap.Set_Pixel(x, y, stem.Get_Pixel(x - tab.left, y - tab.top));
      }
    }
  }
  return true;
}

// Each entry's image, and a button's two twins beside it; with a face, a
// button wears its label, and so do its twins, and a tab strip's stems
// their captions.
bool Add_Images(const Image_Manifest_Entry &entry, const Label_Painter *const labels,
                std::vector<Output_Image> &images) {
  // The parser has refused paths that would come back empty here. With "\" turned into "/", both
  // spellings of one path also compare equal in Check_Unique.
  Output_Image image{Image_Manifest::Relative_Path(entry.path), Bitmap(), entry.line};
  Image_Painter::Paint(entry, image.bitmap);
  if (labels != nullptr && !Caption_Tabs(entry, *labels, image.bitmap)) {
    return false;
  }
  if (labels != nullptr && entry.kind == Image_Manifest_Entry::BUTTON && !entry.label.empty() &&
      !labels->Draw(entry.label, image.bitmap)) {
    std::fprintf(stderr, "qvgen image: line %u: the label \"%s\" does not fit %s\n", entry.line, entry.label.c_str(),
                 image.path.c_str());
    return false;
  }
  // The twins copy the bitmap as it stands now, so this has to follow the drawing of the label.
  if (entry.kind == Image_Manifest_Entry::BUTTON) {
    Output_Image lit{Image_Manifest::With_Suffix(image.path, " highlighted"), image.bitmap, entry.line};
    Image_Painter::Highlight(lit.bitmap);
    Output_Image grey{Image_Manifest::With_Suffix(image.path, " grey"), image.bitmap, entry.line};
    Image_Painter::Grey_Out(grey.bitmap);
    images.push_back(std::move(lit));
    images.push_back(std::move(grey));
  }
  // Moved last, because both twins copy its path and bitmap first.
  images.push_back(std::move(image));
  return true;
}

// Pack names ignore case, so two lines differing only in case would leave
// one image silently in place of the other.
bool Check_Unique(const std::vector<Output_Image> &images) {
  std::set<std::string> seen;
  for (const Output_Image &image : images) {
    std::string folded = image.path;
    for (char &c : folded) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Twins count as well: a button "Ok.tga" also makes "Ok grey.tga", so a separate line for "ok
    // GREY.tga" is refused.
    if (!seen.insert(folded).second) {
      std::fprintf(stderr, "qvgen image: line %u: %s is made twice\n", image.line, image.path.c_str());
      return false;
    }
  }
  return true;
}

bool Image_Write_Image(const Output_Image &image, const std::filesystem::path &root) {
  std::vector<uint8_t> bytes;
  // Encoding comes first, so a picture that fails here creates no folder and truncates no file.
  if (!Image_Encoder::Encode(image.bitmap, image.path, bytes)) {
    std::fprintf(stderr, "qvgen image: line %u: %s cannot be encoded (a PCX holds 256 colours at most)\n",
                 image.line, image.path.c_str());
    return false;
  }
  const std::filesystem::path target = root / std::filesystem::path(image.path);
  // The result needs no look of its own: if the folder is missing, opening the file fails and the
  // test of the stream below reports it.
  std::error_code ignored;
  std::filesystem::create_directories(target.parent_path(), ignored);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the test after it also catches a write that fails
  // late.
  out.close();
  if (!out) {
    std::fprintf(stderr, "qvgen image: cannot write %s\n", target.string().c_str());
    return false;
  }
  return true;
}

// Every line is checked and drawn before anything is written, so a bad
// manifest leaves the output tree as it was.
int Run_Image(const std::vector<std::string> &arguments) {
  if (arguments.size() != 2 && arguments.size() != 3) {
    std::fprintf(stderr, "usage: qvgen image MANIFEST.txt OUT_DIR [LABEL_FACE.ttf]\n");
    return 2;
  }
  // Stays null without a third argument, which Add_Images takes as "draw no text".
  std::unique_ptr<Label_Painter> labels;
  if (arguments.size() == 3) {
    labels = std::make_unique<Label_Painter>(arguments[2]);
    if (!labels->Loaded()) {
      std::fprintf(stderr, "qvgen image: cannot read the face %s\n", arguments[2].c_str());
      return 1;
    }
  }
  std::ifstream in(arguments[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qvgen image: cannot read %s\n", arguments[0].c_str());
    return 1;
  }
  // The extra parentheses round the first iterator keep this from being read as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Image_Manifest_Entry> entries;
  std::string error;
  if (!Image_Manifest::Parse(text, entries, error)) {
    std::fprintf(stderr, "qvgen image: %s: %s\n", arguments[0].c_str(), error.c_str());
    return 1;
  }
  std::vector<Output_Image> images;
  for (const Image_Manifest_Entry &entry : entries) {
    if (!Add_Images(entry, labels.get(), images)) {
      return 1;
    }
  }
  if (!Check_Unique(images)) {
    return 1;
  }
  const std::filesystem::path root(arguments[1]);
  for (const Output_Image &image : images) {
    if (!Image_Write_Image(image, root)) {
      return 1;
    }
  }
  return 0;
}

// Constructing this object at start-up hands over the name, the usage text and Run_Image.
const Qvgen_Command_Registration imageRegistration("image", "image MANIFEST.txt OUT_DIR [LABEL_FACE.ttf]", Run_Image);

}  // namespace
