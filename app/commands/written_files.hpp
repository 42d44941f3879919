#pragma once
// How an answer names the files a write of a client file left beside it (its backup, the versions
// it set aside): as the paths' text.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vaz {

inline std::optional<std::string> path_text(const std::optional<std::filesystem::path>& path) {
  if (!path) return std::nullopt;
  return path->string();
}

inline std::vector<std::string> path_texts(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::string> texts;
  texts.reserve(paths.size());
  for (const auto& path : paths) texts.push_back(path.string());
  return texts;
}

}  // namespace vaz
