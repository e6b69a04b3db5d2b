/*
 * Works out the pixel size of a PNG or SVG picture from the start of its file, without decoding
 * pixels, and wraps it in a resource object. Load reads up to a megabyte, hands it to the parser
 * for the format, builds the object through Make and only then applies the optional settings file,
 * because borders are checked against the width and height. When the bytes read were the whole
 * file, they stay with the object for its first decode. Failures return false or null with a
 * message in `error`.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "engine/content/ContentPath.h"
#include "engine/content/ResourceKinds.h"
#include "engine/core/FileBytes.h"
#include "engine/core/PlainFile.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Picture.h"

namespace engine {

namespace {

// Also bounds the numbers in settings files. A float holds every whole number up to 16777216
// exactly, so sizes within this limit survive the casts to float.
constexpr int kMaxDimension = 1 << 20;  // beyond this a header is lying, not describing art
// The root <svg> tag has to end within this many bytes of the file, since the size parser is given
// no more.
constexpr size_t kSvgHeaderBytes = 1 << 20;

// Needs four readable bytes at `p`. Each is widened before its shift, because a byte of 0x80 or
// more shifted by 24 would overflow a signed int. The bytes 00 00 01 2C give 256 + 44 = 300.
uint32_t ReadBigEndian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Works at fixed offsets: signature at 0, chunk length at 8, type at 12, width at 16, height at
// 20, so 24 bytes are enough. `w` and `h` are written only on success.
bool ReadPngSize(const std::string& bytes, int& w, int& h, std::string& error) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // The length test comes first so that std::equal never reads past the end of a short file.
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, p)) {
    error = "not a PNG file (bad signature)";
    return false;
  }
  // The IHDR chunk must come first: length 13, type, width, height.
  if (bytes.size() < 24) {
    error = "PNG file is cut short before its IHDR header";
    return false;
  }
  if (ReadBigEndian(p + 8) != 13 || bytes.compare(12, 4, "IHDR") != 0) {
    error = "PNG file does not start with an IHDR header";
    return false;
  }
  const uint32_t uw = ReadBigEndian(p + 16), uh = ReadBigEndian(p + 20);
  // Compared while still unsigned: 0xFFFFFFFF cast to int first would become -1 and slip under the
  // upper limit.
  if (uw == 0 || uh == 0 || uw > static_cast<uint32_t>(kMaxDimension) || uh > static_cast<uint32_t>(kMaxDimension)) {
    error = "PNG header gives an impossible size " + std::to_string(uw) + "x" + std::to_string(uh);
    return false;
  }
  w = static_cast<int>(uw);
  h = static_cast<int>(uh);
  return true;
}

// Finds the attributes of the root <svg> element, skipping the XML declaration,
// comments and a doctype before it.
bool FindSvgAttributes(const std::string& s, std::string& attrs, std::string& error) {
  // Each skipping branch leaves `i` just past what it skipped, so a '<' inside a comment is not
  // mistaken for the root element. Text before the first '<' is ignored.
  size_t i = 0;
  while (true) {
    i = s.find('<', i);
    if (i == std::string::npos) break;
    // Tested before "<!", which a comment also starts with; that branch would stop at the first
    // '>' inside the comment.
    if (s.compare(i, 4, "<!--") == 0) {
      i = s.find("-->", i + 4);
      if (i == std::string::npos) break;
      i += 3;
    } else if (s.compare(i, 2, "<?") == 0) {
      i = s.find("?>", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (s.compare(i, 2, "<!") == 0) {
      i = s.find('>', i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else {
      size_t nameEnd = i + 1;
      while (nameEnd < s.size() && !std::isspace(static_cast<unsigned char>(s[nameEnd])) && s[nameEnd] != '>' &&
             s[nameEnd] != '/')
        ++nameEnd;
      const std::string name = s.substr(i + 1, nameEnd - i - 1);
      if (name != "svg" && name != "svg:svg") {
        error = "SVG file's root element is <" + name + ">, not <svg>";
        return false;
      }
      // The tag ends at the first '>' outside quotes.
      char quote = 0;
      size_t j = nameEnd;
      // `quote` holds the character that opened the current value, so the other kind of quote is
      // plain text inside it. In <svg id="a>b" width="4"> the first '>' is passed over and the
      // second ends the tag.
      for (; j < s.size(); ++j) {
        const char c = s[j];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
      }
      if (j >= s.size()) {
        error = "SVG file's <svg> tag is not closed";
        return false;
      }
      // For a self-closing tag this still ends in '/', which Attribute skips.
      attrs = s.substr(nameEnd, j - nameEnd);
      return true;
    }
  }
  error = "SVG file has no <svg> element";
  return false;
}

// Steps through whole name="value" pairs instead of searching the text, so "stroke-width" or a
// value containing "width" never matches "width". The first match wins, and its value is returned
// as written, with entities not decoded.
std::optional<std::string> Attribute(const std::string& attrs, const std::string& wanted) {
  size_t i = 0;
  while (i < attrs.size()) {
    while (i < attrs.size() && (std::isspace(static_cast<unsigned char>(attrs[i])) || attrs[i] == '/')) ++i;
    const size_t nameStart = i;
    while (i < attrs.size() && attrs[i] != '=' && !std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
    const std::string name = attrs.substr(nameStart, i - nameStart);
    while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
    if (i >= attrs.size() || attrs[i] != '=') {
      if (name.empty()) ++i;
      continue;  // an attribute without a value
    }
    ++i;
    while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
    if (i >= attrs.size() || (attrs[i] != '"' && attrs[i] != '\'')) return std::nullopt;  // not XML
    const char quote = attrs[i++];
    const size_t end = attrs.find(quote, i);
    if (end == std::string::npos) return std::nullopt;
    if (name == wanted) return attrs.substr(i, end - i);
    i = end + 1;
  }
  return std::nullopt;
}

// A length in pixels: a number, optionally followed by "px". Other units are not pixels.
std::optional<double> PixelLength(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  // strtod also accepts "inf" and "nan", hence the finite test.
  if (end == begin || !std::isfinite(v)) return std::nullopt;
  std::string unit(end);
  // Dropping whitespace lets "24 px" and "24 " pass, while "100%" leaves "%" and is refused.
  unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }), unit.end());
  if (!unit.empty() && unit != "px") return std::nullopt;
  return v;
}

// Expects four numbers, the last two being width and height. Commas become spaces because strtod
// skips leading whitespace only, so "0,0,24,16" gives 24 and 16. Negative sizes get through here
// and are refused by the range check in ReadSvgSize.
bool ViewBoxSize(const std::string& text, double& w, double& h) {
  std::string t = text;
  std::replace(t.begin(), t.end(), ',', ' ');
  double v[4];
  const char* p = t.c_str();
  for (double& x : v) {
    char* end = nullptr;
    x = std::strtod(p, &end);
    if (end == p || !std::isfinite(x)) return false;
    p = end;
  }
  w = v[2];
  h = v[3];
  return true;
}

bool ReadSvgSize(const std::string& text, int& w, int& h, std::string& error) {
  std::string attrs;
  if (!FindSvgAttributes(text, attrs, error)) return false;
  std::optional<double> width, height;
  if (auto a = Attribute(attrs, "width")) width = PixelLength(*a);
  if (auto a = Attribute(attrs, "height")) height = PixelLength(*a);
  // The viewBox fills in only the missing axis: width="100%" height="50" with viewBox "0 0 200 80"
  // gives 200x50.
  if (!width || !height) {
    double vw = 0, vh = 0;
    if (auto vb = Attribute(attrs, "viewBox"); vb && ViewBoxSize(*vb, vw, vh)) {
      if (!width) width = vw;
      if (!height) height = vh;
    }
  }
  if (!width || !height) {
    error = "SVG <svg> element gives no size in pixels (width and height in px, or a viewBox)";
    return false;
  }
  const double rw = std::round(*width), rh = std::round(*height);
  // Checked as doubles, since casting a value outside int's range is undefined. Rounding comes
  // first, so 0.5 counts as 1 pixel and 0.4 is refused.
  if (rw < 1 || rh < 1 || rw > kMaxDimension || rh > kMaxDimension) {
    error = "SVG size " + std::to_string(*width) + "x" + std::to_string(*height) + " is not a drawable picture size";
    return false;
  }
  w = static_cast<int>(rw);
  h = static_cast<int>(rh);
  return true;
}

// Numbers of an array of exactly `n`, finite; false otherwise.
bool Numbers(const Json& j, size_t n, float* out) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    const double v = j[i].get<double>();
    // On false, `out` may be partly filled, so callers use it only after true.
    if (!std::isfinite(v) || std::abs(v) > kMaxDimension) return false;
    out[i] = static_cast<float>(v);
  }
  return true;
}

}  // namespace

// Needs the width and height already set. Settings are applied as they are met, so a failure can
// leave earlier ones in place; Load then discards the sprite. Keys left out keep their defaults.
bool Sprite::ReadSettings(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (const FileRead read = ReadFileBytes(file, text); read != FileRead::Ok) {
    error = "sprite settings " + file.string() + " " + FileReadText(read);
    return false;
  }
  JsonDocument doc;
  std::string why;
  if (!doc.Parse(std::move(text), why)) {
    error = file.string() + ": " + why;
    return false;
  }
  const Json& root = doc.root();
  if (!root.is_object()) {
    error = file.string() + ": expected an object of sprite settings";
    return false;
  }
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    float n[4];
    if (key == "border") {
      if (!Numbers(v, 4, n) || n[0] < 0 || n[1] < 0 || n[2] < 0 || n[3] < 0) {
        error = file.string() + ": /border: expected [left, bottom, right, top] in pixels, none negative";
        return false;
      }
      // Reported here because SetBorder would quietly clamp instead. On a picture 64 wide, left 40
      // and right 30 make 70 and fail, while 32 and 32 just fit.
      if (n[0] + n[2] > static_cast<float>(width_) || n[1] + n[3] > static_cast<float>(height_)) {
        error = file.string() + ": /border: the borders are wider than the " + std::to_string(width_) + "x" +
                std::to_string(height_) + " picture";
        return false;
      }
      SetBorder({n[0], n[1], n[2], n[3]});
    } else if (key == "pixelsPerUnit") {
      // Zero is refused because unitSize divides by this value. The negated comparisons also turn
      // away NaN, which fails every comparison.
      if (!v.is_number() || !(v.get<double>() > 0) || !(v.get<double>() <= kMaxDimension)) {
        error = file.string() + ": /pixelsPerUnit: expected a number above 0";
        return false;
      }
      pixelsPerUnit_ = static_cast<float>(v.get<double>());
    } else if (key == "pivot") {
      if (!Numbers(v, 2, n)) {
        error = file.string() + ": /pivot: expected [x, y], 0..1 across the picture";
        return false;
      }
      pivot_ = {n[0], n[1]};
    } else {
      error = file.string() + ": /" + key + ": unknown sprite setting (border, pixelsPerUnit, pivot)";
      return false;
    }
  }
  return true;
}

std::unique_ptr<Sprite> Sprite::Load(const std::filesystem::path& file, const std::string& contentPath,
                                     std::string& error) {
  PlainFile in;
  if (const FileRead opened = in.Open(file); opened != FileRead::Ok) {
    error = opened == FileRead::NotFound ? "picture file not found: " + file.string()
                                         : "picture file " + file.string() + " " + FileReadText(opened);
    return nullptr;
  }
  // Refused here, where check sees it, rather than when the picture is first drawn.
  if (in.size() > kMaxFileBytes) {
    error = "picture file " + file.string() + " " + FileReadText(FileRead::TooLarge);
    return nullptr;
  }
  // Sized to the file: a header buffer of the full megabyte cleared on every load is most
  // of what loading a small picture costs.
  std::string head(std::min<std::uintmax_t>(kSvgHeaderBytes, in.size()), '\0');
  // An empty file skips the read and is refused further down, by its format's parser or as an
  // unsupported format.
  if (!head.empty() && !in.ReadAt(0, head.data(), head.size())) {
    error = "picture file " + file.string() + " " + FileReadText(FileRead::Failed);
    return nullptr;
  }
  const bool whole = head.size() == in.size();
  in.Close();
  std::error_code ec;

  const std::string ext = LowerExtension(file);
  // The length guard matters because compare throws when its start lies beyond the end of the
  // string.
  const bool looksPng = head.size() >= 4 && head.compare(1, 3, "PNG") == 0;
  int w = 0, h = 0;
  Format format;
  // The extension decides first; the contents count only for other extensions, so a PNG under
  // another name still loads. A ".svg" file always goes to the SVG parser.
  if (ext == ".png" || (ext != ".svg" && looksPng)) {
    format = Format::Png;
    if (!ReadPngSize(head, w, h, error)) return nullptr;
  } else if (ext == ".svg") {
    format = Format::Svg;
    if (!ReadSvgSize(head, w, h, error)) return nullptr;
  } else {
    error = "unsupported picture format \"" + ext + "\" (PNG and SVG pictures are supported)";
    return nullptr;
  }
  auto sprite = Make(contentPath, w, h, format);
  sprite->file_ = file;
  // Has to follow the size parsing, because the move takes the bytes out of `head`.
  if (whole) sprite->fileBytes_ = std::move(head);  // the whole file: read once, decoded from these
  // Settings beside the picture: "Art/panel.png.sprite".
  std::filesystem::path settings = file;
  settings += ".sprite";
  // With the error code passed, exists does not throw, and a failed lookup counts as having no
  // settings.
  if (std::filesystem::exists(settings, ec) && !sprite->ReadSettings(settings, error)) return nullptr;
  return sprite;
}

std::unique_ptr<Sprite> Sprite::Make(std::string contentPath, int width, int height, Format format) {
  auto s = std::make_unique<Sprite>();
  // Must come before `contentPath` is moved from. "Art/panel.png" gives the name "panel".
  s->SetName(std::filesystem::path(contentPath).stem().string());
  s->path_ = std::move(contentPath);
  s->width_ = std::max(0, width);
  s->height_ = std::max(0, height);
  s->format_ = format;
  return s;
}

// The left and bottom edges take precedence: on a width of 64, left 50 and right 30 become 50 and
// 14. `lo` is clamped first so that `size - lo` cannot be negative, which std::clamp needs for a
// valid range. Edges that are not finite become 0.
void Sprite::SetBorder(Border b) {
  auto axis = [](float& lo, float& hi, float size) {
    lo = std::isfinite(lo) ? std::clamp(lo, 0.0f, size) : 0.0f;
    hi = std::isfinite(hi) ? std::clamp(hi, 0.0f, size - lo) : 0.0f;
  };
  axis(b.left, b.right, static_cast<float>(width_));
  axis(b.bottom, b.top, static_cast<float>(height_));
  border_ = b;
}

void Sprite::RegisterResourceKind(World& world) {
  world.Get<ResourceKinds>().RegisterResourceKind(
      "sprite",
      [](const std::filesystem::path& file, const std::string& path, std::string& error) {
        // Passes ownership on as the base type; a null from a failed load stays null, with `error`
        // already set.
        return std::unique_ptr<Object>(Load(file, path, error).release());
      },
      [](const Object& made, const std::filesystem::path&, std::string& error) {
        // The decoded pixels are thrown away; only the success and the message matter. The cast
        // relies on `made` being a Sprite, which is what the loader above produces.
        Picture pixels;
        return Picture::DecodeSprite(static_cast<const Sprite&>(made), pixels, nullptr, error);
      });
}

void Sprite::Register(Registry& r) { r.Add<Sprite, Object>("Sprite"); }

}  // namespace engine
