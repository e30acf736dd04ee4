#pragma once

#include "v/Structures/Attachment_key.h"

#include <cstdint>
#include <memory>
#include <string>

class Animation_cache;
class Hierarchical_attachment_point;
class Model_file_reader;
class Model_file_writer;
class Renderable;
struct Animation_resource;

// Makes the attachment points of a mesh from its file records, and the
// scene nodes they make under each renderable of the mesh. What a point
// makes in a scene depends on the two kind characters of its tag, as
// stored: lower-case letters make a generic point.
class Attachment_point_factory {
 public:
  class Manufacturer {
   public:
    Manufacturer() = default;
    virtual ~Manufacturer() = default;
    Manufacturer(const Manufacturer &) = delete;
    Manufacturer &operator=(const Manufacturer &) = delete;

    // Adds what the kind hangs on the point's own node: the particle kinds
    // their generator or trail; nothing for the others.
    virtual void Hang_On(Hierarchical_attachment_point &) const {}

    uint32_t tagId = 0;
    // The whole tag as stored, kind characters and underscore included.
    std::string tag;
    // The tag after its third character.
    std::string name;
    Attachment_key restKey;
    // As stored; empty when the point carries no model.
    std::string modelPath;
    // The model hung on the point at load time, one reference held; none
    // when the path is empty or the model did not load.
    Animation_resource *model = nullptr;
  };

  // Reads one record. Tag ids and models come from the cache. None when the
  // record cannot be read, its tag is malformed or its model hangs at the end
  // of a chain of models too deep to load; error then says why when there is
  // something to say.
  static std::unique_ptr<Manufacturer> Read_Manufacturer(Model_file_reader &reader, Animation_cache &cache,
                                                         const std::string &textureFolder, std::string &error);
  // The point's node for the kind of its tag, with what the manufacturer
  // hangs on it.
  static std::unique_ptr<Hierarchical_attachment_point> Manufacture(const Manufacturer &manufacturer,
                                                                    uint32_t index);
  // Hangs the point's node under the renderable and, when the point carries
  // a model, a renderable of that model under the node.
  static void Instantiate(const Manufacturer &manufacturer, Renderable &renderable, uint32_t index);
  static void Write_Record(const Manufacturer &manufacturer, Model_file_writer &writer);
  // Gives back the point's model; the point then carries none.
  static void Release_Model(Manufacturer &manufacturer, Animation_cache &cache);
};
