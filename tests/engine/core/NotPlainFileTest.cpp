// A FIFO (or another file that is no plain file) where the game expects a file: each
// reader refuses it in the same words, at once, and the game goes on. Before, a reader
// blocked on the FIFO for ever; here a helper thread opens the FIFO's other end after a
// moment, so that such a reader returns (with the wrong answer) instead of hanging the
// suite.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/FileBytes.h"
#include "engine/core/PlainFile.h"
#include "engine/device/PermissionStore.h"
#include "engine/services/OutboxAnalytics.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Unblocks whoever opens the FIFO to read it, from 200 ms on, until stopped.
class FifoRescuer {
 public:
  explicit FifoRescuer(fs::path fifo)
      : thread_([this, fifo = std::move(fifo)] {
          const auto from = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
          while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (std::chrono::steady_clock::now() < from) continue;
            // Succeeds only while a reader waits; closing at once gives it an end of file.
            // (The reader under test may have replaced it with a file by now.)
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) continue;
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) rescued_ = true;
            ::close(fd);
          }
        }) {}
  ~FifoRescuer() {
    stop_ = true;
    thread_.join();
  }
  // Whether a reader had opened the FIFO (a reader that should have refused it).
  bool Stop() {
    stop_ = true;
    thread_.join();
    thread_ = std::thread([] {});
    return rescued_;
  }

 private:
  std::atomic<bool> stop_{false}, rescued_{false};
  std::thread thread_;
};

class NotPlainFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTempFolder("rs-not-plain");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { testsupport::RemoveFolder(dir_); }
  fs::path Write(const std::string& rel, const std::string& text) {
    fs::create_directories((dir_ / rel).parent_path());
    std::ofstream(dir_ / rel, std::ios::binary) << text;
    return dir_ / rel;
  }
  fs::path Fifo(const std::string& rel) {
    fs::create_directories((dir_ / rel).parent_path());
    EXPECT_EQ(mkfifo((dir_ / rel).c_str(), 0600), 0);
    return dir_ / rel;
  }
  fs::path dir_;
};

TEST_F(NotPlainFileTest, TheHelperSaysWhatIsThereAndKeepsToItsLimit) {
  Write("ten", "0123456789");
  fs::create_directory(dir_ / "folder");
  Fifo("fifo");
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  struct Case {
    const char* file;
    std::uintmax_t limit;
    engine::FileRead want;
  } cases[] = {
      {"ten", 10, engine::FileRead::Ok},          {"ten", 9, engine::FileRead::TooLarge},
      {"ten", 0, engine::FileRead::Ok},  // no limit
      {"missing", 0, engine::FileRead::NotFound}, {"dangling", 0, engine::FileRead::NotFound},
      {"folder", 0, engine::FileRead::IsFolder},  {"fifo", 0, engine::FileRead::NotPlainFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    FifoRescuer rescuer(dir_ / "fifo");
    std::string out = "stale";
    EXPECT_EQ(engine::ReadFileBytes(dir_ / c.file, out, c.limit), c.want);
    EXPECT_EQ(out, c.want == engine::FileRead::Ok ? "0123456789" : "");
    if (c.want != engine::FileRead::Ok && c.want != engine::FileRead::TooLarge) {
      EXPECT_EQ(engine::PlainFile::Check(dir_ / c.file), c.want);
    }
    EXPECT_FALSE(rescuer.Stop()) << "the FIFO was opened";
  }
  // Every reader limits itself by default, to the one figure the messages name.
  const std::string big(engine::kMaxFileBytes + 1, 'x');
  std::string out;
  EXPECT_EQ(engine::ReadFileBytes(Write("big", big), out), engine::FileRead::TooLarge);
  EXPECT_EQ(engine::FileReadText(engine::FileRead::TooLarge),
            "is larger than 16 MiB, more than any file of the game needs");
  EXPECT_EQ(engine::FileReadText(engine::FileRead::NotPlainFile), "is not a plain file");
  EXPECT_EQ(engine::FileReadText(engine::FileRead::IsFolder), "is a folder, where a file is expected");
}

// Each kind of content file, a FIFO in its place: `check` and the game say so and go on.
TEST_F(NotPlainFileTest, ContentRefusesAFifoInAFilesPlaceInTheSameWords) {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"></svg>)";
  struct Case {
    const char* fifo;  // made a FIFO
    const char* kind;
    const char* path;  // loaded
    const char* want;  // the error line
  } cases[] = {
      {"Art/a.svg", "sprite", "Art/a.svg", "Art/a.svg: /: picture file @DIR@/Art/a.svg is not a plain file"},
      {"Art/b.svg.sprite", "sprite", "Art/b.svg",
       "Art/b.svg: /: sprite settings @DIR@/Art/b.svg.sprite is not a plain file"},
      {"Audio/c.ogg", "clip", "Audio/c.ogg", "Audio/c.ogg: /: the sound file is not a plain file"},
      {"Anim/d.json", "skeleton", "Anim/d.json", "Anim/d.json: /: the file is not a plain file"},
      {"Anim/e.atlas", "skeleton", "Anim/e.json", "Anim/e.atlas: /: the atlas is not a plain file"},
  };
  Write("Art/b.svg", svg);
  Write("Anim/e.json", R"({"bones": [{"name": "root"}]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fifo);
    const fs::path fifo = Fifo(c.fifo);
    engine::ContentErrors errors;
    {
      FifoRescuer rescuer(fifo);
      HeadlessWorld world(dir_);
      EXPECT_EQ(world.Get<engine::ContentLoader>().LoadResource(c.kind, c.path, errors), nullptr);
      EXPECT_FALSE(rescuer.Stop()) << "the FIFO was opened";
    }
    std::string want = c.want;
    if (const size_t at = want.find("@DIR@"); at != std::string::npos) want.replace(at, 5, dir_.string());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), want);
  }
}

// A skeleton export or a permission store over the limit is refused before it is parsed
// (an 18 MB export took 500 MB once read), in the words every reader uses.
TEST_F(NotPlainFileTest, AFileOverTheLimitIsRefusedInTheSameWords) {
  // Valid JSON all through, so only the limit can refuse it.
  std::string big = "{\"bones\": [{\"name\": \"root\"}], \"pad\": \"";
  big.append(engine::kMaxFileBytes, 'x');
  big += "\"}";
  Write("Anim/big.json", big);
  engine::ContentErrors errors;
  {
    HeadlessWorld world(dir_);
    EXPECT_EQ(world.Get<engine::ContentLoader>().LoadResource("skeleton", "Anim/big.json", errors), nullptr);
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ToString(),
            "Anim/big.json: /: the file is larger than 16 MiB, more than any file of the game needs");

  std::string reported;
  engine::PermissionStore store(Write("data/permissions.json", big),
                                [&](const std::string& line) { reported += line; });
  EXPECT_EQ(reported, "\"" + (dir_ / "data/permissions.json").string() +
                          "\": the permission store is larger than 16 MiB, more than any file of the game needs; "
                          "no answers are known");
}

// The stores of the data folder: a FIFO in place of one is reported, and the game plays on
// without it (or with a fresh one).
TEST_F(NotPlainFileTest, AStoreThatIsAFifoIsReportedAndPlayedPast) {
  std::string reported;
  auto report = [&](const std::string& line) { reported += line + "\n"; };
  struct Case {
    const char* file;
    std::function<void(const fs::path&)> open;
  } cases[] = {
      {"permissions.json",
       [&](const fs::path& f) {
         engine::PermissionStore store(f, report);
         EXPECT_EQ(store.Get("notifications"), engine::PermissionStore::Answer::None);
       }},
      {"settings.db",
       [&](const fs::path& f) {
         auto store = engine::SqliteSettingsStore::Open(f, report);
         ASSERT_NE(store, nullptr);
         store->SetInt("CurLevelIndex", 3);
         EXPECT_EQ(store->GetInt("CurLevelIndex"), 3);
       }},
      {"events.db",
       [&](const fs::path& f) {
         auto outbox = engine::OutboxAnalytics::Open(f, nullptr, report);
         ASSERT_NE(outbox, nullptr);
         outbox->LogEvent("app_open");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    reported.clear();
    const fs::path fifo = Fifo(std::string("data/") + c.file);
    FifoRescuer rescuer(fifo);
    c.open(fifo);
    EXPECT_FALSE(rescuer.Stop()) << "the FIFO was opened";
    EXPECT_NE(reported.find(fifo.string()), std::string::npos) << reported;
    EXPECT_NE(reported.find("is not a plain file"), std::string::npos) << reported;
  }
}

}  // namespace
