/*
 * Registers the component so that authored data can bind OpenTrackingTransparency by name,
 * although the method does nothing.
 */
#include "game/Utility/UserAgreement/IOSTrackingTransparency.h"

#include "engine/reflect/Registry.h"

void IOSTrackingTransparency::Register(engine::Registry& r) {
  r.Add<IOSTrackingTransparency, engine::Component>("IOSTrackingTransparency")
      .Method("OpenTrackingTransparency", &IOSTrackingTransparency::OpenTrackingTransparency);
}
