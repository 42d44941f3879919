#include "app/platform/placing_calls.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace vaz {

PlacingCalls& placing_calls() {
  static PlacingCalls calls{::renameat2, ::linkat, ::renameat, {}};
  return calls;
}

}  // namespace vaz
