#include "engine/store/DurableStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
// The page's script (riddlestage.pre.js) keeps the copying: one at a time, after the
// current call returns, so a commit that asked is complete when it is copied.
void DurableStorage::Request() {
  EM_ASM({
    if (Module.riddlestageSync) Module.riddlestageSync();
  });
}
bool DurableStorage::needsRequests() { return true; }
#else
void DurableStorage::Request() {}
bool DurableStorage::needsRequests() { return false; }
#endif

}  // namespace engine
