/*
 * Replaces the global operator new and delete forms so every allocation is tallied in two shared
 * atomics: the live byte count and its high-water mark. Each block carries its own size in a
 * header, which lets every delete form, sized or not, subtract exactly what its new added.
 */
#include "tests/memory/counted_allocations.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace vaz::testing {

namespace {

// Each block starts with its size, in a header as large as the strictest alignment malloc gives.
constexpr std::size_t kHeader = alignof(std::max_align_t);

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

// Returns the address past the header, so with a 16-byte header a 24-byte request mallocs 40 bytes
// and hands out block + 16, keeping malloc's alignment.
void* counted_new(std::size_t size) noexcept {
  auto* block = static_cast<char*>(std::malloc(size + kHeader));
  if (block == nullptr) return nullptr;
  *reinterpret_cast<std::size_t*>(block) = size;
  const std::size_t now = live += size;
  std::size_t seen = peak.load();
  // Raises peak only while the new total is higher; a failed exchange reloads seen, so the loop
  // ends once any thread has recorded at least now.
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return block + kHeader;
}

void counted_delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  auto* block = static_cast<char*>(pointer) - kHeader;
  live -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

void* counted_new_or_throw(std::size_t size) {
  void* pointer = counted_new(size);
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}

}  // namespace

std::size_t live_bytes() {
  return live.load();
}

void restart_peak() {
  peak = live.load();
}

std::size_t peak_bytes() {
  return peak.load();
}

}  // namespace vaz::testing

void* operator new(std::size_t size) {
  return vaz::testing::counted_new_or_throw(size);
}
void* operator new[](std::size_t size) {
  return vaz::testing::counted_new_or_throw(size);
}
// The nothrow forms hand back null instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return vaz::testing::counted_new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return vaz::testing::counted_new(size);
}
void operator delete(void* pointer) noexcept {
  vaz::testing::counted_delete(pointer);
}
void operator delete[](void* pointer) noexcept {
  vaz::testing::counted_delete(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  vaz::testing::counted_delete(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  vaz::testing::counted_delete(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
  vaz::testing::counted_delete(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
  vaz::testing::counted_delete(pointer);
}
