import { describe, expect, it, vi } from 'vitest';
import { desktop_bridge, http_bridge, type DesktopBridge } from './bridge';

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

describe('desktop transport', () => {
  it('forwards calls and wraps event payloads', async () => {
    let handler: ((p: unknown) => void) | null = null;
    const native: DesktopBridge = {
      invoke: vi.fn(async () => 5),
      listen: (_name, h) => {
        handler = h;
      },
      openDialog: async () => null,
    };
    const b = desktop_bridge(native);
    await expect(b.invoke('save_build', { build: {} })).resolves.toBe(5);
    const got: unknown[] = [];
    const off = await b.listen('menu', (e) => got.push(e.payload));
    handler!('about');
    off();
    handler!('reload');
    expect(got).toEqual(['about']);
  });

  it('rejects with the error text', async () => {
    const b = desktop_bridge({
      invoke: async () => Promise.reject(new Error('no data folder')),
      listen: () => {},
      openDialog: async () => null,
    });
    await expect(b.invoke('open_data_folder', {})).rejects.toBe('no data folder');
  });
});
