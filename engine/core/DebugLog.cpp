#include "engine/core/DebugLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/core/TextFormat.h"

namespace engine {

namespace {
// Buffers of logs that ended, for the next log: a process that makes world after world
// (tests, fuzzing) does not map and unmap them each time.
struct SpareBuffers {
  std::unique_ptr<char[]> text;
  std::vector<DebugLog::Line> lines;
};
constexpr size_t kMostSpares = 2;
std::mutex gSparesMutex;
std::vector<SpareBuffers>& Spares() {
  static auto* spares = new std::vector<SpareBuffers>;  // never destroyed: logs may end after exit starts
  return *spares;
}
}  // namespace

DebugLog::~DebugLog() {
  if (!text_) return;
  // Clearing keeps the table's capacity, so the log that takes it over can fill it without
  // allocating.
  lines_.clear();
  std::lock_guard lock(gSparesMutex);
  if (Spares().size() < kMostSpares) Spares().push_back({std::move(text_), std::move(lines_)});
}

void DebugLog::Write(Level level, std::string_view line) {
  if (!text_) {
    {
      std::lock_guard lock(gSparesMutex);
      if (!Spares().empty()) {
        text_ = std::move(Spares().back().text);
        lines_ = std::move(Spares().back().lines);
        Spares().pop_back();
      }
    }
    if (!text_) {
      // Pages the log never reaches are never touched: left uninitialised, as
      // make_unique_for_overwrite would (which libc++ 13 lacks).
      text_ = std::unique_ptr<char[]>(new char[kMaxText]);
      lines_.reserve(kMaxLines);
    }
  }
  const std::string_view kept = line.substr(0, kMaxText);
  if (lines_.size() == kMaxLines || kMaxText - textUsed_ < kept.size()) MakeRoom(kept.size());
  char* at = text_.get() + textUsed_;
  if (!kept.empty()) std::memcpy(at, kept.data(), kept.size());
  textUsed_ += kept.size();
  lines_.push_back({level, std::string_view(at, kept.size())});

  const char* prefix = level == Level::Error ? "[error] " : level == Level::Warning ? "[warning] " : "";
  if (echo_ || file_.is_open()) {
    // A line may quote content: what reaches a terminal or a file is one visible line.
    const std::string shown = text::Printable(line);
    if (echo_) {
      std::fprintf(stdout, "%s%s\n", prefix, shown.c_str());
      std::fflush(stdout);
    }
    if (file_.is_open()) {
      file_ << prefix << shown << '\n';
      file_.flush();
    }
  }
}

void DebugLog::MakeRoom(size_t bytes) {
  size_t drop = lines_.size() / 2;
  // Bytes still in use once the first `dropped` lines are gone: from the start of the first line
  // kept to the end of the text.
  auto textAfter = [&](size_t dropped) {
    return dropped == lines_.size() ? 0 : textUsed_ - static_cast<size_t>(lines_[dropped].text.data() - text_.get());
  };
  while (drop < lines_.size() && kMaxText - textAfter(drop) < bytes) ++drop;
  const size_t from = drop == lines_.size() ? textUsed_ : static_cast<size_t>(lines_[drop].text.data() - text_.get());
  std::memmove(text_.get(), text_.get() + from, textUsed_ - from);
  textUsed_ -= from;
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
  // The views point into the buffer, so each must move down by the same `from` bytes as the text
  // did.
  for (Line& l : lines_) l.text = std::string_view(l.text.data() - from, l.text.size());
}

bool DebugLog::OpenFile(const std::string& path) {
  file_.open(path, std::ios::app);
  return file_.is_open();
}

bool DebugLog::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [text](const Line& l) { return l.text.find(text) != std::string_view::npos; });
}

void DebugLog::Clear() {
  lines_.clear();
  textUsed_ = 0;
}

}  // namespace engine
