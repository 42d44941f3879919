#include "engine/model/item.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace vaz {

namespace {

// Writes one item object as text in a single pass. query_items answers tens of thousands of items
// at once, so the keys, which are fixed identifiers that need no escaping, are copied as they are;
// values go through the writer's own escaping and number forms, so the text is what the writer
// would produce member by member.
class ItemText {
 public:
  explicit ItemText(std::string& out) : out_(out) {}

  template <class T>
  void member(std::string_view key, const T& value) {
    out_ += first_ ? "{\"" : ",\"";
    first_ = false;
    out_ += key;
    out_ += "\":";
    write(value);
  }
  void close() { out_ += first_ ? "{}" : "}"; }

 private:
  void write(int64_t v) {
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  }
  void write(double v) { out_ += format_double(v); }
  void write(const std::string& v) { text(v); }
  // Most texts hold nothing to escape and are copied in one piece; the rest go through the writer.
  void text(std::string_view v) {
    const bool plain = std::ranges::none_of(
        v, [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
    if (!plain) {
      append_escaped(out_, v);
      return;
    }
    out_ += '"';
    out_ += v;
    out_ += '"';
  }
  template <class T>
  void write(const std::optional<T>& v) {
    if (v) {
      write(*v);
    } else {
      out_ += "null";
    }
  }
  void write(const std::vector<std::string>& list) {
    out_ += '[';
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) out_ += ',';
      text(list[i]);
    }
    out_ += ']';
  }
  void write(const StatMap& stats) {
    out_ += '{';
    bool first = true;
    for (const auto& [stat, value] : stats) {
      if (!first) out_ += ',';
      first = false;
      text(stat);
      out_ += ':';
      write(value);
    }
    out_ += '}';
  }

  std::string& out_;
  bool first_ = true;
};

}  // namespace

void append_item_json(std::string& out, const Item& item) {
  ItemText t(out);
  t.member("pageid", item.pageid);
  t.member("name", item.name);
  t.member("icon_id", item.icon_id);
  t.member("slot", item.slot);
  t.member("slots", item.slots);
  t.member("classes", item.classes);
  t.member("races", item.races);
  t.member("deities", item.deities);
  t.member("ac", item.ac);
  t.member("dmg", item.dmg);
  t.member("atk_delay", item.atk_delay);
  t.member("weapon_skill", item.weapon_skill);
  t.member("haste_pct", item.haste_pct);
  t.member("required_level", item.required_level);
  t.member("recommended_level", item.recommended_level);
  t.member("stats", item.stats);
  t.member("worn_effect", item.worn_effect);
  t.member("focus_effect", item.focus_effect);
  t.member("click_effect", item.click_effect);
  t.member("era", item.era);
  t.member("flags", item.flags);
  t.member("weight", item.weight);
  t.member("size", item.size);
  t.member("merchant_value", item.merchant_value);
  t.close();
}

void write_json(JsonWriter& w, const Item& item) {
  thread_local std::string text;
  text.clear();
  append_item_json(text, item);
  w.raw(text);
}

}  // namespace vaz
