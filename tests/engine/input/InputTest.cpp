/*
 * Drives the input service frame by frame: events are queued from outside, the frame's input step
 * applies them, and a component polls the result in Update as game code would. Poller keeps one
 * sample per Update, so the samples can be matched by index against tables of expected flags and
 * positions. Down and up flags last a single frame, while held and the position carry over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineModules.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Samples the polled state from Update, as game code reads it.
class Poller : public Component {
 public:
  struct Sample {
    bool escDown, escHeld, escUp, down, held, up;
    Vector3 pos;
  };
  std::vector<Sample> samples;
  void Update() override {
    Input& in = Input::Of(world());
    // Filled by position, so the order here has to match the fields of Sample.
    samples.push_back({in.GetKeyDown(KeyCode::Escape), in.GetKey(KeyCode::Escape), in.GetKeyUp(KeyCode::Escape),
                       in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0), in.mousePosition()});
  }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    Input::Install(world);
    Input::Install(world);  // once is enough; twice must not apply events twice
    poller = world.CreateGameObject("poller")->AddComponent<Poller>();
    world.Step();  // the poller's first frame runs Start only
    // Index 0 is then the first Step of the test itself.
    poller->samples.clear();
  }
  Input& input() { return Input::Of(world); }
  World world;
  Poller* poller = nullptr;
};

TEST_F(InputTest, KeyDownHoldsForExactlyOneFrame) {
  input().QueueKeyDown(KeyCode::Escape);
  EXPECT_FALSE(input().GetKeyDown(KeyCode::Escape)) << "nothing changes before the frame's input step";
  world.Step();
  world.Step();
  input().QueueKeyDown(KeyCode::Escape);  // the OS repeating a held key
  world.Step();
  input().QueueKeyUp(KeyCode::Escape);
  world.Step();
  world.Step();
  ASSERT_EQ(poller->samples.size(), 5u);
  // Frame 0 has the press, frame 2 the repeat, which sets no new down, and frame 3 the release,
  // where held is already false.
  const bool down[] = {true, false, false, false, false};
  const bool held[] = {true, true, true, false, false};
  const bool up[] = {false, false, false, true, false};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(poller->samples[i].escDown, down[i]);
    EXPECT_EQ(poller->samples[i].escHeld, held[i]);
    EXPECT_EQ(poller->samples[i].escUp, up[i]);
  }
  EXPECT_FALSE(input().GetKeyDown(KeyCode::A));
}

TEST_F(InputTest, TapWithinOneFrameReadsAsPressedAndReleased) {
  input().QueuePointerDown({10, 20});
  input().QueuePointerUp({12, 22});
  world.Step();
  world.Step();
  ASSERT_EQ(poller->samples.size(), 2u);
  const auto& s = poller->samples[0];
  EXPECT_TRUE(s.down);
  // Held reads true although the release was applied in the same frame, so code that polls held
  // alone still sees the tap.
  EXPECT_TRUE(s.held);
  EXPECT_TRUE(s.up);
  EXPECT_EQ(s.pos, (Vector3{12, 22, 0}));
  const auto& t = poller->samples[1];
  EXPECT_FALSE(t.down || t.held || t.up);
  EXPECT_EQ(t.pos, (Vector3{12, 22, 0})) << "the pointer stays where it was released";
}

TEST_F(InputTest, PressHoldMoveRelease) {
  input().QueuePointerDown({1, 1});
  world.Step();
  input().QueuePointerMove({5, 6});
  world.Step();
  input().QueuePointerDown({7, 7});  // a second press while held is not a new press
  world.Step();
  input().QueuePointerUp({8, 9});
  input().QueuePointerUp({9, 9});  // nor is a second release
  world.Step();
  world.Step();
  ASSERT_EQ(poller->samples.size(), 5u);
  const bool down[] = {true, false, false, false, false};
  const bool held[] = {true, true, true, false, false};
  const bool up[] = {false, false, false, true, false};
  // A repeated press or release adds no flag but still moves the pointer, hence (7,7) in frame 2;
  // of the two releases in frame 3 the later position, (9,9), stays.
  const Vector3 pos[] = {{1, 1, 0}, {5, 6, 0}, {7, 7, 0}, {9, 9, 0}, {9, 9, 0}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(poller->samples[i].down, down[i]);
    EXPECT_EQ(poller->samples[i].held, held[i]);
    EXPECT_EQ(poller->samples[i].up, up[i]);
    EXPECT_EQ(poller->samples[i].pos, pos[i]);
  }
  EXPECT_FALSE(input().GetMouseButtonDown(1)) << "there is one pointer button";
}

TEST_F(InputTest, EventsQueuedDuringTheInputStepWaitForTheNextFrame) {
  std::vector<Input::Event::Kind> seen;
  input().SetPointerSink([&](const Input::Event& e) {
    seen.push_back(e.kind);
    // Queued while the queue is being applied. If it ran in the same step, a sink that answers
    // every event with another would keep the step from ending.
    if (e.kind == Input::Event::Kind::PointerDown) input().QueuePointerUp(e.position);
  });
  input().QueuePointerDown({3, 3});
  world.Step();
  EXPECT_EQ(seen, (std::vector<Input::Event::Kind>{Input::Event::Kind::PointerDown}));
  EXPECT_EQ(input().queuedCount(), 1u);
  world.Step();
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(poller->samples.back().up, true);
}

TEST(InputKeyCodeTest, NamesRoundTrip) {
  for (const char* name : {"Escape", "A", "Z", "Alpha0", "Alpha9", "F12", "Space", "LeftArrow"}) {
    // Reset for each name, so a lookup that left k alone could not pass on the previous value.
    KeyCode k = KeyCode::None;
    ASSERT_TRUE(KeyCodeFromName(name, k)) << name;
    EXPECT_EQ(KeyCodeName(k), name);
  }
  EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);
  // 122 is the character code of lower-case z, though the key's name is upper case.
  EXPECT_EQ(static_cast<int>(KeyCode::Z), 122);
  KeyCode k = KeyCode::A;
  EXPECT_FALSE(KeyCodeFromName("escape", k));
  // Lookup is case-sensitive, and a failed one leaves the output as it was.
  EXPECT_EQ(k, KeyCode::A);
}

TEST_F(InputTest, ScriptedDragSpreadsOverFramesAndLetsOtherInputThrough) {
  input().QueueDrag({0, 0}, {30, 60}, 3);
  input().QueueKeyDown(KeyCode::Escape);
  EXPECT_EQ(input().queuedCount(), 7u);
  for (int i = 0; i < 5; ++i) world.Step();
  ASSERT_EQ(poller->samples.size(), 5u);
  const bool held[] = {true, true, true, false, false};
  const bool up[] = {false, false, false, true, false};
  // A third of (30,60) per frame is (10,20). The press is in frame 0 and the release in frame 3 at
  // the end point, so a drag of 3 steps takes four frames.
  const Vector3 pos[] = {{0, 0, 0}, {10, 20, 0}, {20, 40, 0}, {30, 60, 0}, {30, 60, 0}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(poller->samples[i].held, held[i]);
    EXPECT_EQ(poller->samples[i].up, up[i]);
    EXPECT_EQ(poller->samples[i].pos, pos[i]);
  }
  EXPECT_TRUE(poller->samples[0].escDown) << "the key queued after the drag did not wait for it";
  EXPECT_EQ(input().queuedCount(), 0u);
}
}  // namespace
}  // namespace engine
