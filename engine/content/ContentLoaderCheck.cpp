#include "engine/content/ContentLoader.h"

// Checking: every file under the content root read as the game would read it, and every
// problem reported with its file and place, as `check` and `--watch` show them.

#include <algorithm>

#include "engine/content/Project.h"
#include "engine/content/TypeChecks.h"
#include "engine/core/World.h"

namespace engine {

namespace fs = std::filesystem;

void ContentLoader::ValidateObjectsFile(const std::string& path, ContentErrors& errors) {
  JsonDocument doc;
  if (!ReadJsonFile(path, doc, errors)) return;
  std::vector<GameObject*> roots;
  if (BuildObjects(path, doc.root(), false, roots, errors))
    for (GameObject* go : roots) builder_.DestroyTree(go);
}

std::vector<std::string> ContentLoader::JsonFiles(ContentErrors& errors) const {
  std::vector<std::string> files;
  std::error_code ec;
  // Folder by folder, so one that cannot be read is reported and the rest still walked.
  std::vector<fs::path> folders = {root_};
  while (!folders.empty()) {
    const fs::path folder = folders.back();
    folders.pop_back();
    // Lexical: the walk joins names onto the root, and asking the file system again could
    // fail (or throw) for the very entries it cannot reach.
    const std::string rel = folder == root_ ? "." : folder.lexically_relative(root_).generic_string();
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      std::error_code kindEc;
      const fs::file_status st = it->symlink_status(kindEc);
      if (kindEc) {
        // Listed but not reachable (a path beyond the system's limit...): not silently skipped.
        errors.push_back(
            {it->path().lexically_relative(root_).generic_string(), "", "cannot read: " + kindEc.message()});
        continue;
      }
      if (fs::is_directory(st))  // a linked folder is not walked: it may lead back up
        folders.push_back(it->path());
      else if (it->is_regular_file(kindEc) && it->path().extension() == ".json")
        files.push_back(it->path().lexically_relative(root_).generic_string());
    }
    if (ec) {
      errors.push_back({rel + "/", "", "cannot read the folder: " + ec.message()});
      ec.clear();
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

void ContentLoader::CheckAll(ContentErrors& errors, Pictures pictures) {
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) {
    errors.push_back({root_.string(), "", "content folder not found"});
    return;
  }
  decodeResources_ = pictures == Pictures::Decoded;
  struct Reset {
    ContentLoader& loader;
    ~Reset() {
      loader.decodeResources_ = false;
      loader.checkRun_ = nullptr;
      loader.checked_.clear();
    }
  } reset{*this};
  Project project;
  ReadProject(root_, project, errors);
  ContentCheckRun run(errors, project.screenSize);
  checkRun_ = &run;
  std::vector<std::string> files = JsonFiles(errors);
  files.erase(std::remove(files.begin(), files.end(), "Project.json"), files.end());
  for (auto& f : files) CheckFile(f, errors);
  run.Finish();
}

const std::string* ContentLoader::JsonResourceKind(const Json& root) const {
  const std::string* kind = nullptr;
  for (auto& [k, isOfKind] : jsonKinds_)
    if (isOfKind(root)) kind = &k;
  return kind;
}

ContentLoader::FileKind ContentLoader::KindOf(const std::string& path, const Json& root) const {
  if (root.is_object() && root.contains("params") && root.contains("objects")) return FileKind::Include;
  if (JsonResourceKind(root)) return FileKind::Resource;
  if (root.contains("type")) return FileKind::Asset;
  if (path.rfind("Scenes/", 0) == 0) return FileKind::Scene;
  return FileKind::Template;
}

void ContentLoader::CheckFile(const std::string& f, ContentErrors& errors) {
  JsonDocument doc;
  if (!ReadJsonFile(f, doc, errors)) return;
  switch (KindOf(f, doc.root())) {
    case FileKind::Include:
      return;  // used through "include" only; checked with each use's parameters
    case FileKind::Resource:
      LoadResource(*JsonResourceKind(doc.root()), f, errors);
      return;
    case FileKind::Asset: {
      Asset* a = LoadAsset(f, errors);
      // One loaded before the run (by the world's start) still gets its rules run.
      if (a && checkRun_ && checked_.insert(a).second)
        RunTypeChecks(*a, *checkRun_, f, "/fields", doc.root().contains("fields") ? &doc.root()["fields"] : nullptr,
                      {});
      return;
    }
    case FileKind::Scene:
      ValidateObjectsFile(f, errors);
      return;
    case FileKind::Template:
      LoadTemplate(f, errors);
      return;
  }
}

}  // namespace engine
