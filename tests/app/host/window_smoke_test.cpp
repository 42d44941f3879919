// The desktop program under a virtual X server: its window appears with the right title and size,
// the page paints into it (without OpenGL), a screenshot is kept for people to look at, the menus
// open from the keyboard, Shift+Tab goes on from a clicked button, and Ctrl+Q (File, Exit) ends
// the program cleanly. The program also outlives a file chooser answered long after it opened,
// a page that no longer answers, and a page whose process was killed, once or at every start.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "app/host/assets.hpp"
#include "app/host/page_restarts.hpp"
#include "testing/child_process.hpp"

// Xlib's macros (None, True, Bool…) would break GoogleTest's headers, so it comes last.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vaz {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr std::string_view kTitle = VAZ_PRODUCT_TITLE;

// Xlib's default handler ends the process on any protocol error; the test wants to fail instead.
int x_errors = 0;
int count_x_error(Display*, XErrorEvent*) {
  ++x_errors;
  return 0;
}

// While the program starts, a window the tree lists can be gone by the time its name is asked:
// that is no error of the program's.
int ignore_x_error(Display*, XErrorEvent*) {
  return 0;
}

// The root window's children, bottom first; none when the tree cannot be read.
std::vector<Window> top_windows(Display* display) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return {};
  std::vector<Window> windows(children, children + count);
  if (children) XFree(children);
  return windows;
}

std::optional<Window> find_window(Display* display, std::string_view title) {
  for (const Window window : top_windows(display)) {
    char* name = nullptr;
    const bool named = XFetchName(display, window, &name) && name && title == name;
    if (name) XFree(name);
    if (named) return window;
  }
  return {};
}

// The square sizes in the window's _NET_WM_ICON: width, height and pixels, one image after another.
std::set<long> icon_sizes(Display* display, Window window) {
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::set<long> sizes;
  if (XGetWindowProperty(display, window, property, 0, 1L << 24, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) != Success ||
      !data) {
    return sizes;
  }
  const long* values = reinterpret_cast<const long*>(data);  // format 32 arrives as longs
  for (unsigned long at = 0; at + 2 <= count;) {
    const long width = values[at], height = values[at + 1];
    if (width <= 0 || height <= 0) break;
    if (width == height) sizes.insert(width);
    at += 2 + static_cast<unsigned long>(width * height);
  }
  XFree(data);
  return sizes;
}

struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB
};

Screenshot capture(Display* display, Window window, int width, int height) {
  Screenshot shot{width, height, {}};
  XImage* image =
      XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image) return {};
  shot.pixels.reserve(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      shot.pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xffffff);
  }
  XDestroyImage(image);
  return shot;
}

size_t colours_below(const Screenshot& shot, int top) {
  std::set<uint32_t> colours;
  for (int y = top; y < shot.height; y += 3) {
    for (int x = 0; x < shot.width; x += 3)
      colours.insert(shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)]);
  }
  return colours.size();
}

bool write_png(const Screenshot& shot, const fs::path& file) {
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), std::fclose);
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out.get());
  png_set_IHDR(png, info, png_uint_32(shot.width), png_uint_32(shot.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(shot.width) * 3);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const uint32_t p = shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)];
      row[size_t(x) * 3] = uint8_t(p >> 16), row[size_t(x) * 3 + 1] = uint8_t(p >> 8),
                      row[size_t(x) * 3 + 2] = uint8_t(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Captures until `ready` holds for a picture that two captures a quarter second apart agree on
// (the page has finished painting it), or until the deadline; answers the last capture.
template <class Ready>
Screenshot capture_settled(Display* display, Window window, const XWindowAttributes& attributes,
                           std::chrono::seconds within, Ready ready) {
  Screenshot last;
  for (auto deadline = std::chrono::steady_clock::now() + within;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(250ms)) {
    Screenshot shot = capture(display, window, attributes.width, attributes.height);
    const bool settled = !shot.pixels.empty() && shot.pixels == last.pixels;
    last = std::move(shot);
    if (settled && ready(last)) break;
  }
  return last;
}

// Presses `key` while holding `held` (none, or a modifier such as Control, Alt or Shift).
void press(Display* display, Window window, KeySym held, KeySym key) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XTestFakeMotionEvent(display, -1, 640, 400, CurrentTime);
  const KeyCode modifier = held ? XKeysymToKeycode(display, held) : 0;
  const KeyCode code = XKeysymToKeycode(display, key);
  if (modifier) XTestFakeKeyEvent(display, modifier, True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  if (modifier) XTestFakeKeyEvent(display, modifier, False, CurrentTime);
  XFlush(display);
}

void press_ctrl(Display* display, Window window, KeySym key) {
  press(display, window, XK_Control_L, key);
}

// Clicks the first mouse button at (x, y) in the window.
void click(Display* display, Window window, int x, int y) {
  Window child;
  int left = 0, top = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
  XTestFakeMotionEvent(display, -1, left + x, top + y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

// Where the open menu shows: the left edge of the pop-up window GTK maps for it, which lies below
// its title in the bar; nothing while no menu is open.
std::optional<int> open_menu_left(Display* display) {
  for (const Window window : top_windows(display)) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(display, window, &a) && a.override_redirect &&
        a.map_state == IsViewable && a.width > 1 && a.height > 1) {
      return a.x;
    }
  }
  return {};
}

// Waits until a menu is open (`open`) or none is, and answers where the open one shows.
std::optional<int> wait_for_menu(Display* display, bool open) {
  std::optional<int> left;
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
    left = open_menu_left(display);
    if (left.has_value() == open) break;
  }
  return left;
}

// Pixels of one colour in the band at the window's foot, where the page shows its messages.
size_t foot_pixels(const Screenshot& shot, uint32_t colour) {
  size_t count = 0;
  for (int y = std::max(0, shot.height - 120); y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x)
      count += shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] == colour;
  }
  return count;
}

// Pixels of one colour in the band under the menu bar, where the window says it gave the page up.
size_t top_pixels(const Screenshot& shot, uint32_t colour) {
  size_t count = 0;
  for (int y = 0; y < std::min(shot.height, 120); ++y) {
    for (int x = 0; x < shot.width; ++x)
      count += shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] == colour;
  }
  return count;
}

constexpr uint32_t kErrorColour = 0xff8888;
constexpr uint32_t kFlashColour = 0x66cc99;
constexpr uint32_t kGivenUpColour = 0xf1e6d9;  // the theme's error bar
constexpr uint32_t kSaveColour = 0x22aa66;     // the fill of the header's Save

// The middle of the pixels of one colour in the band from row `top` to row `bottom`.
std::optional<std::pair<int, int>> middle_of(const Screenshot& shot, uint32_t colour, int top,
                                             int bottom) {
  long sum_x = 0, sum_y = 0, count = 0;
  for (int y = top; y < std::min(bottom, shot.height); ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] != colour) continue;
      sum_x += x;
      sum_y += y;
      ++count;
    }
  }
  if (count == 0) return {};
  return std::pair{int(sum_x / count), int(sum_y / count)};
}

// Types plain text (letters, digits and the marks of a path) into the window.
void type_text(Display* display, Window window, std::string_view text) {
  for (const char c : text) {
    const std::string name = c == '/'   ? "slash"
                             : c == '.' ? "period"
                             : c == '_' ? "underscore"
                             : c == '-' ? "minus"
                                        : std::string(1, c);
    const KeySym key = XStringToKeysym(name.c_str());
    const KeyCode code = XKeysymToKeycode(display, key);
    press(display, window, XkbKeycodeToKeysym(display, code, 0, 0) != key ? XK_Shift_L : 0, key);
    // At a typist's pace: the chooser opens its location field on the first mark of a path.
    std::this_thread::sleep_for(30ms);
  }
}

// One child of a process, as the kernel lists it.
struct Child {
  pid_t pid = 0;
  std::string name;   // its first 15 characters
  std::string state;  // "Z": it has ended and waits to be reaped
};

std::vector<Child> children_of(pid_t program) {
  std::vector<Child> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    Child child;
    child.name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 1));
    pid_t parent = 0;
    rest >> child.state >> parent;
    if (parent != program) continue;
    child.pid = pid_t(std::stol(entry.path().filename().string()));
    children.push_back(std::move(child));
  }
  return children;
}

// The page's own process among the program's children, not one that has ended and waits to be
// reaped, nor one of `passed`.
std::optional<pid_t> page_process(pid_t program, const std::set<pid_t>& passed = {}) {
  for (const Child& child : children_of(program)) {
    if (child.state != "Z" && child.name.starts_with("WebKitWebProces") &&
        !passed.contains(child.pid)) {
      return child.pid;
    }
  }
  return {};
}

// The program's children that have ended and that nobody reaped, once there are none left or
// the time is up.
size_t unreaped_children(pid_t program, std::chrono::seconds within) {
  size_t unreaped = 0;
  for (auto deadline = std::chrono::steady_clock::now() + within;;
       std::this_thread::sleep_for(100ms)) {
    const auto children = children_of(program);
    unreaped = size_t(std::ranges::count(children, "Z", &Child::state));
    if (unreaped == 0 || std::chrono::steady_clock::now() >= deadline) return unreaped;
  }
}

// The name the kernel gives the process, as ps, top and pgrep show it.
std::string process_name(pid_t process) {
  std::ifstream comm(fs::path("/proc") / std::to_string(process) / "comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// The threads of `process` whose names contain one of `parts`. The kernel keeps 15 characters of
// a name, and the web view gives it the end of a longer one ("eadedCompositor").
std::vector<std::string> threads_named(pid_t process,
                                       std::initializer_list<std::string_view> parts) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& task :
       fs::directory_iterator(fs::path("/proc") / std::to_string(process) / "task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (!std::getline(comm, name)) continue;
    for (const auto part : parts) {
      if (name.find(part) != std::string::npos) {
        found.push_back(name);
        break;
      }
    }
  }
  return found;
}

// Whether the environment `process` was started with holds an entry that begins with `prefix`.
bool started_with(pid_t process, std::string_view prefix) {
  std::ifstream in(fs::path("/proc") / std::to_string(process) / "environ", std::ios::binary);
  for (std::string entry; std::getline(in, entry, '\0');) {
    if (entry.starts_with(prefix)) return true;
  }
  return false;
}

// The built page (not the placeholder) answers menu events.
bool page_is_built() {
  const auto index = find_asset("/index.html");
  return index && index->bytes.find("/assets/") != std::string::npos;
}

// The program under its own X server, its window shown and its page painted.
class WindowSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kXvfb)) GTEST_SKIP() << "no " << kXvfb;
    scratch = fs::temp_directory_path() / ("vaz_window_" + std::to_string(::getpid()));
    fs::create_directories(scratch / "runtime");
    fs::permissions(scratch / "runtime", fs::perms::owner_all);

    xvfb.emplace(std::vector<std::string>{kXvfb, "-displayfd", "1", "-screen", "0", "1600x1000x24",
                                          "-nolisten", "tcp", "-noreset"},
                 std::vector<std::string>{});
    const auto number = xvfb->read_line(20s);
    ASSERT_TRUE(number) << "Xvfb did not start";
    const std::string display_name = ":" + *number;

    // Under the sanitizers, GTK's and fontconfig's caches that live until exit are no leak of ours.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = "ASAN_OPTIONS=" + std::string(asan ? asan : "") +
                                     (asan && *asan ? ":" : "") + "detect_leaks=0";
    planner.emplace(std::vector<std::string>{VAZ_BINARY_DIR "/vaz-planner"},
                    std::vector<std::string>{
                        "DISPLAY=" + display_name, "WAYLAND_DISPLAY", "GDK_BACKEND=x11",
                        "NO_AT_BRIDGE=1", "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1",
                        "XDG_RUNTIME_DIR=" + (scratch / "runtime").string(),
                        "LOCALAPPDATA=" + (scratch / "local").string(),
                        "VAZ_BUILDS_DB=" + (scratch / "builds.db").string(), asan_options});
    ASSERT_TRUE(planner->started());

    display.reset(XOpenDisplay(display_name.c_str()));
    ASSERT_TRUE(display);
    await_shown_window();
    if (HasFatalFailure()) return;

    // The page has painted once the area under the menu bar holds more than a blank fill, and
    // the start-up commands' answers have painted once the picture stops changing.
    first = settled(30s, [](auto& s) { return colours_below(s, 40) > 8; });
    ASSERT_FALSE(first.pixels.empty());
  }

  void TearDown() override {
    display.reset();
    if (planner) planner->stop();
    if (xvfb) xvfb->stop();
    if (!scratch.empty()) fs::remove_all(scratch);
  }

  // The program's window, once it shows. A program started again (in the same process) shows a
  // new one.
  void await_shown_window() {
    // A sanitized program on a busy machine can take a while to show its first window.
    XSetErrorHandler(ignore_x_error);
    window = await_window(kTitle, 90s);
    ASSERT_TRUE(running()) << "the program ended before showing its window";
    ASSERT_TRUE(window) << "no window titled " << kTitle;

    XSetErrorHandler(count_x_error);
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
      ASSERT_TRUE(XGetWindowAttributes(display.get(), *window, &attributes));
      if (attributes.map_state == IsViewable) break;
    }
    ASSERT_EQ(attributes.map_state, IsViewable) << "the window never showed";
  }

  // Looks among the windows the program is still making and destroying.
  std::optional<Window> await_window(std::string_view title, std::chrono::seconds within) {
    const auto handler = XSetErrorHandler(ignore_x_error);
    std::optional<Window> found;
    for (auto deadline = std::chrono::steady_clock::now() + within;
         !found && std::chrono::steady_clock::now() < deadline &&
         !planner->wait_exit(0ms).has_value();
         std::this_thread::sleep_for(100ms)) {
      found = find_window(display.get(), title);
    }
    XSetErrorHandler(handler);
    return found;
  }

  bool window_gone(std::string_view title, std::chrono::seconds within) {
    const auto handler = XSetErrorHandler(ignore_x_error);
    bool gone = false;
    for (auto deadline = std::chrono::steady_clock::now() + within;
         !gone && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
      gone = !find_window(display.get(), title);
    }
    XSetErrorHandler(handler);
    return gone;
  }

  template <class Ready>
  Screenshot settled(std::chrono::seconds within, Ready ready) {
    return capture_settled(display.get(), *window, attributes, within, ready);
  }

  bool running() { return !planner->wait_exit(0ms).has_value(); }

  // Ends every page process as soon as it has started, before it has told the window who it is,
  // until none starts for a while, or until more have ended than the window ever starts in a row;
  // answers how many it ended.
  int end_pages_as_they_start(std::set<pid_t>& ended) {
    int count = 0;
    for (auto quiet = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < quiet && running() &&
         count <= kPageEndsBeforeGivingUp + 2;
         std::this_thread::sleep_for(1ms)) {
      const auto page = page_process(planner->pid(), ended);
      if (!page) continue;
      ::kill(*page, SIGKILL);
      ended.insert(*page);
      ++count;
      quiet = std::chrono::steady_clock::now() + 10s;
    }
    return count;
  }

  // A page process that is none of `passed`, once one has started, or nothing when the time is up.
  std::optional<pid_t> await_page_process(const std::set<pid_t>& passed,
                                          std::chrono::seconds within) {
    std::optional<pid_t> page;
    for (auto deadline = std::chrono::steady_clock::now() + within;
         !page && std::chrono::steady_clock::now() < deadline && running();
         std::this_thread::sleep_for(100ms)) {
      page = page_process(planner->pid(), passed);
    }
    return page;
  }

  // The builds saved in builds.db, as the command line lists them, once there are `count` (or
  // what it listed last when the time is up).
  std::string saved_builds(size_t count, std::chrono::seconds within) {
    std::string listed;
    for (auto deadline = std::chrono::steady_clock::now() + within;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(200ms)) {
      test::ChildProcess list({VAZ_BINARY_DIR "/vaz-planner", "invoke", "list_builds"},
                              {"VAZ_BUILDS_DB=" + (scratch / "builds.db").string(),
                               "LOCALAPPDATA=" + (scratch / "local").string()});
      listed = list.read_line(10s).value_or("");
      size_t builds = 0;
      for (auto at = listed.find("\"id\":"); at != std::string::npos;
           at = listed.find("\"id\":", at + 1)) {
        ++builds;
      }
      if (builds == count) break;
    }
    return listed;
  }

  // Once the page was given up, the window says so where the page was.
  Screenshot expect_page_given_up(const char* picture) {
    const Screenshot shot = settled(30s, [](auto& s) { return top_pixels(s, kGivenUpColour) > 0; });
    EXPECT_GT(top_pixels(shot, kGivenUpColour), 0u) << "the window did not say it gave the page up";
    EXPECT_LE(colours_below(shot, 120), 8u) << "the page's last picture is still shown";
    EXPECT_TRUE(write_png(shot, fs::path(VAZ_BINARY_DIR) / picture));
    return shot;
  }

  // The page is loaded again: it paints, says it stopped, and takes the menu's events.
  void expect_page_loaded_again(const Screenshot& before, const char* picture) {
    const Screenshot again = settled(60s, [](auto& s) { return foot_pixels(s, kFlashColour) > 0; });
    ASSERT_TRUE(running()) << "the program ended while its page was loaded again";
    EXPECT_GT(foot_pixels(again, kFlashColour), 0u) << "the page was not loaded again";
    EXPECT_EQ(top_pixels(again, kGivenUpColour), 0u) << "the window still says it gave up";
    EXPECT_NE(again.pixels, before.pixels);
    EXPECT_TRUE(write_png(again, fs::path(VAZ_BINARY_DIR) / picture));
  }

  // File, Exit ends the program cleanly.
  void quit() {
    press_ctrl(display.get(), *window, XK_q);
    EXPECT_EQ(planner->wait_exit(15s), std::optional(0)) << "Ctrl+Q did not end the program";
  }

  // Ctrl+6 is View, Stats: the menu event reaches the page, which switches tabs.
  void expect_menu_reaches_page(const Screenshot& before, const char* picture) {
    press_ctrl(display.get(), *window, XK_6);
    const Screenshot stats = settled(10s, [&](auto& s) { return s.pixels != before.pixels; });
    EXPECT_NE(stats.pixels, before.pixels) << "the menu shortcut did not reach the page";
    EXPECT_TRUE(write_png(stats, fs::path(VAZ_BINARY_DIR) / picture));
  }

  fs::path scratch;
  std::optional<test::ChildProcess> xvfb, planner;
  std::unique_ptr<Display, int (*)(Display*)> display{nullptr, XCloseDisplay};
  std::optional<Window> window;
  XWindowAttributes attributes{};
  Screenshot first;
};

TEST_F(WindowSmoke, OpensTheWindowShowsThePageAndQuits) {
  EXPECT_EQ(attributes.width, 1280);
  EXPECT_EQ(attributes.height, 820);
  // The icon comes from the program's icon set (icons/ beside the program), in several of its
  // sizes; the embedded logo that stands in without the set has only its own size, 192.
  const auto sizes = icon_sizes(display.get(), *window);
  EXPECT_TRUE(sizes.contains(32) && sizes.contains(128))
      << "the window icon is not the program's icon set: sizes " << ::testing::PrintToString(sizes);

  EXPECT_EQ(x_errors, 0);
  EXPECT_GT(colours_below(first, 40), 8u) << "the page never painted";
  const fs::path picture = fs::path(VAZ_BINARY_DIR) / "window_smoke.png";
  EXPECT_TRUE(write_png(first, picture));
  std::printf("screenshot: %s\n", picture.c_str());

  EXPECT_TRUE(fs::exists(scratch / "local" / "VAZVedovad" / "wiki.db")) << "start-up did not seed";

  // The page is painted without OpenGL: no compositor thread, none of the software GL's workers,
  // which are what a machine without a graphics card composites on.
  const auto page = page_process(planner->pid());
  ASSERT_TRUE(page) << "the program has no page process";
  EXPECT_EQ(threads_named(*page, {"Compositor", "llvmpipe", "GPUWorker"}),
            std::vector<std::string>{})
      << "the page's process composites through OpenGL";
  if (page_is_built()) expect_menu_reaches_page(first, "window_smoke_stats.png");

  // The menus answer their access keys: Alt+F opens File, as F10 does; in the open View menu,
  // O chooses Overview, which the page shows instead of Stats.
  press(display.get(), *window, XK_Alt_L, XK_f);
  const auto file = wait_for_menu(display.get(), true);
  EXPECT_TRUE(file) << "Alt+F opened no menu";
  press(display.get(), *window, 0, XK_Escape);
  EXPECT_FALSE(wait_for_menu(display.get(), false)) << "Escape left the menu open";
  press(display.get(), *window, 0, XK_F10);
  EXPECT_EQ(wait_for_menu(display.get(), true), file) << "F10 and Alt+F open different menus";
  press(display.get(), *window, 0, XK_Escape);
  EXPECT_FALSE(wait_for_menu(display.get(), false)) << "Escape left the menu open";
  if (page_is_built()) {
    const Screenshot before = settled(10s, [](auto&) { return true; });
    press(display.get(), *window, XK_Alt_L, XK_v);
    const auto view = wait_for_menu(display.get(), true);
    EXPECT_TRUE(view && file && *view > *file) << "Alt+V opened no menu right of File";
    press(display.get(), *window, 0, XK_o);
    EXPECT_FALSE(wait_for_menu(display.get(), false)) << "O left the View menu open";
    const Screenshot overview = settled(10s, [&](auto& s) { return s.pixels != before.pixels; });
    EXPECT_NE(overview.pixels, before.pixels) << "View, Overview did not reach the page";
  }
  quit();
}

// A chooser kept open past the time after which the web view lets the page's script context go
// (about ten seconds idle), then answered, several times in a row: the program lives on, and the
// last answer, a path, reaches the page, which tries to import it.
TEST_F(WindowSmoke, ChoosersAnsweredLongAfterTheyOpenedReachThePage) {
  if (!page_is_built()) GTEST_SKIP() << "the placeholder page opens no chooser";
  const fs::path not_a_build = scratch / "not-a-build.json";
  std::ofstream(not_a_build) << "not a build";
  ASSERT_EQ(foot_pixels(first, kErrorColour), 0u) << "the page showed an error before any import";

  constexpr int kRounds = 3;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    press_ctrl(display.get(), *window, XK_i);  // File, Import Build…
    const auto chooser = await_window("Choose a file", 30s);
    ASSERT_TRUE(chooser) << "no chooser opened";
    std::this_thread::sleep_for(14s);
    ASSERT_TRUE(running()) << "the program ended while the chooser was open";
    if (round < kRounds) {
      press(display.get(), *chooser, 0, XK_Escape);
    } else {
      type_text(display.get(), *chooser, not_a_build.string());
      press(display.get(), *chooser, 0, XK_Return);
    }
    ASSERT_TRUE(window_gone("Choose a file", 30s)) << "the chooser did not close";
  }
  const Screenshot refused = settled(30s, [](auto& s) { return foot_pixels(s, kErrorColour) > 0; });
  ASSERT_TRUE(running()) << "the program ended after a chooser answered";
  EXPECT_GT(foot_pixels(refused, kErrorColour), 0u) << "the chosen path never reached the page";
  EXPECT_TRUE(write_png(refused, fs::path(VAZ_BINARY_DIR) / "window_smoke_import.png"));
  quit();
}

// The page's process killed: the window loads the page again, which says that it stopped, and
// the menu reaches the new page. Killed again once a build is being edited (Edit, Choose For Me
// rolls one), the page says more: that this build is gone.
TEST_F(WindowSmoke, APageWhoseProcessEndedIsLoadedAgain) {
  if (!page_is_built()) GTEST_SKIP() << "the placeholder page says nothing";
  ASSERT_EQ(foot_pixels(first, kFlashColour), 0u) << "the page showed a message at start";
  std::set<pid_t> killed;
  // Ends the page's process; answers the page loaded again, once it shows a message.
  const auto kill_page = [&](const Screenshot& before) {
    const auto page = page_process(planner->pid());
    EXPECT_TRUE(page) << "the program has no page process";
    if (!page) return Screenshot{};
    EXPECT_EQ(::kill(*page, SIGKILL), 0);
    killed.insert(*page);
    EXPECT_TRUE(await_page_process(killed, 60s)) << "no new page process";
    return settled(60s, [&](auto& s) {
      return s.pixels != before.pixels && foot_pixels(s, kFlashColour) > 0;
    });
  };

  const Screenshot again = kill_page(first);
  ASSERT_TRUE(running()) << "the program ended with its page";
  const size_t nothing_lost = foot_pixels(again, kFlashColour);
  EXPECT_GT(nothing_lost, 0u) << "the page did not say it was loaded again";
  EXPECT_TRUE(write_png(again, fs::path(VAZ_BINARY_DIR) / "window_smoke_page_stopped.png"));
  expect_menu_reaches_page(again, "window_smoke_page_stopped_stats.png");

  press(display.get(), *window, XK_Alt_L, XK_e);
  ASSERT_TRUE(wait_for_menu(display.get(), true)) << "Alt+E opened no menu";
  press(display.get(), *window, 0, XK_f);
  // The roll says so in place of the first message.
  const Screenshot rolled =
      settled(30s, [&](auto& s) { return foot_pixels(s, kFlashColour) != nothing_lost; });
  ASSERT_NE(foot_pixels(rolled, kFlashColour), nothing_lost) << "Choose For Me rolled no build";
  const Screenshot edited_lost = kill_page(rolled);
  ASSERT_TRUE(running()) << "the program ended with its page";
  EXPECT_GT(foot_pixels(edited_lost, kFlashColour), nothing_lost)
      << "the page did not say that the build being edited is gone";
  EXPECT_TRUE(write_png(edited_lost, fs::path(VAZ_BINARY_DIR) / "window_smoke_build_lost.png"));
  quit();
}

// A click on the text of a button leaves the web view's next Tab or Shift+Tab to start from that
// text, before which the button itself comes: Shift+Tab came back to the button clicked. From a
// clicked Save, two presses of Shift+Tab reach the build's name before it (past New), where the
// keyboard renames the build; two presses of Tab reach Save again, and Space saves the renamed
// build as a second one. (Only keys the page takes, so each acts after the one before.)
TEST_F(WindowSmoke, ShiftTabGoesOnFromAClickedButton) {
  if (!page_is_built()) GTEST_SKIP() << "the placeholder page has no Save";
  const auto save = middle_of(first, kSaveColour, 30, 80);
  ASSERT_TRUE(save) << "no Save in the header";
  click(display.get(), *window, save->first, save->second);
  ASSERT_NE(saved_builds(1, 30s).find("\"id\":"), std::string::npos) << "the click saved nothing";
  press(display.get(), *window, XK_Shift_L, XK_Tab);
  press(display.get(), *window, XK_Shift_L, XK_Tab);
  type_text(display.get(), *window, "Z");
  press(display.get(), *window, 0, XK_Tab);
  press(display.get(), *window, 0, XK_Tab);
  press(display.get(), *window, 0, XK_space);
  const std::string builds = saved_builds(2, 30s);
  EXPECT_NE(builds.find("Z\""), std::string::npos)
      << "Shift+Tab did not go on from the clicked Save to the build's name: " << builds;
  quit();
}

// A page that no longer answers, its process alive (stopped here; a script caught in a loop does
// the same), cannot reload itself: F5 ends its process and the page is loaded again, says that it
// stopped, and takes the menu's events. Each of those ends was asked for, so however many there
// are, the window never gives the page up for them.
TEST_F(WindowSmoke, AReloadEndsAPageThatDoesNotAnswer) {
  if (!page_is_built()) GTEST_SKIP() << "the placeholder page does not reload";
  // A stopped process the window did not end would outlive the test.
  struct Stopped {
    std::set<pid_t> pages;
    ~Stopped() {
      for (const pid_t page : pages) {
        if (process_name(page).starts_with("WebKitWebProces")) ::kill(page, SIGKILL);
      }
    }
  } stopped;
  for (int round = 1; round <= kPageEndsBeforeGivingUp; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto page = await_page_process(stopped.pages, 60s);
    ASSERT_TRUE(page) << "no page process answers";
    ASSERT_EQ(::kill(*page, SIGSTOP), 0);
    stopped.pages.insert(*page);
    press(display.get(), *window, 0, XK_F5);
    ASSERT_TRUE(await_page_process(stopped.pages, 60s))
        << "F5 did not end a page that does not answer";
  }
  const Screenshot again = settled(60s, [](auto& s) { return foot_pixels(s, kFlashColour) > 0; });
  ASSERT_TRUE(running()) << "the program ended with its page";
  EXPECT_GT(foot_pixels(again, kFlashColour), 0u) << "the page did not say it was loaded again";
  EXPECT_EQ(top_pixels(again, kGivenUpColour), 0u)
      << "the window gave up a page it was asked to reload";
  EXPECT_TRUE(write_png(again, fs::path(VAZ_BINARY_DIR) / "window_smoke_unanswering.png"));
  expect_menu_reaches_page(again, "window_smoke_unanswering_stats.png");
  quit();
}

// A page whose process ends at every start, before it has told the window who it is: after a few
// ends the window stops loading it, the program lives on (never ended by a signal) and says so
// where the page was; F5 (View, Reload) loads the page again, and
// when it is given up once more, the message's button (which has the focus) does too.
TEST_F(WindowSmoke, APageWhoseProcessEndsAtEveryStartIsGivenUpUntilAskedAgain) {
  if (!page_is_built()) GTEST_SKIP() << "the placeholder page says nothing";
  std::set<pid_t> ended;
  for (const KeySym again : {XK_F5, XK_Return}) {
    SCOPED_TRACE(again == XK_F5 ? "F5" : "the message's button");
    const int ends = end_pages_as_they_start(ended);
    // -1: the program was ended by a signal.
    ASSERT_EQ(planner->wait_exit(0ms), std::nullopt) << "the program ended with its page";
    ASSERT_EQ(ends, kPageEndsBeforeGivingUp)
        << "the window did not stop loading a page that ends at every start";
    // A page process that ends before its handshake leaves the web view unable to go on; the
    // program starts itself again in its own process, with the ends in its environment, and
    // shows a new window.
    EXPECT_TRUE(started_with(planner->pid(), "VAZ_PAGE_ENDS="))
        << "no page process ended before its handshake";
    await_shown_window();
    if (HasFatalFailure()) return;
    // The new start keeps the program's name, and reaps the processes the old one had started.
    EXPECT_EQ(process_name(planner->pid()), "vaz-planner");
    EXPECT_EQ(unreaped_children(planner->pid(), 30s), 0u)
        << "the processes of the program's earlier start were never reaped";
    const Screenshot given_up = expect_page_given_up(
        again == XK_F5 ? "window_smoke_given_up.png" : "window_smoke_given_up_again.png");
    press(display.get(), *window, 0, again);
    expect_page_loaded_again(given_up, again == XK_F5 ? "window_smoke_tried_again.png"
                                                      : "window_smoke_tried_again_button.png");
  }
  quit();
}

}  // namespace
}  // namespace vaz
