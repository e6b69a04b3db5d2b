/*
 * Runs one skeleton file through the engine's reader and prints a short summary of it. The summary
 * and requested help go to `out`, while wrong usage, warnings and read errors go to `err`. No part
 * of the summary is printed until the whole file has been read without errors, so a failed run
 * leaves `out` empty.
 */
#include "app/SkeletonCommand.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "engine/core/FileBytes.h"
#include "engine/core/TextFormat.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonReader.h"

namespace app {

int RunSkeletonCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static const char* kUsage =
      "usage: riddlestage skeleton FILE\n"
      "  Reads a skeleton export (JSON) and prints its bone, slot and skin counts, then\n"
      "  one line per animation, NAME DURATION in seconds, sorted by name.\n";
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  // A lone argument that starts with "--" counts as a mistaken option; one with a single dash,
  // other than -h, is still tried as a file name.
  if (args.size() != 1 || args[0].empty() || args[0].rfind("--", 0) == 0) {
    err << "riddlestage: skeleton takes one file\n" << kUsage;
    return 2;
  }
  const std::string& file = args[0];
  std::string text;
  if (const engine::FileRead read = engine::ReadFileBytes(file, text); read != engine::FileRead::Ok) {
    err << engine::text::Printable(file) << ": the file " << engine::FileReadText(read) << "\n";
    return 1;
  }
  engine::ContentErrors errors;
  engine::SkeletonData data;
  engine::SkeletonReader reader(file, errors);
  const bool ok = reader.Read(std::move(text), data, nullptr);
  // Comes before the check of `ok`, so a warning is shown whether or not the read succeeded, and
  // it leaves the exit code alone.
  if (const std::string warning = reader.Warning(); !warning.empty()) err << engine::text::Printable(warning) << "\n";
  if (!ok) {
    for (auto& e : errors) err << engine::text::Printable(e.ToString()) << "\n";
    return 1;
  }
  out << "bones " << data.bones().size() << "\n";
  out << "slots " << data.slots().size() << "\n";
  out << "skins " << data.skins().size() << "\n";
  std::vector<const engine::Animation*> animations;
  for (auto& a : data.animations()) animations.push_back(&a);
  std::sort(animations.begin(), animations.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
  for (auto* a : animations) {
    char duration[32];
    // Always four decimals, so 1.5 prints as 1.5000; a value too long for the buffer is cut short.
    std::snprintf(duration, sizeof duration, "%.4f", static_cast<double>(a->duration()));
    out << engine::text::Printable(a->name()) << " " << duration << "\n";
  }
  return 0;
}

}  // namespace app
