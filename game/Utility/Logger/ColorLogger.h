/*
 * A set of fixed colours built from 0..255 components, each made afresh on every call by one
 * shared conversion. Nothing is stored, so the functions can be called without an instance and in
 * any order.
 */
#pragma once
// Named colours for log headers.

#include "engine/base/Math.h"

class ColorLogger {
 public:
  static engine::Color Cyan0073e6() { return RGBToHSV(0, 115, 180); }
  static engine::Color Rede60000() { return RGBToHSV(230, 0, 0); }
  static engine::Color Rede63900() { return RGBToHSV(230, 57, 0); }
  static engine::Color MagentaD152E6() { return RGBToHSV(209, 82, 230); }
  static engine::Color YellowF0DA69() { return RGBToHSV(240, 218, 105); }
  static engine::Color Rede67300() { return RGBToHSV(230, 115, 0); }
  static engine::Color Orangee6ac00() { return RGBToHSV(230, 172, 0); }
  static engine::Color Yellowe6ac00() { return RGBToHSV(230, 230, 0); }
  // 172, 230, 0 becomes about 0.675, 0.902, 0. BoolCondition uses this colour for its log header.
  static engine::Color Yellowace600() { return RGBToHSV(172, 230, 0); }
  static engine::Color Green00e673() { return RGBToHSV(0, 230, 115); }
  static engine::Color Green00e6ac() { return RGBToHSV(0, 230, 172); }
  // Despite the name, only scales 0..255 components to 0..1 (alpha 1).
  static engine::Color RGBToHSV(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
};
