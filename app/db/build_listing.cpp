// The saved-builds list and deleting a build.
#include "app/db/builds_store.hpp"

namespace vaz {

// Lists saved builds for the builds page and deletes one build by id. list_stored_builds walks the
// build rows newest first. For each row it reruns one prepared class query to collect that build's
// class codes in slot order. write_json writes one such summary as a JSON object.
void write_json(JsonWriter& w, const BuildSummary& summary) {
  w.begin_object();
  field(w, "id", summary.id);
  field(w, "name", summary.name);
  field(w, "level", summary.level);
  field(w, "classes", summary.classes);
  field(w, "updated_at", summary.updated_at);
  w.end_object();
}

Result<std::vector<BuildSummary>> list_stored_builds(const Connection& db) {
  // Saves within one second share their time text; the id keeps the newest first among them.
  TRY(builds,
      db.prepare(
          "SELECT id, name, level, updated_at FROM build ORDER BY updated_at DESC, id DESC"));
  // Prepared once outside the loop; each build resets it and binds its own id.
  TRY(classes, db.prepare("SELECT class FROM build_class WHERE build_id=?1 ORDER BY slot"));
  std::vector<BuildSummary> list;
  TRY_VOID(for_each_row(builds, [&](const Statement& row) -> Result<void> {
    auto cells = read_row<int64_t, std::string, std::optional<int64_t>, std::string>(row);
    // A build row whose cells do not read as these types is left out of the list rather than
    // failing it.
    if (!cells) return {};
    auto& [id, name, level, updated_at] = *cells;
    BuildSummary summary{.id = id,
                         .name = std::move(name),
                         .level = level,
                         .classes = {},
                         .updated_at = std::move(updated_at)};
    classes.reset();
    TRY_VOID(classes.bind(1, id));
    TRY_VOID(for_each_row(classes, [&](const Statement& class_row) -> Result<void> {
      if (auto code = read_text(class_row, 0)) summary.classes.push_back(std::move(*code));
      return {};
    }));
    list.push_back(std::move(summary));
    return {};
  }));
  return list;
}

Result<void> delete_stored_build(const Connection& db, int64_t id) {
  TRY(st, db.prepare("DELETE FROM build WHERE id=?1"));
  TRY_VOID(st.bind(1, id));
  TRY_VOID(st.step());
  return {};
}

}  // namespace vaz
