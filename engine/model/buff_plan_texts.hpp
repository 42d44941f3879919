#pragma once
// The texts a buff plan's records show that depend on where a candidate ended up: a manual pick's
// tag and why, and the reasons of rejected lines and buffs. They are made as the answer is
// written, from what the records point at, so that a plan copies no text per record.
#include <string>
#include <string_view>

#include "engine/model/resolved_build.hpp"

namespace vaz {

std::string_view shown_tag(const BuffCandidate& c, bool manual);
// Each appends its text to `out`.
void append_shown_why(std::string& out, const BuffCandidate& c, bool manual);
void append_line_rejection(std::string& out, const BuffLineChoice& line);  // not NONE
void append_buff_rejection(std::string& out, const RejectedBuff& record);

}  // namespace vaz
