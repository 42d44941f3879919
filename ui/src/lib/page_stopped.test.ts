import { describe, expect, it } from 'vitest';
import { BUILD_LOST_MESSAGE, note_editing, PAGE_STOPPED_MESSAGE, take_page_stopped } from './page_stopped';

function storage(): Storage {
  const items = new Map<string, string>();
  return {
    getItem: (k: string) => items.get(k) ?? null,
    setItem: (k: string, v: string) => void items.set(k, v),
    removeItem: (k: string) => void items.delete(k),
  } as Storage;
}

function page(address: string, notes: boolean[] = []) {
  const url = new URL(address);
  const replaced: string[] = [];
  const sessionStorage = storage();
  for (const editing of notes) note_editing(sessionStorage, editing);
  const win = {
    location: { search: url.search, pathname: url.pathname, hash: url.hash },
    history: { state: null, replaceState: (_s: unknown, _t: string, to: string) => replaced.push(to) },
    sessionStorage,
  } as unknown as Parameters<typeof take_page_stopped>[0];
  return { win, replaced };
}

describe('the mark of a page loaded again after its process ended', () => {
  it.each([
    ['the mark alone', 'vaz://app/index.html?page_stopped', [true], BUILD_LOST_MESSAGE, ['/index.html']],
    ['the mark among other parts', 'vaz://app/index.html?a=1&page_stopped&b=2#x', [true], BUILD_LOST_MESSAGE, ['/index.html?a=1&b=2#x']],
    // Lost at the program's start, or before anything was changed: there was no build to lose.
    ['the mark, nothing edited', 'vaz://app/index.html?page_stopped', [], PAGE_STOPPED_MESSAGE, ['/index.html']],
    ['the mark, the edited build replaced by a new one', 'vaz://app/index.html?page_stopped', [true, false], PAGE_STOPPED_MESSAGE, ['/index.html']],
    ['no mark', 'vaz://app/index.html?key=abc', [true], null, []],
  ])('%s', (_name, address, notes, said, replaced) => {
    const p = page(address, notes);
    expect(take_page_stopped(p.win)).toBe(said);
    expect(p.replaced).toEqual(replaced);
  });
});
