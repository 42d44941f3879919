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

/**
 * Where each row starts, in units of a row's height: row i spans [at(i), at(i + 1)). Rows of one
 * height start at their index; rows of known relative sizes (a group of n items) at the sum of the
 * sizes before them.
 */
export type Offsets = (i: number) => number;
export const uniform: Offsets = (i) => i;

/** The offsets of rows whose sizes are `sizes` (each at least a little above 0). */
export function sized_offsets(sizes: readonly number[]): Offsets {
  const at = new Float64Array(sizes.length + 1);
  for (let i = 0; i < sizes.length; ++i) at[i + 1] = at[i]! + Math.max(sizes[i]!, 0.01);
  return (i) => at[i]!;
}

// The last row that starts at or before `units`, and the first that starts at or after it.
function last_starting_by(offsets: Offsets, count: number, units: number): number {
  let lo = 0;
  let hi = count;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (offsets(mid) <= units) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}
function first_starting_from(offsets: Offsets, count: number, units: number): number {
  let lo = 0;
  let hi = count;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (offsets(mid) >= units) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

/** The rows [first, last) that cover `view` with the margin, for `count` rows of `unit` pixels a unit. */
export function window_range(
  count: number,
  view: View,
  unit: number,
  offsets: Offsets = uniform,
  margin = WINDOW_MARGIN_ROWS,
): { first: number; last: number } {
  const h = unit > 0 ? unit : 1;
  const full = offsets(count);
  const top = Math.min(Math.max(view.top / h, 0), full);
  const bottom = Math.min(Math.max(view.bottom / h, top), full);
  // A list wholly below or above the view still shows its first or last rows, for the keyboard.
  const first = Math.max(0, last_starting_by(offsets, count, top) - margin);
  const last = Math.min(count, first_starting_from(offsets, count, bottom) + margin);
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
