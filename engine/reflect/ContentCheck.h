#pragma once
// A type's own rules over what was built from a file, for `check`: what no field reader
// can see alone (a list that must not be empty, two fields that must agree, a count
// that must fit another object's). A type registers them beside its fields:
//
//   r.Add<Stage, Component>("Stage").Field("_answers", &Stage::_answers).Check(&Stage::CheckAuthored);
//   static void CheckAuthored(const Stage& s, CheckContext& ctx) {
//     if (s._answers.empty()) ctx.Error("_answers", "a stage needs answers");
//   }
//
// A rule spanning objects of several files gathers what it needs into the run
// (`run().Gathered<T>()`) and reports once every file was built (`run().AtEnd(...)`).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/Math.h"
#include "engine/reflect/ContentError.h"

namespace engine {

// One `check` over the whole content.
class ContentCheckRun {
 public:
  ContentCheckRun(ContentErrors& errors, Vector2 referenceScreen) : errors_(errors), screen_(referenceScreen) {}

  // The screen size the content is authored at (Project.json "screenSize"), in pixels.
  Vector2 referenceScreen() const { return screen_; }
  // One T per run, made on first use: what a rule keeps across objects and files.
  template <class T>
  T& Gathered() {
    auto& slot = gathered_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }
  // Runs once every file has been checked, in the order given.
  void AtEnd(std::function<void(ContentErrors&)> fn) { atEnd_.push_back(std::move(fn)); }
  void Finish() {
    for (auto& fn : atEnd_) fn(errors_);
    atEnd_.clear();
  }
  ContentErrors& errors() { return errors_; }

 private:
  ContentErrors& errors_;
  Vector2 screen_;
  std::map<std::type_index, std::shared_ptr<void>> gathered_;
  std::vector<std::function<void(ContentErrors&)>> atEnd_;
};

// What one rule sees of the object it checks: where its fields were authored.
class CheckContext {
 public:
  explicit CheckContext(ContentCheckRun& run) : run_(run) {}
  virtual ~CheckContext() = default;

  // `field` is a field of the checked object, or a place inside it ("_answers/2/Icon");
  // empty for the object as a whole.
  void Error(const std::string& field, const std::string& message) { run_.errors().push_back(At(field, message)); }
  // The error as Error would report it, for a rule that reports it later (or not at all).
  // A field given through an include's parameter points at the including entry.
  virtual ContentError At(const std::string& field, const std::string& message) const = 0;
  ContentCheckRun& run() { return run_; }
  Vector2 referenceScreen() const { return run_.referenceScreen(); }

 private:
  ContentCheckRun& run_;
};

}  // namespace engine
