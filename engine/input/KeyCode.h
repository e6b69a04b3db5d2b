#pragma once
// Keys the game and the player scripts name. The numbers follow the usual engine
// convention (printable keys by their ASCII code), so authored numbers stay portable.

#include <string>
#include <utility>

#include "engine/reflect/Codec.h"

namespace engine {

enum class KeyCode {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,  // also how a phone's back button arrives
  Space = 32,
  Alpha0 = 48,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 97,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// Name <-> key for scripts and logs ("Escape", "A", "Alpha1", "F5"). Unknown names give false.
bool KeyCodeFromName(const std::string& name, KeyCode& out);
// The name of a listed key; "None" for anything else.
std::string KeyCodeName(KeyCode key);

template <>
struct EnumNames<KeyCode> {
  static constexpr bool defined = true;
  static constexpr std::pair<const char*, KeyCode> names[] = {
      {"None", KeyCode::None},           {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
      {"Return", KeyCode::Return},       {"Escape", KeyCode::Escape},       {"Space", KeyCode::Space},
      {"Alpha0", KeyCode::Alpha0},       {"Alpha1", KeyCode::Alpha1},       {"Alpha2", KeyCode::Alpha2},
      {"Alpha3", KeyCode::Alpha3},       {"Alpha4", KeyCode::Alpha4},       {"Alpha5", KeyCode::Alpha5},
      {"Alpha6", KeyCode::Alpha6},       {"Alpha7", KeyCode::Alpha7},       {"Alpha8", KeyCode::Alpha8},
      {"Alpha9", KeyCode::Alpha9},       {"A", KeyCode::A},                 {"B", KeyCode::B},
      {"C", KeyCode::C},                 {"D", KeyCode::D},                 {"E", KeyCode::E},
      {"F", KeyCode::F},                 {"G", KeyCode::G},                 {"H", KeyCode::H},
      {"I", KeyCode::I},                 {"J", KeyCode::J},                 {"K", KeyCode::K},
      {"L", KeyCode::L},                 {"M", KeyCode::M},                 {"N", KeyCode::N},
      {"O", KeyCode::O},                 {"P", KeyCode::P},                 {"Q", KeyCode::Q},
      {"R", KeyCode::R},                 {"S", KeyCode::S},                 {"T", KeyCode::T},
      {"U", KeyCode::U},                 {"V", KeyCode::V},                 {"W", KeyCode::W},
      {"X", KeyCode::X},                 {"Y", KeyCode::Y},                 {"Z", KeyCode::Z},
      {"Delete", KeyCode::Delete},       {"UpArrow", KeyCode::UpArrow},     {"DownArrow", KeyCode::DownArrow},
      {"RightArrow", KeyCode::RightArrow}, {"LeftArrow", KeyCode::LeftArrow}, {"F1", KeyCode::F1},
      {"F2", KeyCode::F2},               {"F3", KeyCode::F3},               {"F4", KeyCode::F4},
      {"F5", KeyCode::F5},               {"F6", KeyCode::F6},               {"F7", KeyCode::F7},
      {"F8", KeyCode::F8},               {"F9", KeyCode::F9},               {"F10", KeyCode::F10},
      {"F11", KeyCode::F11},             {"F12", KeyCode::F12}};
};

}  // namespace engine
