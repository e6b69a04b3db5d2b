#pragma once
// What each fuzz target does with one input, shared with the test that replays every
// crash the fuzzers found (tests/fixtures/fuzz/<target>/).

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Boot.h"
#include "app/PlayerScript.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonReader.h"

namespace fuzz {

// The content JSON reader: it accepts or refuses, never crashes.
inline void ReadJson(const std::string& bytes) {
  engine::JsonDocument doc;
  std::string error;
  doc.Parse(bytes, error);
}

// The player-script parser: every line is accepted or refused before anything runs.
inline void ParseScript(const std::string& text) {
  app::PlayerScript script;
  std::string error;
  script.Parse("fuzz.play", text, error);
}

// The skeleton export reader, without pictures.
inline void ReadSkeleton(const std::string& bytes) {
  engine::ContentErrors errors;
  engine::SkeletonData out;
  engine::SkeletonReader reader("fuzz.json", errors);
  reader.Read(bytes, out, nullptr);
}

// One authored document over a copy of the shipped content, so its references reach
// real files. The first byte picks what it is loaded as: a scene (which also plays a
// few frames), a template or a data asset.
class ContentSandbox {
 public:
  explicit ContentSandbox(const std::filesystem::path& shipped) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rs-fuzz-content-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    base_ = pattern;
    root_ = base_ / "content";
    std::filesystem::copy(shipped, root_, std::filesystem::copy_options::recursive);
  }
  ~ContentSandbox() {
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  ContentSandbox(const ContentSandbox&) = delete;
  ContentSandbox& operator=(const ContentSandbox&) = delete;

  void Load(const std::string& input) {
    if (input.empty()) return;
    static const char* const kFiles[] = {"Scenes/Fuzz.json", "Resources/Prefab/Fuzz.json", "Values/Fuzz.json"};
    const int kind = static_cast<unsigned char>(input[0]) % 3;
    {
      std::ofstream out(root_ / kFiles[kind], std::ios::binary | std::ios::trunc);
      out.write(input.data() + 1, static_cast<std::streamsize>(input.size() - 1));
    }
    auto world = app::MakeWorld(root_.string(), app::Project{}, 1, std::make_unique<engine::VirtualClock>());
    world->log().SetEcho(false);
    if (kind == 0) {
      if (world->LoadSceneNow(kFiles[0]))
        for (int i = 0; i < 3; ++i) world->Step();
    } else if (kind == 1) {
      world->Get<engine::ContentLoader>().LoadTemplateAndReport("Prefab/Fuzz");
    } else {
      world->Get<engine::ContentLoader>().LoadAssetAndReport(kFiles[2]);
    }
  }

 private:
  std::filesystem::path base_, root_;
};

}  // namespace fuzz
