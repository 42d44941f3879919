// The window loads its page again when the page's process ends, with a mark in the address that
// says so: the page starts afresh, and the build that was being edited is gone.

const PAGE_STOPPED_MARK = 'page_stopped';

export const PAGE_STOPPED_MESSAGE = 'the page stopped and was loaded again; the build being edited is gone';

/**
 * Whether this page was loaded again after its process ended. The mark is taken off the address,
 * so a later reload of the page is an ordinary one.
 */
export function take_page_stopped(win: Pick<Window, 'location' | 'history'>): boolean {
  const query = new URLSearchParams(win.location.search);
  if (!query.has(PAGE_STOPPED_MARK)) return false;
  query.delete(PAGE_STOPPED_MARK);
  const rest = query.toString();
  win.history.replaceState(win.history.state, '', `${win.location.pathname}${rest ? `?${rest}` : ''}${win.location.hash}`);
  return true;
}
