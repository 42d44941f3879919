// Which rows of a long list are put in the page: those in view and a margin around them, its first
// and last rows, and the row that holds the focus wherever it is. The rest stand as gaps of the
// rows' heights, measured where they were shown and estimated from those elsewhere, so the list
// keeps its full height and scroll bar.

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
export function sized_offsets(sizes: ArrayLike<number>): Offsets {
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
 * The list as it is put in the page: the range's rows in order, the first and the last row (so Tab
 * from a control above the list and Shift+Tab from one below it enter the list at its end, wherever
 * the view is), the kept row (with one neighbour on each side, so the keyboard goes on from it)
 * where it falls outside, and gaps for the rest.
 */
export function segments(count: number, range: { first: number; last: number }, kept: number): Segment[] {
  const shown = new Set<number>();
  if (count > 0) shown.add(0).add(count - 1);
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

/**
 * How far the view must move so that the row at its top stays where it is on the screen when the
 * rows' offsets change from `before` to `after` (rows above it measured, or all of them at a new
 * width): that row's top comes back to where it was, as far above the view's top as before (at
 * most its new height). A change inside that row (a group's items) moves nothing. Nothing moves
 * while the list starts in view or lies wholly above it.
 */
export function held_shift(before: Offsets, after: Offsets, count: number, top: number): number {
  if (top <= 0 || top >= before(count)) return 0;
  const row = last_starting_by(before, count, top);
  const within = Math.min(top - before(row), after(row + 1) - after(row));
  return after(row) + within - top;
}

// Heights closer than this are the same: layout works in fractions of a pixel.
const HEIGHT_NOISE_PX = 0.05;
// The estimate for rows not measured is taken again once the measured rows' mean has moved this
// share away from it, so it does not move the whole list at each new row.
const ESTIMATE_DRIFT = 0.01;

/**
 * What a list knows of its rows' heights at its current width: each row it measured, by key, and
 * for the rest an estimate per unit of size taken from those. A new width forgets them all, since
 * rows wrap otherwise at another width (a zoom, a window or pane resized).
 */
export class RowHeights<K> {
  #width = 0;
  #rows = new Map<K, { height: number; size: number }>();
  #height_sum = 0;
  #size_sum = 0;
  #unit = 0;

  /** Takes the list's width (0 while it is hidden, which keeps what is known); true when it forgot. */
  at_width(width: number): boolean {
    if (width <= 0 || Math.abs(width - this.#width) < 0.5) return false;
    this.#width = width;
    const knew = this.#rows.size > 0;
    this.#rows.clear();
    this.#height_sum = 0;
    this.#size_sum = 0;
    this.#unit = 0;
    return knew;
  }

  /** Notes a row's measured height and its size in units; true when that is news. */
  note(key: K, height: number, size = 1): boolean {
    const was = this.#rows.get(key);
    if (was && Math.abs(was.height - height) < HEIGHT_NOISE_PX && was.size === size) return false;
    this.#height_sum += height - (was?.height ?? 0);
    this.#size_sum += size - (was?.size ?? 0);
    this.#rows.set(key, { height, size });
    return true;
  }

  /** Takes the estimate again when the measured rows' mean has drifted from it; true when it moved. */
  estimate(): boolean {
    if (this.#size_sum <= 0) return false;
    const mean = this.#height_sum / this.#size_sum;
    if (this.#unit > 0 && Math.abs(mean - this.#unit) <= this.#unit * ESTIMATE_DRIFT) return false;
    this.#unit = mean;
    return true;
  }

  /**
   * Where each of `items` starts, in pixels: a measured row at its height, any other at the estimate
   * times its size (`fallback` pixels a unit before any row was measured).
   */
  offsets<T>(items: readonly T[], key: (item: T, index: number) => K, size: (item: T) => number, fallback: number): Offsets {
    const unit = this.#unit > 0 ? this.#unit : fallback;
    const heights = new Float64Array(items.length);
    for (let i = 0; i < items.length; ++i) {
      const item = items[i]!;
      heights[i] = this.#rows.get(key(item, i))?.height ?? size(item) * unit;
    }
    return sized_offsets(heights);
  }
}
