#pragma once
// The hook for the app-tracking prompt of the other mobile platform; nothing to ask here.

#include "engine/core/Component.h"

class IOSTrackingTransparency : public engine::Component {
 public:
  static void Register(engine::Registry& r);
  void OpenTrackingTransparency() {}
};
