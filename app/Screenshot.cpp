/*
 * Turns the world's current screen into a PNG file on disk. TakeScreenshot makes the cheap checks
 * first, the name and then the pixel count, so a refused request touches neither the disk nor the
 * renderer. It then readies the folder, draws into memory and saves the picture by way of a
 * temporary folder. The two checks can also be called on their own, and all three functions give
 * their reason through `error`.
 */
#include "app/Screenshot.h"

#include <stdlib.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"

namespace fs = std::filesystem;

namespace app {

namespace {
constexpr size_t kMaxNameBytes = 200;  // room for ".png" and the temporary suffix under NAME_MAX

// Case does not matter, so "Shot.PNG" keeps its name instead of becoming "Shot.PNG.png". The cast
// is needed because tolower is undefined for negative values, which a plain char above 0x7f may
// be.
bool EndsWithPng(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}
}  // namespace

bool IsPlainFileName(const std::string& name, std::string& error) {
  const std::string quoted = "screenshot name \"" + name + "\"";
  if (name.empty()) {
    error = "a screenshot needs a name";
    return false;
  }
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    error = quoted + " must be a plain file name, without '/' or '\\'";
    return false;
  }
  // Two dots are refused anywhere, even in "a..b"; a single dot only as the whole name, so
  // "level.1" passes.
  if (name.find("..") != std::string::npos || name == ".") {
    error = quoted + " must be a plain file name, without '..'";
    return false;
  }
  // Read as unsigned so that UTF-8 bytes from 0x80 up pass; as signed chars they would be negative
  // and count as below 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) {
      error = "screenshot name must not contain control characters";
      return false;
    }
  if (name.size() > kMaxNameBytes) {
    error = "screenshot name is longer than " + std::to_string(kMaxNameBytes) + " bytes";
    return false;
  }
  return true;
}

bool ScreenshotFits(long long width, long long height, std::string& error) {
  if (width * height <= kMaxScreenshotPixels) return true;
  // Four bytes a pixel, then shifted down to whole MiB: 16384x16384 gives 1024.
  const long long mib = width * height * 4 >> 20;
  error = "a " + std::to_string(width) + "x" + std::to_string(height) + " screen is too large for screenshots (" +
          std::to_string(mib) + " MiB a copy, and drawing one takes several): at most " +
          std::to_string(kMaxScreenshotPixels) + " pixels, as 4096x4096";
  return false;
}

bool TakeScreenshot(engine::World& world, const std::string& dir, const std::string& name, std::string& error) {
  if (!IsPlainFileName(name, error)) return false;
  {
    const engine::Vector2 size = world.ScreenSize();
    if (!ScreenshotFits(static_cast<long long>(size.x), static_cast<long long>(size.y), error)) return false;
  }
  const fs::path folder = dir.empty() ? fs::path(".") : fs::path(dir);
  std::error_code ec;
  if (!fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) {
      error = folder.string() + ": cannot create the screenshot folder: " + ec.message();
      return false;
    }
  } else if (!fs::is_directory(folder, ec)) {
    error = folder.string() + ": not a folder";
    return false;
  }

  engine::Picture picture;
  std::string why;
  if (!engine::RenderToImage(world, picture.rgba, picture.width, picture.height, engine::HeadlessDevice::Preferred(),
                             &why)) {
    error = "cannot render the screen: " + why;
    return false;
  }

  const fs::path file = folder / (EndsWithPng(name) ? name : name + ".png");
  // Written into a fresh folder of our own and renamed into place, so a reader never sees
  // half a picture and nothing planted in the screenshot folder (a symlink named like the
  // temporary file) is written through. The rename replaces a link at the name itself.
  std::string temp = (folder / ".screenshot-XXXXXX").string();
  // mkdtemp fills in the X's inside `temp` itself, so from here on the string names the real
  // folder. It lies within the target folder because a rename cannot cross file systems.
  if (!mkdtemp(temp.data())) {
    error = folder.string() + ": cannot write the screenshot: " + std::strerror(errno);
    return false;
  }
  const fs::path partial = fs::path(temp) / file.filename();
  const bool saved = picture.SavePng(partial, error);
  if (saved) {
    fs::rename(partial, file, ec);
    if (ec) error = file.string() + ": cannot write the screenshot: " + ec.message();
  }
  // Runs after a failed save or rename too. It overwrites `ec`, so a rename failure has to be in
  // `error` by now; a failed clean-up does not change the result.
  fs::remove_all(temp, ec);
  return saved && error.empty();
}

}  // namespace app
