/*
 * Picks a regular label font on this machine, then looks beside it for its bold and italic faces.
 * Find goes through its sources in order and stops at the first that gives a font file, so
 * spawning a tool and walking folders happen only when the cheaper lookups found nothing. Whatever
 * source wins, its path ends in WithStyles. No state is kept between calls, and a failed lookup
 * comes back as an empty path.
 */
#include "engine/render/FontFinder.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>

// POSIX has programs declare this themselves; the spawned tool is given this process's environment
// through it.
extern char** environ;

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsFontFile(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".ttf" || ext == ".otf";
}

bool IsFile(const fs::path& p) {
  // With an error code a missing or unreadable path counts as no file instead of throwing.
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec) && IsFontFile(p);
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Higher is a better default face for labels.
int Preference(const fs::path& p) {
  const std::string name = p.stem().string();
  int score = 0;
  if (Contains(name, "Sans")) score += 4;
  if (Contains(name, "DejaVu")) score += 2;
  // Taken once however many words match, and more than the 6 a name can gain, so a styled face
  // scores at most -2: DejaVuSans gets 6, DejaVuSans-Bold 4 + 2 - 8 = -2.
  if (Contains(name, "Bold") || Contains(name, "Italic") || Contains(name, "Oblique") || Contains(name, "Light") ||
      Contains(name, "Condensed"))
    score -= 8;
  if (Contains(name, "Mono") || Contains(name, "Math") || Contains(name, "Serif")) score -= 2;
  return score;
}

}  // namespace

FontFinder::Files FontFinder::WithStyles(const fs::path& regular) {
  Files f;
  f.regular = regular;
  std::string base = regular.stem().string();
  // The length test keeps the subtraction from wrapping and leaves a file named just -Regular
  // alone. LiberationSans-Regular becomes LiberationSans; DejaVuSans stays as it is.
  if (base.size() > 8 && base.compare(base.size() - 8, 8, "-Regular") == 0) base.resize(base.size() - 8);
  const fs::path dir = regular.parent_path();
  const std::string ext = regular.extension().string();
  auto first = [&](std::initializer_list<const char*> suffixes) {
    for (const char* s : suffixes)
      if (fs::path p = dir / (base + s + ext); IsFile(p)) return p;
    return fs::path();
  };
  f.bold = first({"-Bold"});
  f.italic = first({"-Italic", "-Oblique"});
  f.boldItalic = first({"-BoldItalic", "-BoldOblique"});
  return f;
}

fs::path FontFinder::Scan(const std::vector<fs::path>& folders) {
  constexpr int kMaxEntries = 20000;  // a font folder, not a whole disk
  fs::path best;
  int bestScore = 0;
  int seen = 0;
  for (const fs::path& folder : folders) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    // The count runs across all folders; an error ends only the current folder's walk.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end && seen < kMaxEntries; it.increment(ec), ++seen) {
      const fs::path& p = it->path();
      if (!IsFontFile(p) || !it->is_regular_file(ec)) continue;
      const int score = Preference(p);
      // The first font is taken whatever its score, even a negative one; after that equal scores
      // go to the smaller path, so the listing order does not decide between them.
      if (best.empty() || score > bestScore || (score == bestScore && p < best)) {
        best = p;
        bestScore = score;
      }
    }
  }
  return best;
}

#ifdef __EMSCRIPTEN__
// A page spawns no tools: its fonts come in its data, at the usual places.
fs::path FontFinder::AskFontconfig(const std::string&) { return {}; }
#else
fs::path FontFinder::AskFontconfig(const std::string& pattern) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // A fixed argument vector, never a shell.
  std::string format = "--format=%{file}";
  std::string tool = "fc-match";
  std::string arg = pattern;
  char* argv[] = {tool.data(), format.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end, or the read below would never see the end of the
  // output.
  close(out[1]);
  std::string text;
  if (rc == 0) {
    char buf[512];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0 && text.size() < 4096) text.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  if (rc != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  // A tool that could not be started may show up only here, as exit status 127, and not in rc.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  // fc-match answers with its nearest match in whatever format, so the path must still pass as an
  // existing .ttf or .otf.
  return IsFile(text) ? fs::path(text) : fs::path();
}
#endif

FontFinder::Files FontFinder::Find() {
  if (const char* env = std::getenv("RIDDLESTAGE_FONT"); env && IsFile(env)) return WithStyles(env);
  static const char* const kKnown[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
      "/usr/share/fonts/liberation-sans/LiberationSans-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
      "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
      "/System/Library/Fonts/Supplemental/Arial.ttf",
      "/Library/Fonts/Arial.ttf",
  };
  for (const char* p : kKnown)
    if (IsFile(p)) return WithStyles(p);
  if (fs::path p = AskFontconfig("sans-serif"); !p.empty()) return WithStyles(p);
  std::vector<fs::path> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME"); home && *home) {
    folders.push_back(fs::path(home) / ".local/share/fonts");
    folders.push_back(fs::path(home) / ".fonts");
  }
  if (fs::path p = Scan(folders); !p.empty()) return WithStyles(p);
  return {};
}

}  // namespace engine
