/*
 * Passes the registered store link to the engine's URL opener when the rate control calls its
 * method by name; the outcome is ignored.
 */
#include "game/Game/RateUs/ReviewApp.h"

#include "engine/core/World.h"
#include "engine/device/UrlOpener.h"
#include "engine/reflect/Registry.h"

void ReviewApp::Register(engine::Registry& r) {
  r.Add<ReviewApp, engine::Component>("ReviewApp")
      .Field("linkRateUsAndroid", &ReviewApp::linkRateUsAndroid)
      .Method("OnRateUsClicked", &ReviewApp::OnRateUsClicked);
}

void ReviewApp::OnRateUsClicked() { world().Get<engine::UrlOpener>().Open(linkRateUsAndroid); }
