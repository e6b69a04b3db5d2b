/*
 * Loads a skeleton export and its pictures from the content folder and answers name lookups on the
 * result. Load reads the file, builds the picture source, which reads the atlas at once, and then
 * runs SkeletonReader, which calls back into the picture source for attachments. All of them
 * append to one error list, and data is returned only if that list did not grow. Bones and slots
 * are found through an index that catches up on lookup, skins and animations by a plain scan.
 */
#include "engine/skeleton/SkeletonData.h"

#include <sstream>

#include "engine/content/ResourceKinds.h"
#include "engine/core/FileBytes.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/skeleton/SkeletonReader.h"
#include "engine/skeleton/TextureAtlas.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// `folder`/`relative` with "." and ".." worked out; false when it leaves the content root.
bool JoinContentPath(const std::string& folder, const std::string& relative, std::string& out) {
  // A stack shared by both calls of add, so ".." in `relative` can climb through `folder` but not
  // above the root. With "a/b", "../c.png" gives "a/c.png", while "../../../c.png" finds the stack
  // empty and fails.
  std::vector<std::string> parts;
  auto add = [&](const std::string& path) {
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (parts.empty()) return false;
        parts.pop_back();
      } else {
        parts.push_back(part);
      }
    }
    return true;
  };
  // Without this check the leading slash would be dropped as an empty part and the path read as
  // relative to `folder`.
  if (!relative.empty() && relative[0] == '/') return false;
  if (!add(folder) || !add(relative)) return false;
  out.clear();
  for (auto& p : parts) out += (out.empty() ? "" : "/") + p;
  // An empty result, as from "a" and "..", names the root itself rather than a file in it.
  return !out.empty();
}

// Pictures of a content skeleton: regions of the atlas beside it (same name, ".atlas"),
// or else files of its images folder.
class ContentImages final : public SkeletonImages {
 public:
  ContentImages(World& world, const fs::path& file, const std::string& contentPath, ContentErrors& errors)
      : world_(world), errors_(errors) {
    const fs::path p(contentPath);
    folder_ = p.parent_path().generic_string();
    const fs::path atlasFile = fs::path(file).replace_extension(".atlas");
    std::error_code ec;
    // The error_code overload does not throw; a failed query counts as no atlas, and Attach then
    // looks for single pictures.
    if (!fs::exists(atlasFile, ec)) return;
    atlasPath_ = fs::path(contentPath).replace_extension(".atlas").generic_string();
    std::string text, why;
    // Set before the file is read, so a broken atlas does not make Attach fall back to single
    // pictures.
    hasAtlas_ = true;
    if (const FileRead read = ReadFileBytes(atlasFile, text); read != FileRead::Ok) {
      errors_.push_back({atlasPath_, "", "the atlas " + FileReadText(read)});
      atlasBroken_ = true;
      return;
    }
    if (!atlas_.Parse(text, why)) {
      errors_.push_back({atlasPath_, "", why.empty() ? "cannot read the atlas" : why});
      atlasBroken_ = true;
      return;
    }
    for (auto& page : atlas_.pages()) {
      std::string path;
      Sprite* s = nullptr;
      if (JoinContentPath(folder_, page.file, path)) {
        // A list of its own, so that each message can be put under the atlas path with the page's
        // name in front.
        ContentErrors pageErrors;
        s = dynamic_cast<Sprite*>(world_.Get<ResourceKinds>().LoadResource("sprite", path, pageErrors));
        for (auto& e : pageErrors) errors_.push_back({atlasPath_, "", "page \"" + page.file + "\": " + e.message});
      } else {
        errors_.push_back({atlasPath_, "", "page \"" + page.file + "\" lies outside the content folder"});
      }
      // Pushed even when null: pages_ must stay parallel to atlas_.pages(), because a region's
      // page number indexes both.
      pages_.push_back(s);
    }
  }

  void Begin(const std::string& imagesFolder) override { imagesFolder_ = imagesFolder; }

  // Fills only the image, the uvs and the turned flag. UpdateGeometry has to run afterwards to
  // carry them to the corners.
  bool Attach(const std::string& name, RegionAttachment& a, std::string& error) override {
    if (hasAtlas_) {
      if (atlasBroken_) return true;  // reported once, with the atlas
      const TextureAtlas::Region* r = atlas_.Find(name);
      if (!r) {
        error = "no region \"" + name + "\" in " + atlasPath_;
        return false;
      }
      const TextureAtlas::Page& page = atlas_.pages()[r->page];
      a.image = Ref<Sprite>(pages_[r->page]);
      const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
      // A turned region takes up its height across the page and its width down it. One of 30 by 50
      // at x 100 on a page 200 wide spans 50 pixels across, so u1 is 150 / 200 = 0.75.
      const int fw = r->rotated ? r->height : r->width, fh = r->rotated ? r->width : r->height;
      a.u0 = static_cast<float>(r->x) / pw;
      a.v0 = static_cast<float>(r->y) / ph;
      a.u1 = static_cast<float>(r->x + fw) / pw;
      a.v1 = static_cast<float>(r->y + fh) / ph;
      a.rotated = r->rotated;
      return true;
    }
    std::string base;
    // Doubled slashes and "." vanish in the join: folder "chars", images "./images/" and name
    // "arm" give "chars/images/arm".
    if (!JoinContentPath(folder_, imagesFolder_ + "/" + name, base)) {
      error = "picture \"" + name + "\" lies outside the content folder";
      return false;
    }
    // The first file that exists decides: a .png that fails to load is an error, and the .svg is
    // not tried.
    for (const char* ext : {".png", ".svg"}) {
      const std::string path = base + ext;
      if (!world_.Get<ResourceKinds>().HasFile(path)) continue;
      ContentErrors pictureErrors;
      auto* s = dynamic_cast<Sprite*>(world_.Get<ResourceKinds>().LoadResource("sprite", path, pictureErrors));
      if (!s) {
        error = "picture " + path + ": " + (pictureErrors.empty() ? "cannot load" : pictureErrors.front().message);
        return false;
      }
      a.image = Ref<Sprite>(s);
      return true;
    }
    error = "no picture " + base + ".png or .svg for attachment \"" + a.name + "\"";
    return false;
  }

 private:
  World& world_;
  ContentErrors& errors_;
  std::string folder_;
  std::string imagesFolder_;
  bool hasAtlas_ = false;
  bool atlasBroken_ = false;
  std::string atlasPath_;
  TextureAtlas atlas_;
  std::vector<Sprite*> pages_;
};

}  // namespace

std::unique_ptr<SkeletonData> SkeletonData::Load(World& world, const fs::path& file, const std::string& contentPath,
                                                 ContentErrors& errors) {
  std::string text;
  if (const FileRead read = ReadFileBytes(file, text); read != FileRead::Ok) {
    errors.push_back(
        {contentPath, "",
         read == FileRead::NotFound ? "file not found under the content root" : "the file " + FileReadText(read)});
    return nullptr;
  }
  // The caller's list may already hold errors, so only growth from here on counts.
  const size_t before = errors.size();
  auto data = std::make_unique<SkeletonData>();
  data->SetName(fs::path(contentPath).stem().string());
  // Reading goes on after a broken atlas, so one load reports the atlas and the skeleton's own
  // mistakes together.
  ContentImages images(world, file, contentPath, errors);
  SkeletonReader reader(contentPath, errors);
  reader.Read(std::move(text), *data, &images);
  if (const std::string warning = reader.Warning(); !warning.empty()) world.log().LogWarning(warning);
  // Compared with the count taken before the atlas was read; the reader's own result would not
  // cover atlas errors.
  if (errors.size() != before) return nullptr;
  return data;
}

void SkeletonData::RegisterResourceKind(World& world) {
  world.Get<ResourceKinds>().RegisterDetailedResourceKind(
      "skeleton",
      [&world](const fs::path& file, const std::string& path, ContentErrors& errors) {
        return std::unique_ptr<Object>(Load(world, file, path, errors).release());
      },
      // Skeleton exports lie among the content's JSON files; check reads them as skeletons.
      [](const Json& root) { return root["bones"].is_array() && !root.contains("objects"); });
}

// Points into the bone list, so the result holds only until a bone is added. The lookup may also
// extend the mutable index, so this const call can write.
const BoneData* SkeletonData::FindBone(std::string_view name) const {
  const int i = boneIndex_.Find(bones_, name);
  return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
  const int i = slotIndex_.Find(slots_, name);
  return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

// The first match in list order wins.
const Skin* SkeletonData::FindSkin(std::string_view name) const {
  for (auto& s : skins_)
    if (s.name() == name) return &s;
  return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (auto& a : animations_)
    if (a.name() == name) return &a;
  return nullptr;
}

void SkeletonData::Register(Registry& r) { r.Add<SkeletonData, Object>("SkeletonData"); }

}  // namespace engine
