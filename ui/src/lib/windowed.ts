// Which rows of a long list are put in the page: those in view and a margin around them, plus the
// row that holds the focus wherever it is. The rest stand as gaps of the rows' measured height, so
// the list keeps its full height and scroll bar.

/** Rows put in the page beyond each edge of the view: Tab and Shift+Tab always find the next row. */
export const WINDOW_MARGIN_ROWS = 8;

/** The part of a list that is in its scrolling box's view, in pixels from the list's top. */
export interface View {
  top: number;
  bottom: number;
}

/** The rows [first, last) that cover `view` with the margin, for `count` rows of `row_height`. */
export function window_range(count: number, view: View, row_height: number, margin = WINDOW_MARGIN_ROWS): { first: number; last: number } {
  const h = row_height > 0 ? row_height : 1;
  const full = count * h;
  const top = Math.min(Math.max(view.top, 0), full);
  const bottom = Math.min(Math.max(view.bottom, top), full);
  const first = Math.max(0, Math.min(Math.floor(top / h), count) - margin);
  // A list wholly below or above the view still shows its first or last rows, for the keyboard.
  const last = Math.min(count, Math.ceil(bottom / h) + margin);
  return { first, last };
}

/** A run of rows left out (`gap` of them) or one row put in the page (`index`). */
export type Segment = { gap: number; at: number } | { index: number };

/**
 * The list as it is put in the page: the range's rows in order, the kept row (with one neighbour on
 * each side, so the keyboard goes on from it) where it falls outside, and gaps for the rest.
 */
export function segments(count: number, range: { first: number; last: number }, kept: number): Segment[] {
  const shown = new Set<number>();
  for (let i = range.first; i < range.last; ++i) shown.add(i);
  if (kept >= 0 && kept < count) for (let i = Math.max(0, kept - 1); i <= Math.min(count - 1, kept + 1); ++i) shown.add(i);
  const order = [...shown].sort((a, b) => a - b);
  const out: Segment[] = [];
  let next = 0;
  for (const index of order) {
    if (index > next) out.push({ gap: index - next, at: next });
    out.push({ index });
    next = index + 1;
  }
  if (count > next) out.push({ gap: count - next, at: next });
  return out;
}
