// `check` over a content tree with a part it cannot read: that part is reported by its
// path, never thrown out of the walk or skipped in silence, and the rest is still checked.
// The check runs in a child process, which drops to an unprivileged user when the tests run
// as root (root reads every folder, whatever its mode).

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/content/ContentLoader.h"
#include "tests/support/HeadlessWorld.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCannotDropRoot = 77;

// Removes `name` under the open folder `dir`, however deep: by descriptors, as a tree
// beyond the path limit cannot be removed by path.
void RemoveTree(int dir, const char* name) {
  const int fd = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (fd >= 0) {
    fchmod(fd, 0700);
    if (DIR* d = fdopendir(fd)) {
      while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        if (unlinkat(fd, n.c_str(), 0) != 0) RemoveTree(fd, n.c_str());
      }
      closedir(d);
    } else {
      close(fd);
    }
  }
  unlinkat(dir, name, AT_REMOVEDIR);
}

class UnreadableFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rs-unreadable-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    Write("Project.json", R"({"firstScene": "Scenes/Game.json"})");
    Write("Scenes/Game.json", R"({"objects": []})");
    Write("Scenes/Broken.json", "{");
  }
  void TearDown() override { RemoveTree(AT_FDCWD, root.c_str()); }

  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }

  // The lines `check` reports, from a child process that cannot read what its mode forbids.
  std::string CheckAsUnprivileged(bool& skipped) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      if (geteuid() == 0) {
        const uid_t nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(kCannotDropRoot);
      }
      std::string lines;
      {
        engine::RegisterEngineTypes();
        HeadlessWorld world(root);
        engine::ContentErrors errors;
        world.Get<engine::ContentLoader>().CheckAll(errors);
        for (const auto& e : errors) lines += e.ToString() + "\n";
      }
      for (size_t at = 0; at < lines.size();) {
        const ssize_t n = write(fds[1], lines.data() + at, lines.size() - at);
        if (n <= 0) _exit(1);
        at += static_cast<size_t>(n);
      }
      _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    skipped = WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropRoot;
    EXPECT_TRUE(skipped || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "the check ended with " << status;
    return out;
  }

  fs::path root;
};

TEST_F(UnreadableFolderTest, IsReportedByItsPathAndTheRestIsStillChecked) {
  struct Case {
    const char* what;
    // Makes the unreadable part (with a broken file inside that must not be reported) and
    // returns the line expected for it.
    std::function<std::string()> make;
  } cases[] = {
      {"a folder whose mode lets no one in",
       [&] {
         Write("Locked/Inside.json", "{");
         fs::permissions(root / "Locked", fs::perms::none);
         return std::string("Locked/: /: cannot read the folder: Permission denied");
       }},
      {"folders nested beyond the system's path length",
       [&] {
         // Made by descriptors, as no path reaches the deepest ones.
         const std::string name(200, 'd');
         int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
         std::string rel, unreachable;
         while (fd >= 0 && unreachable.empty()) {
           if (mkdirat(fd, name.c_str(), 0755) != 0) break;
           const int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
           close(fd);
           fd = next;
           rel += (rel.empty() ? "" : "/") + name;
           if (unreachable.empty() && root.string().size() + 1 + rel.size() >= PATH_MAX) unreachable = rel;
         }
         if (fd >= 0) {
           const int file = openat(fd, "Inside.json", O_WRONLY | O_CREAT, 0644);
           if (file >= 0) {
             EXPECT_EQ(write(file, "{", 1), 1);
             close(file);
           }
           close(fd);
         }
         return unreachable + ": /: cannot read: File name too long";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string expected = c.make();
    bool skipped = false;
    const std::string lines = CheckAsUnprivileged(skipped);
    if (skipped) GTEST_SKIP() << "running as root and unable to become an unprivileged user";
    EXPECT_NE(lines.find(expected + "\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Scenes/Broken.json: /: malformed JSON"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("Inside.json"), std::string::npos) << "nothing inside is read: " << lines;
    RemoveTree(AT_FDCWD, (root / "Locked").c_str());
    RemoveTree(AT_FDCWD, (root / std::string(200, 'd')).c_str());
  }
}

}  // namespace
