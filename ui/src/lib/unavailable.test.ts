import { describe, expect, it } from 'vitest';
import { unavailable } from './unavailable';

/** Whether a control out of use refuses the key: its keydown's default is prevented. */
function refused(tag: 'BUTTON' | 'SELECT', key: string, mods: { altKey?: boolean; ctrlKey?: boolean; shiftKey?: boolean } = {}) {
  const control = Object.assign(new EventTarget(), { tagName: tag, setAttribute() {}, removeAttribute() {} });
  const cleanup = unavailable(true)(control as unknown as HTMLElement);
  const e = Object.assign(new Event('keydown', { cancelable: true }), { key, altKey: false, ctrlKey: false, metaKey: false, shiftKey: false, ...mods });
  control.dispatchEvent(e);
  if (cleanup) cleanup();
  return e.defaultPrevented;
}

describe('unavailable: the keys a control out of use refuses', () => {
  const cases: ['BUTTON' | 'SELECT', string, Parameters<typeof refused>[2], boolean][] = [
    ['BUTTON', 'Enter', {}, true],
    ['BUTTON', ' ', {}, true],
    ['BUTTON', 'Tab', { shiftKey: true }, false],
    ['BUTTON', 'F10', {}, false],
    ['BUTTON', 's', { ctrlKey: true }, false],
    // A list opens on these, and changes on its arrows and letters: it refuses every key that
    // does not leave it.
    ['SELECT', 'ArrowDown', { altKey: true }, true],
    ['SELECT', 'F4', {}, true],
    ['SELECT', 'ArrowDown', { ctrlKey: true }, true],
    ['SELECT', 'b', {}, true],
    ['SELECT', ' ', {}, true],
    ['SELECT', 'Tab', {}, false],
    ['SELECT', 'Escape', {}, false],
  ];
  it.each(cases)('%s %s %o: refused %s', (tag, key, mods, want) => {
    expect(refused(tag, key, mods)).toBe(want);
  });
});
