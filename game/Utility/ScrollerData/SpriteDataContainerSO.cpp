/*
 * Serves one authored picture list in two ways: as payload copies for scrolling lists, and by
 * index through Search. Search reads the container itself, so it sees edits that the cached copies
 * do not.
 */
#include "game/Utility/ScrollerData/SpriteDataContainerSO.h"

#include "engine/reflect/Registry.h"
#include "game/Utility/Logger/ColorLogger.h"
#include "game/Utility/Logger/GameLogger.h"

void SpriteDataContainerSO::Register(engine::Registry& r) {
  r.Add<SpriteDataContainerSO, engine::Asset>("SpriteDataContainerSO")
      .Field("description", &SpriteDataContainerSO::description)
      .Field("container", &SpriteDataContainerSO::container);
}

std::vector<engine::Payload>& SpriteDataContainerSO::EnhancedScrollerDataContainer() {
  // An empty cache means it has not been built yet; once filled, it is returned as it is.
  if (!scrollerDataContainer.empty()) return scrollerDataContainer;
  scrollerDataContainer.reserve(container.size());
  for (const SpriteData& d : container) scrollerDataContainer.push_back(engine::Payload::Copy(d));
  return scrollerDataContainer;
}

SpriteData SpriteDataContainerSO::Search(int keySearch) {
  if (keySearch >= 0 && static_cast<size_t>(keySearch) < container.size())
    return container[static_cast<size_t>(keySearch)];
  // With three entries, index 3 or -1 ends here and gets entry 0.
  GameLogger::LogColor("Out Of Range ->  Return First Element ", ColorLogger::Rede67300());
  if (!container.empty()) return container.front();
  GameLogger::LogError("Out Of Range And Container Is Zero ");
  return {};
}
