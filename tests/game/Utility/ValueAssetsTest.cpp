/*
 * Checks the value assets and the condition components that read them, each inside a headless
 * world. A test makes an asset, hands it to the world, sets its fields, and calls OnEnable by hand
 * where a saved value must be loaded. It then changes the value and looks at the asset, the
 * settings store or the log. The condition tests point a component at a variable asset and count
 * which of its two events fires, so a change to the asset shows in the next check.
 */
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "game/GameTypes.h"
#include "game/Utility/ConditionsInspector/BoolCondition.h"
#include "game/Utility/ConditionsInspector/IntCondition.h"
#include "game/Utility/SaveAndLoadData/FloatSaveAndLoadSO.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "game/Utility/ScriptableAssets/BoolVariableSO.h"
#include "game/Utility/ScriptableAssets/ContainerSO.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// The world takes ownership of the asset, so the returned pointer must not outlive it. The cast
// back to T is valid because the object was created as a T in the same line.
template <class T>
T* Make(engine::World& w, const std::string& path) {
  return static_cast<T*>(w.AdoptAsset(std::make_unique<T>(), path));
}

class ValueAssetTest : public ::testing::Test {
 protected:
  // The world member is constructed before SetUp runs, so the types are registered after the world
  // exists but before a test creates anything in it.
  void SetUp() override { app::RegisterAllTypes(); }
  HeadlessWorld world;
};

TEST_F(ValueAssetTest, PersistedIntFreshInstallSaveAndReturnDefault) {
  auto* v = Make<IntSaveAndLoadSO>(world, "Values/Level.json");
  v->keyPrefab = "cur_level";
  v->valueDefault = 2;
  v->loggerSave = true;
  // Called after the key and default are set, because it reads the store under that key and falls
  // back to the default when the key is absent.
  v->OnEnable();
  auto& store = world.Get<engine::SettingsStore>();
  EXPECT_EQ(v->Variable(), 2);
  EXPECT_FALSE(store.HasKey("cur_level")) << "fresh install: nothing written until a save";
  v->ReturnDefault();
  EXPECT_TRUE(store.HasKey("cur_level"));
  EXPECT_EQ(store.GetInt("cur_level"), 2);
  // Adding 0 leaves the value at 2 but still saves, which is what produces the log line.
  v->UpdateAmount(0);
  EXPECT_TRUE(world.log().Contains("[Save Int] cur_level : 2"));
  v->Save(7);
  EXPECT_EQ(store.GetInt("cur_level"), 7);
  v->loggerSave = false;
  // Cleared so that lines from the earlier saves cannot match the check below.
  world.log().Clear();
  v->Save(8);
  EXPECT_FALSE(world.log().Contains("[Save Int]"));
}

TEST_F(ValueAssetTest, PersistedFloatLogsItsTextFormAndVariableCustomStaysInMemory) {
  auto* f = Make<FloatSaveAndLoadSO>(world, "Values/F.json");
  f->SetName("F");
  f->keyPrefab = "volume";
  f->loggerSave = true;
  f->loggerEnable = true;
  f->OnEnable();
  EXPECT_TRUE(world.log().Contains("OnEnable  : F"));
  f->Save(2.5f);
  EXPECT_TRUE(world.log().Contains("[Save Float] volume : 2.5"));
  f->SetVariableCustom(9);
  // The 9 stayed in memory; the store still holds the last saved value.
  EXPECT_FLOAT_EQ(world.Get<engine::SettingsStore>().GetFloat("volume"), 2.5f);
}

TEST_F(ValueAssetTest, ValuesPersistAcrossAWorldRestartOverTheSameDataFolder) {
  // The process id keeps test runs at the same time out of each other's folder; the removal below
  // clears leftovers of an earlier run with the same id.
  const auto dir = std::filesystem::temp_directory_path() / ("rs-values-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Each pass builds its own world, which is destroyed at the end of the pass. The 4 seen in the
  // second pass can therefore only come from the file.
  for (int run = 0; run < 2; ++run) {
    HeadlessWorld w;
    // The file store must be in place before OnEnable, which reads the saved value.
    w.Install<engine::SettingsStore>(engine::SqliteSettingsStore::Open(dir / "settings.db", [](const std::string&) {}));
    auto* v = Make<IntSaveAndLoadSO>(w, "Values/Level.json");
    v->keyPrefab = "cur_level";
    v->OnEnable();
    if (run == 0) {
      EXPECT_EQ(v->Variable(), 0);
      v->Save(4);
    } else {
      EXPECT_EQ(v->Variable(), 4);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST_F(ValueAssetTest, InMemoryValuesResetOnLoad) {
  auto* b = Make<BoolVariableSO>(world, "Values/B.json");
  b->In_SetValue(false);
  b->SetReturnDefault(true);
  EXPECT_FALSE(b->boolValue) << "a new default waits for the next restore";
  b->In_ReturnDefault();
  EXPECT_TRUE(b->boolValue);
  auto* i = Make<IntVariableSO>(world, "Values/I.json");
  // The largest 32-bit int. One more wraps to the smallest, written below as -2147483647 - 1
  // because 2147483648 does not fit an int.
  i->intValue = 2147483647;
  i->OnUpdateAmount(1);
  EXPECT_EQ(i->intValue, -2147483647 - 1) << "plain 32-bit wrap-around";
  auto* list = Make<IntContainerSO>(world, "Values/L.json");
  list->container = {9, 9, 9};
  list->defaultContainer = {1, 2};
  // Defaults are copied over by position and the list keeps its length: {9, 9, 9} with {1, 2}
  // gives {1, 2, 9}.
  list->ReturnDefault();
  EXPECT_EQ(list->container, (std::vector<int>{1, 2, 9}));
  list->SetVariableCustom({5});
  list->ReturnDefault();  // shorter than the defaults: only what fits
  EXPECT_EQ(list->container, (std::vector<int>{1}));
}

TEST_F(ValueAssetTest, IntConditionComparesAndSkipsUnsetSources) {
  auto* a = Make<IntVariableSO>(world, "Values/A.json");
  auto* b = Make<IntVariableSO>(world, "Values/B.json");
  auto* c = world.CreateGameObject("Check")->AddComponent<IntCondition>();
  int yes = 0, no = 0;
  c->condition.onConditionTrueEvent.AddListener([&] { ++yes; });
  c->condition.onConditionFalseEvent.AddListener([&] { ++no; });
  c->OnCheckCondition();
  EXPECT_EQ(yes + no, 0) << "no source: the check is skipped";
  c->condition.valueComparative = engine::InterfaceRef<ZK_Conditions_Inspector_Game::ITypeCondition<int>>(a);
  struct Case {
    IntCondition::IntCompareType type;
    int a, b;
    bool want;
  };
  using T = IntCondition::IntCompareType;
  // Equal operands tell the strict comparisons from the inclusive ones. The last row uses 9 as the
  // compare type: 1 and 1 are equal, yet the result must be false.
  for (Case k :
       {Case{T::Greater, 3, 3, false}, Case{T::Greater_Or_Equal, 3, 3, true}, Case{T::Less_Or_Equal, 2, 5, true},
        Case{T::Less, 5, 5, false}, Case{T::Equal, 4, 4, true}, Case{static_cast<T>(9), 1, 1, false}}) {
    yes = no = 0;
    a->intValue = k.a;
    c->condition.compareType = k.type;
    c->condition.valueComparedInside = k.b;
    c->OnCheckCondition();
    EXPECT_EQ(yes, k.want ? 1 : 0) << static_cast<int>(k.type) << " " << k.a << " " << k.b;
    EXPECT_EQ(no, k.want ? 0 : 1);
  }
  // Outside value used only when asked for.
  c->condition.compareType = T::Equal;
  a->intValue = 1;
  b->intValue = 1;
  // Differs from the source value 1, so a true result can only come from comparing with the
  // outside value.
  c->condition.valueComparedInside = 0;
  c->condition.usedValueComparedOutside = true;
  yes = no = 0;
  c->OnCheckCondition();
  EXPECT_EQ(yes + no, 0) << "outside source unset: skipped";
  c->condition.valueComparedOutside = engine::InterfaceRef<ZK_Conditions_Inspector_Game::ITypeCondition<int>>(b);
  // Checked twice because every check must raise its event again, even when the result has not
  // changed.
  c->OnCheckCondition();
  c->OnCheckCondition();
  EXPECT_EQ(yes, 2);
}

TEST_F(ValueAssetTest, BoolConditionReadsItsSourceAtTheMoment) {
  auto* flag = Make<BoolVariableSO>(world, "Values/Flag.json");
  auto* c = world.CreateGameObject("B")->AddComponent<ZK_Conditions_Inspector_Game::BoolCondition>();
  c->condition.boolCondition = engine::InterfaceRef<ZK_Conditions_Inspector_Game::ITypeCondition<bool>>(flag);
  std::string got;
  c->condition.onTrueConditionEvent.AddListener([&] { got += "T"; });
  c->condition.onFalseConditionEvent.AddListener([&] { got += "F"; });
  // The flag is still false here, so the first letter is F. Keeping the letters in one string also
  // proves the order of the events.
  c->In_Bool_Check_Condition();
  flag->In_SetValue(true);
  c->In_Bool_Check_Condition();
  EXPECT_EQ(got, "FT");
}

}  // namespace
