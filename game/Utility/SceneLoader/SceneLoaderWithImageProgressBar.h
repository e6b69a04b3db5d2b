#pragma once
// Loads another scene in the background behind a fill bar and runs an authored list
// once it has arrived. By default the new scene is added to the loaded ones.

#include <memory>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"

class SceneLoaderWithImageProgressBar : public engine::Component {
 public:
  static constexpr float MIN_PROGRESS = 0.9f;
  static constexpr float MAX_PROGRESS = 1.0f;

  static void Register(engine::Registry& r);

  void OnLoadSceneAsync();

  int _sceneIndexToLoad = 0;
  engine::LoadSceneMode _loadSceneMode = engine::LoadSceneMode::Additive;
  engine::Ref<engine::Image> _progressBarImage;
  engine::CallbackList<> _onLoadSceneCompletedEvent;
  engine::TweenHandle _progressTween;

 private:
  engine::Routine LoadSceneAsync();
  void OperationCompleted(engine::SceneLoadOperation& operation);
};
