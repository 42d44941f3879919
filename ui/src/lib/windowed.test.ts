import { describe, expect, it } from 'vitest';
import { segments, sized_offsets, window_range, WINDOW_MARGIN_ROWS as M } from './windowed';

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
    expect(parts[0]).toEqual({ gap: 40, at: 0 });
    expect(parts.slice(1, 11)).toEqual(Array.from({ length: 10 }, (_, i) => ({ index: 40 + i })));
    expect(parts[11]).toEqual({ gap: 50, at: 50 });
    const total = parts.reduce((n, p) => n + ('gap' in p ? p.gap : 1), 0);
    expect(total).toBe(100);
  });

  it('keeps the focused row and its neighbours in the page far from the view', () => {
    expect(segments(100, { first: 40, last: 42 }, 5)).toEqual([
      { gap: 4, at: 0 },
      { index: 4 },
      { index: 5 },
      { index: 6 },
      { gap: 33, at: 7 },
      { index: 40 },
      { index: 41 },
      { gap: 58, at: 42 },
    ]);
  });

  it('a kept row inside the range, at an end of the list, or gone adds nothing', () => {
    expect(segments(3, { first: 0, last: 3 }, 1)).toEqual([{ index: 0 }, { index: 1 }, { index: 2 }]);
    expect(segments(10, { first: 0, last: 2 }, 9)).toEqual([{ index: 0 }, { index: 1 }, { gap: 6, at: 2 }, { index: 8 }, { index: 9 }]);
    expect(segments(10, { first: 0, last: 2 }, 12)).toEqual([{ index: 0 }, { index: 1 }, { gap: 8, at: 2 }]);
  });
});
