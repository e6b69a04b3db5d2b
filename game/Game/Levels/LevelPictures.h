#pragma once
// The pictures a level shows, so that they are decoded and uploaded as the level is built
// rather than on the frame each first appears.

#include <vector>

namespace engine {
class GameObject;
class Sprite;
class World;
}  // namespace engine

// Every picture of the level's tree, shown or not yet (every stage's props and things,
// its answers' icons), each once, in tree order.
std::vector<const engine::Sprite*> LevelPictures(const engine::GameObject& level);

// Hands them to the world's renderer to decode and upload now (nothing happens in a
// world that draws no frames).
void PreloadLevelPictures(engine::World& world, const engine::GameObject& level);
