// The game is killed (SIGKILL) at seeded random moments while it wins levels, over and
// over on one data folder. After every kill the store must open cleanly, hold every save
// that had returned, never go back, and never hold the level to play next without the
// highest level reached that was saved with it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/PlayerScript.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/support/HeadlessGame.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;
constexpr int kLevels = 12;  // the shipped content's level list
const char* const kCurrent = "CurLevelIndex";
const char* const kHighest = "LastLevelIndex";

// Arms a SIGKILL `micros` from now, wherever the process is then.
void KillIn(long micros) {
  sigevent ev{};
  ev.sigev_notify = SIGEV_SIGNAL;
  ev.sigev_signo = SIGKILL;
  timer_t timer;
  if (timer_create(CLOCK_MONOTONIC, &ev, &timer) != 0) _exit(5);
  itimerspec when{};
  when.it_value.tv_sec = micros / 1000000;
  when.it_value.tv_nsec = (micros % 1000000) * 1000 + 1;
  timer_settime(timer, 0, &when, nullptr);
}

// When a life is killed: so long after it starts, so long after its first save begins,
// or right after its n-th write returns (between the writes of one win).
struct KillPlan {
  long atStart = -1;
  long inSave = -1;
  int afterWrite = 0;
};

// Passes everything to the real store and tells the test each save once it has returned
// (a batch once it has committed).
class ReportingStore : public engine::SettingsStore {
 public:
  ReportingStore(std::unique_ptr<engine::SettingsStore> inner, int fd, KillPlan plan)
      : inner_(std::move(inner)), fd_(fd), killInSave_(plan.inSave), afterWrite_(plan.afterWrite) {}
  int GetInt(const std::string& k, int f) override { return inner_->GetInt(k, f); }
  float GetFloat(const std::string& k, float f) override { return inner_->GetFloat(k, f); }
  bool HasKey(const std::string& k) override { return inner_->HasKey(k); }
  void DeleteKey(const std::string& k) override { inner_->DeleteKey(k); }
  void SetFloat(const std::string& k, float v) override { inner_->SetFloat(k, v); }
  void SetInt(const std::string& k, int v) override {
    ArmOnce();
    inner_->SetInt(k, v);
    if (--afterWrite_ == 0) kill(getpid(), SIGKILL);
    pending_ += k + " " + std::to_string(v) + "\n";
    if (depth_ == 0) Flush();
  }
  void BeginBatch() override {
    ArmOnce();
    ++depth_;
    inner_->BeginBatch();
  }
  void CommitBatch() override {
    inner_->CommitBatch();
    if (--depth_ == 0) Flush();
  }

 private:
  void ArmOnce() {
    if (killInSave_ >= 0) KillIn(killInSave_);
    killInSave_ = -1;
  }
  void Flush() {
    if (!pending_.empty() && write(fd_, pending_.data(), pending_.size()) < 0) _exit(6);
    pending_.clear();
  }
  std::unique_ptr<engine::SettingsStore> inner_;
  int fd_;
  long killInSave_;
  int afterWrite_;
  int depth_ = 0;
  std::string pending_;
};

// The shipped level at `index` (0 = Level01): its stages in play order, each true when its
// right answer sits behind the ad face (and so counts once its video is watched).
std::vector<bool> StagesOf(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "/Levels/Level%02d.json", index + 1);
  std::ifstream in(std::string(RS_CONTENT_DIR) + name);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Every stage is a riddle frame: Stages/Riddle.json, or Stages/WordRiddle.json around one.
  const std::string stage = "Riddle.json\"";
  std::vector<bool> stages;
  for (size_t at = text.find(stage); at != std::string::npos;) {
    const size_t next = text.find(stage, at + 1);
    const std::string body = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    stages.push_back(body.find("\"IsCorrectAnswer\": true, \"IsRewardVideo\": true") != std::string::npos);
    at = next;
  }
  if (stages.empty()) _exit(7);  // the content changed shape: the test must follow it
  return stages;
}

// One life of the game: from the stored level, win it; killed per `killAt*`.
[[noreturn]] void PlayOneLevel(const fs::path& data, int fd, KillPlan plan) {
  if (plan.atStart >= 0) KillIn(plan.atStart);
  app::Options o;
  o.headless = true;
  o.dataDir = data.string();
  o.contentDir = RS_CONTENT_DIR;
  o.scene = "Scenes/Home.json";  // straight to the home screen, past the loading screen
  std::string error;
  auto game = StartHeadlessGame(o, error);
  if (!game) _exit(3);
  app::ScriptHost& host = *game;
  host.world().log().SetEcho(false);
  host.world().Install<engine::SettingsStore>(
      std::make_unique<ReportingStore>(engine::SqliteSettingsStore::Open(data / "settings.db", nullptr), fd, plan));
  app::PlayerScript script;
  const int level = std::min(host.world().Get<engine::SettingsStore>().GetInt(kCurrent, 0), kLevels - 1);
  // Waits long enough for the slowest stage's answers (a memory scene's, 3 s in).
  std::string text = "tap Canvas/Home/PlayButton\nwait 4.5\n";
  const std::vector<bool> stages = StagesOf(level);
  for (size_t s = 0; s < stages.size(); ++s) {
    text += stages[s] ? "answer right\nclose-ad 7\n" : "answer right\n";
    if (s + 1 < stages.size()) text += "wait 4.5\n";
  }
  text += "wait-until popup level_completed 3\nwait 1\n";
  if (!script.Parse("kill.play", text, error)) _exit(3);
  std::ostringstream ignored;
  _exit(script.Run(host, ignored) == 0 ? 0 : 4);
}

TEST(DurableProgressTest, KilledAtRandomMomentsTheStoreKeepsEveryReturnedSaveAndNeverGoesBack) {
  const fs::path data = fs::temp_directory_path() / ("rs-durable-" + std::to_string(getpid()));
  fs::remove_all(data);
  std::mt19937 rng(20261223);

  // How long one life lasts, to spread the kills over it.
  long lifeMicros = 0;
  int kills = 0, lives = 0, savesSeen = 0, epochs = 1;
  int current = 0, highest = 0;
  while (kills < kKills) {
    ASSERT_LT(lives, kKills * 4) << "too few lives ended in a kill";
    KillPlan plan;
    if (lives > 0) {
      // Anywhere in the life, in or just after the win's save, or between its writes.
      switch (rng() % 3) {
        case 0:
          plan.atStart = static_cast<long>(rng() % static_cast<unsigned>(lifeMicros + 1));
          break;
        case 1:
          plan.inSave = static_cast<long>(rng() % 2000);
          break;
        default:
          plan.afterWrite = 1 + static_cast<int>(rng() % 2);
          break;
      }
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const auto began = std::chrono::steady_clock::now();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(fds[0]);
      PlayOneLevel(data, fds[1], plan);
    }
    close(fds[1]);
    std::string reported;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) reported.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (lives++ == 0) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a whole life must play: " << status;
      lifeMicros = static_cast<long>(
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began).count());
    } else if (WIFSIGNALED(status)) {
      ASSERT_EQ(WTERMSIG(status), SIGKILL);
      ++kills;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "life " << lives << " ended with " << status;
    }

    std::map<std::string, int> lastReturned;
    std::istringstream lines(reported);
    for (std::string key; lines >> key;) {
      int value = 0;
      lines >> value;
      lastReturned[key] = value;
      ++savesSeen;
    }
    std::vector<std::string> problems;
    auto store =
        engine::SqliteSettingsStore::Open(data / "settings.db", [&](const std::string& m) { problems.push_back(m); });
    ASSERT_TRUE(problems.empty()) << "life " << lives << ": " << problems.front();
    const int cur = store->GetInt(kCurrent, 0), hi = store->GetInt(kHighest, 0);
    SCOPED_TRACE("life " + std::to_string(lives) + ": current " + std::to_string(cur) + ", highest " +
                 std::to_string(hi));
    for (const auto& [key, value] : lastReturned) EXPECT_GE(store->GetInt(key, -1), value) << key << " lost a save";
    EXPECT_GE(cur, current) << "progress went back";
    EXPECT_GE(hi, highest) << "progress went back";
    EXPECT_TRUE(cur == hi || (cur == kLevels - 1 && hi == kLevels)) << "saved apart";
    if (::testing::Test::HasFailure()) break;
    current = cur;
    highest = hi;
    store.reset();
    if (highest == kLevels) {  // every level won: start over on a fresh folder
      fs::remove_all(data);
      current = highest = 0;
      ++epochs;
    }
  }
  std::cout << "durable progress: " << kills << " kills in " << lives << " lives, " << savesSeen
            << " saves seen returned, " << epochs << " times through every level\n";
  fs::remove_all(data);
}

}  // namespace
