#include "engine/model/item.hpp"

namespace vaz {

void write_json(JsonWriter& w, const Item& item) {
  w.begin_object();
  field(w, "pageid", item.pageid);
  field(w, "name", item.name);
  field(w, "icon_id", item.icon_id);
  field(w, "slot", item.slot);
  field(w, "slots", item.slots);
  field(w, "classes", item.classes);
  field(w, "races", item.races);
  field(w, "deities", item.deities);
  field(w, "ac", item.ac);
  field(w, "dmg", item.dmg);
  field(w, "atk_delay", item.atk_delay);
  field(w, "weapon_skill", item.weapon_skill);
  field(w, "haste_pct", item.haste_pct);
  field(w, "required_level", item.required_level);
  field(w, "recommended_level", item.recommended_level);
  field(w, "stats", item.stats);
  field(w, "worn_effect", item.worn_effect);
  field(w, "focus_effect", item.focus_effect);
  field(w, "click_effect", item.click_effect);
  field(w, "era", item.era);
  field(w, "flags", item.flags);
  field(w, "weight", item.weight);
  field(w, "size", item.size);
  field(w, "merchant_value", item.merchant_value);
  w.end_object();
}

}  // namespace vaz
