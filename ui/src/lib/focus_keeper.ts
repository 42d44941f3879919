// The focus never falls to the page's body: when the control that holds it goes away (its row
// removed, its × gone with the item, the control disabled or hidden), the focus goes to the
// nearest control that stays. A control only out of use for now is never disabled (unavailable.ts),
// so it keeps the focus. One keeper watches the whole page, so every tab and widget is covered
// without code of its own; a component that knows a better place (a closed layer's opener, a
// closed message's previous control) moves the focus there first, and the keeper then has nothing
// to do. A dialog opened while no control had the focus leaves it on none, where the user had it.

import { can_take_focus, FOCUS_LET_GO, focusable_in } from './layers';

/** Where a removal took place: the parent that stays and the node that now follows the gap. */
export interface Point {
  parent: Node;
  next: Node | null;
}

/** One removal of a node: its record, and that record's place in the batch. */
interface Removal {
  record: MutationRecord;
  order: number;
}

/**
 * Each node taken out of a parent in one batch of records, with its removals in order. Built once
 * per batch, so finding where a node went costs the depth of the page, not the batch's length: a
 * list of thousands of rows removed at once is one pass.
 */
type Removals = Map<Node, Removal[]>;

function removals_in(records: readonly MutationRecord[]): Removals {
  const removals: Removals = new Map();
  records.forEach((record, order) => {
    if (record.type !== 'childList') return;
    for (const node of record.removedNodes) {
      const list = removals.get(node);
      if (list) list.push({ record, order });
      else removals.set(node, [{ record, order }]);
    }
  });
  return removals;
}

// The last record that took out the node or a node that holds it now.
function last_removal_holding(removals: Removals, node: Node): MutationRecord | null {
  let last: Removal | undefined;
  for (let at: Node | null = node; at; at = at.parentNode) {
    const removal = removals.get(at)?.at(-1);
    if (removal && (!last || removal.order > last.order)) last = removal;
  }
  return last?.record ?? null;
}

// A node moved within its list and then removed, in one batch, is in a record of each: its place
// is the one its last removal left, and each record is followed once, so no order of moves can
// keep the search going round.

// The record that took the node (or a subtree holding it) out of a parent that is still there.
function removal_of(removals: Removals, node: Node): MutationRecord | null {
  const seen = new Set<MutationRecord>();
  for (let at: Node | null = node; at; ) {
    const record = last_removal_holding(removals, at);
    if (!record || seen.has(record)) return null;
    if (record.target.isConnected) return record;
    seen.add(record);
    at = record.target;
  }
  return null;
}

// A sibling recorded beside the removed node may have gone in the same batch: follow the records
// of its own last removal from the same parent until one that stays.
function staying_sibling(removals: Removals, parent: Node, from: Node | null, side: 'nextSibling' | 'previousSibling'): Node | null | undefined {
  const seen = new Set<MutationRecord>();
  for (let n = from; n; ) {
    if (n.parentNode === parent) return n;
    const record = removals.get(n)?.findLast((r) => r.record.target === parent)?.record;
    if (!record || seen.has(record)) return undefined;
    seen.add(record);
    n = record[side];
  }
  return null;
}

/** Where `lost` was taken out in the batch `records`: the parent that stays and what follows the gap. */
export function removal_point(records: readonly MutationRecord[], lost: Node): Point | null {
  const removals = removals_in(records);
  const record = removal_of(removals, lost);
  if (!record) return null;
  const parent = record.target;
  const next = staying_sibling(removals, parent, record.nextSibling, 'nextSibling');
  if (next !== undefined) return { parent, next };
  const previous = staying_sibling(removals, parent, record.previousSibling, 'previousSibling');
  return { parent, next: previous ? previous.nextSibling : parent.firstChild };
}

function follows(point: Point, el: Element): boolean {
  const { parent, next } = point;
  if (next) return next === el || next.contains(el) || !!(next.compareDocumentPosition(el) & Node.DOCUMENT_POSITION_FOLLOWING);
  return !parent.contains(el) && !!(parent.compareDocumentPosition(el) & Node.DOCUMENT_POSITION_FOLLOWING);
}

// Controls of one kind (the × of every row, each set's Delete) share their tag, class and title.
const same_kind = (a: Element, b: Element): boolean =>
  a.tagName === b.tagName && a.getAttribute('class') === b.getAttribute('class') && a.getAttribute('title') === b.getAttribute('title');

// The child of `box` that holds `el`: the row (or group) the candidate belongs to.
function child_holding(box: Node, el: Element): Node {
  let at: Node = el;
  while (at.parentNode && at.parentNode !== box) at = at.parentNode;
  return at;
}

// Within the row that holds the chosen control, a control of the lost one's kind is preferred: after
// a row's × the next row's ×, so a keyboard user can go on removing.
function of_kind(box: Element, chosen: HTMLElement, lost: Element, list: readonly HTMLElement[], last: boolean): HTMLElement {
  const row = child_holding(box, chosen);
  const kin = list.filter((el) => row.contains(el) && same_kind(el, lost));
  return (last ? kin.at(-1) : kin[0]) ?? chosen;
}

/**
 * Marks a part whose controls go away on their own (a message's close button): they take the
 * focus only for one of their own kind.
 */
const TRANSIENT = 'data-focus-transient';
/** Names (a selector) where the focus goes when nothing is left in the part (a tab's pane: its tab). */
const FALLBACK = 'data-focus-fallback';

function fallback_of(box: HTMLElement): HTMLElement | null {
  const selector = box.getAttribute(FALLBACK);
  const home = selector ? box.ownerDocument.querySelector(selector) : null;
  return home && can_take_focus(home) ? home : null;
}

/**
 * The control nearest to where `lost` was: the next one in the innermost container that still
 * holds one (the rest of the row, the next row), else the previous one there, going out one
 * container at a time up to the page.
 */
function nearest_control(point: Point, lost: Element, root: HTMLElement): HTMLElement | null {
  const lasting = (el: HTMLElement) => el !== lost && (!el.closest(`[${TRANSIENT}]`) || same_kind(el, lost));
  for (let box: Node | null = point.parent; box; box = box.parentNode) {
    if (!(box instanceof HTMLElement)) continue;
    const list = focusable_in(box).filter(lasting);
    const after = list.filter((el) => follows(point, el));
    const before = list.filter((el) => !follows(point, el));
    if (after[0]) return of_kind(box, after[0], lost, after, false);
    const previous = before.at(-1);
    if (previous) return of_kind(box, previous, lost, before, true);
    const home = fallback_of(box);
    if (home) return home;
    if (box === root) break;
  }
  return null;
}

/** Watches `doc` for the focused control going away; the result stops watching. */
export function keep_focus(doc: Document): () => void {
  const win = doc.defaultView;
  if (!win) return () => {};
  // The control that had the focus last. A press elsewhere than on it lets the focus go on purpose
  // (to the control pressed, which then takes it, or to nothing).
  let last: Element | null = null;
  const took = (e: FocusEvent): void => {
    if (e.target instanceof Element) last = e.target;
  };
  const pressed = (e: PointerEvent): void => {
    const active = doc.activeElement;
    if (!(active && active !== doc.body && e.target instanceof Node && active.contains(e.target))) last = null;
  };

  function settle(records: readonly MutationRecord[] | null): void {
    const lost = last;
    if (!lost) return;
    const active = doc.activeElement;
    if (active && active !== doc.body && active !== lost) return;
    if (lost.isConnected) {
      if (active === lost && !(records ?? []).some((r) => r.type === 'attributes' && r.target.contains(lost))) return;
      if (can_take_focus(lost)) {
        // Moved in the page (a list sorted again): it takes the focus back.
        if (active !== lost && records && last_removal_holding(removals_in(records), lost)) (lost as HTMLElement).focus();
        return;
      }
      return go(nearest_control({ parent: lost.parentNode ?? doc.body, next: lost }, lost, doc.body));
    }
    // A closed dialog that opened while nothing had the focus leaves it on nothing.
    if (lost.closest(`[${FOCUS_LET_GO}]`)) return;
    const point = records && removal_point(records, lost);
    if (point) go(nearest_control(point, lost, doc.body));
  }
  function go(target: HTMLElement | null): void {
    if (target) target.focus();
  }

  const observer = new MutationObserver((records) => settle(records));
  observer.observe(doc.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['disabled', 'hidden', 'inert'] });
  // A control hidden by its style loses the focus only when the browser next lays the page out.
  const left = (e: FocusEvent): void => {
    if (e.relatedTarget === null) queueMicrotask(() => settle(null));
  };
  doc.addEventListener('focusin', took);
  doc.addEventListener('focusout', left);
  win.addEventListener('pointerdown', pressed, true);
  return () => {
    observer.disconnect();
    doc.removeEventListener('focusin', took);
    doc.removeEventListener('focusout', left);
    win.removeEventListener('pointerdown', pressed, true);
  };
}
