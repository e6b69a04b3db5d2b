/*
 * Fills a table of SDL2_mixer function pointers from one macro list: an Emscripten build takes the
 * addresses of linked functions, other builds look each name up in a library opened at run time.
 * Load does this on its first call and gives the same outcome, table or error, on later ones.
 */
#include "engine/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

namespace {

// clang-format off
#define RS_MIXER_FUNCTIONS(X)                                                                                     \
  X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(LoadWAV_RW) X(LoadMUS_RW) X(FreeChunk)        \
  X(FreeMusic) X(PlayChannelTimed) X(FadeInMusicPos) X(HaltChannel) X(HaltMusic) X(ExpireChannel) X(Pause)       \
  X(Resume) X(PauseMusic) X(ResumeMusic) X(Volume) X(VolumeMusic) X(Playing) X(Paused)
// clang-format on

struct Loading {
  MixerLibrary functions;
  std::string error;
  bool ok = false;
};

#ifdef __EMSCRIPTEN__
Loading LoadOnce() {
  Loading l;
#define RS_TAKE(name) l.functions.name = &Mix_##name;
  RS_MIXER_FUNCTIONS(RS_TAKE)
#undef RS_TAKE
  l.ok = true;
  return l;
}
#else
// The name is fixed here, never taken from outside: the library SDL2_mixer 2 installs.
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

Loading LoadOnce() {
  Loading l;
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    // dlerror may return null, and a std::string must not be made from that, hence the fallback
    // text.
    const char* why = dlerror();
    l.error = std::string("cannot load ") + kLibrary + " (" + (why ? why : "not found") + ")";
    return l;
  }
// Each pointer gets the type its own member declares, so no signature is repeated here. If several
// names are missing, the error keeps the first.
#define RS_TAKE(name)                                                                            \
  l.functions.name = reinterpret_cast<decltype(l.functions.name)>(dlsym(library, "Mix_" #name)); \
  if (!l.functions.name && l.error.empty()) l.error = std::string(kLibrary) + " has no Mix_" #name;
  RS_MIXER_FUNCTIONS(RS_TAKE)
#undef RS_TAKE
  // Never closed: the mixer's own threads may run until the process ends.
  l.ok = l.error.empty();
  return l;
}
#endif

#undef RS_MIXER_FUNCTIONS

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string& error) {
  static const Loading loading = LoadOnce();
  if (!loading.ok) {
    error = loading.error;
    return nullptr;
  }
  return &loading.functions;
}

}  // namespace engine
