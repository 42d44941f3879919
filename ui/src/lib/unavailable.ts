// A control out of use for now: a stepper at its limit, a button while its work runs, a list
// while it loads. A disabled control loses the focus (the browser drops it, and the focus keeper
// then moves it on to a neighbour, where the next press of a held key does the opposite: "−" after
// "+" at the top). So these controls are never disabled: they stay focusable, read as disabled
// (aria-disabled, styled as :disabled is) and ignore what would use them.

import type { Attachment } from 'svelte/attachments';

// Tab and Shift+Tab leave a control, Escape closes what holds it.
const leaves = (e: KeyboardEvent): boolean => e.key === 'Tab' || e.key === 'Escape';

// The keys that use a button: those typed without Ctrl, Alt or Meta, but for those that leave it
// and the function keys (the menu's F10). A list takes more, and which ones differs by browser
// (Alt+ArrowDown and F4 open it, and in the open list Enter changes it), so every key but those
// that leave it uses a list. A refused key is kept from the control only: the page's shortcuts
// and the menu still see it.
const uses_control = (el: HTMLElement, e: KeyboardEvent): boolean =>
  el.tagName === 'SELECT'
    ? !leaves(e)
    : !e.ctrlKey && !e.altKey && !e.metaKey && !leaves(e) && !/^F\d+$/.test(e.key);

function refuse(e: Event): void {
  e.preventDefault();
  e.stopImmediatePropagation();
}

function refuse_key(e: KeyboardEvent): void {
  if (uses_control(e.currentTarget as HTMLElement, e)) e.preventDefault();
}

// A press by the pointer would open a list or move the focus away from where the keyboard left it.
const refuse_press = (e: Event): void => e.preventDefault();

/**
 * `{@attach unavailable(off)}` on a button or select in place of `disabled={off}`: while `off`, the
 * control keeps the focus but does nothing.
 */
export function unavailable(off: boolean): Attachment<HTMLElement> {
  return (el) => {
    if (!off) return;
    el.setAttribute('aria-disabled', 'true');
    el.addEventListener('click', refuse, true);
    el.addEventListener('keydown', refuse_key, true);
    el.addEventListener('mousedown', refuse_press, true);
    return () => {
      el.removeAttribute('aria-disabled');
      el.removeEventListener('click', refuse, true);
      el.removeEventListener('keydown', refuse_key, true);
      el.removeEventListener('mousedown', refuse_press, true);
    };
  };
}
