/*
 * Turns the JSON text of a skeleton export into SkeletonData and reports mistakes with their place
 * in the document. ReadDocument goes in order of dependence (settings, bones, slots, skins,
 * events, animations), because each part looks up names that earlier parts stored. A faulty
 * element is mostly left out and reading goes on, so one pass can report many errors. Features the
 * engine does not play are collected in skipped_, which Warning puts into one line once Read is
 * done. AnimationReader handles one animation and follows its last key time, which becomes the
 * duration.
 */
#include "engine/skeleton/SkeletonReader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/json/Json.h"
#include "engine/reflect/ReadContext.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {

// Only the path and the errors of a read context are used here.
class SkeletonReadContext final : public ReadContext {
 public:
  using ReadContext::ReadContext;
  Object* ResolveLocalObject(const std::string&) override { return nullptr; }
  Object* LoadAsset(const std::string&) override { return nullptr; }
  Object* LoadTemplate(const std::string&) override { return nullptr; }
  Object* LoadResource(const std::string&, const std::string&) override { return nullptr; }
};

const char* KindName(const Json& j) {
  switch (j.type()) {
    case Json::Type::Null:
      return "null";
    case Json::Type::Bool:
      return "a bool";
    case Json::Type::Integer:
    case Json::Type::Float:
      return "a number";
    case Json::Type::String:
      return "a string";
    case Json::Type::Array:
      return "an array";
    case Json::Type::Object:
      return "an object";
  }
  return "a value";
}

// An optional number member; errors on any other kind of value.
float Number(const Json& owner, const char* key, float fallback, ReadContext& ctx) {
  // Only an absent member gives the fallback silently; an explicit null is reported as a wrong
  // kind, unlike in Text.
  if (!owner.contains(key)) return fallback;
  const Json& v = owner[key];
  if (v.is_number()) {
    const double d = v.get<double>();
    // Tested as a double, before narrowing: 1e300 would not fit a float. The limit of 1e30 lies
    // well inside float range.
    if (std::isfinite(d) && std::fabs(d) < 1e30) return static_cast<float>(d);
    PathScope s(ctx, key);
    ctx.Error("number out of range");
    return fallback;
  }
  PathScope s(ctx, key);
  ctx.Error(std::string("expected a number, found ") + KindName(v));
  return fallback;
}

// An optional text member; null reads as absent.
bool Text(const Json& owner, const char* key, std::string& out, ReadContext& ctx) {
  // `out` is written only when true is returned, so callers put their default in it first and may
  // ignore the result.
  if (!owner.contains(key) || owner[key].is_null()) return false;
  const Json& v = owner[key];
  if (!v.is_string()) {
    PathScope s(ctx, key);
    ctx.Error(std::string("expected a string, found ") + KindName(v));
    return false;
  }
  out = v.get<std::string>();
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "RRGGBBAA" (or "RRGGBB", opaque).
bool ParseColor(std::string_view s, Color& out) {
  // Both allowed lengths are even, so s[i + 1] is always in range. "FF800040" gives 1, 128 / 255,
  // 0 and 64 / 255; six digits leave alpha at its initial 1. `out` is untouched on failure.
  if (s.size() != 8 && s.size() != 6) return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < s.size(); i += 2) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// An absent or faulty colour leaves `out` as the caller had it.
void ColorMember(const Json& owner, const char* key, Color& out, ReadContext& ctx) {
  std::string text;
  if (!Text(owner, key, text, ctx)) return;
  if (!ParseColor(text, out)) {
    PathScope s(ctx, key);
    ctx.Error("\"" + text + "\" is not a colour (RRGGBBAA in hexadecimal)");
  }
}

float KeyTime(const Json& key, ReadContext& ctx) { return Number(key, "time", 0, ctx); }

// The last key time anywhere under `j`: for the kinds the engine skips, which still
// count toward an animation's duration.
float LastTimeWithin(const Json& j) {
  // Goes down through arrays and objects at any depth, because skipped kinds nest their keys
  // differently. Keys at 0.5 and 1.25 two levels down under a slot name still give 1.25.
  float last = 0;
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) last = std::max(last, LastTimeWithin(j[i]));
  } else if (j.is_object()) {
    const Json& t = j["time"];
    if (t.is_number()) last = static_cast<float>(t.get<double>());
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.value().is_array() || it.value().is_object()) last = std::max(last, LastTimeWithin(it.value()));
  }
  // Keeps an infinite or NaN time out of the animation's duration.
  return std::isfinite(last) ? last : 0;
}

bool ExpectArray(const Json& j, ReadContext& ctx, const char* what) {
  if (j.is_array()) return true;
  ctx.Error(std::string("expected ") + what + " (an array), found " + KindName(j));
  return false;
}

bool ExpectObject(const Json& j, ReadContext& ctx, const char* what) {
  if (j.is_object()) return true;
  ctx.Error(std::string("expected ") + what + " (an object), found " + KindName(j));
  return false;
}

}  // namespace

// On failure `out` may be partly filled, so the caller has to throw it away. `images` may be null,
// in which case attachments are read without pictures.
bool SkeletonReader::Read(std::string text, SkeletonData& out, SkeletonImages* images) {
  // The list is shared with the caller and may hold earlier errors; the result speaks only for
  // this read.
  const size_t before = errors_.size();
  JsonDocument doc;
  std::string why;
  if (!doc.Parse(std::move(text), why)) {
    errors_.push_back({file_, "", "not valid JSON: " + why});
    return false;
  }
  SkeletonReadContext ctx(file_, errors_);
  ReadDocument(doc.root(), out, images, ctx);
  return errors_.size() == before;
}

std::string SkeletonReader::Warning() const {
  // skipped_ is a set, so a feature met a hundred times is named once and the names come out
  // sorted, as in "clipping, meshes".
  if (skipped_.empty()) return {};
  std::string line = file_ + ": skipped what the engine does not draw or animate:";
  bool first = true;
  for (auto& s : skipped_) {
    line += (first ? " " : ", ") + s;
    first = false;
  }
  return line;
}

void SkeletonReader::ReadDocument(const Json& root, SkeletonData& out, SkeletonImages* images, ReadContext& ctx) {
  if (!ExpectObject(root, ctx, "a skeleton")) return;
  std::string imagesFolder;
  if (root.contains("skeleton")) {
    PathScope s(ctx, "skeleton");
    const Json& sk = root["skeleton"];
    if (ExpectObject(sk, ctx, "the skeleton's settings")) {
      std::string version;
      if (Text(sk, "spine", version, ctx)) {
        out.SetVersion(version);
        // The first digit alone picks the spelling of curves and rotations: "3.8" gives 3 and
        // "4.1" gives 4. The animation code treats 0 as an unknown version. This has to be settled
        // before any animation is read.
        if (!version.empty() && version[0] >= '0' && version[0] <= '9') major_ = version[0] - '0';
      }
      out.x = Number(sk, "x", 0, ctx);
      out.y = Number(sk, "y", 0, ctx);
      out.width = Number(sk, "width", 0, ctx);
      out.height = Number(sk, "height", 0, ctx);
      Text(sk, "images", imagesFolder, ctx);
    }
  }
  // Slots, skins and animations all refer to bones in the end, so reading stops here rather than
  // reporting each of those references.
  if (!root.contains("bones")) {
    ctx.Error("a skeleton needs \"bones\"");
    return;
  }
  {
    PathScope s(ctx, "bones");
    ReadBones(root["bones"], out, ctx);
  }
  if (root.contains("slots")) {
    PathScope s(ctx, "slots");
    ReadSlots(root["slots"], out, ctx);
  }
  static const std::pair<const char*, const char*> kConstraints[] = {{"ik", "IK constraints"},
                                                                     {"transform", "transform constraints"},
                                                                     {"path", "path constraints"},
                                                                     {"physics", "physics constraints"}};
  // An empty constraint list is not worth a warning, hence the test on size rather than on
  // presence.
  for (auto& [key, what] : kConstraints)
    if (root[key].size() > 0) Skip(what);
  // Must come before the skins are read, since Attach may build picture paths from this folder.
  if (images) images->Begin(imagesFolder);
  if (root.contains("skins")) {
    PathScope s(ctx, "skins");
    ReadSkins(root["skins"], out, images, ctx);
  }
  // Slots shown in the setup pose must name an attachment some skin has.
  for (auto& slot : out.slots()) {
    // This can be checked only now: slots are read before the skins, so at that point no
    // attachment was known. An empty name means the slot starts with nothing shown.
    if (slot.attachmentName.empty()) continue;
    bool named = false;
    for (auto& skin : out.skins()) named = named || skin.Names(slot.index, slot.attachmentName);
    if (!named) {
      PathScope a(ctx, "slots");
      PathScope b(ctx, static_cast<size_t>(slot.index));
      PathScope c(ctx, "attachment");
      ctx.Error("attachment \"" + slot.attachmentName + "\" is in no skin for slot \"" + slot.name + "\"");
    }
  }
  if (root.contains("events")) {
    PathScope s(ctx, "events");
    // Only the event names are kept. They are needed before the animations, whose event keys are
    // checked against this list.
    const Json& ev = root["events"];
    if (ExpectObject(ev, ctx, "events by name"))
      for (auto it = ev.begin(); it != ev.end(); ++it) out.eventNames().push_back(it.key());
  }
  if (root.contains("animations")) {
    PathScope s(ctx, "animations");
    const Json& anims = root["animations"];
    if (ExpectObject(anims, ctx, "animations by name"))
      for (auto it = anims.begin(); it != anims.end(); ++it) {
        PathScope a(ctx, it.key());
        ReadAnimation(it.key(), it.value(), out, ctx);
      }
  }
}

void SkeletonReader::ReadBones(const Json& j, SkeletonData& out, ReadContext& ctx) {
  if (!ExpectArray(j, ctx, "a list of bones")) return;
  std::map<std::string, size_t, std::less<>> later;  // every name, to tell "later" from "missing"
  // Names of a wrong kind are passed over here; the loop below reports them.
  for (size_t i = 0; i < j.size(); ++i)
    if (j[i]["name"].is_string()) later.emplace(j[i]["name"].get<std::string>(), i);
  for (size_t i = 0; i < j.size(); ++i) {
    PathScope s(ctx, i);
    const Json& b = j[i];
    if (!ExpectObject(b, ctx, "a bone")) continue;
    BoneData bone;
    if (!Text(b, "name", bone.name, ctx) || bone.name.empty()) {
      ctx.Error("a bone needs a \"name\"");
      continue;
    }
    if (out.FindBone(bone.name)) {
      PathScope n(ctx, "name");
      ctx.Error("a second bone named \"" + bone.name + "\"");
      continue;
    }
    std::string parent;
    if (Text(b, "parent", parent, ctx)) {
      // Finds only bones already stored, so a parent's index is always lower than its child's and
      // the list stays in parents-first order.
      const BoneData* p = out.FindBone(parent);
      if (!p) {
        PathScope n(ctx, "parent");
        if (later.count(parent))
          ctx.Error("parent bone \"" + parent + "\" is listed after \"" + bone.name + "\"; parents come first");
        else
          ctx.Error("parent bone \"" + parent + "\" does not exist");
        continue;
      }
      // The index is copied rather than the pointer, because the push_back below may move the
      // bones and leave `p` dangling.
      bone.parent = p->index;
    }
    bone.x = Number(b, "x", 0, ctx);
    bone.y = Number(b, "y", 0, ctx);
    bone.rotation = Number(b, "rotation", 0, ctx);
    bone.scaleX = Number(b, "scaleX", 1, ctx);
    bone.scaleY = Number(b, "scaleY", 1, ctx);
    bone.shearX = Number(b, "shearX", 0, ctx);
    bone.shearY = Number(b, "shearY", 0, ctx);
    bone.length = Number(b, "length", 0, ctx);
    std::string mode;
    // Two spellings of one setting; "inherit" is looked at only when "transform" gives no text.
    // The mode is used for the warning alone and is not stored in the bone.
    if ((Text(b, "transform", mode, ctx) || Text(b, "inherit", mode, ctx)) && mode != "normal")
      Skip("bone inheritance other than normal");
    // The position in the stored list, not in the JSON. The two differ once an earlier bone has
    // been left out.
    bone.index = static_cast<int>(out.bones().size());
    out.bones().push_back(std::move(bone));
  }
}

void SkeletonReader::ReadSlots(const Json& j, SkeletonData& out, ReadContext& ctx) {
  if (!ExpectArray(j, ctx, "a list of slots")) return;
  for (size_t i = 0; i < j.size(); ++i) {
    PathScope s(ctx, i);
    const Json& sj = j[i];
    if (!ExpectObject(sj, ctx, "a slot")) continue;
    SlotData slot;
    if (!Text(sj, "name", slot.name, ctx) || slot.name.empty()) {
      ctx.Error("a slot needs a \"name\"");
      continue;
    }
    if (out.FindSlot(slot.name)) {
      PathScope n(ctx, "name");
      ctx.Error("a second slot named \"" + slot.name + "\"");
      continue;
    }
    std::string bone;
    if (!Text(sj, "bone", bone, ctx)) {
      ctx.Error("slot \"" + slot.name + "\" needs a \"bone\"");
      continue;
    }
    // A bone left out for an error is not found here either, so one faulty bone can bring further
    // errors from its slots.
    const BoneData* b = out.FindBone(bone);
    if (!b) {
      PathScope n(ctx, "bone");
      ctx.Error("bone \"" + bone + "\" does not exist");
      continue;
    }
    slot.bone = b->index;
    // Stored unchecked; ReadDocument compares it with the skins once those are read.
    Text(sj, "attachment", slot.attachmentName, ctx);
    ColorMember(sj, "color", slot.color, ctx);
    if (sj.contains("dark")) Skip("two-colour tint");
    std::string blend;
    // An unknown blend is reported, but the slot is still stored, so later references to it do not
    // fail as well.
    if (Text(sj, "blend", blend, ctx)) {
      if (blend == "normal")
        slot.blend = SkeletonBlend::Normal;
      else if (blend == "additive")
        slot.blend = SkeletonBlend::Additive;
      else if (blend == "multiply")
        slot.blend = SkeletonBlend::Multiply;
      else if (blend == "screen")
        slot.blend = SkeletonBlend::Screen;
      else {
        PathScope n(ctx, "blend");
        ctx.Error("unknown blend \"" + blend + "\" (normal, additive, multiply or screen)");
      }
    }
    // Taken at the very end, so slots that were left out use up no index and every index matches a
    // position in the list.
    slot.index = static_cast<int>(out.slots().size());
    out.slots().push_back(std::move(slot));
  }
}

void SkeletonReader::ReadSkins(const Json& j, SkeletonData& out, SkeletonImages* images, ReadContext& ctx) {
  // Two layouts are accepted: an array of skins, each with a "name" and "attachments", or an
  // object whose keys are the skin names and whose values are the attachments themselves.
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope s(ctx, i);
      const Json& sk = j[i];
      if (!ExpectObject(sk, ctx, "a skin")) continue;
      std::string name;
      if (!Text(sk, "name", name, ctx) || name.empty()) {
        ctx.Error("a skin needs a \"name\"");
        continue;
      }
      if (sk.contains("bones") || sk.contains("ik") || sk.contains("transform") || sk.contains("path"))
        Skip("skin constraints");
      // A skin without attachments is still stored, so that it can be found by name.
      if (!sk.contains("attachments")) {
        out.skins().emplace_back(name);
        continue;
      }
      PathScope a(ctx, "attachments");
      ReadSkin(name, sk["attachments"], out, images, ctx);
    }
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      PathScope s(ctx, it.key());
      ReadSkin(it.key(), it.value(), out, images, ctx);
    }
  } else {
    ctx.Error(std::string("expected skins (an array, or an object by name), found ") + KindName(j));
  }
}

void SkeletonReader::ReadSkin(const std::string& name, const Json& attachments, SkeletonData& out,
                              SkeletonImages* images, ReadContext& ctx) {
  if (out.FindSkin(name)) {
    ctx.Error("a second skin named \"" + name + "\"");
    return;
  }
  // Filled locally and stored at the end. The slot pointer taken below stays valid throughout,
  // because no slots are added while skins are read.
  Skin skin(name);
  if (!ExpectObject(attachments, ctx, "attachments by slot")) return;
  // Two levels of names: the slot first, then the attachment, as in {"hand": {"open": {...},
  // "fist": {...}}}.
  for (auto st = attachments.begin(); st != attachments.end(); ++st) {
    PathScope s(ctx, st.key());
    const SlotData* slot = out.FindSlot(st.key());
    if (!slot) {
      ctx.Error("slot \"" + st.key() + "\" does not exist");
      continue;
    }
    if (!ExpectObject(st.value(), ctx, "attachments by name")) continue;
    for (auto at = st.value().begin(); at != st.value().end(); ++at) {
      PathScope a(ctx, at.key());
      const Json& aj = at.value();
      if (!ExpectObject(aj, ctx, "an attachment")) continue;
      // Most exports leave the type out for a region; Text keeps this preset when the member is
      // absent.
      std::string type = "region";
      Text(aj, "type", type, ctx);
      if (type == "boundingbox" || type == "mesh" || type == "linkedmesh" || type == "path" || type == "point" ||
          type == "clipping") {
        Skip(type == "boundingbox"  ? "bounding boxes"
             : type == "mesh"       ? "meshes"
             : type == "linkedmesh" ? "linked meshes"
             : type == "path"       ? "path attachments"
             : type == "point"      ? "point attachments"
                                    : "clipping");
        // The skin is told the name even though there is nothing to draw, so that the attachment
        // is not simply lost from it.
        skin.AddSkipped(slot->index, at.key());
        continue;
      }
      if (type != "region") {
        PathScope t(ctx, "type");
        ctx.Error("unknown attachment type \"" + type + "\"");
        continue;
      }
      RegionAttachment r;
      // The key is the name that slots and animations use, while the path picks the picture. Key
      // "arm" with path "blue/arm" is looked up as "arm" and shows the picture "blue/arm".
      r.name = at.key();
      r.path = r.name;
      Text(aj, "path", r.path, ctx);
      r.x = Number(aj, "x", 0, ctx);
      r.y = Number(aj, "y", 0, ctx);
      r.rotation = Number(aj, "rotation", 0, ctx);
      r.scaleX = Number(aj, "scaleX", 1, ctx);
      r.scaleY = Number(aj, "scaleY", 1, ctx);
      r.width = Number(aj, "width", 0, ctx);
      r.height = Number(aj, "height", 0, ctx);
      ColorMember(aj, "color", r.color, ctx);
      if (aj.contains("sequence")) Skip("image sequences");
      if (images) {
        std::string why;
        // A missing picture does not drop the attachment, so references to its name cause no
        // second error.
        if (!images->Attach(r.path, r, why)) ctx.Error(why);
      }
      // Has to follow Attach, which sets the uvs and the turned flag that the corner coordinates
      // are made from. Without `images` the uvs keep their defaults and cover the whole picture.
      r.UpdateGeometry();
      skin.Add(slot->index, std::move(r));
    }
  }
  out.skins().push_back(std::move(skin));
}

namespace {

// The curve of the segment that starts at key `k` of `tl`.
void ReadCurve(const Json& key, CurveTimeline& tl, size_t k, int major, ReadContext& ctx) {
  // Runs only after all keys of the timeline are added, since normalised control points need both
  // ends of the segment. A key without a curve leaves the segment as AddKey made it.
  if (!key.contains("curve")) return;
  const Json& c = key["curve"];
  if (c.is_number()) {
    // The older spelling: normalised control points across "curve", "c2", "c3", "c4".
    const float cx1 = static_cast<float>(c.get<double>());
    // The time shares are clamped to 0..1 so that a control point cannot leave its segment; the
    // value shares are not, so a curve may overshoot. A curve of 0.25 with only c3 given as 0.75
    // becomes (0.25, 0, 0.75, 1).
    tl.SetNormalizedBezier(k, std::clamp(cx1, 0.0f, 1.0f), Number(key, "c2", 0, ctx),
                           std::clamp(Number(key, "c3", 1, ctx), 0.0f, 1.0f), Number(key, "c4", 1, ctx));
    return;
  }
  // Opened only after the number form is dealt with, because errors in "c2" to "c4" belong to
  // members beside "curve", not under it.
  PathScope s(ctx, "curve");
  if (c.is_string()) {
    if (c.text() == "stepped")
      tl.SetStepped(k);
    else if (c.text() != "linear")
      ctx.Error("unknown curve \"" + c.get<std::string>() + "\" (stepped, linear or Bézier numbers)");
    return;
  }
  if (!c.is_array()) {
    ctx.Error(std::string("expected a curve (\"stepped\" or Bézier numbers), found ") + KindName(c));
    return;
  }
  // All entries are checked first, so the lambda below can convert any of them without a test.
  for (size_t i = 0; i < c.size(); ++i)
    if (!c[i].is_number()) {
      PathScope e(ctx, i);
      ctx.Error(std::string("expected a number, found ") + KindName(c[i]));
      return;
    }
  auto n = [&](size_t i) { return static_cast<float>(c[i].get<double>()); };
  // A known version below 4 gives one normalised curve that all values of the key share. An
  // unknown version, 0, goes on to the form with absolute numbers per value.
  if (major != 0 && major < 4) {
    if (c.size() != 4) return ctx.Error("a curve of this spelling has four numbers cx1, cy1, cx2, cy2");
    tl.SetNormalizedBezier(k, std::clamp(n(0), 0.0f, 1.0f), n(1), std::clamp(n(2), 0.0f, 1.0f), n(3));
    return;
  }
  // Four numbers per value: 4 for a rotation, 8 for a translation, 16 for a colour. Numbers beyond
  // that are ignored.
  const size_t want = static_cast<size_t>(tl.valueCount()) * 4;
  if (c.size() < want)
    return ctx.Error("expected " + std::to_string(want) + " numbers (cx1, cy1, cx2, cy2 per value), found " +
                     std::to_string(c.size()));
  for (int v = 0; v < tl.valueCount(); ++v) {
    // Value 1 of a translation takes entries 4 to 7. Times and values here are absolute, so they
    // go to SetBezier rather than the normalised call.
    const size_t o = static_cast<size_t>(v) * 4;
    tl.SetBezier(k, v, n(o), n(o + 1), n(o + 2), n(o + 3));
  }
}

}  // namespace

namespace {

// One animation being read: a reader per timeline kind, each adding its timelines to the
// animation and moving `last` to its last key.
class AnimationReader {
 public:
  // Keeps references to the data, the skipped names and the context, so it must not outlive the
  // ReadAnimation call that makes it.
  AnimationReader(const std::string& name, SkeletonData& out, int major, std::set<std::string>& skipped,
                  ReadContext& ctx)
      : anim_(name), out_(out), major_(major), skipped_(skipped), ctx_(ctx) {}

  void Bones(const Json& bones);
  void Slots(const Json& slots);
  void Events(const Json& events);
  void DrawOrder(const Json& keys);
  // Timeline kinds the engine does not play: reported as skipped, their keys still count
  // towards the duration.
  void Unplayed(const Json& j);
  // Moves the animation out, so it is called once, after all timelines are read and last_ is
  // final.
  Animation Finish() {
    anim_.SetDuration(last_);
    return std::move(anim_);
  }

 private:
  // The keys of one curve timeline; `valuesOf` reads a key's values.
  template <class ValuesOf>
  void Curves(const Json& keys, CurveTimeline tl, ValuesOf&& valuesOf);
  void BoneTimeline(const std::string& kind, const Json& keys, const BoneData& bone);
  void SlotTimeline(const std::string& kind, const Json& keys, const SlotData& slot);
  void Attachments(const Json& keys, const SlotData& slot);
  // One draw order key's order from its slot offsets; false (reported) when they do not fit.
  bool OrderFromOffsets(const Json& offsets, std::vector<int>& order);
  // Without the keys' times, an animation whose longest timeline is not played would end too
  // early: bone keys up to 1 and skipped keys up to 2 must give a duration of 2.
  void Skip(const char* what, const Json& keys) {
    skipped_.insert(what);
    last_ = std::max(last_, LastTimeWithin(keys));
  }

  Animation anim_;
  // The largest key time met so far in any kind of timeline. Starting at 0, it gives an animation
  // without keys a duration of 0.
  float last_ = 0;
  SkeletonData& out_;
  int major_;
  std::set<std::string>& skipped_;
  ReadContext& ctx_;
};

// Works in two passes, first every key and then every curve, because a curve needs the key after
// it. The timeline is a local copy stored only at the end, so a return on an error drops it whole.
template <class ValuesOf>
void AnimationReader::Curves(const Json& keys, CurveTimeline tl, ValuesOf&& valuesOf) {
  if (!ExpectArray(keys, ctx_, "a list of keys")) return;
  float previous = -1;
  for (size_t i = 0; i < keys.size(); ++i) {
    PathScope k(ctx_, i);
    const Json& key = keys[i];
    if (!ExpectObject(key, ctx_, "a key")) return;
    const float t = KeyTime(key, ctx_);
    // Equal times pass: 0, 0.5, 0.5 is accepted, while 0.5 followed by 0.2 is an error.
    if (t < previous) {
      PathScope tt(ctx_, "time");
      ctx_.Error("keys must be in time order");
      return;
    }
    previous = t;
    // Room for the widest kind, a colour. `valuesOf` has to fill as many entries as the timeline's
    // value count, since the array starts uninitialised.
    float v[4];
    valuesOf(key, v);
    tl.AddKey(t, v);
    last_ = std::max(last_, t);
  }
  // Every JSON key was added or the method has returned, so `i` is the same key in both lists.
  for (size_t i = 0; i < keys.size(); ++i) {
    PathScope k(ctx_, i);
    ReadCurve(keys[i], tl, i, major_, ctx_);
  }
  // An empty key list is no error, but it leaves no timeline behind, so later code does not meet
  // one without keys.
  if (tl.keyCount() > 0) anim_.curves().push_back(std::move(tl));
}

void AnimationReader::Bones(const Json& bones) {
  if (!ExpectObject(bones, ctx_, "timelines by bone")) return;
  for (auto bt = bones.begin(); bt != bones.end(); ++bt) {
    PathScope b(ctx_, bt.key());
    const BoneData* bone = out_.FindBone(bt.key());
    if (!bone) {
      ctx_.Error("bone \"" + bt.key() + "\" does not exist");
      continue;
    }
    if (!ExpectObject(bt.value(), ctx_, "timelines by kind")) continue;
    for (auto tt = bt.value().begin(); tt != bt.value().end(); ++tt) {
      PathScope t(ctx_, tt.key());
      BoneTimeline(tt.key(), tt.value(), *bone);
    }
  }
}

void AnimationReader::BoneTimeline(const std::string& kind, const Json& keys, const BoneData& bone) {
  if (kind == "rotate") {
    CurveTimeline tl(CurveTimeline::Kind::Rotate, bone.index, 1);
    const Json& first = keys[0];
    // In the older form a turn from 170 to -170 degrees means 20 degrees forward, not 340 back.
    // When the version is unknown, "angle" in the first key gives that form away.
    tl.SetShortestRotation(major_ == 3 || (major_ == 0 && first.contains("angle")));
    Curves(keys, std::move(tl), [&](const Json& key, float* v) {
      // Newer exports write "value" and older ones "angle"; a key with neither means 0.
      v[0] = key.contains("value") ? Number(key, "value", 0, ctx_) : Number(key, "angle", 0, ctx_);
    });
  } else if (kind == "translate" || kind == "shear" || kind == "scale") {
    const auto k = kind == "translate" ? CurveTimeline::Kind::Translate
                   : kind == "shear"   ? CurveTimeline::Kind::Shear
                                       : CurveTimeline::Kind::Scale;
    // What a left-out component means depends on the kind: a scale key with only x at 2 reads as
    // (2, 1), a translation key with only x at 2 as (2, 0).
    const float fallback = k == CurveTimeline::Kind::Scale ? 1.0f : 0.0f;
    Curves(keys, CurveTimeline(k, bone.index, 2), [&](const Json& key, float* v) {
      v[0] = Number(key, "x", fallback, ctx_);
      v[1] = Number(key, "y", fallback, ctx_);
    });
  } else {
    // Timelines of a single axis, such as "translatex", end up here too.
    Skip("bone timelines other than rotate, translate, scale and shear", keys);
  }
}

void AnimationReader::Slots(const Json& slots) {
  if (!ExpectObject(slots, ctx_, "timelines by slot")) return;
  for (auto st = slots.begin(); st != slots.end(); ++st) {
    PathScope sl(ctx_, st.key());
    const SlotData* slot = out_.FindSlot(st.key());
    if (!slot) {
      ctx_.Error("slot \"" + st.key() + "\" does not exist");
      continue;
    }
    if (!ExpectObject(st.value(), ctx_, "timelines by kind")) continue;
    for (auto tt = st.value().begin(); tt != st.value().end(); ++tt) {
      PathScope t(ctx_, tt.key());
      SlotTimeline(tt.key(), tt.value(), *slot);
    }
  }
}

void AnimationReader::SlotTimeline(const std::string& kind, const Json& keys, const SlotData& slot) {
  if (kind == "attachment") {
    Attachments(keys, slot);
  } else if (kind == "color" || kind == "rgba") {
    // Both names carry the same four channels and share this path. Timelines of other names, such
    // as "rgb" or "alpha", fall through to the skipped ones.
    Curves(keys, CurveTimeline(CurveTimeline::Kind::Color, slot.index, 4), [&](const Json& key, float* v) {
      Color c;
      ColorMember(key, "color", c, ctx_);
      v[0] = c.r;
      v[1] = c.g;
      v[2] = c.b;
      v[3] = c.a;
    });
  } else {
    Skip("slot timelines other than attachment and colour", keys);
  }
}

void AnimationReader::Attachments(const Json& keys, const SlotData& slot) {
  if (!ExpectArray(keys, ctx_, "a list of keys")) return;
  AttachmentTimeline tl;
  tl.slot = slot.index;
  for (size_t i = 0; i < keys.size(); ++i) {
    PathScope k(ctx_, i);
    if (!ExpectObject(keys[i], ctx_, "a key")) return;
    const float time = KeyTime(keys[i], ctx_);
    // Compared with the last stored key, so the first key passes at any time and equal times are
    // allowed.
    if (!tl.times.empty() && time < tl.times.back()) {
      PathScope tk(ctx_, "time");
      ctx_.Error("keys must be in time order");
      return;
    }
    // Stays empty when the name is absent or null, which makes the key hide whatever the slot
    // shows.
    std::string att;
    Text(keys[i], "name", att, ctx_);
    if (!att.empty()) {
      bool named = false;
      // Any skin will do, because the skin in use is chosen only at run time.
      for (auto& skin : out_.skins()) named = named || skin.Names(slot.index, att);
      if (!named) {
        PathScope n(ctx_, "name");
        ctx_.Error("attachment \"" + att + "\" is in no skin for slot \"" + slot.name + "\"");
      }
    }
    const Skin* defaultSkin = out_.defaultSkin();
    // Looked up once here, which works only because the skins are read before the animations. It
    // is null for an empty name and when there is no default skin.
    tl.defaultAttachments.push_back(att.empty() || !defaultSkin ? nullptr : defaultSkin->Find(slot.index, att));
    tl.times.push_back(time);
    // Moved last, as the lookups above still need the name. The timeline's lists get one entry
    // each per key and must stay the same length.
    tl.names.push_back(std::move(att));
    last_ = std::max(last_, time);
  }
  if (!tl.times.empty()) anim_.attachments().push_back(std::move(tl));
}

void AnimationReader::Events(const Json& events) {
  if (!ExpectArray(events, ctx_, "a list of events")) return;
  for (size_t i = 0; i < events.size(); ++i) {
    PathScope k(ctx_, i);
    if (!ExpectObject(events[i], ctx_, "an event key")) continue;
    AnimationEvent e;
    e.time = KeyTime(events[i], ctx_);
    Text(events[i], "name", e.name, ctx_);
    // The event is stored even when its name is unknown; the reported error already makes the read
    // fail.
    if (std::find(out_.eventNames().begin(), out_.eventNames().end(), e.name) == out_.eventNames().end()) {
      PathScope n(ctx_, "name");
      ctx_.Error("event \"" + e.name + "\" does not exist");
    }
    last_ = std::max(last_, e.time);
    anim_.events().push_back(std::move(e));
  }
}

void AnimationReader::DrawOrder(const Json& keys) {
  if (!ExpectArray(keys, ctx_, "a list of draw order keys")) return;
  // A reference into the animation, so keys stored before an error stay there, unlike in the curve
  // and attachment readers, which fill a local timeline.
  auto& tl = anim_.drawOrder();
  // A key in error ends the timeline there; the keys before it stay.
  for (size_t i = 0; i < keys.size(); ++i) {
    PathScope k(ctx_, i);
    const Json& kj = keys[i];
    if (!ExpectObject(kj, ctx_, "a draw order key")) return;
    const float time = KeyTime(kj, ctx_);
    if (!tl.times.empty() && time < tl.times.back()) {
      PathScope tk(ctx_, "time");
      ctx_.Error("keys must be in time order");
      return;
    }
    // Left empty when the key has no offsets, which stands for the setup order.
    std::vector<int> order;
    if (kj.contains("offsets")) {
      PathScope o(ctx_, "offsets");
      if (!OrderFromOffsets(kj["offsets"], order)) return;
    }
    tl.times.push_back(time);
    tl.orders.push_back(std::move(order));
    last_ = std::max(last_, time);
  }
}

bool AnimationReader::OrderFromOffsets(const Json& offsets, std::vector<int>& order) {
  if (!ExpectArray(offsets, ctx_, "a list of slot offsets")) return false;
  const size_t n = out_.slots().size();
  // Slots that move go to their new place; the rest keep their setup order around them.
  order.assign(n, -1);
  // Each slot ends up either placed in `order` or listed here. With four slots and slot 0 moved by
  // 2, order[2] becomes 0 and this holds 1, 2, 3; filling the gaps gives 1, 2, 0, 3.
  std::vector<int> unchanged;
  // The next slot in setup order that is not yet dealt with. It only grows, so one walk over the
  // slots covers all offsets.
  size_t original = 0;
  for (size_t m = 0; m < offsets.size(); ++m) {
    PathScope om(ctx_, m);
    std::string slotName;
    Text(offsets[m], "slot", slotName, ctx_);
    const SlotData* slot = out_.FindSlot(slotName);
    if (!slot) {
      PathScope sn(ctx_, "slot");
      ctx_.Error("slot \"" + slotName + "\" does not exist");
      return false;
    }
    // Kept in range before it becomes an integer: anything further lands outside anyway.
    const float limit = static_cast<float>(n) + 1;
    // With 20 slots an offset of 1e20 becomes 21, which still lands outside from any start.
    // Converting the huge float directly would be undefined. Fractions are cut off.
    const int offset = static_cast<int>(std::clamp(Number(offsets[m], "offset", 0, ctx_), -limit, limit));
    const size_t index = static_cast<size_t>(slot->index);
    // Catches a slot listed twice as well, since `original` has already moved past it.
    if (index < original) {
      ctx_.Error("offsets must be listed in slot order");
      return false;
    }
    while (original != index) unchanged.push_back(static_cast<int>(original++));
    // The offset counts from the slot's setup position: slot 3 with -2 goes to place 1. The sum is
    // signed, so that a place below zero can be recognised before it is used as an index.
    const long place = static_cast<long>(original) + offset;
    if (place < 0 || place >= static_cast<long>(n) || order[static_cast<size_t>(place)] != -1) {
      PathScope of(ctx_, "offset");
      ctx_.Error("offset moves slot \"" + slotName + "\" outside the draw order or onto another slot");
      return false;
    }
    order[static_cast<size_t>(place)] = static_cast<int>(original++);
  }
  while (original < n) unchanged.push_back(static_cast<int>(original++));
  // Walks from the back so that the last unmoved slot takes the last gap and their order is kept.
  // There are as many gaps as unmoved slots, so back() is never called on an empty list.
  for (size_t p = n; p-- > 0;)
    if (order[p] == -1) {
      order[p] = unchanged.back();
      unchanged.pop_back();
    }
  return true;
}

// "deform" and "attachments" are two names for the same kind of timeline; they share one wording,
// which the set keeps once.
void AnimationReader::Unplayed(const Json& j) {
  static const std::pair<const char*, const char*> kSkipped[] = {
      {"ik", "IK timelines"},         {"transform", "transform timelines"}, {"path", "path timelines"},
      {"deform", "deform timelines"}, {"physics", "physics timelines"},     {"attachments", "deform timelines"}};
  for (auto& [key, what] : kSkipped)
    if (j.contains(key)) Skip(what, j[key]);
}

}  // namespace

void SkeletonReader::ReadAnimation(const std::string& name, const Json& j, SkeletonData& out, ReadContext& ctx) {
  if (!ExpectObject(j, ctx, "an animation")) return;
  // Checked before anything is read, so a second animation of the same name adds nothing and the
  // first one stays.
  if (out.FindAnimation(name)) {
    ctx.Error("a second animation named \"" + name + "\"");
    return;
  }
  // Takes the version digit found in the settings, and adds its skipped kinds to the same set that
  // Warning reads.
  AnimationReader read(name, out, major_, skipped_, ctx);
  if (j.contains("bones")) {
    PathScope s(ctx, "bones");
    read.Bones(j["bones"]);
  }
  if (j.contains("slots")) {
    PathScope s(ctx, "slots");
    read.Slots(j["slots"]);
  }
  if (j.contains("events")) {
    PathScope s(ctx, "events");
    read.Events(j["events"]);
  }
  // Both spellings append to the same draw order timeline, so if a file holds both, the second
  // must continue in time from the first.
  for (const char* key : {"drawOrder", "draworder"}) {
    if (!j.contains(key)) continue;
    PathScope s(ctx, key);
    read.DrawOrder(j[key]);
  }
  read.Unplayed(j);
  // Stored even when some of its timelines were faulty; the errors already reported make the whole
  // read fail.
  out.animations().push_back(read.Finish());
}

}  // namespace engine
