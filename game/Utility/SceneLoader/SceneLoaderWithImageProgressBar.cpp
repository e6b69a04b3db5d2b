/*
 * Starts a scene load by index and moves a fill bar while it runs. A routine polls the operation
 * once per frame for the bar, while a completion callback, independent of that routine, stops the
 * stored tween and runs the authored list. The bar is optional; the load and the list work without
 * it.
 */
#include "game/Utility/SceneLoader/SceneLoaderWithImageProgressBar.h"

#include "engine/content/SceneList.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/TweenEngine.h"

void SceneLoaderWithImageProgressBar::Register(engine::Registry& r) {
  using Self = SceneLoaderWithImageProgressBar;
  r.Add<Self, engine::Component>("SceneLoaderWithImageProgressBar")
      .Field("_sceneIndexToLoad", &Self::_sceneIndexToLoad)
      .Field("_loadSceneMode", &Self::_loadSceneMode)
      .Field("_progressBarImage", &Self::_progressBarImage)
      .Field("_onLoadSceneCompletedEvent", &Self::_onLoadSceneCompletedEvent)
      .Method("OnLoadSceneAsync", &Self::OnLoadSceneAsync);
}

void SceneLoaderWithImageProgressBar::OnLoadSceneAsync() { StartRoutine(LoadSceneAsync()); }

engine::Routine SceneLoaderWithImageProgressBar::LoadSceneAsync() {
  // An index outside the scene list gives no path; the routine then ends before any load starts,
  // and the completion list doesn't run.
  const std::string* path = engine::SceneList::Of(world()).PathOf(_sceneIndexToLoad);
  if (!path) {
    world().log().LogError("SceneLoaderWithImageProgressBar on \"" + gameObject()->name() + "\": scene " +
                           std::to_string(_sceneIndexToLoad) + " is not in the project's scene list");
    co_return;
  }
  std::shared_ptr<engine::SceneLoadOperation> operation = world().LoadSceneAsync(*path, _loadSceneMode);
  // The load can outlast this component, so the callback holds a Ref and checks it instead of
  // using a bare this.
  engine::Ref<SceneLoaderWithImageProgressBar> self(this);
  operation->OnCompleted([self](engine::SceneLoadOperation& op) {
    if (self) self->OperationCompleted(op);
  });
  while (!operation->isDone()) {
    // Loading fills only the lower half: progress 0.6 shows as 0.3, and 0.9 as 0.45. From 0.9 on,
    // a tween is also started towards 1.
    if (_progressBarImage) _progressBarImage->SetFillAmount(operation->progress() * 0.5f);
    if (operation->progress() >= MIN_PROGRESS && _progressBarImage) {
      // The tween's lambdas capture this copy, not the component, and test it on each use because
      // the image may go first.
      engine::Ref<engine::Image> bar = _progressBarImage;
      engine::Tween tween = world().Get<engine::TweenEngine>().To([bar] { return bar ? bar->fillAmount() : 0.0f; },
                                                                  [bar](float f) {
                                                                    if (bar) bar->SetFillAmount(f);
                                                                  },
                                                                  MAX_PROGRESS, 15.0f);
      tween.SetTarget(bar.Control());
      _progressTween = tween;  // an earlier tween keeps running
    }
    co_await engine::WaitForEndOfFrame{};
  }
}

void SceneLoaderWithImageProgressBar::OperationCompleted(engine::SceneLoadOperation& operation) {
  world().Get<engine::TweenEngine>().Kill(_progressTween);  // stops where it is, without jumping to the end
  if (!operation.succeeded()) {
    // The loader has said what is wrong with the scene; what follows a load would act on a
    // scene that is not there.
    world().log().LogError("SceneLoaderWithImageProgressBar on \"" + gameObject()->name() + "\": scene " +
                           std::to_string(_sceneIndexToLoad) + " failed to load; its completion list does not run");
    return;
  }
  // The listeners are removed only after the list has run.
  _onLoadSceneCompletedEvent.Invoke();
  _onLoadSceneCompletedEvent.RemoveAllListeners();
}
