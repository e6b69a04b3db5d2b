#pragma once

namespace engine {

class Registry;

// The object model's own types: GameObject, Component, Transform, RectTransform.
void RegisterCoreTypes(Registry& r);

}  // namespace engine
