// A control out of use for now: a stepper at its limit, a button while its work runs, a list
// while it loads. A disabled control loses the focus (the browser drops it, and the focus keeper
// then moves it on to a neighbour, where the next press of a held key does the opposite: "−" after
// "+" at the top). So these controls are never disabled: they stay focusable, read as disabled
// (aria-disabled, styled as :disabled is) and ignore what would use them.

import type { Attachment } from 'svelte/attachments';

// The keys that use a control: those typed without Ctrl, Alt or Meta, but for Tab and Shift+Tab
// (which leave it), Escape (which closes what holds it) and the function keys (the menu's F10).
const uses_control = (e: KeyboardEvent): boolean =>
  !e.ctrlKey && !e.altKey && !e.metaKey && e.key !== 'Tab' && e.key !== 'Escape' && !/^F\d+$/.test(e.key);

function refuse(e: Event): void {
  e.preventDefault();
  e.stopImmediatePropagation();
}

function refuse_key(e: KeyboardEvent): void {
  // Only the control's own use is refused: a shortcut of the page still reaches the page.
  if (uses_control(e)) e.preventDefault();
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
