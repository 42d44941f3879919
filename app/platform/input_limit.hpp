#pragma once
// The largest input the program takes in: a file it reads (and so a file it writes), a request
// body, a JSON text it keeps in a database.
#include <cstddef>

namespace vaz {

inline constexpr size_t kMaxReadFileBytes = size_t{16} << 20;

}  // namespace vaz
