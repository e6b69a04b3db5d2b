/*
 * Puts the game's classes into the engine's type registry, where types can be looked up by name.
 * RegisterGameTypes is the way in: it checks that the engine's own types are there, then hands
 * RegisterAll to the registry's Once under the key "game". RegisterAll calls the static Register
 * of each listed class, which describes that class to the registry, as GameManager does with its
 * base, name, fields and methods. No state is kept here; what has been registered lives in the
 * registry.
 */
#include "game/GameTypes.h"

#include <stdexcept>

#include "engine/reflect/Registry.h"
#include "game/Ads/AdvertisementsManager.h"
#include "game/Ads/AppBackgroundTimeTracker.h"
#include "game/Ads/InterstitialAdTrigger.h"
#include "game/Ads/LocalAdsObj.h"
#include "game/Ads/OpenLocalAds.h"
#include "game/Ads/WatchVideoAdsHierarchy.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/AudioSettingToggle.h"
#include "game/Audio/PlayArrayClips.h"
#include "game/Audio/PlayAudio.h"
#include "game/Audio/PlayBackgroundMusic.h"
#include "game/Audio/SoundButton.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Buttons_Answer/ButtonsAnswerContainer.h"
#include "game/Events/CustomCallbackEvent.h"
#include "game/Events/GameEventSO.h"
#include "game/Events/GameEventSOListener.h"
#include "game/Events/InvokeCallbackList.h"
#include "game/Game/Camera/CameraFitReference.h"
#include "game/Game/Camera/CameraFollowTarget.h"
#include "game/Game/Camera/CameraFollowTargetDataSender.h"
#include "game/Game/FirebaseLogEvent.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Levels/LevelsContainerSO.h"
#include "game/Game/Levels/StageComponent.h"
#include "game/Game/ListItems/LevelItem.h"
#include "game/Game/ListItems/MoreGameItem.h"
#include "game/Game/Popup/Base/BackWhenNoPopup.h"
#include "game/Game/Popup/Base/ButtonCloseLastPopup.h"
#include "game/Game/Popup/Base/CloseLastPopup.h"
#include "game/Game/Popup/Base/OpenZKPopup.h"
#include "game/Game/Popup/Base/PopupBackAction.h"
#include "game/Game/Popup/Base/QuickHidePopup.h"
#include "game/Game/Popup/Base/ZKPopup.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"
#include "game/Game/Popup/Base/ZKPopupOpen.h"
#include "game/Game/Popup/Extend/OpenLink.h"
#include "game/Game/Popup/Extend/TermAndPolicyPopup.h"
#include "game/Game/Popup/Extend/WrongPopup.h"
#include "game/Game/RateUs/RateUsPopup.h"
#include "game/Game/RateUs/ReviewApp.h"
#include "game/Game/Stages/QuestionWordChoice.h"
#include "game/Game/Stages/SceneChoice.h"
#include "game/Game/Stages/SceneDragAsideChoice.h"
#include "game/Game/Stages/SceneDragChoice.h"
#include "game/Game/Stages/SceneDragOntoChoice.h"
#include "game/Game/Stages/SceneTapChoice.h"
#include "game/Game/WifiStatus/CheckNetworkConnection.h"
#include "game/Manager/GameManager.h"
#include "game/ScrollLists/EnhancedScrollerGrid.h"
#include "game/ScrollLists/EnhancedScrollerList.h"
#include "game/ScrollLists/EnhancedScrollerNewList.h"
#include "game/ScrollLists/EnhancedScrollerSimple.h"
#include "game/ScrollLists/UIScrollGridItem.h"
#include "game/ScrollLists/UIScrollItem.h"
#include "game/UI/Canvas/CanvasPortraitGame.h"
#include "game/UI/Display_Resolution/RectTransformChangedListener.h"
#include "game/UI/Display_Resolution/SafeAreaRectTransform.h"
#include "game/UI/Display_Resolution/ScaleFromTwoRectTransform.h"
#include "game/UI/GamePlay/HomeScreen.h"
#include "game/UI/GamePlay/LevelProgressDisplay.h"
#include "game/UI/GamePlay/StageHelpers.h"
#include "game/UI/GamePlay/ToastMessage.h"
#include "game/UI/GamePlay/UIImageFillAmountImmediate.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"
#include "game/Utility/Behaviours/ButtonScaleClicked.h"
#include "game/Utility/Behaviours/DestroyByTime.h"
#include "game/Utility/Behaviours/DestroySceneObject.h"
#include "game/Utility/Behaviours/FPSDisplayScript.h"
#include "game/Utility/Behaviours/GameTargetFrameRate.h"
#include "game/Utility/Behaviours/QuitApplication.h"
#include "game/Utility/Behaviours/RotateLoop.h"
#include "game/Utility/ConditionsInspector/BoolCondition.h"
#include "game/Utility/ConditionsInspector/IntCondition.h"
#include "game/Utility/SaveAndLoadData/FloatSaveAndLoadSO.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "game/Utility/SceneLoader/SceneLoaderWithImageProgressBar.h"
#include "game/Utility/ScriptableAssets/BoolVariableSO.h"
#include "game/Utility/ScriptableAssets/ContainerSO.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"
#include "game/Utility/ScrollerData/AppLinkScrollerContainerSO.h"
#include "game/Utility/ScrollerData/SpriteDataContainerSO.h"
#include "game/Utility/SkeletalAnimation/SetBoneNameFromGOName.h"
#include "game/Utility/SkeletalAnimation/SkeletonPlayAnimation.h"
#include "game/Utility/SkeletalAnimation/UISpinePlayAnimation.h"
#include "game/Utility/Time/AppBackgroundTimeTracker.h"
#include "game/Utility/Time/TimeLimited.h"
#include "game/Utility/Time/TimeLimitedText.h"
#include "game/Utility/Time/TimeLimitedUIImage.h"
#include "game/Utility/UserAgreement/AndroidPermissionPostNotifcations.h"
#include "game/Utility/UserAgreement/IOSTrackingTransparency.h"
#include "game/ZK_Animation/Presets/ZKTweenCanvasGroup.h"
#include "game/ZK_Animation/Presets/ZKTweenGraphicColor.h"
#include "game/ZK_Animation/Presets/ZKTweenMoveAnchoredPosition.h"
#include "game/ZK_Animation/Presets/ZKTweenMoveToTarget.h"
#include "game/ZK_Animation/Presets/ZKTweenRotation.h"
#include "game/ZK_Animation/Presets/ZKTweenScale.h"
#include "game/ZK_Animation/Presets/ZKTweenSpriteRendererColor.h"
#include "game/ZK_Animation/ZKAnimation.h"
#include "game/ZK_Animation/ZKTweenAnimation.h"

namespace game {

// A new game type needs its header included above and a line here. Without the line the class
// still compiles, but this function does not register it, so a lookup by name has nothing to find.
// Put a base class above the classes that name it as their base in their own Add call.
static void RegisterAll(engine::Registry& r) {
  // This function sits in namespace game, so a name without a prefix is looked up there first and
  // then among the global classes, where GameManager and SceneTapChoice live. Classes in other
  // namespaces, such as this one, need their prefix.
  ZK_Audio::AudioManager::Register(r);
  ZK_Audio::SoundButton::Register(r);
  ZK_Audio::PlayAudio::Register(r);
  ZK_Audio::PlayArrayClips::Register(r);
  ZK_Audio::PlayBackgroundMusic::Register(r);
  CanvasPortraitGame::Register(r);
  SafeAreaRectTransform::Register(r);
  ZK_UI_Display::ScaleFromTwoRectTransform::Register(r);
  ZK_UI_Display::RectTransformChangedListener::Register(r);
  ZK_Time::TimeLimited::Register(r);
  ZK_Time::TimeLimitedText::Register(r);
  TimeLimitedUIImage::Register(r);
  ButtonScaleClicked::Register(r);
  RotateLoop::Register(r);
  FPSDisplayScript::Register(r);
  GameTargetFrameRate::Register(r);
  DestroyByTime::Register(r);
  DestroySceneObject::Register(r);
  SceneLoaderWithImageProgressBar::Register(r);
  QuitApplication::Register(r);
  ZK_Audio::AudioSettingToggle::Register(r);
  ZK_Popup::PopupBackAction::Register(r);
  ZK_Popup::BackWhenNoPopup::Register(r);
  // GameManager names this class as its base when it registers, so this line stays above that one.
  ZK_Auto_Inject_Components::AutoInjectComponents::Register(r);
  // The type behind GameManager's _onPlayNextLevelEvent and _onReplayLevelEvent fields.
  ZK_GameEvent::GameEventSO::Register(r);
  ZK_GameEvent::GameEventSOListener::Register(r);
  ZK_GameEvent::CustomCallbackEvent::Register(r);
  ZK_GameEvent::InvokeCallbackList::Register(r);
  // These two and IntSaveAndLoadSO below are the asset types that SetValueAsset in GameQueries.cpp
  // can write to.
  IntVariableSO::Register(r);
  BoolVariableSO::Register(r);
  // The two container types have no header named after them in the list above; they come in
  // through another header.
  IntContainerSO::Register(r);
  BoolContainerSO::Register(r);
  IntSaveAndLoadSO::Register(r);
  FloatSaveAndLoadSO::Register(r);
  IntCondition::Register(r);
  ZK_Conditions_Inspector_Game::BoolCondition::Register(r);
  // GameManager's _levelsContainerSO field refers to this type; the level templates it plays are
  // looked up there by index.
  LevelsContainerSO::Register(r);
  SpriteDataContainerSO::Register(r);
  AppLinkScrollerContainerSO::Register(r);
  UIScrollItem::Register(r);
  UIScrollGridItem::Register(r);
  EnhancedScrollerList::Register(r);
  EnhancedScrollerSimple::Register(r);
  EnhancedScrollerGrid::Register(r);
  EnhancedScrollerNewList::Register(r);
  LevelItem::Register(r);
  MoreGameItem::Register(r);
  // GameManager instantiates its templates as this type and listens to the copy's OnResult.
  LevelComponent::Register(r);
  StageComponent::Register(r);
  // Besides its fields, this class registers two methods by name, OnPlay and
  // OnPlayGameToHomeScreen. Renaming either string in its Register changes the name the registry
  // knows.
  GameManager::Register(r);
  LevelProgressDisplay::Register(r);
  UIImageFillAmountImmediate::Register(r);
  HomeScreen::Register(r);
  StageHelpers::Register(r);
  ToastMessage::Register(r);
  CameraFitReference::Register(r);
  CameraFollowTarget::Register(r);
  CameraFollowTargetDataSender::Register(r);
  FirebaseLogEvent::Register(r);
  ButtonsAnswerContainer::Register(r);
  ButtonAnswer::Register(r);
  // The scene choices run from base to derived: SceneChoice is the base of SceneTapChoice, and
  // SceneDragChoice that of SceneDragOntoChoice. A new kind of scene choice belongs below the
  // class it extends.
  SceneChoice::Register(r);
  SceneTapChoice::Register(r);
  SceneDragChoice::Register(r);
  SceneDragAsideChoice::Register(r);
  SceneDragOntoChoice::Register(r);
  QuestionWordChoice::Register(r);
  ZK_Popup::ZKPopup::Register(r);
  ZK_Popup::ZKPopupContainer::Register(r);
  ZK_Popup::ZKPopupOpen::Register(r);
  ZK_Popup::OpenZKPopup::Register(r);
  ZK_Popup::CloseLastPopup::Register(r);
  ZK_Popup::ButtonCloseLastPopup::Register(r);
  // Its header lies beside those of the ZK_Popup classes above, yet the class itself is named
  // without that namespace.
  QuickHidePopup::Register(r);
  WrongPopup::Register(r);
  RateUsPopup::Register(r);
  ReviewApp::Register(r);
  TermAndPolicyPopup::Register(r);
  OpenLink::Register(r);
  // The general animation types come first and the ready-made tweens from the Presets folder after
  // them.
  ZK_Animation::ZKAnimation::Register(r);
  ZK_Animation::ZKTweenAnimation::Register(r);
  ZK_Animation::ZKTweenCanvasGroup::Register(r);
  ZK_Animation::ZKTweenGraphicColor::Register(r);
  ZK_Animation::ZKTweenMoveAnchoredPosition::Register(r);
  ZK_Animation::ZKTweenMoveToTarget::Register(r);
  ZK_Animation::ZKTweenRotation::Register(r);
  ZK_Animation::ZKTweenScale::Register(r);
  ZK_Animation::ZKTweenSpriteRendererColor::Register(r);
  AdvertisementsManager::Register(r);
  InterstitialAdTrigger::Register(r);
  WatchVideoAdsHierarchy::Register(r);
  // Two different classes share this name, one global and one in ZK_Time. Dropping the prefix from
  // the second line would still compile, but it would register the global class twice and leave
  // the other out.
  AppBackgroundTimeTracker::Register(r);
  ZK_Time::AppBackgroundTimeTracker::Register(r);
  LocalAdsObj::Register(r);
  OpenLocalAds::Register(r);
  CheckNetworkConnection::Register(r);
  // No platform condition surrounds this line or the next, so both types are registered whatever
  // platform the game is built for, and the set of known names stays the same.
  AndroidPermissionPostNotifcations::Register(r);
  IOSTrackingTransparency::Register(r);
  SkeletonPlayAnimation::Register(r);
  UISpinePlayAnimation::Register(r);
  SetBoneNameFromGOName::Register(r);
}

// The check for the engine's types runs at each call, ahead of Once, so the required order is
// enforced even when the game's types are already in.
void RegisterGameTypes() {
  // "Component" stands in for the whole engine set: if it is found, the rest is taken to be there.
  // The throw comes before Once, so no game type has been added and the "game" step is still
  // unused; a caller can register the engine's types and call again.
  if (!engine::Registry::Get().Find("Component"))
    throw std::logic_error(
        "the game's types stand on the engine's: register those first (engine::RegisterEngineTypes)");
  // A later call finds the key "game" already used and registers nothing twice.
  engine::Registry::Get().Once("game", RegisterAll);
}

}  // namespace game
