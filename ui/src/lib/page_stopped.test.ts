import { describe, expect, it } from 'vitest';
import { take_page_stopped } from './page_stopped';

function page(address: string) {
  const url = new URL(address);
  const replaced: string[] = [];
  const win = {
    location: { search: url.search, pathname: url.pathname, hash: url.hash },
    history: { state: null, replaceState: (_s: unknown, _t: string, to: string) => replaced.push(to) },
  } as unknown as Pick<Window, 'location' | 'history'>;
  return { win, replaced };
}

describe('the mark of a page loaded again after its process ended', () => {
  it.each([
    ['the mark alone', 'vaz://app/index.html?page_stopped', true, ['/index.html']],
    ['the mark among other parts', 'vaz://app/index.html?a=1&page_stopped&b=2#x', true, ['/index.html?a=1&b=2#x']],
    ['no mark', 'vaz://app/index.html?key=abc', false, []],
  ])('%s', (_name, address, stopped, replaced) => {
    const p = page(address);
    expect(take_page_stopped(p.win)).toBe(stopped);
    expect(p.replaced).toEqual(replaced);
  });
});
