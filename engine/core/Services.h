#pragma once
// The platform services a World offers the game, each behind an interface with a real
// and a headless backend.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace engine {

// Analytics SDK: log an event by name, with optional named parameters.
class Analytics {
 public:
  struct Param {
    std::string name;
    std::string text;
    double number = 0;
    bool isNumber = false;
  };
  virtual ~Analytics() = default;
  virtual void LogEvent(const std::string& name, const std::vector<Param>& params = {}) = 0;
};

// Opens an address in the browser or store application.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the address was refused (only http, https and market addresses open).
  virtual bool Open(const std::string& url) = 0;
};

class Services {
 public:
  Services();
  ~Services();

  SettingsStore& settings() { return *settings_; }
  void SetSettings(std::unique_ptr<SettingsStore> s) { settings_ = std::move(s); }
  Analytics& analytics() { return *analytics_; }
  void SetAnalytics(std::unique_ptr<Analytics> a) { analytics_ = std::move(a); }
  UrlOpener& urls() { return *urls_; }
  void SetUrlOpener(std::unique_ptr<UrlOpener> u) { urls_ = std::move(u); }

 private:
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<UrlOpener> urls_;
};

}  // namespace engine
