/*
 * Fills all three services with default backends at construction, so the accessors have something
 * to dereference before any setter runs.
 */
#include "engine/core/Services.h"

#include "engine/device/RecordingUrlOpener.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/store/MemorySettingsStore.h"

namespace engine {

Services::Services()
    : settings_(std::make_unique<MemorySettingsStore>()),
      analytics_(std::make_unique<RecordingAnalytics>(nullptr)),
      urls_(std::make_unique<RecordingUrlOpener>()) {}

Services::~Services() = default;

}  // namespace engine
