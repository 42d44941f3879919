#include "engine/model/item.hpp"

#include <charconv>
#include <cstring>
#include <string>

namespace vaz {

namespace {

// Every member of the item in the order of its JSON form, handed to `m` as key and value.
template <class Members>
void each_member(Members& m, const Item& item) {
  m.member("pageid", item.pageid);
  m.member("name", item.name);
  m.member("icon_id", item.icon_id);
  m.member("slot", item.slot);
  m.member("slots", item.slots);
  m.member("classes", item.classes);
  m.member("races", item.races);
  m.member("deities", item.deities);
  m.member("ac", item.ac);
  m.member("dmg", item.dmg);
  m.member("atk_delay", item.atk_delay);
  m.member("weapon_skill", item.weapon_skill);
  m.member("haste_pct", item.haste_pct);
  m.member("required_level", item.required_level);
  m.member("recommended_level", item.recommended_level);
  m.member("stats", item.stats);
  m.member("worn_effect", item.worn_effect);
  m.member("focus_effect", item.focus_effect);
  m.member("click_effect", item.click_effect);
  m.member("era", item.era);
  m.member("flags", item.flags);
  m.member("weight", item.weight);
  m.member("size", item.size);
  m.member("merchant_value", item.merchant_value);
}

constexpr size_t kIntegerTextBound = 20;  // "-9223372036854775808"
constexpr size_t kNullText = 4;

// The most bytes an item's text can take, member by member: query_items answers tens of thousands
// of items at once, so each one's text is sized first and then written into that room in one pass.
class ItemTextBound {
 public:
  // `,"key":` or `{"key":`, then the value; the closing brace is counted with the first key.
  template <size_t N>
  void member(const char (&)[N], const auto& value) {
    bytes_ += N - 1 + 4;
    add(value);
  }
  size_t bytes() const { return bytes_ + 1; }

 private:
  void add(int64_t) { bytes_ += kIntegerTextBound; }
  void add(double) { bytes_ += kDoubleTextBound; }
  void add(const std::string& v) { bytes_ += escaped_text_bound(v.size()); }
  void add(const OptionalText& v) { bytes_ += v ? escaped_text_bound(v->size()) : kNullText; }
  template <class T>
  void add(const std::optional<T>& v) {
    if (v) {
      add(*v);
    } else {
      bytes_ += kNullText;
    }
  }
  void add(const TextList& list) {
    bytes_ += 2;
    for (const auto v : list) bytes_ += escaped_text_bound(v.size()) + 1;
  }
  void add(const StatMap& stats) {
    bytes_ += 2;
    for (const auto& [stat, value] : stats) {
      bytes_ += escaped_text_bound(stat.size()) + 1 + kIntegerTextBound + 1;
    }
  }

  size_t bytes_ = 0;
};

// Writes one item object into room sized by ItemTextBound. The keys, which are fixed identifiers
// that need no escaping, are copied as they are; values go through the writer's own escaping and
// number forms, so the text is what the writer would produce member by member.
class ItemText {
 public:
  explicit ItemText(char* at) : at_(at) {}

  template <size_t N>
  void member(const char (&key)[N], const auto& value) {
    *at_++ = first_ ? '{' : ',';
    first_ = false;
    *at_++ = '"';
    std::memcpy(at_, key, N - 1);
    at_ += N - 1;
    *at_++ = '"';
    *at_++ = ':';
    write(value);
  }
  char* close() {
    if (first_) *at_++ = '{';
    *at_++ = '}';
    return at_;
  }

 private:
  void write(int64_t v) { at_ = std::to_chars(at_, at_ + kIntegerTextBound, v).ptr; }
  void write(double v) { at_ = write_double(at_, v); }
  void write(const std::string& v) { at_ = write_escaped(at_, v); }
  void write(std::string_view v) { at_ = write_escaped(at_, v); }
  template <class T>
  void write(const std::optional<T>& v) {
    if (v) {
      write(*v);
    } else {
      std::memcpy(at_, "null", kNullText);
      at_ += kNullText;
    }
  }
  void write(const OptionalText& v) {
    if (v) {
      write(*v);
    } else {
      std::memcpy(at_, "null", kNullText);
      at_ += kNullText;
    }
  }
  void write(const TextList& list) {
    *at_++ = '[';
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) *at_++ = ',';
      write(list[i]);
    }
    *at_++ = ']';
  }
  void write(const StatMap& stats) {
    *at_++ = '{';
    bool first = true;
    for (const auto& [stat, value] : stats) {
      if (!first) *at_++ = ',';
      first = false;
      write(stat);
      *at_++ = ':';
      write(value);
    }
    *at_++ = '}';
  }

  char* at_;
  bool first_ = true;
};

}  // namespace

void append_item_json(std::string& out, const Item& item) {
  ItemTextBound bound;
  each_member(bound, item);
  const size_t old = out.size();
  out.resize_and_overwrite(old + bound.bytes(), [&](char* buf, size_t) {
    ItemText text(buf + old);
    each_member(text, item);
    return static_cast<size_t>(text.close() - buf);
  });
}

void write_json(JsonWriter& w, const Item& item) {
  thread_local std::string text;
  text.clear();
  append_item_json(text, item);
  w.raw(text);
}

}  // namespace vaz
