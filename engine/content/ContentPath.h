#pragma once
// Paths in authored data are relative to the content root; nothing may reach outside it.

#include <filesystem>
#include <string>

namespace engine {

// Checks a content path; on refusal returns false with the reason in `error`.
bool IsSafeContentPath(const std::string& path, std::string& error);
// The file a checked content path names under `root`. A symbolic link on the way may
// point anywhere inside the root, never outside it: false with the reason then, as for
// an unsafe path.
bool ResolveContentFile(const std::filesystem::path& root, const std::string& path, std::filesystem::path& file,
                        std::string& error);
// "Prefab/AudioManager" -> "Resources/Prefab/AudioManager.json"; paths ending in .json stay.
std::string TemplateFilePath(const std::string& path);
// ".PNG" -> ".png": file kinds are told by extension, whatever its case.
std::string LowerExtension(const std::filesystem::path& file);

}  // namespace engine
