// Compares the screenshots a run took with their reference pictures:
//
//   compare_pictures REFERENCE_DIR TAKEN_DIR
//
// Every PNG of either folder must be in both, of the same size, and alike: a pixel differs
// when one of its channels is more than kChannelTolerance apart, and at most
// kDifferingShare of the pixels may differ (the headless renderer is deterministic
// software GL; the slack is for another version of it, not for another layout).
// Exit 0 when all are alike, 1 with a line per picture that is not, 2 on a wrong call.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/render/Picture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kChannelTolerance = 8;
constexpr double kDifferingShare = 0.001;

std::set<std::string> Pngs(const fs::path& dir) {
  std::set<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".png") out.insert(it->path().filename().string());
  return out;
}

// Empty when alike, else what differs.
std::string Compare(const fs::path& reference, const fs::path& taken) {
  engine::Picture want, got;
  std::string error;
  if (!engine::Picture::Load(reference, engine::Sprite::Format::Png, 0, want, error)) return error;
  if (!engine::Picture::Load(taken, engine::Sprite::Format::Png, 0, got, error)) return error;
  if (want.width != got.width || want.height != got.height)
    return "is " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", the reference " +
           std::to_string(want.width) + "x" + std::to_string(want.height);
  size_t differing = 0;
  int worst = 0;
  for (size_t i = 0; i < want.rgba.size(); i += 4) {
    int d = 0;
    for (size_t c = 0; c < 4; ++c) d = std::max(d, std::abs(int{want.rgba[i + c]} - int{got.rgba[i + c]}));
    worst = std::max(worst, d);
    if (d > kChannelTolerance) ++differing;
  }
  const double pixels = static_cast<double>(want.rgba.size() / 4);
  if (static_cast<double>(differing) <= kDifferingShare * pixels) return {};
  char text[160];
  std::snprintf(text, sizeof text, "%zu pixels (%.2f %%) differ by more than %d, by up to %d; at most %.2f %% may",
                differing, 100.0 * static_cast<double>(differing) / pixels, kChannelTolerance, worst,
                100.0 * kDifferingShare);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: compare_pictures REFERENCE_DIR TAKEN_DIR\n");
    return 2;
  }
  const fs::path refDir = argv[1], takenDir = argv[2];
  const std::set<std::string> refs = Pngs(refDir), taken = Pngs(takenDir);
  int unlike = 0;
  auto report = [&](const std::string& name, const std::string& what) {
    std::printf("%s: %s\n", name.c_str(), what.c_str());
    ++unlike;
  };
  if (refs.empty()) report(refDir.string(), "no reference pictures");
  for (const std::string& name : refs)
    if (!taken.count(name)) report(name, "was not taken");
  for (const std::string& name : taken) {
    if (!refs.count(name)) {
      report(name, "has no reference picture");
      continue;
    }
    if (std::string what = Compare(refDir / name, takenDir / name); !what.empty()) report(name, what);
  }
  if (unlike)
    std::printf(
        "%d of %zu pictures unlike their references in %s; if the change is meant: scripts/make_screen_references\n",
        unlike, std::max(refs.size(), taken.size()), refDir.string().c_str());
  return unlike ? 1 : 0;
}
