/*
 * Builds the free-text notes under a resolved build: an engine note worded by whether a race is
 * set, then notes for a bard in the group and for any locked classes.
 */
#include "engine/resolve/notes.hpp"

#include "engine/resolve/texts.hpp"
#include "engine/support/format.hpp"
#include "engine/support/text.hpp"

namespace vaz {

std::vector<std::string> build_notes(const BuildInput& build,
                                     std::span<const std::string> locked_classes) {
  std::vector<std::string> notes;
  notes.push_back(vaz::format(
      texts::kNoteEngine, build.race ? texts::kNoteStatBasesFromWiki : texts::kNoteStatBasesUnset));
  if (build.bard_in_group) notes.emplace_back(texts::kNoteBardInGroup);
  if (!locked_classes.empty()) {
    notes.push_back(vaz::format(texts::kNoteLockedClasses, join_texts(locked_classes, "/")));
  }
  return notes;
}

}  // namespace vaz
