import { describe, expect, it } from 'vitest';
import { columns_fitting, grid_rows } from './grid_rows';

describe('grid rows', () => {
  it.each([
    [0, 1],
    [259, 1],
    [260, 1],
    [523, 1],
    [524, 2],
    [1052, 4],
  ])('cells of 260 px 4 px apart: %i px hold %i to a row', (width, want) => expect(columns_fitting(width, 260, 4)).toBe(want));

  it.each([
    [[], 3, []],
    [[1, 2, 3, 4, 5, 6, 7], 3, [[1, 2, 3], [4, 5, 6], [7]]],
    [[1, 2], 0, [[1], [2]]],
  ])('%j by %i a row', (cells, columns, want) => expect(grid_rows(cells, columns)).toEqual(want));
});
