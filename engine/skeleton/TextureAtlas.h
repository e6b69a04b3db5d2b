#pragma once
// A texture atlas text file: pages (picture files) and named regions on them.
//
//   page.png                 a page: its picture file, after a blank line or at the top
//   size: 256,128            page settings (size, format, filter, repeat, pma...)
//   head                     a region of the page above
//     bounds: 2,2,60,80      x, y (from the page's top-left), width, height (4.x), or
//     xy: 2, 2 / size: 60, 80   the same in the older spelling
//     rotate: 90             true/90: stored turned a quarter clockwise; width and
//                            height stay those of the upright picture
//
// Offsets, original sizes and other region settings are read past.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextureAtlas {
 public:
  struct Page {
    std::string file;  // relative to the atlas file's folder
    int width = 0, height = 0;
  };
  struct Region {
    std::string name;
    size_t page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool rotated = false;
  };

  // False with "line N: what" in `error`.
  bool Parse(std::string_view text, std::string& error);

  const std::vector<Page>& pages() const { return pages_; }
  const std::vector<Region>& regions() const { return regions_; }
  const Region* Find(std::string_view name) const;

 private:
  std::vector<Page> pages_;
  std::vector<Region> regions_;
};

}  // namespace engine
