#include "engine/resolve/notes.hpp"

#include "engine/resolve/texts.hpp"
#include "engine/support/format.hpp"

namespace vaz {

std::vector<std::string> build_notes(const BuildInput& build,
                                     std::span<const std::string> locked_classes) {
  std::vector<std::string> notes;
  notes.push_back(vaz::format(
      texts::kNoteEngine, build.race ? texts::kNoteStatBasesFromWiki : texts::kNoteStatBasesUnset));
  if (build.bard_in_group) notes.emplace_back(texts::kNoteBardInGroup);
  if (!locked_classes.empty()) {
    std::string joined;
    for (std::size_t i = 0; i < locked_classes.size(); ++i) {
      if (i > 0) joined += '/';
      joined += locked_classes[i];
    }
    notes.push_back(vaz::format(texts::kNoteLockedClasses, joined));
  }
  return notes;
}

}  // namespace vaz
