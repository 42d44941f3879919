// Dialogs and pop-up panels stack up like a desktop program's windows: Escape closes the topmost
// one, Tab stays inside the topmost dialog (and, with none, inside the open tab), and closing one
// gives the focus back to the control that opened it. Every dialog of the page (through the Modal
// component, or the path prompt directly) and the item picker register here, so they follow one
// rule.

export interface LayerOptions {
  close: () => void;
  /** A dialog covers the page; a panel (the item picker, a submenu) lies in it and never covers a dialog. */
  modal: boolean;
  /** Whether Tab stays inside; every dialog keeps it, a panel only when it says so. */
  keep_tab?: boolean;
  /** Where the focus goes on opening; by default the first control inside, else the box. */
  initial?: HTMLElement | null;
  /** Where the focus goes back on closing; by default what had it when the layer opened. */
  opener?: Element | null;
}

export interface Layer {
  readonly box: HTMLElement;
  readonly options: LayerOptions;
  readonly opener: Element | null;
  /** The open layer that held the opener (a menu whose item opened a dialog). */
  readonly within: Layer | undefined;
}

/**
 * Marks a closed layer that had nothing to give the focus back to (it opened while no control had
 * the focus): the focus keeper leaves the focus where the user had it, on nothing.
 */
export const FOCUS_LET_GO = 'data-focus-let-go';

/** The open layers in opening order; the last is the topmost. */
export class LayerStack<L = Layer> {
  readonly #open: L[] = [];

  push(layer: L): void {
    this.#open.push(layer);
  }

  /** Puts the layer just below the topmost one that passes `test`, or on top when none does. */
  push_below(layer: L, test: (layer: L) => boolean): void {
    const at = this.#open.findLastIndex(test);
    if (at < 0) this.#open.push(layer);
    else this.#open.splice(at, 0, layer);
  }

  /** Removes the layer; reports whether it was the topmost. */
  remove(layer: L): boolean {
    const at = this.#open.lastIndexOf(layer);
    if (at < 0) return false;
    this.#open.splice(at, 1);
    return at === this.#open.length;
  }

  top(): L | undefined {
    return this.#open.at(-1);
  }

  /** The topmost dialog: the one that keeps Tab, even when a panel lies above it. */
  top_where(test: (layer: L) => boolean): L | undefined {
    return this.#open.findLast(test);
  }

  get size(): number {
    return this.#open.length;
  }
}

const FOCUSABLE = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"])',
].join(',');

// Shown, neither hidden nor inert: a control the user can reach.
const reachable = (el: Element): boolean => !el.closest('[hidden], [inert]') && el.getClientRects().length > 0;

/** The controls inside `box` that Tab reaches, in document order. */
export function focusable_in(box: HTMLElement): HTMLElement[] {
  return [...box.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(reachable);
}

/** Whether `el` is a control that Tab reaches. */
export const can_take_focus = (el: Element): el is HTMLElement => el instanceof HTMLElement && el.matches(FOCUSABLE) && reachable(el);

// The next control for Tab (or Shift+Tab) when it would leave the box; null lets Tab run.
function wrapped_target(box: HTMLElement, active: Element | null, backwards: boolean): HTMLElement | null {
  const list = focusable_in(box);
  if (list.length === 0) return box;
  const first = list[0]!;
  const last = list.at(-1)!;
  if (!active || !box.contains(active)) return backwards ? last : first;
  if (backwards && (active === first || active === box)) return last;
  if (!backwards && active === last) return first;
  return null;
}

// The first opener along the layers that held one another that is still there to take the focus.
function return_target(layer: Layer): HTMLElement | null {
  for (let at: Layer | undefined = layer; at; at = at.within) {
    const opener = at.opener;
    if (opener instanceof HTMLElement && opener.isConnected && can_take_focus(opener)) return opener;
  }
  return null;
}

class PageLayers {
  readonly #stack = new LayerStack();
  #listening = false;
  // Layers opened by one click (a slot opens its picker and the item window together) share the
  // control that was clicked as their opener, whichever of them took the focus first.
  #opener_this_turn: Element | null | undefined;

  constructor(private readonly doc: Document) {}

  open(box: HTMLElement, options: LayerOptions): () => void {
    const opener = options.opener ?? this.#opener();
    const within = opener ? this.#stack.top_where((l) => l.box.contains(opener)) : undefined;
    const layer: Layer = { box, options, opener, within };
    const under_dialog = !options.modal && this.#stack.top_where((l) => l.options.modal) !== undefined;
    if (under_dialog) {
      // A panel never covers a dialog, nor takes the focus from it.
      this.#stack.push_below(layer, (l) => l.options.modal);
    } else {
      this.#stack.push(layer);
      const target = options.initial ?? focusable_in(box)[0] ?? box;
      if (target === box && !box.hasAttribute('tabindex')) box.tabIndex = -1;
      target.focus({ preventScroll: !options.modal });
    }
    this.#listen(true);
    let open = true;
    return () => {
      if (!open) return;
      open = false;
      this.#stack.remove(layer);
      if (this.#stack.size === 0) this.#listen(false);
      this.#give_back(layer);
    };
  }

  /** Whether a dialog covers the page now; a panel alone does not. */
  has_dialog(): boolean {
    return this.#stack.top_where((l) => l.options.modal) !== undefined;
  }

  #opener(): Element | null {
    if (this.#opener_this_turn === undefined) {
      this.#opener_this_turn = this.doc.activeElement;
      queueMicrotask(() => (this.#opener_this_turn = undefined));
    }
    return this.#opener_this_turn;
  }

  // The opener gets the focus back unless another control took it meanwhile (a layer opened in
  // the same step, say), so closing never steals the focus from something the user now uses. An
  // opener that went with its own layer (the item of a menu that closed) hands it on to where
  // that layer gives it back: the menu's title.
  #give_back(layer: Layer): void {
    const active = this.doc.activeElement;
    const lost = !active || active === this.doc.body || layer.box.contains(active) || !active.isConnected;
    if (!lost) return;
    const nothing = !layer.opener || layer.opener === this.doc.body;
    const back = nothing ? null : return_target(layer);
    if (back) back.focus({ preventScroll: true });
    else if (nothing) layer.box.setAttribute(FOCUS_LET_GO, '');
  }

  #listen(on: boolean): void {
    if (on === this.#listening) return;
    this.#listening = on;
    const win = this.doc.defaultView;
    if (!win) return;
    if (on) win.addEventListener('keydown', this.#on_key, true);
    else win.removeEventListener('keydown', this.#on_key, true);
  }

  #on_key = (e: KeyboardEvent): void => {
    if (e.key === 'Escape') {
      const top = this.#stack.top();
      if (!top) return;
      e.preventDefault();
      e.stopPropagation();
      top.options.close();
      return;
    }
    if (e.key !== 'Tab') return;
    const keeper = this.#stack.top_where((l) => l.options.modal || !!l.options.keep_tab);
    if (!keeper) return;
    const target = wrapped_target(keeper.box, this.doc.activeElement, e.shiftKey);
    if (!target) return;
    e.preventDefault();
    target.focus();
  };
}

const pages = new WeakMap<Document, PageLayers>();

/** Opens a layer over `box`; the result closes it (call it once the box leaves the page). */
export function open_layer(box: HTMLElement, options: LayerOptions): () => void {
  const doc = box.ownerDocument;
  let layers = pages.get(doc);
  if (!layers) {
    layers = new PageLayers(doc);
    pages.set(doc, layers);
  }
  return layers.open(box, options);
}

/**
 * Whether a dialog covers the page: while one does, what lies behind it (the menu bar, its
 * shortcuts, the menu's commands) takes no keys and does nothing.
 */
export function dialog_open(doc: Document): boolean {
  return pages.get(doc)?.has_dialog() ?? false;
}

/**
 * A tab's pane (an attachment): Tab from its last control goes on to its first, so the focus stays
 * in the open tab and never leaves the page for its body, whence the next Tab would start over at
 * the menu bar. A search field with nothing after it yet (its results on their way) is such a last
 * control. Shift+Tab from the first control still goes back to the tab bar, and a dialog or a
 * panel that keeps Tab has had the key first.
 */
export function pane_keeps_tab(pane: HTMLElement): () => void {
  const on_key = (e: KeyboardEvent): void => {
    if (e.key !== 'Tab' || e.shiftKey || e.altKey || e.ctrlKey || e.metaKey || e.defaultPrevented) return;
    const list = focusable_in(pane);
    if (list.length === 0 || e.target !== list.at(-1)) return;
    e.preventDefault();
    list[0]!.focus();
  };
  pane.addEventListener('keydown', on_key);
  return () => pane.removeEventListener('keydown', on_key);
}

/**
 * The item picker's panel (an attachment): scrolled into view when it opens, its search field
 * focused, Tab kept inside until Escape closes it, and the focus goes back to the slot that
 * opened it. Re-create the
 * panel per slot ({#key}) so each slot is its own opener.
 */
export function picker_panel(close: () => void): (node: HTMLElement) => () => void {
  return (node) => {
    node.scrollIntoView({ block: 'nearest' });
    const initial = node.querySelector<HTMLElement>('.picker-search');
    return open_layer(node, { close, modal: false, keep_tab: true, initial });
  };
}
