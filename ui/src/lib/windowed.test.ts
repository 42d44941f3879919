import { describe, expect, it } from 'vitest';
import { held_shift, RowHeights, segments, sized_offsets, window_range, WINDOW_MARGIN_ROWS as M } from './windowed';

describe('window_range', () => {
  const cases: [string, number, { top: number; bottom: number }, number, { first: number; last: number }][] = [
    ['the top of a long list', 10000, { top: 0, bottom: 400 }, 20, { first: 0, last: 20 + M }],
    ['the middle', 10000, { top: 2000, bottom: 2400 }, 20, { first: 100 - M, last: 120 + M }],
    ['scrolled to the end', 10000, { top: 199600, bottom: 200000 }, 20, { first: 9980 - M, last: 10000 }],
    ['below the view: its first rows', 10000, { top: -900, bottom: -100 }, 20, { first: 0, last: M }],
    ['above the view: its last rows', 10000, { top: 300000, bottom: 300400 }, 20, { first: 10000 - M, last: 10000 }],
    ['a short list: every row', 5, { top: 0, bottom: 800 }, 20, { first: 0, last: 5 }],
    ['no rows', 0, { top: 0, bottom: 800 }, 20, { first: 0, last: 0 }],
    ['no height known yet counts a pixel a row', 50, { top: 0, bottom: 10 }, 0, { first: 0, last: 10 + M }],
  ];
  it.each(cases)('%s', (_, count, view, h, want) => {
    expect(window_range(count, view, h)).toEqual(want);
  });

  it('rows of known sizes: a big group far down is found by the sizes before it', () => {
    // Groups of 1, 100 and 1 rows, then 97 of 1: the view at unit 50 falls in the group of 100.
    const sizes = [1, 100, ...Array.from({ length: 98 }, () => 1)];
    const at = sized_offsets(sizes);
    expect(at(2)).toBe(101);
    expect(window_range(100, { top: 50 * 10, bottom: 60 * 10 }, 10, at, 0)).toEqual({ first: 1, last: 2 });
    expect(window_range(100, { top: 150 * 10, bottom: 160 * 10 }, 10, at, 2)).toEqual({ first: 49, last: 63 });
    expect(window_range(100, { top: 196 * 10, bottom: 10000 }, 10, at, 0)).toEqual({ first: 97, last: 100 });
  });

  it('stays bounded by the view, whatever the list holds', () => {
    const { first, last } = window_range(1_000_000, { top: 5_000_000, bottom: 5_000_820 }, 28);
    expect(last - first).toBeLessThanOrEqual(Math.ceil(820 / 28) + 1 + 2 * M);
  });
});

describe('segments', () => {
  it('gaps stand for the rows left out, in order, and add up to the list', () => {
    const parts = segments(100, { first: 40, last: 50 }, -1);
    expect(parts.slice(0, 2)).toEqual([{ index: 0 }, { gap: 39, at: 1 }]);
    expect(parts.slice(2, 12)).toEqual(Array.from({ length: 10 }, (_, i) => ({ index: 40 + i })));
    expect(parts.slice(12)).toEqual([{ gap: 49, at: 50 }, { index: 99 }]);
    const total = parts.reduce((n, p) => n + ('gap' in p ? p.gap : 1), 0);
    expect(total).toBe(100);
  });

  it('keeps the focused row and its neighbours in the page far from the view', () => {
    expect(segments(100, { first: 40, last: 42 }, 5)).toEqual([
      { index: 0 },
      { gap: 3, at: 1 },
      { index: 4 },
      { index: 5 },
      { index: 6 },
      { gap: 33, at: 7 },
      { index: 40 },
      { index: 41 },
      { gap: 57, at: 42 },
      { index: 99 },
    ]);
  });

  it('a kept row inside the range, at an end of the list, or gone adds nothing; the ends are always in', () => {
    expect(segments(3, { first: 0, last: 3 }, 1)).toEqual([{ index: 0 }, { index: 1 }, { index: 2 }]);
    expect(segments(10, { first: 0, last: 2 }, 9)).toEqual([{ index: 0 }, { index: 1 }, { gap: 6, at: 2 }, { index: 8 }, { index: 9 }]);
    expect(segments(10, { first: 0, last: 2 }, 12)).toEqual([{ index: 0 }, { index: 1 }, { gap: 7, at: 2 }, { index: 9 }]);
    expect(segments(1, { first: 0, last: 0 }, -1)).toEqual([{ index: 0 }]);
    expect(segments(0, { first: 0, last: 0 }, -1)).toEqual([]);
  });
});

describe('held_shift', () => {
  // Ten rows of 20 px, then the same rows measured otherwise.
  const before = sized_offsets(Array.from({ length: 10 }, () => 20));
  const cases: [string, number[], number, number][] = [
    ['rows above the view grew: the view follows them', [30, 30, 30, 20, 20, 20, 20, 20, 20, 20], 70, 30],
    ['rows below the view changed: nothing moves', [20, 20, 20, 20, 50, 50, 50, 50, 50, 50], 70, 0],
    ['the row at the top changed: its top stays where it was', [20, 20, 20, 60, 20, 20, 20, 20, 20, 20], 70, 0],
    ['the row at the top shrank past the view top: its foot comes to the top', [20, 20, 20, 5, 20, 20, 20, 20, 20, 20], 70, -5],
    ['every row at a new width', Array.from({ length: 10 }, () => 35), 110, 75],
    ['the list starts in view', Array.from({ length: 10 }, () => 35), 0, 0],
    ['the list is wholly above the view', Array.from({ length: 10 }, () => 35), 250, 0],
  ];
  it.each(cases)('%s', (_, heights, top, want) => {
    expect(held_shift(before, sized_offsets(heights), 10, top)).toBeCloseTo(want, 6);
  });
});

describe('RowHeights', () => {
  const key = (n: number) => n;
  const one = () => 1;
  const starts = (h: RowHeights<number>, items: number[]) => {
    const at = h.offsets(items, key, one, 28);
    return items.map((_, i) => at(i)).concat(at(items.length));
  };

  it('measured rows keep their heights, the rest take the measured mean, and a new width forgets them', () => {
    const h = new RowHeights<number>();
    const items = [0, 1, 2, 3, 4];
    expect(starts(h, items)).toEqual([0, 28, 56, 84, 112, 140]);
    expect(h.at_width(800)).toBe(false);
    expect([h.note(1, 30), h.note(2, 50), h.estimate()]).toEqual([true, true, true]);
    expect(starts(h, items)).toEqual([0, 40, 70, 120, 160, 200]);
    expect(h.note(1, 30.01)).toBe(false);
    // A hidden list has no width: what it knew holds.
    expect(h.at_width(0)).toBe(false);
    expect(starts(h, items)[5]).toBe(200);
    // At half the width rows are taller; what was measured at the other width no longer counts.
    expect(h.at_width(400)).toBe(true);
    expect([h.note(3, 70), h.estimate()]).toEqual([true, true]);
    expect(starts(h, items)).toEqual([0, 70, 140, 210, 280, 350]);
  });

  it('the estimate moves only once the mean has drifted', () => {
    const h = new RowHeights<number>();
    h.note(0, 35);
    expect(h.estimate()).toBe(true);
    h.note(1, 35.4);
    expect(h.estimate()).toBe(false);
    expect(starts(h, [0, 1, 2])).toEqual([0, 35, 70.4, 105.4]);
    h.note(2, 40);
    expect(h.estimate()).toBe(true);
  });

  it('rows of sizes: the estimate is per unit of size', () => {
    const h = new RowHeights<string>();
    h.note('a', 120, 3);
    h.estimate();
    const groups = [{ id: 'a', n: 3 }, { id: 'b', n: 5 }, { id: 'c', n: 1 }];
    const at = h.offsets(groups, (g) => g.id, (g) => g.n, 28);
    expect([at(1), at(2), at(3)]).toEqual([120, 320, 360]);
  });
});
