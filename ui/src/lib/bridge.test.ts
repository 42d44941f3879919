import { describe, expect, it, vi } from 'vitest';
import { DIALOG_EVENT, desktop_bridge, GIVEN_UP, http_bridge, type DesktopBridge } from './bridge';

function fake_fetch(status: number, body: string) {
  return vi.fn(async () => new Response(body, { status }));
}

class FakeEventSource {
  listeners = new Map<string, Set<(e: MessageEvent) => void>>();
  constructor(public url: string) {}
  addEventListener(name: string, fn: (e: MessageEvent) => void) {
    if (!this.listeners.has(name)) this.listeners.set(name, new Set());
    this.listeners.get(name)!.add(fn);
  }
  removeEventListener(name: string, fn: (e: MessageEvent) => void) {
    this.listeners.get(name)?.delete(fn);
  }
  emit(name: string, data: string) {
    for (const fn of this.listeners.get(name) ?? []) fn({ data } as MessageEvent);
  }
}

function http(fetcher: typeof fetch) {
  const sources: FakeEventSource[] = [];
  const b = http_bridge('http://127.0.0.1:9', 'abc123', {
    fetch: fetcher,
    event_source: (url) => {
      const es = new FakeEventSource(url);
      sources.push(es);
      return es as unknown as EventSource;
    },
    ask_path: async () => '/picked',
  });
  return { b, sources };
}

describe('browser-host transport', () => {
  it('posts the arguments as JSON with the key and decodes the answer', async () => {
    const fetcher = fake_fetch(200, '{"id":7}');
    const { b } = http(fetcher as unknown as typeof fetch);
    await expect(b.invoke('load_build', { id: 7 })).resolves.toEqual({ id: 7 });
    const [url, init] = fetcher.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe('http://127.0.0.1:9/invoke/load_build');
    expect(init.method).toBe('POST');
    expect(init.headers).toMatchObject({ 'X-Vaz-Key': 'abc123', 'Content-Type': 'application/json' });
    expect(init.body).toBe('{"id":7}');
  });

  it.each([
    ['an answer of null', 200, 'null', { ok: null }],
    ['an error text', 400, '"only https links"', { err: 'only https links' }],
    ['an unknown command', 404, '"Command nope not found"', { err: 'Command nope not found' }],
    ['an error text with quotes and a line break', 400, JSON.stringify('bad "x"\nline'), { err: 'bad "x"\nline' }],
    ['a refused key', 403, '', { err: 'the planner refused the request (wrong or missing key)' }],
    ['a body that is not JSON', 500, 'oops', { err: 'oops' }],
  ])('%s', async (_name, status, body, want) => {
    const { b } = http(fake_fetch(status, body) as unknown as typeof fetch);
    const got = await b.invoke('x', {}).then(
      (ok) => ({ ok }),
      (err) => ({ err }),
    );
    expect(got).toEqual(want);
  });

  it('decodes an answer only once its receipt is ready, and gives up an aborted one undecoded', async () => {
    const fetcher = vi.fn(async () => new Response('[{"pageid":1}]', { status: 200 }));
    const { b } = http(fetcher as unknown as typeof fetch);
    const parse = vi.spyOn(JSON, 'parse');
    try {
      let open!: () => void;
      const ready = new Promise<void>((r) => (open = r));
      const wanted = new AbortController();
      const kept = b.invoke('query_items', { classes: ['WAR'] }, { signal: wanted.signal, ready: () => ready });
      const given_up = new AbortController();
      const dropped = b.invoke('query_items', { classes: ['CLR'] }, { signal: given_up.signal, ready: () => ready });
      await new Promise((r) => setTimeout(r, 0));
      expect(parse).not.toHaveBeenCalled();
      given_up.abort();
      open();
      await expect(kept).resolves.toEqual([{ pageid: 1 }]);
      await expect(dropped).rejects.toBe(GIVEN_UP);
      expect(parse).toHaveBeenCalledTimes(1);
      const [, init] = fetcher.mock.calls[0] as unknown as [string, RequestInit];
      expect(init.signal).toBe(wanted.signal);
    } finally {
      parse.mockRestore();
    }
  });

  it('a request aborted before its answer arrives is given up, not reported as unreachable', async () => {
    const fetcher = (async (_url: string, init: RequestInit) =>
      new Promise((_, reject) => init.signal!.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError'))))) as unknown as typeof fetch;
    const { b } = http(fetcher);
    const controller = new AbortController();
    const call = b.invoke('query_items', { classes: ['WAR'] }, { signal: controller.signal });
    controller.abort();
    await expect(call).rejects.toBe(GIVEN_UP);
  });

  it('reports an unreachable host as text', async () => {
    const { b } = http((async () => Promise.reject(new TypeError('Failed to fetch'))) as unknown as typeof fetch);
    await expect(b.invoke('x', {})).rejects.toBe('cannot reach the planner: Failed to fetch');
  });

  it('delivers events from one stream with the key, until unsubscribed', async () => {
    const { b, sources } = http(fake_fetch(200, 'null') as unknown as typeof fetch);
    const got: unknown[] = [];
    const off = await b.listen('menu', (e) => got.push(e.payload));
    await b.listen('other', () => {});
    expect(sources).toHaveLength(1);
    expect(sources[0]!.url).toBe('http://127.0.0.1:9/events?key=abc123');
    sources[0]!.emit('menu', '"tab_stats"');
    off();
    sources[0]!.emit('menu', '"about"');
    expect(got).toEqual(['tab_stats']);
  });

  it('asks for paths in the page', async () => {
    const { b } = http(fake_fetch(200, 'null') as unknown as typeof fetch);
    await expect(b.openDialog({})).resolves.toBe('/picked');
  });
});

/** The window's injected bridge: listeners by event name, and dialog requests answered with ids. */
function fake_native(invoke: DesktopBridge['invoke'] = async () => null) {
  const listeners = new Map<string, ((p: unknown) => void)[]>();
  const opened: unknown[] = [];
  const native: DesktopBridge = {
    invoke,
    listen: (name, h) => listeners.set(name, [...(listeners.get(name) ?? []), h]),
    openDialog: async (options) => {
      opened.push(options);
      return opened.length;
    },
  };
  const emit = (name: string, payload: unknown) => {
    for (const h of listeners.get(name) ?? []) h(payload);
  };
  return { native, opened, emit };
}

describe('desktop transport', () => {
  it('forwards calls and wraps event payloads', async () => {
    const { native, emit } = fake_native(vi.fn(async () => 5));
    const b = desktop_bridge(native);
    await expect(b.invoke('save_build', { build: {} })).resolves.toBe(5);
    const got: unknown[] = [];
    const off = await b.listen('menu', (e) => got.push(e.payload));
    emit('menu', 'about');
    off();
    emit('menu', 'reload');
    expect(got).toEqual(['about']);
  });

  it('rejects with the error text', async () => {
    const { native } = fake_native(async () => Promise.reject(new Error('no data folder')));
    const b = desktop_bridge(native);
    await expect(b.invoke('open_data_folder', {})).rejects.toBe('no data folder');
  });

  it('resolves each chooser with the answer that carries its id, in whatever order they come', async () => {
    const { native, opened, emit } = fake_native();
    const b = desktop_bridge(native);
    const first = b.openDialog({ directory: true });
    const second = b.openDialog({ filters: [{ name: 'VAZ build', extensions: ['json'] }] });
    await new Promise((r) => setTimeout(r, 0));
    expect(opened).toEqual([{ directory: true }, { filters: [{ name: 'VAZ build', extensions: ['json'] }] }]);
    emit(DIALOG_EVENT, { id: 2, answer: '/home/u/build.json' });
    emit(DIALOG_EVENT, { id: 9, answer: '/not/asked' });
    emit(DIALOG_EVENT, 'not an answer');
    emit(DIALOG_EVENT, { id: 1, answer: null });
    await expect(second).resolves.toBe('/home/u/build.json');
    await expect(first).resolves.toBeNull();
  });

  it('keeps an answer that comes before its request has learnt its id', async () => {
    const { native, emit } = fake_native();
    const b = desktop_bridge({ ...native, openDialog: async () => (emit(DIALOG_EVENT, { id: 4, answer: '/games/vaz' }), 4) });
    await expect(b.openDialog({ directory: true })).resolves.toBe('/games/vaz');
  });

  it('rejects a refused dialog request with the error text', async () => {
    const { native } = fake_native();
    const b = desktop_bridge({ ...native, openDialog: async () => Promise.reject('the planner refused the request (wrong or missing key)') });
    await expect(b.openDialog({})).rejects.toBe('the planner refused the request (wrong or missing key)');
  });
});
