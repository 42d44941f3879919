// The page reaches the native side through one of two transports: the desktop window injects
// `window.__VAZ_DESKTOP__`; the browser host serves the page over HTTP with a per-launch key in
// the query string. Everything above this module sees only the `Bridge` interface.

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface DialogOptions {
  directory?: boolean;
  multiple?: boolean;
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
}

export type EventHandler = (event: { payload: unknown }) => void;

/** One entry of the menu bar's model, as the browser host sends it. */
export type MenuModelEntry =
  | { kind: 'item'; id: string; label: string; accelerator: string | null }
  | { kind: 'predefined'; label: string; accelerator: string | null }
  | { kind: 'separator' };

export interface MenuModelSubmenu {
  title: string;
  entries: MenuModelEntry[];
}

/**
 * How a caller takes a large answer. Once `signal` aborts, the answer is given up: its transfer
 * stops and it is never decoded. `ready` holds the reading and decoding back until the caller can
 * spend the time on it (receiving and decoding a list of many thousand items blocks the page).
 */
export interface Receipt {
  signal?: AbortSignal;
  ready?: () => Promise<void>;
}

/** The rejection of a request whose answer was given up through its receipt. */
export const GIVEN_UP = 'the answer is no longer wanted';

export interface Bridge {
  /** Resolves with the decoded answer; rejects with the error text. */
  invoke(command: string, args: object, receipt?: Receipt): Promise<unknown>;
  /** Subscribes to an application event; the result unsubscribes. */
  listen(event: string, handler: EventHandler): Promise<() => void>;
  openDialog(options: DialogOptions): Promise<string | string[] | null>;
  /**
   * The menu bar the page must draw itself, because this transport's host has none (the browser
   * host); absent or null where the host shows a native menu (the desktop window).
   */
  page_menu?(): Promise<MenuModelSubmenu[] | null>;
}

/** What the desktop window's injected script provides. */
export interface DesktopBridge {
  invoke(command: string, args: object): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): void;
  /**
   * Opens the native chooser and resolves with the request's id at once; the answer comes later
   * as the event `DIALOG_EVENT`, and never when the page was loaded again meanwhile.
   */
  openDialog(options: DialogOptions): Promise<number>;
}

/** The window's event carrying a chooser's answer: `{ id, answer }`. */
export const DIALOG_EVENT = 'dialog';

type DialogAnswer = string | string[] | null;

declare global {
  interface Window {
    __VAZ_DESKTOP__?: DesktopBridge;
  }
}

export function desktop_bridge(native: DesktopBridge): Bridge {
  const answers = dialog_answers(native);
  // The native side keeps its listeners for the life of the page; unsubscribing only stops
  // delivery to this handler.
  // The window's script decodes every reply as it arrives, so a receipt changes nothing here: a
  // given-up answer is dropped by its caller.
  return {
    invoke: (command, args) => native.invoke(command, args).catch((e: unknown) => Promise.reject(error_text(e))),
    listen: async (event, handler) => {
      let live = true;
      native.listen(event, (payload) => {
        if (live) handler({ payload });
      });
      return () => {
        live = false;
      };
    },
    openDialog: async (options) => {
      const id = await native.openDialog(options).catch((e: unknown) => Promise.reject(error_text(e)));
      return answers.wait(id);
    },
  };
}

/**
 * Pairs the window's dialog answers with the requests waiting for them, by id. An answer that
 * comes before its request has learnt its id is kept for it.
 */
function dialog_answers(native: DesktopBridge) {
  const waiting = new Map<number, (answer: DialogAnswer) => void>();
  const early = new Map<number, DialogAnswer>();
  native.listen(DIALOG_EVENT, (payload) => {
    if (typeof payload !== 'object' || payload === null) return;
    const { id, answer } = payload as { id?: unknown; answer?: DialogAnswer };
    if (typeof id !== 'number') return;
    const resolve = waiting.get(id);
    waiting.delete(id);
    if (resolve) resolve(answer ?? null);
    else early.set(id, answer ?? null);
  });
  return {
    wait: (id: number) =>
      new Promise<DialogAnswer>((resolve) => {
        if (early.has(id)) {
          resolve(early.get(id) ?? null);
          early.delete(id);
        } else {
          waiting.set(id, resolve);
        }
      }),
  };
}

export interface HttpDeps {
  fetch: typeof fetch;
  event_source: (url: string) => EventSource;
  ask_path: (options: DialogOptions) => Promise<string | null>;
}

export function http_bridge(origin: string, key: string, deps: HttpDeps): Bridge {
  let source: EventSource | null = null;
  const open_events = () => {
    source ??= deps.event_source(`${origin}/events?key=${encodeURIComponent(key)}`);
    return source;
  };
  return {
    invoke: (command, args, receipt) => http_invoke(deps.fetch, origin, key, command, args, receipt),
    listen: async (event, handler) => {
      const es = open_events();
      const on = (e: MessageEvent) => handler({ payload: parse_or_text(String(e.data)) });
      es.addEventListener(event, on as EventListener);
      return () => es.removeEventListener(event, on as EventListener);
    },
    openDialog: (options) => deps.ask_path(options),
    page_menu: async () => {
      const response = await deps.fetch(`${origin}/menu.json`);
      if (!response.ok) throw `the planner sent no menu (${response.status})`;
      return (await response.json()) as MenuModelSubmenu[];
    },
  };
}

async function http_invoke(
  fetcher: typeof fetch,
  origin: string,
  key: string,
  command: string,
  args: object,
  receipt: Receipt = {},
): Promise<unknown> {
  const { signal, ready } = receipt;
  let response: Response;
  try {
    response = await fetcher(`${origin}/invoke/${encodeURIComponent(command)}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Vaz-Key': key },
      body: JSON.stringify(args),
      signal,
    });
  } catch (e) {
    if (signal?.aborted) throw GIVEN_UP;
    throw `cannot reach the planner: ${error_text(e)}`;
  }
  // Until the body is read it waits in the network layer, costing the page nothing.
  if (ready) await ready();
  let body: string;
  try {
    if (signal?.aborted) throw GIVEN_UP;
    body = await response.text();
  } catch (e) {
    if (signal?.aborted) throw GIVEN_UP;
    throw e;
  }
  if (signal?.aborted) throw GIVEN_UP;
  if (response.ok) return body === '' ? null : JSON.parse(body);
  if (response.status === 403) throw 'the planner refused the request (wrong or missing key)';
  const decoded = parse_or_text(body);
  throw typeof decoded === 'string' ? decoded : body;
}

function parse_or_text(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

export function error_text(e: unknown): string {
  if (typeof e === 'string') return e;
  if (e instanceof Error) return e.message;
  return String(e);
}

let current: Bridge | null = null;

/** Installs the transport; tests pass their own. */
export function set_bridge(bridge: Bridge): void {
  current = bridge;
}

export function bridge(): Bridge {
  if (!current) throw new Error('bridge not started');
  return current;
}

/** Picks the transport for this page: the injected desktop object, else the browser host. */
export function start_bridge(win: Window, ask_path: HttpDeps['ask_path']): Bridge {
  const native = win.__VAZ_DESKTOP__;
  const chosen = native
    ? desktop_bridge(native)
    : http_bridge(win.location.origin, new URLSearchParams(win.location.search).get('key') ?? '', {
        fetch: win.fetch.bind(win),
        event_source: (url) => new EventSource(url),
        ask_path,
      });
  set_bridge(chosen);
  return chosen;
}
