/*
 * Builds the human-readable explanation texts of a buff plan: the tag and reason shown for a
 * candidate, and the reason a buff line or a single buff was rejected. Each appender writes into a
 * string the caller owns through a back inserter, so texts can be added to an answer being built
 * without a temporary. The templates are fixed strings formatted with FMT_COMPILE, and fractional
 * sums pass through one rounding helper first.
 */
#include "engine/model/buff_plan_texts.hpp"

#include <fmt/compile.h>

#include <cmath>
#include <iterator>

namespace vaz {

namespace {

// The texts, as the records show them.
namespace texts {

constexpr std::string_view kWhyManualPick = "manual pick — {}";
constexpr std::string_view kLineTurnedOff = "turned off";
constexpr std::string_view kTagManual = "MANUAL";
constexpr std::string_view kBlockedByCombination = "blocked by combination buff {}";
constexpr std::string_view kDisplacedBy = "{} displaced by {}";
constexpr std::string_view kCombinationDropped =
    "combination dropped: occupying its lines costs more ({}) than it provides ({})";
constexpr std::string_view kCombinationNetLoss = "{} dropped (net loss)";
constexpr std::string_view kCapLineReason = "{}-buff cap";
constexpr std::string_view kCapRejected = "{}-buff cap (weakest total value dropped)";

}  // namespace texts

// Sums are printed whole, halves rounded away from zero.
std::string whole(double v) {
  // std::round takes halves away from zero (2.5 to 3, -2.5 to -3) before printing with no
  // decimals, so 12.4 prints as "12".
  return fmt::format(FMT_COMPILE("{:.0f}"), std::round(v));
}

}  // namespace

std::string_view shown_tag(const BuffCandidate& c, bool manual) {
  // The returned view refers to c.source_tag when not manual, so it is valid only while the
  // candidate lives.
  return manual ? texts::kTagManual : std::string_view(c.source_tag);
}

void append_shown_why(std::string& out, const BuffCandidate& c, bool manual) {
  // A manual pick wraps the candidate's reason, e.g. "manual pick — " followed by c.why; otherwise
  // the reason is appended unchanged.
  if (manual) {
    fmt::format_to(std::back_inserter(out), FMT_COMPILE(texts::kWhyManualPick), c.why);
  } else {
    out += c.why;
  }
}

void append_line_rejection(std::string& out, const BuffLineChoice& line) {
  const auto to = std::back_inserter(out);
  // NONE appends nothing; DISPLACED reads both pushed_out and combination and NET_LOSS reads
  // combination, so those pointers must be set for those reasons.
  switch (line.rejected_reason) {
    case LineRejection::NONE:
      break;
    case LineRejection::TURNED_OFF:
      out += texts::kLineTurnedOff;
      break;
    case LineRejection::DISPLACED:
      fmt::format_to(to, FMT_COMPILE(texts::kDisplacedBy), line.pushed_out->name,
                     line.combination->name);
      break;
    case LineRejection::NET_LOSS:
      fmt::format_to(to, FMT_COMPILE(texts::kCombinationNetLoss), line.combination->name);
      break;
    case LineRejection::CAP:
      // A cap of 5 gives "5-buff cap".
      fmt::format_to(to, FMT_COMPILE(texts::kCapLineReason), line.cap);
      break;
  }
}

void append_buff_rejection(std::string& out, const RejectedBuff& record) {
  const auto to = std::back_inserter(out);
  switch (record.reason) {
    case BuffRejection::BLOCKED_BY_COMBINATION:
      fmt::format_to(to, FMT_COMPILE(texts::kBlockedByCombination), record.combination->name);
      break;
    case BuffRejection::COMBINATION_DROPPED:
      // Costs 12.5 and provides 8.4 give "combination dropped: occupying its lines costs more (13)
      // than it provides (8)".
      fmt::format_to(to, FMT_COMPILE(texts::kCombinationDropped), whole(record.costs),
                     whole(record.provides));
      break;
    case BuffRejection::CAP:
      fmt::format_to(to, FMT_COMPILE(texts::kCapRejected), record.cap);
      break;
  }
}

}  // namespace vaz
