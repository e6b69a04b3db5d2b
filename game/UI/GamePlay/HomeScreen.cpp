#include "game/UI/GamePlay/HomeScreen.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/Text.h"
#include "game/Game/Levels/LevelsContainerSO.h"
#include "game/Game/Levels/StoredLevelIndex.h"
#include "game/Utility/Logger/GameLogger.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "game/Utility/StringBuilderUtility.h"

void HomeScreen::Register(engine::Registry& r) {
  r.Add<HomeScreen, engine::Component>("HomeScreen")
      .Field("_curLevelIndex", &HomeScreen::_curLevelIndex)
      .Field("levelIndexText", &HomeScreen::levelIndexText)
      .Field("_levelsContainerSO", &HomeScreen::_levelsContainerSO);
}

void HomeScreen::Start() {
  if (!_curLevelIndex || !levelIndexText) {
    GameLogger::LogError("HomeScreen Not Set Up ", name());
    return;
  }
  const int levels = _levelsContainerSO ? _levelsContainerSO->LevelsLength() : 0;
  levelIndexText->SetText(
      StringBuilderUtility::AppendJoin("Level ", StoredLevelIndex::Read(world(), *_curLevelIndex, levels) + 1));
}
