#pragma once
// The stored index of the level to play next, as the game may use it. A damaged or
// hand-edited store can hold any int there (2147483647 overflows the step to the next
// level); past the last level it is taken as the last one, reported once per run.

namespace engine {
class World;
}
class IntSaveAndLoadSO;

namespace StoredLevelIndex {

// The value of `stored`, no higher than `levelCount - 1` (no higher than what one more
// level can follow when the count is not known, 0 or less). Lower values are kept: the
// level list reports a negative index itself.
int Read(engine::World& world, const IntSaveAndLoadSO& stored, int levelCount);

}  // namespace StoredLevelIndex
