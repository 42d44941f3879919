import { describe, expect, it } from 'vitest';
import { removal_point } from './focus_keeper';

// Just enough of a page for the keeper's search: a tree of nodes whose removals are recorded as
// the browser records them.
class FakeNode {
  parentNode: FakeNode | null = null;
  readonly children: FakeNode[] = [];
  constructor(readonly name: string, readonly root = false) {}
  get isConnected(): boolean {
    let at: FakeNode = this;
    while (at.parentNode) at = at.parentNode;
    return at.root;
  }
  get firstChild(): FakeNode | null {
    return this.children[0] ?? null;
  }
  get nextSibling(): FakeNode | null {
    const siblings = this.parentNode?.children ?? [];
    return siblings[siblings.indexOf(this) + 1] ?? null;
  }
  contains(other: FakeNode | null): boolean {
    for (let at = other; at; at = at.parentNode) if (at === this) return true;
    return false;
  }
  append(child: FakeNode): FakeNode {
    child.parentNode = this;
    this.children.push(child);
    return child;
  }
}

/** A record of the removal, with a count of every read the keeper makes of any record. */
function remove(child: FakeNode, reads: { n: number }): MutationRecord {
  const parent = child.parentNode!;
  const at = parent.children.indexOf(child);
  const record = {
    type: 'childList',
    target: parent,
    removedNodes: [child],
    addedNodes: [],
    previousSibling: parent.children[at - 1] ?? null,
    nextSibling: parent.children[at + 1] ?? null,
  };
  parent.children.splice(at, 1);
  child.parentNode = null;
  return new Proxy(record, {
    get(target, key) {
      reads.n++;
      return target[key as keyof typeof target];
    },
  }) as unknown as MutationRecord;
}

/** A list of `rows` rows, each with its × button, beside a control that stays. */
function list_of(rows: number) {
  const page = new FakeNode('page', true);
  const list = page.append(new FakeNode('list'));
  const after = page.append(new FakeNode('after'));
  const buttons = Array.from({ length: rows }, (_, i) => list.append(new FakeNode(`row ${i}`)).append(new FakeNode(`× ${i}`)));
  return { list, after, buttons };
}

describe('where a removed control was', () => {
  it('is found in one pass over the records, however many rows went in one change', () => {
    for (const rows of [500, 2000, 5000]) {
      const { list, buttons } = list_of(rows);
      const reads = { n: 0 };
      const rows_of = buttons.map((b) => b.parentNode!);
      // Removed from the first, as a list emptied row by row is; the first row's × had the focus.
      const records = rows_of.map((row) => remove(row, reads));
      const point = removal_point(records, buttons[0] as unknown as Node);
      expect(point?.parent).toBe(list);
      expect(point?.next).toBeNull();
      expect(reads.n, `${rows} rows`).toBeLessThan(8 * rows);
    }
  });

  it('is the gap before the first row that stays, also when rows on both sides of it went', () => {
    const cases = [
      { removed: [0, 1, 2], focused: 0, next: 'row 3' },
      { removed: [4, 3, 2], focused: 2, next: 'row 5' },
      { removed: [2, 3, 4, 5, 6, 7, 8, 9], focused: 5, next: null },
      { removed: [9, 5, 6, 7, 8], focused: 7, next: null },
    ];
    for (const { removed, focused, next } of cases) {
      const { list, buttons } = list_of(10);
      const rows_of = buttons.map((b) => b.parentNode!);
      const records = removed.map((i) => remove(rows_of[i]!, { n: 0 }));
      const point = removal_point(records, buttons[focused] as unknown as Node);
      expect(point?.parent, JSON.stringify(removed)).toBe(list);
      expect((point?.next as unknown as FakeNode | null)?.name ?? null, JSON.stringify(removed)).toBe(next);
    }
  });
});
