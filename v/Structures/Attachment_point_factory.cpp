/*
 * Reads attachment point records into manufacturers and later builds scene nodes from them.
 * Read_Manufacturer takes the tag, rest key and model path and asks the cache for the model, which
 * can lead back here through that model's own mesh. Instantiate gets the node from Manufacture and
 * hangs the carried model beneath it. Release_Model has to be called to give back the model
 * reference, as the manufacturer's default destructor does not.
 */
#include "v/Structures/Attachment_point_factory.h"

#include "v/Particle_system/Factory.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Full_transform_attachment_point.h"
#include "v/Structures/Generic_attachment_point.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Maintain_position_and_rotation_attachment_point.h"
#include "v/Structures/Maintain_position_attachment_point.h"
#include "v/Structures/Model_file_reader.h"
#include "v/Structures/Model_file_writer.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Y_lock_attachment_point.h"

namespace {

std::string Parse_Error(const std::string &tag) {
  return "Parse error on attachment point identifier, tag:'" + tag + "'\n";
}

// The kinds that keep the mesh's texture folder for their model; the others
// load it with none.
bool Kind_Keeps_Texture_Folder(const std::string &tag) {
  // These are the five kinds for which Manufacture has a class other than the generic one, so a
  // new kind concerns both places.
  const std::string kind = tag.substr(0, 2);
  return kind == "PS" || kind == "FT" || kind == "MP" || kind == "PR" || kind == "YL";
}

}  // namespace

std::unique_ptr<Attachment_point_factory::Manufacturer> Attachment_point_factory::Read_Manufacturer(
    Model_file_reader &reader, Animation_cache &cache, const std::string &textureFolder, std::string &error) {
  std::string tag = reader.String();
  // The length test protects tag[2] and substr(3) below. This path leaves error untouched.
  if (reader.Failed() || tag.size() < 3) {
    return nullptr;
  }
  if (tag[2] != '_') {
    error = Parse_Error(tag);
    return nullptr;
  }
  std::unique_ptr<Manufacturer> manufacturer;
  // Kinds are compared as stored while Tag_Id folds letters, so "ps_x" shares its id with "PS_x"
  // but gets a plain manufacturer.
  if (tag.compare(0, 2, "PS") == 0) {
    std::string why;
    manufacturer = Particle_system::Factory::Make(cache.Get_Mesh_Cache().Particle_Manager(), tag.substr(3), why);
    if (manufacturer == nullptr) {
      // Why the file gave no system, naming it, then which point wanted it.
      error = why + Parse_Error(tag);
      return nullptr;
    }
  } else {
    manufacturer = std::make_unique<Manufacturer>();
    manufacturer->name = tag.substr(3);
  }
  manufacturer->tagId = cache.Tag_Id(tag);
  manufacturer->restKey.Read(reader);
  manufacturer->modelPath = reader.String();
  // One check after the last field covers the key and the path, before the path is used to load
  // anything.
  if (reader.Failed()) {
    error = Parse_Error(tag);
    return nullptr;
  }
  // Moved only now because the id and the messages above still need the text.
  manufacturer->tag = std::move(tag);
  if (!manufacturer->modelPath.empty()) {
    const std::string folder = Kind_Keeps_Texture_Folder(manufacturer->tag) ? textureFolder : std::string();
    manufacturer->model = cache.Load(manufacturer->modelPath, folder, 1);
    // A missing model leaves the point bare, but a chain too deep to load
    // fails every mesh on it, so that the file at its head is refused.
    if (manufacturer->model == nullptr && !cache.Nesting_Error().empty()) {
      // The model is null here, so dropping the manufacturer loses no reference.
      error = cache.Nesting_Error();
      return nullptr;
    }
  }
  return manufacturer;
}

void Attachment_point_factory::Write_Record(const Manufacturer &manufacturer, Model_file_writer &writer) {
  // The field order must match Read_Manufacturer. The tag goes out whole, so its name part needs
  // no separate field.
  writer.String(manufacturer.tag);
  manufacturer.restKey.Write(writer);
  writer.String(manufacturer.modelPath);
}

void Attachment_point_factory::Release_Model(Manufacturer &manufacturer, Animation_cache &cache) {
  cache.Release(manufacturer.model);
}

std::unique_ptr<Hierarchical_attachment_point> Attachment_point_factory::Manufacture(const Manufacturer &manufacturer,
                                                                                    const uint32_t index) {
  const std::string kind = manufacturer.tag.substr(0, 2);
  const Attachment_key &key = manufacturer.restKey;
  // This is the only branch that calls Hang_On, so an override has no effect under another kind.
  if (kind == "PS" || kind == "FT") {
    auto point = std::make_unique<Full_transform_attachment_point>(index, key);
    manufacturer.Hang_On(*point);
    return point;
  }
  if (kind == "MP") {
    return std::make_unique<Maintain_position_attachment_point>(index, key);
  }
  if (kind == "PR") {
    return std::make_unique<Maintain_position_and_rotation_attachment_point>(index, key);
  }
  if (kind == "YL") {
    return std::make_unique<Y_lock_attachment_point>(index, key);
  }
  return std::make_unique<Generic_attachment_point>(index, key);
}

void Attachment_point_factory::Instantiate(const Manufacturer &manufacturer, Renderable &renderable,
                                           const uint32_t index) {
  std::unique_ptr<Hierarchical_attachment_point> node = Manufacture(manufacturer, index);
  if (node == nullptr) {
    return;
  }
  // The reference is taken before release() empties the unique_ptr, because the point is still
  // needed to hang the model on.
  Hierarchical_attachment_point &point = *node;
  renderable.add_child(node.release());
  if (manufacturer.model == nullptr) {
    return;
  }
  auto carried = std::make_unique<Renderable>();
  carried->Set_Flag(Renderable::PICK_TARGET, false);
  carried->Set_Flag(Renderable::LIT, true);
  carried->Set_Flag(Renderable::INHERIT_MESH_VARIANT, true);
  Renderable &model = *carried;
  point.add_child(carried.release());
  model.Set_Model(manufacturer.model, 0);
}
