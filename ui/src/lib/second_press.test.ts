import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SecondPress } from './second_press.svelte';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

type Step = ['down' | 'up', 'Enter' | 'Space', { repeat?: boolean }?] | ['blur'] | ['click'];

/**
 * A button under `control`, pressed as a browser presses it: Enter clicks on each keydown left
 * to run its course (a held Enter on each repeat), Space on its keyup, the mouse at once. Gives
 * what each click did.
 */
function press_button(steps: Step[]): string[] {
  const confirm = new SecondPress();
  const button = new EventTarget();
  const cleanup = confirm.control(button as unknown as HTMLElement);
  const did: string[] = [];
  const click = () => did.push(confirm.press() ? 'carried out' : 'armed');
  for (const [what, code, init] of steps) {
    if (what === 'click' || what === 'blur') {
      if (what === 'click') click();
      else button.dispatchEvent(new Event('blur'));
      continue;
    }
    const e = Object.assign(new Event(what === 'down' ? 'keydown' : 'keyup', { cancelable: true }), {
      code,
      key: code === 'Space' ? ' ' : code,
      repeat: init?.repeat ?? false,
    });
    button.dispatchEvent(e);
    if (!e.defaultPrevented && (what === 'down') === (code === 'Enter')) click();
  }
  if (cleanup) cleanup();
  return did;
}

describe('SecondPress: only a new press carries the action out', () => {
  const repeat = { repeat: true };
  const cases: [string, Step[], string[]][] = [
    ['Enter held past the key repeat', [['down', 'Enter'], ['down', 'Enter', repeat], ['down', 'Enter', repeat], ['up', 'Enter']], ['armed']],
    ['a repeat the platform does not mark', [['down', 'Enter'], ['down', 'Enter'], ['up', 'Enter']], ['armed']],
    ['Enter pressed again after it was let go', [['down', 'Enter'], ['up', 'Enter'], ['down', 'Enter'], ['up', 'Enter']], ['armed', 'carried out']],
    ['Space held, then pressed again', [['down', 'Space'], ['down', 'Space', repeat], ['up', 'Space'], ['down', 'Space'], ['up', 'Space']], ['armed', 'carried out']],
    ['a click while Enter is still held', [['down', 'Enter'], ['down', 'Enter', repeat], ['click']], ['armed', 'carried out']],
    // Its keyup went to another control: the next keydown is a new press.
    ['Enter held while the focus went away and back', [['down', 'Enter'], ['blur'], ['down', 'Enter']], ['armed', 'carried out']],
    ['two clicks', [['click'], ['click']], ['armed', 'carried out']],
  ];
  it.each(cases)('%s', (_, steps, want) => {
    expect(press_button(steps)).toEqual(want);
  });

  it('lets the repeats of a key that presses nothing through: a held Tab moves on', () => {
    const button = new EventTarget();
    new SecondPress().control(button as unknown as HTMLElement);
    const tab = () => Object.assign(new Event('keydown', { cancelable: true }), { code: 'Tab', key: 'Tab', repeat: true });
    const held = [tab(), tab()];
    for (const e of held) button.dispatchEvent(e);
    expect(held.map((e) => e.defaultPrevented)).toEqual([false, false]);
  });
});

describe('SecondPress: arming', () => {
  it('acts only on a second press within its time, and disarms when the time runs out', () => {
    const confirm = new SecondPress({ ms: 3000 });
    expect(confirm.press()).toBe(false);
    vi.advanceTimersByTime(2999);
    expect(confirm.press()).toBe(true);
    expect(confirm.armed).toBe(null);
    confirm.press();
    vi.advanceTimersByTime(3000);
    expect(confirm.armed).toBe(null);
    expect(confirm.press()).toBe(false);
    expect(confirm.press()).toBe(true);
  });

  it('arms another action in place of the armed one, and without a time waits for the next press', () => {
    const confirm = new SecondPress<string>({ same: (a, b) => a.toLowerCase() === b.toLowerCase() });
    confirm.press('/game/Bob_LO1.ini');
    expect(confirm.press('/game/Ann_LO1.ini')).toBe(false);
    vi.advanceTimersByTime(60_000);
    expect(confirm.armed).toBe('/game/Ann_LO1.ini');
    expect(confirm.press('/game/ann_lo1.INI')).toBe(true);
  });
});
