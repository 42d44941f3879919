#pragma once
// The compact text forms the sample world is written in: blank-separated word lists
// ("WAR PAL SHD"), key=value lists ("STR=5 HP=20") and class levels ("CLR:9 DRU:12*", where a
// star marks a spell the class is granted without buying it).
#include <charconv>
#include <string_view>
#include <vector>

namespace vaz::sample_wiki {

inline std::vector<std::string_view> split_words(std::string_view text, char sep = ' ') {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(sep, start), text.size());
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

inline int to_int(std::string_view text) {
  int v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

struct KeyNumber {
  std::string_view key;
  int number;
};

// "STR=5 HP=20" or "CLR:9" (separator chosen by the caller); a trailing '*' is reported as flag.
struct KeyNumberFlag {
  std::string_view key;
  int number;
  bool flag;
};

inline std::vector<KeyNumberFlag> split_pairs(std::string_view text, char sep) {
  std::vector<KeyNumberFlag> out;
  for (std::string_view word : split_words(text, ' ')) {
    const size_t at = word.find(sep);
    if (at == std::string_view::npos) continue;
    std::string_view number = word.substr(at + 1);
    const bool flag = !number.empty() && number.back() == '*';
    if (flag) number.remove_suffix(1);
    out.push_back({word.substr(0, at), to_int(number), flag});
  }
  return out;
}

}  // namespace vaz::sample_wiki
