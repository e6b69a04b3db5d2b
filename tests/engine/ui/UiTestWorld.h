#pragma once
// A small world with UI installed, a content folder of its own, and helpers to build a
// canvas in code and to tap the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineModules.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/TempFolder.h"

namespace engine::uitest {

inline uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void PutBigEndian(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

inline void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  PutBigEndian(out, Crc32(typed));
}

// A complete, decodable RGBA PNG of the given size (uncompressed deflate blocks), opaque white.
inline std::string PngBytes(uint32_t w, uint32_t h) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  PutBigEndian(ihdr, w);
  PutBigEndian(ihdr, h);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, no filter, no interlace
  PutChunk(png, "IHDR", ihdr);
  std::string raw;
  for (uint32_t y = 0; y < h; ++y) raw += '\0' + std::string(w * 4, '\xff');
  std::string z = "\x78\x01";
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  size_t at = 0;
  do {  // stored (uncompressed) deflate blocks of at most 65535 bytes
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z += static_cast<char>(at + n >= raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z += raw.substr(at, n);
    at += n;
  } while (at < raw.size());
  PutBigEndian(z, (b << 16) | a);
  PutChunk(png, "IDAT", z);
  PutChunk(png, "IEND", "");
  return png;
}

class UiWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    RegisterUiTypes();
    root = testsupport::MakeTempFolder("rs-ui");
    ASSERT_FALSE(root.empty());
    World::Options options;
    options.screenSize = {1080, 1920};
    world = std::make_unique<World>(std::move(options));
    InstallEngine(*world, EngineConfig(root));
  }
  void TearDown() override {
    world.reset();
    testsupport::RemoveFolder(root);
  }

  void WriteFile(const std::string& rel, const std::string& bytes) {
    const auto path = root / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  Canvas* MakeCanvas(const std::string& name = "Canvas") {
    GameObject* go = world->CreateGameObject(name, nullptr, true);
    return go->AddComponent<Canvas>();
  }
  // A rectangle of `size` centred at `center` inside its parent's rectangle (anchors at the
  // parent's centre).
  RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 size, Vector2 center = {0, 0}) {
    GameObject* go = world->CreateGameObject(name, parent, true);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(center);
    return rt;
  }
  Input& input() { return Input::Of(*world); }
  // A press and release at one point, handled in one frame.
  void Tap(Vector2 screen) {
    input().QueuePointerDown(screen);
    input().QueuePointerUp(screen);
    world->Step();
  }

  std::filesystem::path root;
  std::unique_ptr<World> world;
};

}  // namespace engine::uitest
