#pragma once
// Where a World's frames get their time: the monotonic clock for a window, or a virtual
// clock stepping a fixed amount per frame for headless runs and tests.

#include <chrono>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock was made; called once per frame.
  virtual double Tick() = 0;
  virtual double Now() const = 0;
};

class RealClock : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double Tick() override { return Now(); }
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double step = 1.0 / 60.0) : step_(step) {}
  double Tick() override {
    now_ += step_;
    return now_;
  }
  double Now() const override { return now_; }
  double step() const { return step_; }
  void SetStep(double s) { step_ = s; }
  // Time passing without frames (the app sent to the background).
  void Skip(double seconds) { now_ += seconds; }

 private:
  double step_;
  double now_ = 0;
};

}  // namespace engine
