#pragma once
// One small skeleton written out in both export spellings, for tests that must agree on
// both. Bones: root at the origin; arm at (100, 0); hand 50 along the arm; finger 20 up
// the hand's y axis; thumb 10 along the hand's x axis. Slot "palm" on the hand.

#include <memory>
#include <string>

#include "engine/reflect/ContentError.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonReader.h"

namespace engine::skeletontest {

// 3.8: "angle", curves as "curve"/"c2"/"c3"/"c4" on normalised time and value, "color".
inline const char* kArm38 = R"({
  "skeleton": { "spine": "3.8.99", "images": "./images/" },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 100 },
    { "name": "hand", "parent": "arm", "x": 50 },
    { "name": "finger", "parent": "hand", "y": 20 },
    { "name": "thumb", "parent": "hand", "x": 10 }
  ],
  "slots": [ { "name": "palm", "bone": "hand", "attachment": "palm", "color": "ffffffff" } ],
  "skins": [ { "name": "default", "attachments": {
    "palm": { "palm": { "width": 20, "height": 10 }, "fist": { "width": 12, "height": 12 } } } } ],
  "events": { "clap": {} },
  "animations": {
    "turn": {
      "bones": { "arm": { "rotate": [ { "angle": 0 }, { "time": 2, "angle": 90 } ] } },
      "events": [ { "time": 2.5, "name": "clap" } ]
    },
    "shear": {
      "bones": { "hand": { "shear": [ { "time": 0 }, { "time": 1, "x": 90, "y": -90 } ] } }
    },
    "ease": {
      "bones": { "arm": { "translate": [
        { "time": 0, "curve": 0.33333333, "c2": 0, "c3": 0.66666667, "c4": 0 },
        { "time": 1.5, "y": 100 } ] } }
    },
    "step": {
      "bones": { "hand": { "rotate": [ { "time": 0, "curve": "stepped" }, { "time": 1, "angle": 90 } ] } },
      "slots": {
        "palm": {
          "attachment": [ { "time": 0.5, "name": "fist" }, { "time": 1.5, "name": null } ],
          "color": [ { "time": 0, "color": "ff000080" }, { "time": 1, "color": "0000ffff" } ]
        }
      },
      "ik": { "reach": [ { "time": 3.25, "mix": 0 } ] }
    }
  }
})";

// 4.x: "value", curves as absolute control points per value, "rgba".
inline const char* kArm41 = R"({
  "skeleton": { "spine": "4.1.24", "images": "./images/" },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 100 },
    { "name": "hand", "parent": "arm", "x": 50 },
    { "name": "finger", "parent": "hand", "y": 20 },
    { "name": "thumb", "parent": "hand", "x": 10 }
  ],
  "slots": [ { "name": "palm", "bone": "hand", "attachment": "palm" } ],
  "skins": [ { "name": "default", "attachments": {
    "palm": { "palm": { "width": 20, "height": 10 }, "fist": { "width": 12, "height": 12 } } } } ],
  "events": { "clap": {} },
  "animations": {
    "turn": {
      "bones": { "arm": { "rotate": [ {}, { "time": 2, "value": 90 } ] } },
      "events": [ { "time": 2.5, "name": "clap" } ]
    },
    "shear": {
      "bones": { "hand": { "shear": [ {}, { "time": 1, "x": 90, "y": -90 } ] } }
    },
    "ease": {
      "bones": { "arm": { "translate": [
        { "curve": [ 0.5, 0, 1, 0, 0.5, 0, 1, 0 ] },
        { "time": 1.5, "y": 100 } ] } }
    },
    "step": {
      "bones": { "hand": { "rotate": [ { "curve": "stepped" }, { "time": 1, "value": 90 } ] } },
      "slots": {
        "palm": {
          "attachment": [ { "time": 0.5, "name": "fist" }, { "time": 1.5 } ],
          "rgba": [ { "color": "ff000080" }, { "time": 1, "color": "0000ffff" } ]
        }
      },
      "ik": { "reach": [ { "time": 3.25, "mix": 0 } ] }
    }
  }
})";

// Reads `text` without pictures; null with the errors in `errors`.
inline std::unique_ptr<SkeletonData> ReadSkeleton(const std::string& text, ContentErrors& errors,
                                                  std::string* warning = nullptr,
                                                  const std::string& file = "Skeletons/Arm.json") {
  auto data = std::make_unique<SkeletonData>();
  data->SetName("Arm");
  SkeletonReader reader(file, errors);
  const bool ok = reader.Read(text, *data, nullptr);
  if (warning) *warning = reader.Warning();
  return ok ? std::move(data) : nullptr;
}

}  // namespace engine::skeletontest
