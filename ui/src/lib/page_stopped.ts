// The window loads its page again when the page's process ends, with a mark in the address that
// says so: the page starts afresh. Whether a build was being edited then is the page's own note in
// the view's session storage, which outlives the page's process (though not the program): the
// page says that build is gone only when there was one.

const PAGE_STOPPED_MARK = 'page_stopped';
const EDITING_NOTE = 'vaz.editing';

export const PAGE_STOPPED_MESSAGE = 'the page stopped and was loaded again';
export const BUILD_LOST_MESSAGE = `${PAGE_STOPPED_MESSAGE}; the build being edited is gone`;

type PageWindow = Pick<Window, 'location' | 'history' | 'sessionStorage'>;

/**
 * What the page says because it was loaded again after its process ended, or null when it was
 * not. The mark is taken off the address, so a later reload of the page is an ordinary one.
 */
export function take_page_stopped(win: PageWindow): string | null {
  const query = new URLSearchParams(win.location.search);
  if (!query.has(PAGE_STOPPED_MARK)) return null;
  query.delete(PAGE_STOPPED_MARK);
  const rest = query.toString();
  win.history.replaceState(win.history.state, '', `${win.location.pathname}${rest ? `?${rest}` : ''}${win.location.hash}`);
  return win.sessionStorage.getItem(EDITING_NOTE) === null ? PAGE_STOPPED_MESSAGE : BUILD_LOST_MESSAGE;
}

/** Notes whether a build is being edited: one the user changed, loaded, imported or rolled. */
export function note_editing(storage: Storage, editing: boolean): void {
  if (editing) storage.setItem(EDITING_NOTE, '1');
  else storage.removeItem(EDITING_NOTE);
}
