#pragma once
// The level designer's watch: notices content files that change while the game runs and
// takes each in as `check` would. A file that passes replaces the running version in
// place (cached templates and data assets keep their identity, so whatever refers to them
// sees the new version; a changed active scene loads again, and a scene that could not
// load does once it checks clean); a file that fails is reported with the loader's errors
// and the last good version stays.
// It looks only when asked, so a headless run decides when, and stays repeatable.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Notification.h"
#include "engine/reflect/ContentError.h"

namespace engine {

class ContentLoader;
class GameObject;
class World;

class ContentWatcher {
 public:
  // What one look took in, for the parts of the game that show it.
  struct Reload {
    std::vector<std::string> files;         // content paths taken in
    std::set<const GameObject*> templates;  // cached template roots rebuilt in place
    bool Rebuilt(const GameObject* templateRoot) const { return templates.count(templateRoot) != 0; }
  };

  // How often a run loop looks, in seconds of the world's clock.
  static constexpr double kInterval = 0.5;

  // Notes the content as it is now; changes count from here.
  ContentWatcher(World& world, ContentLoader& loader);

  // Looks at the content tree now and takes in every file changed, added or removed since
  // the last look. Returns how many such files it found.
  size_t Poll();
  // Polls once `interval` seconds of the world's clock have passed since the last look.
  void PollWhenDue(double interval = kInterval);

  // Raised after a look that took something in.
  Notification<const Reload&> OnReloaded;

 private:
  struct Stamp {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  std::map<std::string, Stamp> Scan() const;
  // Takes in one changed file; sets `scene` to a scene to load again.
  void TakeIn(const std::string& path, Reload& reload, std::string& scene);
  void TakeInJson(const std::string& path, Reload& reload, std::string& scene);
  void Refuse(const std::string& path, const ContentErrors& errors);
  bool IsActiveScene(const std::string& path) const;
  // The scene that failed to load, when it now checks clean; else empty.
  std::string SceneNowWhole();

  World& world_;
  ContentLoader& loader_;
  std::map<std::string, Stamp> stamps_;
  double lastLook_ = 0;
};

}  // namespace engine
