#include "app/host/gtk_page_keeper.hpp"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/host/page_address.hpp"
#include "engine/support/format.hpp"

namespace vaz {

namespace {

const char* ending(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "went past its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "was ended by the window";
  }
  return "ended";
}

std::string given_up_text() {
  return format(
      "The page stopped {} times within {} seconds, so it was not loaded again; the build being "
      "edited is gone.",
      kPageEndsBeforeGivingUp, kPageEndsSpan.count());
}

// How long the page may take to run the reload it was handed before the window takes it for a
// page that no longer answers; the web view takes a process for unresponsive after as long.
constexpr guint kReloadAnswerSeconds = 3;

// One reload handed to the page, for its answer to find the keeper and to know whether it is the
// latest.
struct ReloadAsked {
  PageKeeper* keeper;
  unsigned long number;
};

void on_response(GtkInfoBar*, gint response, gpointer keeper) {
  if (response == GTK_RESPONSE_ACCEPT) static_cast<PageKeeper*>(keeper)->try_again();
}

}  // namespace

PageKeeper::PageKeeper(WebKitWebView* view, std::string again_uri, PageRestarts restarts)
    : view_(view),
      again_uri_(std::move(again_uri)),
      bar_(gtk_info_bar_new()),
      restarts_(std::move(restarts)),
      going_(g_cancellable_new()) {
  // Held until the keeper goes, whether or not the window ever took the bar.
  g_object_ref_sink(bar_);
  GtkInfoBar* bar = GTK_INFO_BAR(bar_);
  gtk_info_bar_set_message_type(bar, GTK_MESSAGE_ERROR);
  GtkWidget* label = gtk_label_new(given_up_text().c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(bar)), label);
  gtk_widget_show(label);
  button_ = gtk_info_bar_add_button(bar, "_Try again", GTK_RESPONSE_ACCEPT);
  g_signal_connect(bar_, "response", G_CALLBACK(on_response), this);
  // The window shows all its widgets at start; this one only when the page is given up.
  gtk_widget_set_no_show_all(bar_, TRUE);
}

PageKeeper::~PageKeeper() {
  if (pending_load_) g_source_remove(pending_load_);
  if (answer_wait_) g_source_remove(answer_wait_);
  g_cancellable_cancel(going_);
  g_object_unref(going_);
  g_object_unref(bar_);
}

void PageKeeper::take_focus() {
  gtk_widget_grab_focus(given_up_ ? button_ : GTK_WIDGET(view_));
}

void PageKeeper::start(const std::string& first_uri) {
  if (!restarts_.any_ended()) {
    webkit_web_view_load_uri(view_, first_uri.c_str());
  } else if (restarts_.gives_up()) {
    std::fputs("the page is not loaded again until asked\n", stderr);
    give_up();
  } else {
    std::fputs("loading the page again\n", stderr);
    load_page_again();
  }
}

std::string PageKeeper::ends_after_lost_start() {
  (void)restarts_.load_again_after_end(PageRestarts::Clock::now());
  return restarts_.carried();
}

// The signal comes while the view is still taking its old process down; the new process is
// started from the main loop once that is done, never from inside the signal.
void PageKeeper::process_ended(WebKitWebProcessTerminationReason reason) {
  if (given_up_) return;
  // The view forgets the page's address once the end is handled; until then it holds the one the
  // page last gave itself, and with it the page's mark of a build being edited.
  if (const char* uri = webkit_web_view_get_uri(view_); uri && *uri) ended_uri_ = uri;
  if (answer_wait_) g_source_remove(std::exchange(answer_wait_, 0));
  // An end the user asked for by a reload is no sign of a page that cannot run, and each one is
  // a press of the user's, never a round the window goes by itself: it does not count toward
  // giving the page up.
  const bool asked = std::exchange(ending_unanswering_, false);
  const bool again = asked || restarts_.load_again_after_end(PageRestarts::Clock::now());
  std::fprintf(stderr, "the page's process %s; %s\n", ending(reason),
               again ? "loading the page again" : "the page is not loaded again until asked");
  if (!again) {
    give_up();
  } else if (!pending_load_) {
    pending_load_ = g_idle_add(load_again, this);
  }
}

gboolean PageKeeper::load_again(gpointer keeper) {
  auto& self = *static_cast<PageKeeper*>(keeper);
  self.pending_load_ = 0;
  self.load_page_again();
  return G_SOURCE_REMOVE;
}

void PageKeeper::load_page_again() {
  webkit_web_view_load_uri(view_, page_stopped_uri(again_uri_, ended_uri_).c_str());
}

// The view would keep the last picture of a page that answers nothing; the bar takes its place.
// Given up at the program's start, before the window shows all it holds, the view stays hidden.
void PageKeeper::give_up() {
  given_up_ = true;
  if (pending_load_) g_source_remove(std::exchange(pending_load_, 0));
  gtk_widget_set_no_show_all(GTK_WIDGET(view_), TRUE);
  gtk_widget_hide(GTK_WIDGET(view_));
  gtk_widget_show(bar_);
  take_focus();
}

void PageKeeper::reload(const std::string& reload_script) {
  if (try_again()) return;
  if (!webkit_web_view_get_is_web_process_responsive(view_)) {
    end_unanswering_page();
    return;
  }
  // A reload still waiting for its answer decides for this one too.
  if (answer_wait_) return;
  answer_wait_ = g_timeout_add_seconds(kReloadAnswerSeconds, reload_unanswered, this);
  webkit_web_view_evaluate_javascript(view_, reload_script.c_str(), gssize(reload_script.size()),
                                      nullptr, nullptr, going_, reload_answered,
                                      new ReloadAsked{this, ++reloads_});
}

// Whatever the answer (the script's value, or an error because the page went meanwhile), the page
// is no longer waited for.
void PageKeeper::reload_answered(GObject* view, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<ReloadAsked> asked(static_cast<ReloadAsked*>(data));
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  const bool keeper_gone = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  if (value) g_object_unref(value);
  g_clear_error(&error);
  if (keeper_gone) return;
  PageKeeper& self = *asked->keeper;
  if (asked->number == self.reloads_ && self.answer_wait_) {
    g_source_remove(std::exchange(self.answer_wait_, 0));
  }
}

gboolean PageKeeper::reload_unanswered(gpointer keeper) {
  auto& self = *static_cast<PageKeeper*>(keeper);
  self.answer_wait_ = 0;
  self.end_unanswering_page();
  return G_SOURCE_REMOVE;
}

// The view reports the end ("web-process-terminated"), and the page is loaded again from there.
void PageKeeper::end_unanswering_page() {
  std::fputs("the page does not answer; ending its process\n", stderr);
  ending_unanswering_ = true;
  webkit_web_view_terminate_web_process(view_);
}

bool PageKeeper::try_again() {
  if (!given_up_) return false;
  given_up_ = false;
  restarts_.forget();
  gtk_widget_hide(bar_);
  gtk_widget_set_no_show_all(GTK_WIDGET(view_), FALSE);
  gtk_widget_show(GTK_WIDGET(view_));
  take_focus();
  load_page_again();
  return true;
}

}  // namespace vaz
