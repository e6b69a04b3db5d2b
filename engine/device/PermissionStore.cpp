/*
 * Keeps permission answers in a map and mirrors them to a small JSON file, one name and answer
 * string per entry. The constructor reads the file once; after that lookups use the map alone and
 * each change rewrites the whole file. Problems with the file go to the report callback and do not
 * stop the program: the answers in memory go on working.
 */
#include "engine/device/PermissionStore.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/FileBytes.h"
#include "engine/json/Json.h"
#include "engine/services/JsonText.h"

namespace engine {

namespace {
// Compares with AnswerName, so reading and writing share one set of spellings. "none" is not
// accepted, and out stays untouched on failure.
bool AnswerFromName(const std::string& s, PermissionStore::Answer& out) {
  for (auto a :
       {PermissionStore::Answer::Granted, PermissionStore::Answer::Denied, PermissionStore::Answer::DeniedDontAskAgain})
    if (s == PermissionStore::AnswerName(a)) {
      out = a;
      return true;
    }
  return false;
}
}  // namespace

const char* PermissionStore::AnswerName(Answer a) {
  switch (a) {
    case Answer::Granted:
      return "granted";
    case Answer::Denied:
      return "denied";
    case Answer::DeniedDontAskAgain:
      return "denied_dont_ask_again";
    case Answer::None:
      break;
  }
  return "none";
}

PermissionStore::PermissionStore(std::filesystem::path file, Report report)
    : file_(std::move(file)), report_(std::move(report)) {
  // Load may report a problem, so it has to run after report_ is set.
  Load();
}

void PermissionStore::Load() {
  if (file_.empty()) return;
  std::error_code ec;
  // A missing file is the normal first run and is not reported.
  if (!std::filesystem::exists(file_, ec)) return;
  std::string text;
  if (const FileRead read = ReadFileBytes(file_, text); read != FileRead::Ok) {
    Tell("\"" + file_.string() + "\": the permission store " + FileReadText(read) + "; no answers are known");
    return;
  }
  JsonDocument doc;
  std::string why;
  const bool parsed = doc.Parse(std::move(text), why);
  const Json& j = doc.root();
  if (!parsed || !j.is_object()) {
    Tell("\"" + file_.string() + "\": " + (parsed ? std::string("expected a JSON object") : why) +
         "; not a permission store, no answers are known");
    return;
  }
  // One bad entry costs only itself. Since Save writes just what is in answers_, ignored entries
  // disappear from the file at the next Set.
  for (auto it = j.begin(); it != j.end(); ++it) {
    Answer a = Answer::None;
    if (!it.value().is_string() || !AnswerFromName(it.value().get<std::string>(), a)) {
      Tell("\"" + file_.string() + "\": /" + it.key() +
           ": expected \"granted\", \"denied\" or \"denied_dont_ask_again\"; the entry is ignored");
      continue;
    }
    answers_[it.key()] = a;
  }
}

PermissionStore::Answer PermissionStore::Get(const std::string& permission) const {
  auto it = answers_.find(permission);
  return it == answers_.end() ? Answer::None : it->second;
}

// None means "no answer", so setting it removes the entry instead of storing it.
void PermissionStore::Set(const std::string& permission, Answer answer) {
  if (answer == Answer::None)
    answers_.erase(permission);
  else
    answers_[permission] = answer;
  Save();
}

void PermissionStore::Save() {
  // With an empty path the store lives in memory only.
  if (file_.empty()) return;
  std::string text = "{";
  // The text starts as "{", of length 1, so the first entry gets no comma and each later one does.
  for (const auto& [name, a] : answers_)
    text += (text.size() > 1 ? ",\n " : "\n ") + jsontext::Quote(name) + ": " + jsontext::Quote(AnswerName(a));
  text += answers_.empty() ? "}\n" : "\n}\n";
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  // Written beside the target and then renamed over it, so a failed write leaves the previous file
  // as it was.
  const std::filesystem::path temp = file_.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, as some systems refuse to rename an
    // open file.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes buffered text out first, so that a full disk shows up in the check below.
    out.flush();
    if (!out) {
      Tell("\"" + temp.string() + "\": cannot write the permission store; the answer lasts this run only");
      return;
    }
  }
  std::filesystem::rename(temp, file_, ec);
  if (ec) Tell("\"" + file_.string() + "\": cannot replace the permission store: " + ec.message());
}

}  // namespace engine
