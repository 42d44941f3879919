#pragma once
// The menu bar as JSON, for the browser host: a browser has no native menu, so the page draws
// this same model as its own menu bar.
#include <string>

namespace vaz {

// [{"title":"File","entries":[{"kind":"item","id":"new_build","label":"New Build",
//   "accelerator":"CmdOrCtrl+N"},{"kind":"separator"},{"kind":"predefined","label":"Exit",
//   "accelerator":"CmdOrCtrl+Q"}]}, ...]; an entry without a shortcut has "accelerator":null.
std::string menu_json();

}  // namespace vaz
