#pragma once
// The dump's location words and socket numbers, in the planner's slot vocabulary.
#include <optional>
#include <span>
#include <string_view>

namespace vaz {

// The slots that rows of a location word fill, in order ("rings" → FINGER1, FINGER2); empty for a
// word that names no equipment. Compared after trimming, ignoring ASCII case. Words with the same
// slots give the same span, so a caller can count rows per slot group by its address.
std::span<const std::string_view> slot_words_to_paperdoll(std::string_view word);

// The socket type of a socket number as written after "-Slot" (1 ORNAMENTATION, 7 FOCUS, 8 CLICK,
// 9 WORN, 10 PROC), trimmed; none for any other text.
std::optional<std::string_view> socket_type_of(std::string_view socket);

}  // namespace vaz
