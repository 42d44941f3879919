// The client's social buttons: reading them from a settings file, writing them back into it, and
// a shareable fragment on the desktop.
#include "app/commands/desktop_export.hpp"
#include "app/commands/path_arg.hpp"
#include "app/commands/written_files.hpp"
#include "app/dispatch/command_groups.hpp"
#include "app/gamefiles/client_ini_name.hpp"
#include "app/gamefiles/client_write.hpp"
#include "app/gamefiles/decoding.hpp"
#include "app/gamefiles/socials.hpp"

namespace vaz {

namespace {

// The stem and suffix handed to export_to_desktop beside the label when the fragment file is
// written.
constexpr std::string_view kStemFallback = "macros";
constexpr std::string_view kSuffix = "_macros.ini";

struct SocialsWriteResult {
  std::string path;
  std::optional<std::string> backup;
  // count comes from the section that write_socials_ini builds.
  uint64_t count = 0;
  std::vector<std::string>
      set_aside;  // versions of the file the write set aside (see ClientFileWrite)
};

void write_json(JsonWriter& w, const SocialsWriteResult& result) {
  w.begin_object();
  field(w, "path", result.path);
  field(w, "backup", result.backup);
  field(w, "count", result.count);
  field(w, "set_aside", result.set_aside);
  w.end_object();
}

Reply read_socials_command(Args& args) {
  TRY(path, path_arg(args, "path"));
  // Reading neither checks the file name nor holds the file, unlike write_socials_command.
  TRY(text, read_lossy_text(path));
  return answer(socials_from_text(text));
}

Reply write_socials_command(Args& args) {
  TRY(path, path_arg(args, "path"));
  TRY(socials, args.get("socials", read_social_list));
  // The name is checked before the file is held, so a path whose name is refused is turned away
  // before anything is read or written.
  TRY_VOID(require_client_ini_name(path));
  TRY(read, hold_client_file(path));
  const auto section = write_socials_ini(socials);
  // Only the socials section of the held text is rewritten, and that same read is passed to the
  // write, so the new text is built from exactly what the write replaces.
  TRY(written,
      write_client_file(path, rewrite_socials_section(read.file.text, section.lines), read));
  return answer(SocialsWriteResult{path, path_text(written.backup), section.count,
                                   path_texts(written.set_aside)});
}

Reply export_socials_desktop_command(Args& args) {
  TRY(label, args.text("label"));
  TRY(socials, args.get("socials", read_social_list));
  // The fragment is the socials header followed by the section's lines, each ended with a newline;
  // no client file is read or written.
  std::string text = std::string(kSocialsHeader) + "\n";
  for (const auto& line : write_socials_ini(socials).lines) text += line + "\n";
  return export_to_desktop({label, kStemFallback, kSuffix}, text);
}

constexpr Command kCommands[] = {
    {"read_socials", read_socials_command},
    {"write_socials", write_socials_command},
    {"export_socials_desktop", export_socials_desktop_command},
};

}  // namespace

std::span<const Command> social_commands() {
  return kCommands;
}

}  // namespace vaz
