// The wheel scrolls the page, never a number. Over a focused number field a browser turns each
// notch of the wheel into a step of the number and leaves the pane where it is, so a player
// scrolling past the field changes the build without seeing it. Here a wheel over a number field
// scrolls the box under it, as it would anywhere else in the page, and the number changes only by
// the keyboard, by typing or by the field's own step buttons.

/** Pixels a wheel reporting lines moves by a line. */
const LINE_PX = 40;

type Axis = 'x' | 'y';

function can_move(el: Element, axis: Axis, delta: number, root: Element | null): boolean {
  const overflow = getComputedStyle(el)[axis === 'y' ? 'overflowY' : 'overflowX'];
  if (el !== root && !/(auto|scroll|overlay)/.test(overflow)) return false;
  const [at, view, full] =
    axis === 'y' ? [el.scrollTop, el.clientHeight, el.scrollHeight] : [el.scrollLeft, el.clientWidth, el.scrollWidth];
  return delta > 0 ? at + view < full - 1 : at > 0;
}

// The nearest box around `field` that can still scroll by `delta` along `axis`, as the browser
// hands the wheel on from a box at its end to the one around it.
function scroller_for(field: Element, axis: Axis, delta: number): Element | null {
  const root = field.ownerDocument.scrollingElement;
  for (let at = field.parentElement; at; at = at.parentElement) if (can_move(at, axis, delta, root)) return at;
  return null;
}

function pixels(e: WheelEvent, page: number): { x: number; y: number } {
  const unit = e.deltaMode === WheelEvent.DOM_DELTA_LINE ? LINE_PX : e.deltaMode === WheelEvent.DOM_DELTA_PAGE ? page : 1;
  return { x: e.deltaX * unit, y: e.deltaY * unit };
}

function on_wheel(e: WheelEvent): void {
  const field = e.currentTarget as HTMLInputElement;
  e.preventDefault();
  // Ctrl with the wheel would zoom elsewhere, not scroll; over the field it steps the number too.
  if (e.ctrlKey) return;
  const { x, y } = pixels(e, field.ownerDocument.documentElement.clientHeight);
  if (y) scroller_for(field, 'y', y)?.scrollBy({ top: y });
  if (x) scroller_for(field, 'x', x)?.scrollBy({ left: x });
}

const is_number_field = (t: EventTarget | null): t is HTMLInputElement => t instanceof HTMLInputElement && t.type === 'number';

/** Makes the wheel over every number field of `doc` scroll; answers the undoing. */
export function wheel_scrolls_numbers(doc: Document): () => void {
  // A browser steps only the focused field, so only the focused field holds a listener; it is not
  // passive, since only a listener that may cancel the wheel keeps the number from changing, and
  // the page's other wheel scrolling need not wait on one.
  const took = (e: FocusEvent) => {
    if (is_number_field(e.target)) e.target.addEventListener('wheel', on_wheel, { passive: false });
  };
  const left = (e: FocusEvent) => {
    if (is_number_field(e.target)) e.target.removeEventListener('wheel', on_wheel);
  };
  doc.addEventListener('focusin', took);
  doc.addEventListener('focusout', left);
  return () => {
    doc.removeEventListener('focusin', took);
    doc.removeEventListener('focusout', left);
  };
}
