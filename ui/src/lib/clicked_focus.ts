// Tab and Shift+Tab go on from the control clicked with the mouse, as they do in a browser. The
// desktop window's web view gives a clicked button the focus, but its next Tab or Shift+Tab starts
// from the node clicked: the text inside the button, before which the button itself comes, so
// Shift+Tab lands on the clicked button again, and Space presses it once more. A focus given anew
// starts them from the control. So one listener for the whole page gives the focus afresh to a
// clicked control (as well as to one that an engine left without it), once the press has been
// handled and before the click is, so a click that moves the focus on (a dialog opened, a row
// removed) still does. A select keeps the focus the engine gave it, since its list opened on the
// press, and so does a field typed into, whose caret the press placed and whose edit a blur would
// end (committing what is typed so far); a press the page refused (a control out of use keeps the
// focus where the keyboard left it) moves nothing.

import { can_take_focus } from './layers';

// The control a press on `target` is on: the nearest that Tab reaches.
function control_at(target: EventTarget | null): HTMLElement | null {
  for (let at = target instanceof Element ? target : null; at; at = at.parentElement) {
    if (can_take_focus(at)) return at;
  }
  return null;
}

// The inputs that are pressed rather than typed into.
const PRESSED_INPUTS = new Set(['button', 'submit', 'reset', 'checkbox', 'radio', 'range', 'color', 'file', 'image']);

// Whether the engine keeps `control` focused as it was: a list or a field typed into.
const keeps_its_focus = (control: HTMLElement): boolean =>
  control instanceof HTMLSelectElement ||
  control instanceof HTMLTextAreaElement ||
  control.isContentEditable ||
  (control instanceof HTMLInputElement && !PRESSED_INPUTS.has(control.type));

/** Starts Tab and Shift+Tab in `doc` from each control clicked; the result stops. */
export function focus_clicked_controls(doc: Document): () => void {
  const win = doc.defaultView;
  if (!win) return () => {};
  // The press of the click to come; read once the press has gone through the whole page.
  let press: MouseEvent | null = null;
  const pressed = (e: MouseEvent): void => {
    press = e;
  };
  const clicked = (e: MouseEvent): void => {
    const down = press;
    press = null;
    if (!down || down.defaultPrevented || down.button !== 0) return;
    const control = control_at(down.target);
    if (!control || keeps_its_focus(control)) return;
    if (!(e.target instanceof Node) || !control.contains(e.target)) return;
    if (doc.activeElement === control) control.blur();
    control.focus({ preventScroll: true });
  };
  win.addEventListener('mousedown', pressed, true);
  win.addEventListener('click', clicked, true);
  return () => {
    win.removeEventListener('mousedown', pressed, true);
    win.removeEventListener('click', clicked, true);
  };
}
