#include "engine/content/ContentWatcher.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/Project.h"
#include "engine/core/World.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Hidden files and folders, and the backups an editor keeps beside what it saves, are no content.
bool IsEditorLeftover(const std::string& name) { return name.empty() || name[0] == '.' || name.back() == '~'; }

}  // namespace

ContentWatcher::ContentWatcher(World& world, ContentLoader& loader)
    : world_(world), loader_(loader), stamps_(Scan()), lastLook_(world.clock().Now()) {}

std::map<std::string, ContentWatcher::Stamp> ContentWatcher::Scan() const {
  std::map<std::string, Stamp> out;
  const fs::path& root = loader_.root();
  std::error_code ec;
  std::vector<fs::path> folders = {root};
  while (!folders.empty()) {
    const fs::path folder = folders.back();
    folders.pop_back();
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      std::error_code kindEc;
      if (IsEditorLeftover(it->path().filename().string())) continue;
      const fs::file_status st = it->symlink_status(kindEc);
      if (fs::is_directory(st)) {  // a linked folder is not walked: it may lead back up
        folders.push_back(it->path());
        continue;
      }
      if (!it->is_regular_file(kindEc)) continue;
      Stamp s;
      s.time = it->last_write_time(kindEc);
      s.size = it->file_size(kindEc);
      // Lexical: a file replaced by a link is named as the link, not as where it leads.
      if (!kindEc) out[it->path().lexically_relative(root).generic_string()] = s;
    }
    ec.clear();  // an unreadable folder looks empty; its files count as removed meanwhile
  }
  return out;
}

void ContentWatcher::PollWhenDue(double interval) {
  if (world_.clock().Now() - lastLook_ < interval) return;
  Poll();
}

size_t ContentWatcher::Poll() {
  lastLook_ = world_.clock().Now();
  std::map<std::string, Stamp> now = Scan();
  std::vector<std::string> changed;
  size_t removed = 0;
  for (const auto& [path, stamp] : now) {
    auto was = stamps_.find(path);
    if (was == stamps_.end() || !(was->second == stamp)) changed.push_back(path);
  }
  for (const auto& [path, stamp] : stamps_)
    if (!now.count(path)) {
      ++removed;
      world_.log().Log("watch: " + path + " was removed; the game keeps what it loaded from it");
    }
  stamps_ = std::move(now);
  if (changed.empty()) return removed;
  // A file that failed before may have been mended, or a file it needed may have been.
  loader_.ForgetFailures();
  Reload reload;
  std::string scene;
  for (const std::string& path : changed) TakeIn(path, reload, scene);
  if (scene.empty()) scene = SceneNowWhole();
  if (!scene.empty()) world_.LoadScene(scene);
  if (!reload.files.empty()) OnReloaded.Invoke(reload);
  return changed.size() + removed;
}

// A scene that could not load (broken at launch, say) is what the designer is mending:
// once it checks clean it loads, rather than waiting for a restart.
std::string ContentWatcher::SceneNowWhole() {
  const std::string failed = loader_.failedScene();
  if (failed.empty()) return {};
  ContentErrors errors;
  loader_.ValidateObjectsFile(failed, errors);
  if (!errors.empty()) return {};
  world_.log().Log("watch: " + failed + " loads now, which could not before");
  return failed;
}

bool ContentWatcher::IsActiveScene(const std::string& path) const {
  const Scene* active = world_.activeScene();
  return active && active->path() == path;
}

void ContentWatcher::Refuse(const std::string& path, const ContentErrors& errors) {
  for (const ContentError& e : errors) world_.log().LogError(e.ToString());
  world_.log().LogError("watch: refused " + path + " (" + std::to_string(errors.size()) +
                        (errors.size() == 1 ? " error" : " errors") + "); the game keeps the last good version");
}

void ContentWatcher::TakeIn(const std::string& path, Reload& reload, std::string& scene) {
  if (fs::path(path).extension() == ".json") return TakeInJson(path, reload, scene);
  // Pictures and sounds: a settings file beside a picture belongs to that picture.
  std::string owner = path;
  if (fs::path(path).extension() == ".sprite") owner = fs::path(path).replace_extension().generic_string();
  if (loader_.IsResourceLoaded(owner))
    world_.log().Log("watch: " + path +
                     " changed; pictures, sounds and skeletons are read once per run: restart the game to see it");
  else
    world_.log().Log("watch: " + path + " changed; it is read when first used");
}

void ContentWatcher::TakeInJson(const std::string& path, Reload& reload, std::string& scene) {
  ContentErrors errors;
  if (path == "Project.json") {
    Project project;
    if (!ContentLoader::ReadProject(loader_.root(), project, errors)) return Refuse(path, errors);
    world_.log().Log("watch: Project.json changed; restart the game to use it");
    return;
  }
  JsonDocument doc;
  if (!loader_.ReadJsonFile(path, doc, errors)) return Refuse(path, errors);

  // What this file's change rebuilds: cached templates, the scene on screen. Everything
  // else it touches is only checked, and is read from the file the next time it is used.
  std::vector<std::string> rebuild;
  std::string sceneAgain;
  std::vector<std::string> check;
  const char* notLoaded = "; it is used from the next time it loads";
  switch (loader_.KindOf(path, doc.root())) {
    case ContentLoader::FileKind::Resource:
      if (loader_.IsResourceLoaded(path)) {
        world_.log().Log("watch: " + path +
                         " changed; pictures, sounds and skeletons are read once per run: restart the game to see it");
        return;
      }
      check.push_back(path);
      break;
    case ContentLoader::FileKind::Asset:
      if (world_.FindLoadedAsset(path)) {
        if (!loader_.RereadAsset(path, errors)) return Refuse(path, errors);
        reload.files.push_back(path);
        world_.log().Log("watch: reloaded " + path);
        return;
      }
      check.push_back(path);
      break;
    case ContentLoader::FileKind::Scene:
      if (IsActiveScene(path))
        sceneAgain = path;
      else
        check.push_back(path);
      break;
    case ContentLoader::FileKind::Template:
      if (loader_.FindTemplate(path))
        rebuild.push_back(path);
      else
        check.push_back(path);
      break;
    case ContentLoader::FileKind::Include: {
      const std::vector<std::string> users = loader_.IncludersOf(path);
      if (users.empty()) {
        world_.log().Log("watch: " + path + " changed; nothing includes it, so nothing checks it yet");
        return;
      }
      for (const std::string& user : users) {
        JsonDocument userDoc;
        ContentErrors ignored;  // a user that does not read is reported when it is checked
        const bool read = loader_.ReadJsonFile(user, userDoc, ignored);
        const auto kind = read ? loader_.KindOf(user, userDoc.root()) : ContentLoader::FileKind::Template;
        if (kind == ContentLoader::FileKind::Template && loader_.FindTemplate(user))
          rebuild.push_back(user);
        else if (kind == ContentLoader::FileKind::Scene && IsActiveScene(user))
          sceneAgain = user;
        else if (kind != ContentLoader::FileKind::Include)
          check.push_back(user);
      }
      notLoaded = "; its uses are checked and take it from the next time they load";
      break;
    }
  }

  // All or nothing: every rebuilt tree and every check must pass before anything changes.
  std::vector<std::pair<std::string, GameObject*>> fresh;
  for (const std::string& file : rebuild)
    if (GameObject* go = loader_.BuildTemplateAgain(file, errors)) fresh.emplace_back(file, go);
  if (!sceneAgain.empty()) loader_.ValidateObjectsFile(sceneAgain, errors);
  for (const std::string& file : check) loader_.CheckFile(file, errors);
  if (!errors.empty()) {
    for (auto& [file, go] : fresh) loader_.DropTree(go);
    return Refuse(path, errors);
  }
  for (auto& [file, go] : fresh) {
    loader_.TakeOver(file, go);
    reload.templates.insert(loader_.FindTemplate(file));
  }
  if (!sceneAgain.empty()) scene = sceneAgain;
  if (rebuild.empty() && sceneAgain.empty()) {
    world_.log().Log("watch: checked " + path + notLoaded);
    return;
  }
  reload.files.push_back(path);
  const size_t uses = rebuild.size() + (sceneAgain.empty() ? 0 : 1);
  if (rebuild.size() == 1 && rebuild[0] == path)
    world_.log().Log("watch: reloaded " + path);
  else if (sceneAgain == path)
    world_.log().Log("watch: reloaded " + path + " (the scene starts again)");
  else
    world_.log().Log("watch: reloaded " + path + " and the " + std::to_string(uses) + " loaded" +
                     (uses == 1 ? " file" : " files") + " that include it");
}

}  // namespace engine
