#pragma once
// Entry points of the audio module.

namespace engine {

class World;

// Registers AudioClip and AudioSource. Idempotent.
void RegisterAudioTypes();
// Lets the world's content resolve {"clip": "Audio/x.wav"} references (and registers the
// audio types). The world's backend stays the headless one until AudioBackend::Install.
void InstallAudio(World& world);

}  // namespace engine
