// The reader: both export spellings pose the same bones at the same times (values worked
// out by hand in the comments), durations, and the errors of broken files.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/TextureAtlas.h"
#include "tests/engine/skeleton/SkeletonTestFiles.h"

using namespace engine;
using namespace engine::skeletontest;

namespace {

// One row of the table below: pose the skeleton with this animation at this time, then expect the
// bone at world position (x, y). An empty animation name means the setup pose, in which case the
// time plays no part.
struct BoneAt {
  const char* animation;
  float time;
  const char* bone;
  float x, y;
};

// cos 45 = sin 45 = 0.70710678.
const BoneAt kExpected[] = {
    // Setup pose: each child sits along its parent's unrotated axes.
    {"", 0, "hand", 150, 0},
    {"", 0, "finger", 150, 20},
    // Arm turned 45 of 90 degrees half-way: hand = (100, 0) + 50 (cos 45, sin 45);
    // finger = hand + 20 (-sin 45, cos 45); thumb = hand + 10 (cos 45, sin 45).
    {"turn", 1, "hand", 135.35534f, 35.35534f},
    {"turn", 1, "finger", 121.21320f, 49.49747f},
    {"turn", 1, "thumb", 142.42641f, 42.42641f},
    // Shear x 45 tilts the hand's x axis up to 45 degrees, shear y -45 its y axis down to
    // 45 degrees: thumb = (150, 0) + 10 (cos 45, sin 45), finger = (150, 0) + 20 (cos 45, sin 45).
    {"shear", 0.5f, "thumb", 157.07107f, 7.07107f},
    {"shear", 0.5f, "finger", 164.14214f, 14.14214f},
    // Bézier with control times at thirds (time maps to s linearly) and both control
    // values at the start: y = 100 s^3. At 0.75 of 1.5 s: s = 0.5, y = 12.5; at 0.375: 1.5625.
    {"ease", 0.75f, "hand", 150, 12.5f},
    {"ease", 0.375f, "arm", 100, 1.5625f},
    {"ease", 1.5f, "finger", 150, 120},
    // Stepped: the hand holds 0 degrees until the next key, then is at 90: finger =
    // (150, 0) + 20 (-1, 0).
    {"step", 0.99f, "finger", 150, 20},
    {"step", 1.0f, "finger", 130, 0},
    {"step", 2.0f, "thumb", 150, 10},
};

// The parameter is the whole JSON text of a skeleton, not a name or a path, so a test body reads
// it afresh and runs once for each spelling.
class BothSpellings : public ::testing::TestWithParam<const char*> {};

TEST_P(BothSpellings, BonesAreWhereTheyWereWorkedOutToBe) {
  ContentErrors errors;
  auto data = ReadSkeleton(GetParam(), errors);
  ASSERT_TRUE(data) << (errors.empty() ? "" : errors.front().ToString());
  Skeleton skeleton(*data);
  for (const BoneAt& e : kExpected) {
    // One skeleton serves all rows, and an animation here keys a single bone, so the pose must be
    // reset first. Without it the arm's 45 degrees from "turn" could still be there when the
    // "shear" rows measure the thumb.
    skeleton.SetToSetupPose();
    if (*e.animation) {
      const Animation* a = data->FindAnimation(e.animation);
      ASSERT_TRUE(a) << e.animation;
      a->Apply(skeleton, e.time, 1);
    }
    // Apply poses the bones by their own values; the world positions are read only after this call
    // has carried them down from parent to child. In the "ease" row at 1.5 s the arm alone is
    // keyed, and the finger still has to arrive at y = 100 + 20 = 120.
    skeleton.UpdateWorldTransform();
    const Bone* b = skeleton.FindBone(e.bone);
    ASSERT_TRUE(b) << e.bone;
    // The expected values are rounded decimals of irrational numbers, so the comparison allows
    // 0.002 units instead of asking for equality.
    EXPECT_NEAR(b->worldX, e.x, 2e-3) << e.animation << " at " << e.time << ": " << e.bone;
    EXPECT_NEAR(b->worldY, e.y, 2e-3) << e.animation << " at " << e.time << ": " << e.bone;
  }
}

TEST_P(BothSpellings, AttachmentAndColourKeys) {
  ContentErrors errors;
  auto data = ReadSkeleton(GetParam(), errors);
  ASSERT_TRUE(data);
  Skeleton skeleton(*data);
  const Animation& step = *data->FindAnimation("step");
  // A reference to the skeleton's one slot, not a copy, so it shows whatever pose shownAt applied
  // last.
  const Slot& palm = skeleton.slots()[0];
  // Resets before applying, so the answer depends on t alone and not on the call before. It also
  // leaves the skeleton posed at t, which the colour checks below rely on. An empty slot reads as
  // "none".
  auto shownAt = [&](float t) -> std::string {
    skeleton.SetToSetupPose();
    step.Apply(skeleton, t, 1);
    return palm.attachment ? palm.attachment->name : "none";
  };
  // The first attachment key is at 0.5, so before it the slot shows its setup attachment. A key
  // counts from exactly its own time and holds until the next one: "fist" at 0.5 and still at
  // 1.49. The key at 1.5 empties the slot, written as a null name in one spelling and as no name
  // at all in the other.
  EXPECT_EQ(shownAt(0.25f), "palm");
  EXPECT_EQ(shownAt(0.5f), "fist");
  EXPECT_EQ(shownAt(1.49f), "fist");
  EXPECT_EQ(shownAt(1.5f), "none");
  // Half-way from ff000080 to 0000ffff.
  shownAt(0.5f);
  EXPECT_NEAR(palm.color.r, 0.5f, 1e-5);
  EXPECT_NEAR(palm.color.g, 0.0f, 1e-5);
  EXPECT_NEAR(palm.color.b, 0.5f, 1e-5);
  // Alpha starts at hex 80 = 128, which is 128/255 = 0.50196 and not quite a half, so half-way to
  // 1 is 0.75098. A plain 0.75 would miss the tolerance of 1e-5.
  EXPECT_NEAR(palm.color.a, (128.0f / 255 + 1) / 2, 1e-5);
}

TEST_P(BothSpellings, DurationsCountEventsAndSkippedTimelines) {
  ContentErrors errors;
  std::string warning;
  auto data = ReadSkeleton(GetParam(), errors, &warning);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->bones().size(), 5u);
  EXPECT_EQ(data->slots().size(), 1u);
  EXPECT_EQ(data->skins().size(), 1u);
  // The last bone key of "turn" is at 2; only the event at 2.5 makes it longer.
  EXPECT_FLOAT_EQ(data->FindAnimation("turn")->duration(), 2.5f);  // the event comes last
  EXPECT_FLOAT_EQ(data->FindAnimation("shear")->duration(), 1.0f);
  EXPECT_FLOAT_EQ(data->FindAnimation("ease")->duration(), 1.5f);
  // The last key the engine plays in "step" is the attachment key at 1.5. A skipped timeline still
  // counts towards the length, or the animation would end 1.75 s early.
  EXPECT_FLOAT_EQ(data->FindAnimation("step")->duration(), 3.25f);  // the IK key comes last
  // An unknown name gives null and is no error, so callers have to check before they use the
  // result.
  EXPECT_EQ(data->FindAnimation("walk"), nullptr);
  // The path comes from the default argument of ReadSkeleton. The whole text is compared, so the
  // warning must name the skipped IK timelines and nothing else.
  EXPECT_EQ(warning, "Skeletons/Arm.json: skipped what the engine does not draw or animate: IK timelines");
}

// Tests are named by position because a whole JSON text cannot be a test name. Index 0 must stay
// the 3.8 text, or the names would be swapped.
INSTANTIATE_TEST_SUITE_P(Spellings, BothSpellings, ::testing::Values(kArm38, kArm41),
                         [](const auto& info) { return std::string(info.index == 0 ? "v38" : "v41"); });

TEST(SkeletonReader, RotationTurnsTheShortWayInTheOlderSpellingOnly) {
  // 350 to 10 degrees: 3.8 turns +20 through 0, 4.x goes back down through 180.
  const std::string bones = R"("bones": [ { "name": "root" }, { "name": "b", "parent": "root" } ], )";
  // The two texts differ in the version and in the name of the angle field. The keys hold the same
  // numbers, and a first key without "time" stands at 0.
  const std::string v38 = R"({ "skeleton": { "spine": "3.8.99" }, )" + bones +
                          R"("animations": { "a": { "bones": { "b": { "rotate": [
                             { "angle": 350 }, { "time": 1, "angle": 10 } ] } } } } })";
  const std::string v41 = R"({ "skeleton": { "spine": "4.1.24" }, )" + bones +
                          R"("animations": { "a": { "bones": { "b": { "rotate": [
                             { "value": 350 }, { "time": 1, "value": 10 } ] } } } } })";
  for (auto [text, want] : {std::pair{v38, 360.0f}, std::pair{v41, 180.0f}}) {
    ContentErrors errors;
    auto data = ReadSkeleton(text, errors);
    ASSERT_TRUE(data);
    Skeleton s(*data);
    // Half-way at 0.5 s: the older spelling gives 350 + 20 / 2 = 360, the newer one 350 + (10 -
    // 350) / 2 = 180.
    data->FindAnimation("a")->Apply(s, 0.5f, 1);
    // Reads the bone's own rotation, so no world update is needed. The older result is expected as
    // 360 and not wrapped to 0; wrapping it would fail here although the picture would be the
    // same. Index 1 is "b", after the root.
    EXPECT_NEAR(s.bones()[1].rotation, want, 1e-3);
  }
}

TEST(SkeletonReader, AnimationWithoutKeysLastsZero) {
  ContentErrors errors;
  auto data = ReadSkeleton(R"({ "bones": [ { "name": "root" } ], "animations": { "idle": {} } })", errors);
  ASSERT_TRUE(data);
  // With no key to take a latest time from, the length must be a plain 0. The file also has no
  // "skeleton" header, which the reader accepts.
  EXPECT_EQ(data->FindAnimation("idle")->duration(), 0);
}

TEST(SkeletonReader, DrawOrderKeysMoveSlotsByOffset) {
  ContentErrors errors;
  auto data = ReadSkeleton(R"({ "bones": [ { "name": "root" } ],
    "slots": [ { "name": "a", "bone": "root" }, { "name": "b", "bone": "root" }, { "name": "c", "bone": "root" } ],
    "animations": { "swap": { "drawOrder": [
      { "time": 1, "offsets": [ { "slot": "a", "offset": 2 } ] },
      { "time": 2 } ] } } })",
                           errors);
  ASSERT_TRUE(data) << errors.front().ToString();
  Skeleton s(*data);
  const Animation& swap = *data->FindAnimation("swap");
  // Between the keys at 1 and 2 the first one holds. Slot "a" moves from place 0 by 2 to place 2,
  // and "b" and "c" close up in their old order, which gives the slot indices 1, 2, 0.
  swap.Apply(s, 1.5f, 1);
  EXPECT_EQ(s.drawOrder(), (std::vector<int>{1, 2, 0}));  // a drawn last
  // A key without "offsets" brings back the setup order; it does not keep the one before it.
  swap.Apply(s, 2.0f, 1);
  EXPECT_EQ(s.drawOrder(), (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(swap.duration(), 2.0f);
}

// A broken text with the place and the message its first error must carry. The pointer is a JSON
// pointer with list places counted from 0, so "/bones/1/parent" is in the second bone; it is empty
// when the fault lies with the whole document.
struct BadFile {
  const char* name;
  const char* text;
  const char* pointer;
  const char* message;  // part of the message
};

// Rows that look alike tell different errors apart: a parent that is nowhere in the file, and one
// that exists but is listed after its child. The short curve needs 8 numbers because a translate
// key has two values, x and y, with two control points of two numbers each. The offset 1e20 is
// valid JSON but fits no int.
const BadFile kBadFiles[] = {
    {"not JSON", R"({ "bones": [ { "name": "root" } )", "", "not valid JSON: line 1"},
    {"no bones", R"({ "slots": [] })", "", "a skeleton needs \"bones\""},
    {"unknown parent", R"({ "bones": [ { "name": "root" }, { "name": "arm", "parent": "torso" } ] })",
     "/bones/1/parent", "parent bone \"torso\" does not exist"},
    {"parent listed later",
     R"({ "bones": [ { "name": "root" }, { "name": "arm", "parent": "torso" }, { "name": "torso", "parent": "root" } ] })",
     "/bones/1/parent", "is listed after \"arm\""},
    {"slot on unknown bone", R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "tail" } ] })",
     "/slots/0/bone", "bone \"tail\" does not exist"},
    {"skin of unknown slot", R"({ "bones": [ { "name": "root" } ], "skins": [ { "name": "default",
       "attachments": { "hat": { "hat": { "width": 1, "height": 1 } } } } ] })",
     "/skins/0/attachments/hat", "slot \"hat\" does not exist"},
    {"animation of unknown bone", R"({ "bones": [ { "name": "root" } ],
       "animations": { "walk": { "bones": { "leg": { "rotate": [ {} ] } } } } })",
     "/animations/walk/bones/leg", "bone \"leg\" does not exist"},
    {"animation of unknown slot", R"({ "bones": [ { "name": "root" } ],
       "animations": { "walk": { "slots": { "eye": { "attachment": [ {} ] } } } } })",
     "/animations/walk/slots/eye", "slot \"eye\" does not exist"},
    {"keys out of order", R"({ "bones": [ { "name": "root" } ],
       "animations": { "a": { "bones": { "root": { "rotate": [ { "time": 1 }, { "time": 0.5 } ] } } } } })",
     "/animations/a/bones/root/rotate/1/time", "keys must be in time order"},
    {"bad colour",
     R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "color": "red" } ] })",
     "/slots/0/color", "\"red\" is not a colour"},
    {"number as text", R"({ "bones": [ { "name": "root", "x": "ten" } ] })", "/bones/0/x",
     "expected a number, found a string"},
    {"short 4.x curve", R"({ "skeleton": { "spine": "4.1" }, "bones": [ { "name": "root" } ],
       "animations": { "a": { "bones": { "root": { "translate": [ { "curve": [0, 0, 1, 1] }, { "time": 1 } ] } } } } })",
     "/animations/a/bones/root/translate/0/curve", "expected 8 numbers"},
    {"unknown event",
     R"({ "bones": [ { "name": "root" } ], "animations": { "a": { "events": [ { "name": "boom" } ] } } })",
     "/animations/a/events/0/name", "event \"boom\" does not exist"},
    {"draw order offset far outside",
     R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root" } ],
       "animations": { "a": { "drawOrder": [ { "offsets": [ { "slot": "s", "offset": 1e20 } ] } ] } } })",
     "/animations/a/drawOrder/0/offsets/0/offset", "outside the draw order"},
    {"setup attachment in no skin", R"({ "bones": [ { "name": "root" } ],
       "slots": [ { "name": "s", "bone": "root", "attachment": "hat" } ] })",
     "/slots/0/attachment", "attachment \"hat\" is in no skin"},
};

TEST(SkeletonReader, BrokenFilesNameTheFileAndThePlace) {
  for (const BadFile& bad : kBadFiles) {
    ContentErrors errors;
    EXPECT_FALSE(ReadSkeleton(bad.text, errors, nullptr, "Skeletons/Bad.json")) << bad.name;
    // Stops the test when no error was recorded, since front() on an empty list is undefined.
    ASSERT_FALSE(errors.empty()) << bad.name;
    EXPECT_EQ(errors.front().file, "Skeletons/Bad.json") << bad.name;
    EXPECT_EQ(errors.front().pointer, bad.pointer) << bad.name << ": " << errors.front().ToString();
    // Only a part of the message is compared, so its wording around that part may change; file and
    // pointer must match exactly.
    EXPECT_NE(errors.front().message.find(bad.message), std::string::npos)
        << bad.name << ": " << errors.front().ToString();
  }
}

TEST(SkeletonReader, SkippedFeaturesMakeOneWarningAndNoError) {
  ContentErrors errors;
  std::string warning;
  // The skins are written here as an object keyed by skin name, while the other texts use a list
  // of named skins; the reader must take both.
  auto data = ReadSkeleton(R"({ "bones": [ { "name": "root" } ], "ik": [ { "name": "leg" } ],
    "slots": [ { "name": "s", "bone": "root", "attachment": "m" } ],
    "skins": { "default": { "s": { "m": { "type": "mesh" }, "box": { "type": "boundingbox" } } } },
    "animations": { "a": { "deform": { "default": { "s": { "m": [ { "time": 4 } ] } } } } } })",
                           errors, &warning);
  ASSERT_TRUE(data) << errors.front().ToString();
  // Compared as a whole, so the order of the four features matters and each may appear once only.
  EXPECT_EQ(warning,
            "Skeletons/Arm.json: skipped what the engine does not draw or animate: IK constraints, bounding boxes, "
            "deform timelines, meshes");
  // The one key in the file belongs to the skipped deform timeline, and its time still sets the
  // length.
  EXPECT_FLOAT_EQ(data->FindAnimation("a")->duration(), 4.0f);
  // The mesh is named by the skin but not drawn.
  Skeleton s(*data);
  // The setup attachment "m" is found in the skin, so it is not the "is in no skin" error of the
  // table above, yet the slot stays empty.
  EXPECT_EQ(s.slots()[0].attachment, nullptr);
}

TEST(TextureAtlas, ReadsBothSpellingsOfRegions) {
  TextureAtlas atlas;
  std::string error;
  // Two pages parted by a blank line. "head" gives its place and size on separate lines, "eye"
  // puts x, y, width and height into one "bounds" line, and spaces after the colons are optional.
  ASSERT_TRUE(atlas.Parse(
      "\nparts.png\nsize: 64, 32\nformat: RGBA8888\nfilter: Linear,Linear\nhead\n  rotate: true\n"
      "  xy: 2, 4\n  size: 10, 20\n  orig: 10, 20\n  index: -1\n\nmore.png\nsize:16,16\neye\nbounds:1,2,3,4\n",
      error))
      << error;
  ASSERT_EQ(atlas.pages().size(), 2u);
  EXPECT_EQ(atlas.pages()[0].file, "parts.png");
  EXPECT_EQ(atlas.pages()[0].width, 64);
  const auto* head = atlas.Find("head");
  ASSERT_TRUE(head);
  EXPECT_TRUE(head->rotated);
  EXPECT_EQ(head->x, 2);
  EXPECT_EQ(head->height, 20);
  const auto* eye = atlas.Find("eye");
  ASSERT_TRUE(eye);
  // The page is an index into pages(), so 1 is more.png. The width 3 is the third number of
  // bounds:1,2,3,4.
  EXPECT_EQ(eye->page, 1u);
  EXPECT_EQ(eye->width, 3);
  EXPECT_FALSE(atlas.Parse("parts.png\nsize: 64\n", error));
  EXPECT_EQ(error, "line 2: page size is \"width,height\"");
}

}  // namespace
