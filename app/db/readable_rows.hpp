#pragma once
// For the queries whose unreadable rows are left out rather than failing the call.
#include <vector>

#include "app/db/sqlite.hpp"

namespace vaz {

// Steps `st` to its end and keeps the value of every row that `read` (Statement -> Result<T>)
// can read; a row it cannot read is left out, and a failing step ends the list quietly with the
// rows read so far. The statement is reset afterwards, its bindings kept.
template <class T, class Read>
std::vector<T> readable_rows(Statement& st, Read read) {
  std::vector<T> out;
  while (true) {
    auto has_row = st.step();
    if (!has_row || !*has_row) break;
    if (auto value = read(st)) out.push_back(std::move(*value));
  }
  st.reset();
  return out;
}

}  // namespace vaz
