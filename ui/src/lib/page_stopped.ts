// The window loads its page again when the page's process ends, with a mark in the address that
// says so: the page starts afresh. While a build is being edited the page marks its own address
// (the window keeps nothing of the page, and the page stores nothing), and the window carries that
// mark into the address it loads again: the page says that build is gone only when there was one.

const PAGE_STOPPED_MARK = 'page_stopped';
const EDITING_MARK = 'editing';

export const PAGE_STOPPED_MESSAGE = 'the page stopped and was loaded again';
export const BUILD_LOST_MESSAGE = `${PAGE_STOPPED_MESSAGE}; the build being edited is gone`;

type PageWindow = Pick<Window, 'location' | 'history'>;

/**
 * What the page says because it was loaded again after its process ended, or null when it was
 * not. Both marks are taken off the address, so a later reload of the page is an ordinary one.
 */
export function take_page_stopped(win: PageWindow): string | null {
  const query = new URLSearchParams(win.location.search);
  if (!query.has(PAGE_STOPPED_MARK)) return null;
  remark(win, [PAGE_STOPPED_MARK, EDITING_MARK], []);
  return query.has(EDITING_MARK) ? BUILD_LOST_MESSAGE : PAGE_STOPPED_MESSAGE;
}

/** Marks whether a build is being edited: one the user changed, loaded, imported or rolled. */
export function mark_editing(win: PageWindow, editing: boolean): void {
  remark(win, [EDITING_MARK], editing ? [EDITING_MARK] : []);
}

/** Replaces the address with its query's `off` marks taken off and `on` put on, the rest as it was. */
function remark(win: PageWindow, off: string[], on: string[]): void {
  const { pathname, search, hash } = win.location;
  const kept = search
    .slice(1)
    .split('&')
    .filter((part) => part !== '' && !off.some((mark) => part === mark || part.startsWith(`${mark}=`)));
  const query = [...kept, ...on].join('&');
  const to = `${pathname}${query ? `?${query}` : ''}${hash}`;
  if (to !== `${pathname}${search}${hash}`) win.history.replaceState(win.history.state, '', to);
}
