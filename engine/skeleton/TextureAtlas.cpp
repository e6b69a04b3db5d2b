/*
 * Parses atlas text line by line into pages and the regions on them, and looks regions up by name.
 * Two pieces of state steer the parse: whether the next bare line names a page, and which region
 * is open. A blank line resets both, and a line with a colon goes to the open region, or to the
 * latest page when none is open. Regions refer to their page by index, so growth of the page list
 * does not disturb them.
 */
#include "engine/skeleton/TextureAtlas.h"

#include <charconv>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Comma-separated whole numbers; false unless exactly `count` of them.
bool Ints(std::string_view s, int* out, size_t count) {
  size_t n = 0;
  while (true) {
    std::string_view part = Trim(s.substr(0, s.find(',')));
    // Checked before parsing, so a third number with a count of 2 fails here instead of being
    // written past the array.
    if (n == count) return false;
    const auto r = std::from_chars(part.data(), part.data() + part.size(), out[n]);
    // The whole part must be a number: "12px" stops early, and the empty part in "1,,2" does not
    // parse at all.
    if (r.ec != std::errc() || r.ptr != part.data() + part.size()) return false;
    ++n;
    const size_t comma = s.find(',');
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return n == count;
}

}  // namespace

const TextureAtlas::Region* TextureAtlas::Find(std::string_view name) const {
  for (auto& r : regions_)
    if (r.name == name) return &r;
  return nullptr;
}

bool TextureAtlas::Parse(std::string_view text, std::string& error) {
  // Old content goes first; a failed parse leaves whatever was read before the bad line.
  pages_.clear();
  regions_.clear();
  bool pageNext = true;  // the next bare line names a page
  Region* region = nullptr;
  int line = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  };
  // Empty text still runs once, as a blank line, and succeeds with no pages.
  while (!text.empty() || line == 0) {
    const size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line;
    const std::string_view l = Trim(raw);
    if (l.empty()) {
      pageNext = true;
      region = nullptr;
      if (text.empty()) break;
      continue;
    }
    const size_t colon = l.find(':');
    if (colon == std::string_view::npos) {
      if (pageNext) {
        pages_.push_back({std::string(l), 0, 0});
        pageNext = false;
        region = nullptr;
      } else {
        if (pages_.empty()) return fail("a region before any page");
        regions_.push_back({std::string(l), pages_.size() - 1, 0, 0, 0, 0, false});
        // Growing the list may move its regions, so the pointer is taken again after each one
        // added.
        region = &regions_.back();
      }
      continue;
    }
    if (pages_.empty()) return fail("settings before any page");
    const std::string_view key = Trim(l.substr(0, colon));
    const std::string_view value = Trim(l.substr(colon + 1));
    int v[4];
    if (!region) {
      pageNext = false;
      if (key == "size") {
        if (!Ints(value, v, 2) || v[0] <= 0 || v[1] <= 0) return fail("page size is \"width,height\"");
        pages_.back().width = v[0];
        pages_.back().height = v[1];
      }
      continue;
    }
    if (key == "bounds") {
      // Only the width and height must not be negative; x and y are taken as they come.
      if (!Ints(value, v, 4) || v[2] < 0 || v[3] < 0) return fail("bounds are \"x,y,width,height\"");
      region->x = v[0];
      region->y = v[1];
      region->width = v[2];
      region->height = v[3];
    } else if (key == "xy") {
      if (!Ints(value, v, 2)) return fail("xy is \"x,y\"");
      region->x = v[0];
      region->y = v[1];
    } else if (key == "size") {
      if (!Ints(value, v, 2) || v[0] < 0 || v[1] < 0) return fail("size is \"width,height\"");
      region->width = v[0];
      region->height = v[1];
    } else if (key == "rotate") {
      if (value == "true" || value == "90")
        region->rotated = true;
      else if (value == "false" || value == "0")
        region->rotated = false;
      else
        return fail("rotate is true, false, 0 or 90, not \"" + std::string(value) + "\"");
    }
  }
  // Sizes can be judged only now, since a page starts at 0 by 0 and its size line may follow other
  // settings.
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].width <= 0 || pages_[i].height <= 0) {
      error = "page \"" + pages_[i].file + "\" has no size";
      return false;
    }
  return true;
}

}  // namespace engine
