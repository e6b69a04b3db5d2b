/*
 * Gives a world its audio backend through a per-world slot, filled with a silent headless one on
 * first use.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/World.h"

namespace engine {

AudioBackend& AudioBackend::Of(World& world) {
  Slot& slot = world.Statics<Slot>();
  if (!slot.backend) slot.backend = std::make_unique<HeadlessAudioBackend>();
  return *slot.backend;
}

void AudioBackend::Install(World& world, std::unique_ptr<AudioBackend> backend) {
  Slot& slot = world.Statics<Slot>();
  // A null backend brings back the headless one.
  slot.backend = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
}

}  // namespace engine
