#pragma once
// Base of the global services: the first instance registers itself and survives scene
// changes; any later instance destroys its whole object. The registration lives in the
// World, so each world starts without one.

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "game/Utility/Logger/ColorLogger.h"
#include "game/Utility/Logger/GameLogger.h"

template <class T>
class SingletonComponent : public engine::Component {
 public:
  // The registered instance, or none (reported through the game logger).
  static T* Instance() {
    engine::World* w = engine::World::Current();
    T* t = w ? w->template Statics<Slot>().instance.Get() : nullptr;
    if (!t) GameLogger::LogColor(FullName() + " Not Found In Hierarchy", ColorLogger::Rede60000());
    return t;
  }
  // The instance without the report, for code that only wants to know.
  static T* InstanceOrNull() {
    engine::World* w = engine::World::Current();
    return w ? w->template Statics<Slot>().instance.Get() : nullptr;
  }

  void Awake() override { RegisterInstance(); }

 protected:
  void RegisterInstance() {
    auto& slot = world().template Statics<Slot>();
    if (slot.instance) {
      // Hidden first: a duplicate must not run a frame (OnEnable, Start, Update) before
      // it goes at the end of this one.
      gameObject()->SetActive(false);
      world().Destroy(gameObject());
      return;
    }
    slot.instance = engine::Ref<T>(gameObject()->template GetComponent<T>());
    world().DontDestroyOnLoad(gameObject());
  }

 private:
  struct Slot {
    engine::Ref<T> instance;
  };
  static std::string FullName() {
    const engine::TypeInfo* info = engine::Registry::Get().Find<T>();
    return info ? info->name() : engine::DemangledName(typeid(T));
  }
};
