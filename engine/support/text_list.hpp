#pragma once
// A short list of texts in eight bytes: an empty list is a null pointer, any other list one block
// holding its count, where each text ends, and the characters of all of them. Records the
// catalogue keeps by the ten thousand hold a few such lists each (class codes, slot names), where
// a vector of strings would cost a string per entry. It reads as a vector of texts does, with the
// texts coming out as string_views into the list (valid while the list lives unchanged).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/support/index_iterator.hpp"

namespace vaz {

// Text `i` of packed texts: `ends[i]` is where it ends among `chars`, and it starts where the one
// before it ends.
inline std::string_view packed_text(const uint32_t* ends, const char* chars, size_t i) {
  const uint32_t start = i ? ends[i - 1] : 0;
  return {chars + start, ends[i] - start};
}

class TextList {
 public:
  using const_iterator = IndexIterator<TextList, std::string_view>;
  using iterator = const_iterator;
  using value_type = std::string_view;
  using size_type = size_t;

  TextList() = default;
  TextList(std::initializer_list<std::string_view> texts) { assign(texts.begin(), texts.end()); }
  TextList(const std::vector<std::string>& texts) { assign(texts.begin(), texts.end()); }
  TextList(const TextList& other) { assign(other.begin(), other.end()); }
  TextList(TextList&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  ~TextList() { ::operator delete(block_); }

  TextList& operator=(const TextList& other) {
    if (this != &other) {
      TextList copy(other);
      std::swap(block_, copy.block_);
    }
    return *this;
  }
  TextList& operator=(TextList&& other) noexcept {
    if (this != &other) {
      ::operator delete(block_);
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }

  size_t size() const { return block_ ? header().count : 0; }
  bool empty() const { return block_ == nullptr; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }
  std::string_view operator[](size_t i) const { return text(i); }
  std::string_view element(size_t i) const { return text(i); }
  std::string_view front() const { return text(0); }
  std::string_view back() const { return text(size() - 1); }

  // Appends a text; the block is made again, as lists are short and filled once.
  void push_back(std::string_view text) {
    const size_t count = size();
    const size_t chars = count ? ends()[count - 1] : 0;
    if (chars + text.size() > UINT32_MAX) throw std::length_error("TextList");
    void* grown = allocate(count + 1, chars + text.size());
    auto* grown_ends = reinterpret_cast<uint32_t*>(static_cast<char*>(grown) + sizeof(Header));
    char* grown_chars = reinterpret_cast<char*>(grown_ends + count + 1);
    if (count) {
      std::memcpy(grown_ends, ends(), count * sizeof(uint32_t));
      std::memcpy(grown_chars, characters(), chars);
    }
    grown_ends[count] = static_cast<uint32_t>(chars + text.size());
    if (!text.empty()) std::memcpy(grown_chars + chars, text.data(), text.size());
    ::operator delete(block_);
    block_ = grown;
  }
  void emplace_back(std::string_view text) { push_back(text); }
  void clear() {
    ::operator delete(block_);
    block_ = nullptr;
  }

  std::vector<std::string> to_vector() const { return {begin(), end()}; }

  bool operator==(const TextList& other) const {
    if (size() != other.size()) return false;
    for (size_t i = 0; i < size(); ++i) {
      if (text(i) != other.text(i)) return false;
    }
    return true;
  }

 private:
  struct Header {
    uint32_t count;
  };

  template <class It>
  void assign(It first, It last) {
    size_t count = 0;
    size_t chars = 0;
    for (It it = first; it != last; ++it) {
      ++count;
      chars += std::string_view(*it).size();
    }
    if (count == 0) return;
    if (chars > UINT32_MAX) throw std::length_error("TextList");
    block_ = allocate(count, chars);
    auto* out_ends = const_cast<uint32_t*>(ends());
    char* out = const_cast<char*>(characters());
    uint32_t end = 0;
    for (size_t i = 0; first != last; ++first, ++i) {
      const std::string_view text(*first);
      if (!text.empty()) std::memcpy(out + end, text.data(), text.size());
      end += static_cast<uint32_t>(text.size());
      out_ends[i] = end;
    }
  }
  static void* allocate(size_t count, size_t chars) {
    void* block = ::operator new(sizeof(Header) + count * sizeof(uint32_t) + chars);
    static_cast<Header*>(block)->count = static_cast<uint32_t>(count);
    return block;
  }
  const Header& header() const { return *static_cast<const Header*>(block_); }
  const uint32_t* ends() const {
    return reinterpret_cast<const uint32_t*>(static_cast<const char*>(block_) + sizeof(Header));
  }
  const char* characters() const { return reinterpret_cast<const char*>(ends() + size()); }
  std::string_view text(size_t i) const { return packed_text(ends(), characters(), i); }

  void* block_ = nullptr;
};

}  // namespace vaz
