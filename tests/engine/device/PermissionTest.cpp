/*
 * Checks how answers to a permission request are kept in a JSON file and how the desktop prompt
 * asks for them. A request either opens a prompt, whose button press stores the answer and calls
 * the matching callback, or is answered at once from a stored refusal. Persistence is tested by
 * opening a second store or World on the same file after the first has been destroyed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineModules.h"
#include "engine/core/World.h"
#include "engine/device/DesktopNotificationPermission.h"
#include "engine/device/PermissionStore.h"
#include "engine/ui/Button.h"

namespace fs = std::filesystem;
using engine::PermissionStore;
using Answer = PermissionStore::Answer;

namespace {

// Serves as the key in the stored JSON, and appears again in the path of the error message for a
// bad value.
constexpr const char* kPost = "android.permission.POST_NOTIFICATIONS";

// The process id and test name keep tests that run side by side apart, and clearing the folder
// first removes leftovers under the same name. Create it only inside a running test, because
// current_test_info() is null elsewhere.
struct TempDir {
  TempDir() {
    path = fs::temp_directory_path() / ("rs-perm-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
};

struct PromptWorld {
  explicit PromptWorld(const fs::path& file) {
    engine::RegisterEngineTypes();
    engine::InstallEngine(world);
    // Installed after the engine's own services, so it replaces any earlier one under this
    // interface. The World owns it, and service only borrows the pointer. The cast holds because
    // Install returns the object just handed over.
    service = &static_cast<engine::DesktopNotificationPermission&>(
        world.Install<engine::NotificationPermission>(std::make_unique<engine::DesktopNotificationPermission>(
            world, std::make_unique<PermissionStore>(file, nullptr))));
  }
  // The callbacks capture this, so the PromptWorld must not move or end while a request is open.
  // The prefix tells which of the three was called.
  engine::NotificationPermission::Callbacks Recorder() {
    engine::NotificationPermission::Callbacks cb;
    cb.granted = [this](const std::string& n) { heard.push_back("granted " + n); };
    cb.denied = [this](const std::string& n) { heard.push_back("denied " + n); };
    cb.deniedAndDontAskAgain = [this](const std::string& n) { heard.push_back("dont-ask " + n); };
    return cb;
  }
  // A failed ASSERT_NE leaves only this function, not the calling test. The Step lets a frame pass
  // before the caller looks at the result.
  void Press(const std::string& button) {
    engine::GameObject* go = world.FindByPath("PermissionPrompt/Panel/" + button);
    ASSERT_NE(go, nullptr) << button;
    go->GetComponent<engine::Button>()->Press();
    world.Step();
  }
  engine::World world;
  engine::DesktopNotificationPermission* service = nullptr;
  std::vector<std::string> heard;
};

}  // namespace

TEST(PermissionStore, AnswersSurviveAndABrokenFileIsReported) {
  TempDir dir;
  const fs::path file = dir.path / "permissions.json";
  {
    PermissionStore store(file, nullptr);
    EXPECT_EQ(store.Get(kPost), Answer::None);
    store.Set(kPost, Answer::DeniedDontAskAgain);
    store.Set("other", Answer::Granted);
  }
  {
    // A new store has nothing in memory, so these answers must come from the file.
    PermissionStore store(file, nullptr);
    EXPECT_EQ(store.Get(kPost), Answer::DeniedDontAskAgain);
    EXPECT_EQ(store.Get("other"), Answer::Granted);
  }
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"{ not json", "line 1"},
      {"[1, 2]", "expected a JSON object"},
      {"{\"android.permission.POST_NOTIFICATIONS\": \"maybe\"}", "/android.permission.POST_NOTIFICATIONS: expected"},
  };
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the store opens the file.
  for (const Case& c : cases) {
    { std::ofstream(file, std::ios::trunc) << c.text; }
    std::vector<std::string> reports;
    PermissionStore store(file, [&](const std::string& m) { reports.push_back(m); });
    // A broken file counts as no answer, and it is reported once, with the file's path and the
    // reason.
    EXPECT_EQ(store.Get(kPost), Answer::None) << c.text;
    ASSERT_EQ(reports.size(), 1u) << c.text;
    EXPECT_NE(reports[0].find(file.string()), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(c.message), std::string::npos) << reports[0];
  }
}

TEST(DesktopNotificationPermission, TheFirstRequestPromptsAndTheChoiceIsKept) {
  TempDir dir;
  const fs::path file = dir.path / "permissions.json";
  {
    PromptWorld w(file);
    EXPECT_FALSE(w.service->HasUserAuthorizedPermission(kPost));
    w.service->RequestUserPermission(kPost, w.Recorder());
    EXPECT_TRUE(w.service->IsPrompting());
    // The request returns with the prompt open, and no callback runs until a button is pressed.
    EXPECT_TRUE(w.heard.empty());
    w.Press("Deny");
    EXPECT_EQ(w.heard, std::vector<std::string>{std::string("denied ") + kPost});
    EXPECT_FALSE(w.service->IsPrompting());
    EXPECT_EQ(w.world.FindByPath("PermissionPrompt"), nullptr);
    // Denied (without "don't ask again"): the next request asks again.
    w.service->RequestUserPermission(kPost, w.Recorder());
    EXPECT_TRUE(w.service->IsPrompting());
    w.Press("Allow");
    EXPECT_TRUE(w.service->HasUserAuthorizedPermission(kPost));
  }
  // The first World ended with its scope, so this one can know the answer only from the file.
  PromptWorld again(file);
  EXPECT_TRUE(again.service->HasUserAuthorizedPermission(kPost)) << "kept in the data folder";
}

TEST(DesktopNotificationPermission, DontAskAgainAnswersWithoutAPrompt) {
  TempDir dir;
  PromptWorld w(dir.path / "permissions.json");
  w.service->RequestUserPermission(kPost, w.Recorder());
  w.service->RequestUserPermission(kPost, w.Recorder());  // while the prompt is up: the same answer
  w.Press("DontAskAgain");
  // Two requests shared one prompt, and a single press answers both.
  EXPECT_EQ(w.heard.size(), 2u);
  w.heard.clear();
  w.service->RequestUserPermission(kPost, w.Recorder());
  EXPECT_FALSE(w.service->IsPrompting());
  // The stored refusal is reported within the request itself, with no press or Step in between.
  EXPECT_EQ(w.heard, std::vector<std::string>{std::string("dont-ask ") + kPost});
}
