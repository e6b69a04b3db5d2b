/*
 * Registers the audio types under a one-time key and teaches a world's content to load the "clip"
 * resource kind through AudioClip::Load.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ResourceKinds.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterAudioTypes() {
  Registry::Get().Once("engine.audio", [](Registry& r) {
    AudioClip::Register(r);
    AudioSource::Register(r);
  });
}

void InstallAudio(World& world) {
  RegisterAudioTypes();
  world.Get<ResourceKinds>().RegisterResourceKind(
      "clip", [](const std::filesystem::path& file, const std::string& path, std::string& error) {
        // Passes ownership on as an Object; a failed load stays null, with `error` set.
        return std::unique_ptr<Object>(AudioClip::Load(file, path, error).release());
      });
}

}  // namespace engine
