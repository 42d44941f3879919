import { describe, expect, it } from 'vitest';
import { BUILD_LOST_MESSAGE, mark_editing, PAGE_STOPPED_MESSAGE, take_page_stopped } from './page_stopped';

// A page at `address` whose history replaces its address as a browser does.
function page(address: string) {
  const url = new URL(address);
  const replaced: string[] = [];
  const win = {
    location: url,
    history: {
      state: null,
      replaceState: (_s: unknown, _t: string, to: string) => {
        replaced.push(to);
        url.href = new URL(to, url).href;
      },
    },
  } as unknown as Parameters<typeof take_page_stopped>[0];
  return { win, replaced };
}

describe('the mark of a page loaded again after its process ended', () => {
  it.each([
    ['a build being edited', 'vaz://app/index.html?page_stopped&editing', BUILD_LOST_MESSAGE, ['/index.html']],
    ['the marks among other parts', 'vaz://app/index.html?a=1&page_stopped&editing&b=2#x', BUILD_LOST_MESSAGE, ['/index.html?a=1&b=2#x']],
    // Lost at the program's start, or before anything was changed: there was no build to lose.
    ['nothing edited', 'vaz://app/index.html?page_stopped', PAGE_STOPPED_MESSAGE, ['/index.html']],
    // A plain reload of a page that was editing: the page starts afresh and marks itself again.
    ['no mark', 'http://127.0.0.1:5/?key=abc&editing', null, []],
  ])('%s', (_name, address, said, replaced) => {
    const p = page(address);
    expect(take_page_stopped(p.win)).toBe(said);
    expect(p.replaced).toEqual(replaced);
  });
});

describe('the mark of a build being edited', () => {
  it.each([
    ['marked, the key kept', 'http://127.0.0.1:5/?key=abc', [true], ['/?key=abc&editing']],
    ['marked once however often', 'vaz://app/index.html', [true, true], ['/index.html?editing']],
    ['unmarked, the rest kept', 'http://127.0.0.1:5/?key=abc#x', [true, false], ['/?key=abc&editing#x', '/?key=abc#x']],
    ['nothing to unmark', 'vaz://app/index.html', [false], []],
  ])('%s', (_name, address, marks, replaced) => {
    const p = page(address);
    for (const editing of marks) mark_editing(p.win, editing);
    expect(p.replaced).toEqual(replaced);
  });
});
