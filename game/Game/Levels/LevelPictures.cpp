/*
 * Gathers the sprites a level's object tree refers to and hands them over for preloading. One list
 * is passed down the whole recursion, so a sprite shared by several objects or answers appears
 * once, in the order first met.
 */
#include "game/Game/Levels/LevelPictures.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderResources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/Game/Levels/StageComponent.h"

namespace {

// Visits an object before its children and does not test whether either is active, so pictures on
// objects still hidden are gathered too.
void Collect(const engine::GameObject& go, std::vector<const engine::Sprite*>& out) {
  auto add = [&out](const engine::Sprite* s) {
    // The pointer is compared, not the image; the search is linear in the sprites found so far.
    if (s && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  };
  for (const auto& c : go.components()) {
    if (!c || !c->IsAlive()) continue;
    if (auto* r = dynamic_cast<const engine::SpriteRenderer*>(c.get())) {
      add(r->sprite());
    } else if (auto* image = dynamic_cast<const engine::Image*>(c.get())) {
      add(image->sprite());
    } else if (auto* stage = dynamic_cast<const StageComponent*>(c.get())) {
      // The answer row shows these on buttons of its own once the stage starts.
      if (stage->_buttonAnswerDatas)
        for (const auto& answer : *stage->_buttonAnswerDatas) add(answer.Icon.Get());
    }
  }
  for (const engine::Transform* child : go.transform()->children())
    if (child && child->gameObject()) Collect(*child->gameObject(), out);
}

}  // namespace

std::vector<const engine::Sprite*> LevelPictures(const engine::GameObject& level) {
  std::vector<const engine::Sprite*> out;
  Collect(level, out);
  return out;
}

void PreloadLevelPictures(engine::World& world, const engine::GameObject& level) {
  engine::RenderResources::PreloadFor(world, LevelPictures(level));
}
