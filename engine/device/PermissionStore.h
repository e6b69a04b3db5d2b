#pragma once
// The user's answers to permission requests, kept in a small JSON file in the data
// folder ({"android.permission.POST_NOTIFICATIONS": "granted"}). Each answer is written
// at once (to a temporary file, then renamed over the old one). A file that cannot be
// read as such a store is reported, naming the file, and treated as holding no answers;
// it is only replaced by the next answer.

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {

class PermissionStore {
 public:
  enum class Answer { None, Granted, Denied, DeniedDontAskAgain };
  using Report = std::function<void(const std::string&)>;

  // An empty path keeps the answers in memory only.
  PermissionStore(std::filesystem::path file, Report report);

  Answer Get(const std::string& permission) const;
  void Set(const std::string& permission, Answer answer);
  const std::filesystem::path& file() const { return file_; }

  static const char* AnswerName(Answer a);  // "granted", "denied", "denied_dont_ask_again"

 private:
  void Load();
  void Save();
  void Tell(const std::string& message) const {
    if (report_) report_(message);
  }

  std::filesystem::path file_;
  Report report_;
  std::map<std::string, Answer> answers_;
};

}  // namespace engine
