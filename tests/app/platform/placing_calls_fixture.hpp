#pragma once
// Stand-ins for the calls that put a written file in place, for the life of one object.
#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <functional>
#include <string_view>
#include <utility>

#include "app/platform/placing_calls.hpp"

namespace vaz::testing {

class ScopedPlacingCalls {
 public:
  ScopedPlacingCalls() : saved_(placing_calls()) {}
  ScopedPlacingCalls(const ScopedPlacingCalls&) = delete;
  ScopedPlacingCalls& operator=(const ScopedPlacingCalls&) = delete;
  ~ScopedPlacingCalls() { placing_calls() = std::move(saved_); }

  // As a FAT or exFAT stick or some FUSE mounts answer: a rename with flags is not supported, nor
  // is a hard link.
  ScopedPlacingCalls& without_exchange_or_links() {
    placing_calls().rename_with_flags = [](int, const char*, int, const char*, unsigned) {
      errno = EINVAL;
      return -1;
    };
    placing_calls().link = [](int, const char*, int, const char*, int) {
      errno = EPERM;
      return -1;
    };
    return *this;
  }
  // Runs `act` with the target's name just before each file is put in its place.
  ScopedPlacingCalls& before_placing(std::function<void(std::string_view target_name)> act) {
    placing_calls().before_placing = std::move(act);
    return *this;
  }
  // Runs `act` with the exchange's number, from 1, just before each exchanging rename, which
  // fails as an I/O error where `act` answers false.
  ScopedPlacingCalls& at_each_exchange(std::function<bool(int number)> act) {
    exchange_act() = std::move(act);
    exchanges() = 0;
    placing_calls().rename_with_flags = [](int from_folder, const char* from, int to_folder,
                                           const char* to, unsigned flags) {
      if (flags == RENAME_EXCHANGE && !exchange_act()(++exchanges())) {
        errno = EIO;
        return -1;
      }
      return ::renameat2(from_folder, from, to_folder, to, flags);
    };
    return *this;
  }

 private:
  static std::function<bool(int)>& exchange_act() {
    static std::function<bool(int)> act;
    return act;
  }
  static int& exchanges() {
    static int count = 0;
    return count;
  }

  PlacingCalls saved_;
};

}  // namespace vaz::testing
