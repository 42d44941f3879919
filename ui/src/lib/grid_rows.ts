// A grid of many cells put in a windowed list a row at a time: as many cells to a row as fit the
// grid's width at their least width, as a grid that fills its rows with cells would place them.

/** How many cells at least `min` pixels wide, `gap` pixels apart, fit `width` pixels (at least one). */
export function columns_fitting(width: number, min: number, gap: number): number {
  return Math.max(1, Math.floor((width + gap) / (min + gap)));
}

/** `cells` in order, `columns` to a row (the last row holds the rest). */
export function grid_rows<T>(cells: readonly T[], columns: number): T[][] {
  const per_row = Math.max(1, Math.floor(columns));
  const rows: T[][] = [];
  for (let i = 0; i < cells.length; i += per_row) rows.push(cells.slice(i, i + per_row));
  return rows;
}
