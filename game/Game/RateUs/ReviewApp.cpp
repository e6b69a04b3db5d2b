#include "game/Game/RateUs/ReviewApp.h"

#include "engine/core/Services.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

void ReviewApp::Register(engine::Registry& r) {
  r.Add<ReviewApp, engine::Component>("ReviewApp")
      .Field("linkRateUsAndroid", &ReviewApp::linkRateUsAndroid)
      .Method("OnRateUsClicked", &ReviewApp::OnRateUsClicked);
}

void ReviewApp::OnRateUsClicked() { world().services().urls().Open(linkRateUsAndroid); }
