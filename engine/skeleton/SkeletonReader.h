#pragma once
// Reads skeleton JSON exports, in both the 3.8-era and the 4.x-era spellings, into
// skeleton data. Every problem is collected with the file and the JSON pointer of the
// offending value; what the engine does not draw or animate (meshes, paths, clipping,
// constraints, deform and other timelines) is skipped and reported as one warning.

#include <set>
#include <string>

#include "engine/reflect/ContentError.h"

namespace engine {

class Json;
class ReadContext;
class SkeletonData;
struct RegionAttachment;

// Where attachment pictures come from: files of an images folder, or an atlas.
class SkeletonImages {
 public:
  virtual ~SkeletonImages() = default;
  // The images folder the export names ("./images/"), before any attachment is read.
  virtual void Begin(const std::string& imagesFolder) { (void)imagesFolder; }
  // Gives `attachment` the picture called `name`; false with `error` when there is none.
  virtual bool Attach(const std::string& name, RegionAttachment& attachment, std::string& error) = 0;
};

class SkeletonReader {
 public:
  // `file` names the file in every error.
  SkeletonReader(std::string file, ContentErrors& errors) : file_(std::move(file)), errors_(errors) {}

  // Reads `text` into `out`. Without `images`, attachments get no picture (for tools
  // that look at the structure only). False when anything was wrong.
  bool Read(std::string text, SkeletonData& out, SkeletonImages* images);

  // "FILE: skipped ...: what" when the file uses features the engine skips; else empty.
  std::string Warning() const;

 private:
  void ReadDocument(const Json& root, SkeletonData& out, SkeletonImages* images, ReadContext& ctx);
  void ReadBones(const Json& j, SkeletonData& out, ReadContext& ctx);
  void ReadSlots(const Json& j, SkeletonData& out, ReadContext& ctx);
  void ReadSkins(const Json& j, SkeletonData& out, SkeletonImages* images, ReadContext& ctx);
  void ReadSkin(const std::string& name, const Json& attachments, SkeletonData& out, SkeletonImages* images,
                ReadContext& ctx);
  void ReadAnimation(const std::string& name, const Json& j, SkeletonData& out, ReadContext& ctx);
  void Skip(const char* what) { skipped_.insert(what); }

  std::string file_;
  ContentErrors& errors_;
  int major_ = 0;  // spelling: 3 or 4 from the file's version; 0 when it gives none
  std::set<std::string> skipped_;
};

}  // namespace engine
