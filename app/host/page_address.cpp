#include "app/host/page_address.hpp"

#include <ranges>

namespace vaz {

namespace {

constexpr std::string_view kEditingMark = "editing";

// The query of `uri`: what follows its `?`, up to its `#`.
std::string_view query_of(std::string_view uri) {
  uri = uri.substr(0, uri.find('#'));
  const auto start = uri.find('?');
  return start == std::string_view::npos ? std::string_view{} : uri.substr(start + 1);
}

// Whether the query of `uri` holds `mark`, bare or with a value.
bool has_mark(std::string_view uri, std::string_view mark) {
  for (const auto part : query_of(uri) | std::views::split('&')) {
    const std::string_view text(part.begin(), part.end());
    if (text.substr(0, text.find('=')) == mark) return true;
  }
  return false;
}

}  // namespace

std::string page_stopped_uri(std::string_view again_uri, std::string_view last_uri) {
  std::string uri(again_uri);
  if (!has_mark(last_uri, kEditingMark)) return uri;
  uri += again_uri.find('?') == std::string_view::npos ? '?' : '&';
  uri += kEditingMark;
  return uri;
}

}  // namespace vaz
