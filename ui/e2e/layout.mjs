// What the layout scenarios check on the drawn page: a message shown whole inside the window, and
// each control being itself at the centre of its box, where a click lands.

import assert from 'node:assert/strict';

/** Everything a user clicks or types into. */
export const CONTROLS = 'button, select, input, textarea, a[href], [role="tab"]';

/**
 * How the element `selector` names shows its text: its box, and every place on the way up where
 * the text is cut (a box narrower than what it holds, an ellipsis, or a box that hides its
 * overflow and does not reach around the text). A box of fixed position leaves the boxes above it.
 */
export function shown(page, selector) {
  return page.locator(selector).evaluate((el) => {
    const r = el.getBoundingClientRect();
    const cuts = [];
    let escaped = false;
    for (let at = el; at && at !== document.body; at = at.parentElement) {
      const css = getComputedStyle(at);
      const name = `${at.tagName.toLowerCase()}.${[...at.classList].join('.')}`;
      if (at.scrollWidth > at.clientWidth) cuts.push(`${name}: ${at.scrollWidth} wide in ${at.clientWidth}`);
      if (css.textOverflow === 'ellipsis' && css.overflow !== 'visible') cuts.push(`${name}: ellipsis`);
      if (at !== el && !escaped && css.overflow !== 'visible') {
        const p = at.getBoundingClientRect();
        if (r.left < p.left || r.right > p.right || r.top < p.top || r.bottom > p.bottom) cuts.push(`${name}: hides part of it`);
      }
      if (css.position === 'fixed') escaped = true;
    }
    return { text: el.textContent, left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, cuts };
  });
}

/** The message is all there, drawn inside the window and cut nowhere. */
export function assert_whole(seen, want, what, window) {
  assert.equal(seen.text, want, `${what}: the whole message`);
  assert.ok(seen.width > 0, `${what}: drawn`);
  assert.ok(seen.left >= 0 && seen.right <= window.width, `${what}: inside the window across (${seen.left}..${seen.right})`);
  assert.ok(seen.top >= 0 && seen.bottom <= window.height, `${what}: inside the window down (${seen.top}..${seen.bottom})`);
  assert.deepEqual(seen.cuts, [], `${what}: not cut`);
}

/**
 * Every shown control inside `scope` (and every element `also` names there) whose centre, as far as
 * it is in view, is something else: the element a click at its centre would reach instead.
 * Returns how many were looked at and the covered ones.
 */
export function covered(page, scope, also = []) {
  return page.evaluate(
    ([scope, selector]) => {
      const label = (el) =>
        el ? `${el.tagName.toLowerCase()}${[...el.classList].map((c) => `.${c}`).join('')} "${(el.textContent ?? '').trim().slice(0, 40)}"` : 'nothing';
      // Whether a box that hides its overflow cuts the point off (a fixed box leaves those above it).
      const cut_off = (el, x, y) => {
        for (let at = el; at.parentElement; at = at.parentElement) {
          if (getComputedStyle(at).position === 'fixed') return false;
          const up = at.parentElement;
          if (getComputedStyle(up).overflow === 'visible') continue;
          const r = up.getBoundingClientRect();
          if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return true;
        }
        return false;
      };
      let looked = 0;
      const hidden = [];
      for (const root of document.querySelectorAll(scope)) {
        for (const el of root.querySelectorAll(selector)) {
          const r = el.getBoundingClientRect();
          if (r.width === 0 || r.height === 0 || !el.checkVisibility({ visibilityProperty: true })) continue;
          const x = r.left + r.width / 2;
          const y = r.top + r.height / 2;
          if (x < 0 || y < 0 || x >= innerWidth || y >= innerHeight || cut_off(el, x, y)) continue;
          looked++;
          const hit = document.elementFromPoint(x, y);
          if (hit !== el && !el.contains(hit)) hidden.push(`${label(el)} at (${Math.round(x)}, ${Math.round(y)}) is under ${label(hit)}`);
        }
      }
      return { looked, hidden };
    },
    [scope, [CONTROLS, ...also].join(', ')],
  );
}

/** Nothing in `scope` is covered at its centre; `at_least` keeps the check from passing on an empty page. */
export async function assert_uncovered(page, scope, { also = [], at_least = 1, what = scope } = {}) {
  const seen = await covered(page, scope, also);
  assert.ok(seen.looked >= at_least, `${what}: ${seen.looked} controls looked at, expected ${at_least} or more`);
  assert.deepEqual(seen.hidden, [], `${what}: every control is itself at its centre`);
}

/** The boxes of the elements `locator` finds, to compare before and after. */
export const boxes = (locator) => locator.evaluateAll((els) => els.map((e) => JSON.stringify(e.getBoundingClientRect())));

/** A long path under `root`: folders of 40 characters down to about `length` characters. */
export function long_path(root, length, file) {
  let path = root;
  for (let i = 0; path.length + file.length + 1 < length; i++) path += `/${`folder-${i}-`.padEnd(40, 'x')}`;
  return `${path}/${file}`;
}
