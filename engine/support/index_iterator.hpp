/*
 * A read returns a Value that the container builds on the spot, so reference is a plain Value and
 * there is no element address. operator-> wraps that value in an Arrow, whose own operator-> the
 * language then applies. All arithmetic and comparison use the position alone and never the
 * container pointer, so iterators of two different containers at equal positions compare equal.
 */
#pragma once
// A random-access iterator over the positions of a packed container that makes each element as it
// is read (`container.element(i)`), for containers that keep no element objects to point at.
#include <compare>
#include <cstddef>
#include <iterator>
#include <utility>

namespace vaz {

template <class Container, class Value>
class IndexIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using iterator_concept = std::random_access_iterator_tag;
  using value_type = Value;
  using difference_type = std::ptrdiff_t;
  using reference = Value;
  using pointer = void;

  // Reaches the element's members: `found->second`.
  struct Arrow {
    Value element;
    const Value* operator->() const { return &element; }
  };

  IndexIterator() = default;
  IndexIterator(const Container* container, size_t at) : container_(container), at_(at) {}

  // Each read calls element again, so two reads of one position make two separate values.
  Value operator*() const { return container_->element(at_); }
  Arrow operator->() const { return {**this}; }
  Value operator[](difference_type n) const { return *(*this + n); }
  IndexIterator& operator++() { return *this += 1; }
  IndexIterator operator++(int) { return std::exchange(*this, *this + 1); }
  IndexIterator& operator--() { return *this -= 1; }
  IndexIterator operator--(int) { return std::exchange(*this, *this - 1); }
  IndexIterator& operator+=(difference_type n) {
    // Goes through signed arithmetic so that a negative n works. A position moved below 0 wraps
    // around in size_t and comes back when moved forward by the same amount.
    at_ = static_cast<size_t>(static_cast<difference_type>(at_) + n);
    return *this;
  }
  IndexIterator& operator-=(difference_type n) { return *this += -n; }
  friend IndexIterator operator+(IndexIterator it, difference_type n) { return it += n; }
  friend IndexIterator operator+(difference_type n, IndexIterator it) { return it += n; }
  friend IndexIterator operator-(IndexIterator it, difference_type n) { return it -= n; }
  friend difference_type operator-(const IndexIterator& a, const IndexIterator& b) {
    return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
  }
  bool operator==(const IndexIterator& other) const { return at_ == other.at_; }
  auto operator<=>(const IndexIterator& other) const { return at_ <=> other.at_; }

  size_t index() const { return at_; }

 private:
  // Null when default-constructed; such an iterator may be compared but never read.
  const Container* container_ = nullptr;
  size_t at_ = 0;
};

}  // namespace vaz
