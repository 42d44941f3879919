// Starts the planner's browser host and a headless Chromium for the end-to-end scenarios, and the
// small helpers they share (waiting, counting and holding back command requests).

import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const HERE = dirname(fileURLToPath(import.meta.url));
export const PROGRAM = resolve(process.env.VAZ_PLANNER ?? join(HERE, '..', '..', 'build', 'vaz-planner'));
export const CHROMIUM = process.env.VAZ_CHROMIUM ?? '/usr/bin/chromium';
export const SCREENSHOTS = resolve(process.env.VAZ_SCREENSHOTS ?? join(HERE, '..', '..', 'build', 'screenshots'));

/** The program's own name and version (app_info through its command line), which the page shows. */
export function product() {
  const info = JSON.parse(execFileSync(PROGRAM, ['invoke', 'app_info'], { encoding: 'utf8' }));
  return { title: info.name, version: info.version };
}

const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

const temp_dirs = [];
export function temp_dir(prefix) {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  temp_dirs.push(dir);
  return dir;
}
export function remove_temp_dirs() {
  for (const dir of temp_dirs.splice(0)) rmSync(dir, { recursive: true, force: true });
}

export function missing_prerequisites() {
  const missing = [];
  if (!existsSync(PROGRAM)) missing.push(`the planner program is not built: ${PROGRAM} does not exist (set VAZ_PLANNER to use another)`);
  if (!existsSync(CHROMIUM)) missing.push(`no Chromium at ${CHROMIUM}`);
  return missing;
}

/** Starts `vaz-planner --serve` with a fresh per-user folder; resolves once it printed its URL. */
export function start_program(extra_env = {}) {
  const local = temp_dir('vaz-local-');
  const child = spawn(PROGRAM, ['--serve', '--port', '0', '--test-hooks'], {
    env: { ...process.env, LOCALAPPDATA: local, VAZ_DESKTOP_DIR: join(local, 'Desktop'), ...extra_env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  return new Promise((resolve_url, reject) => {
    const timer = setTimeout(() => fail(new Error('no URL printed within 15 s')), 15000);
    const fail = (e) => {
      clearTimeout(timer);
      child.kill('SIGTERM');
      reject(new Error(`${e.message}${stderr ? `\nstderr: ${stderr.trim()}` : ''}`));
    };
    child.once('error', fail);
    child.once('exit', (code) => fail(new Error(`the planner exited early with code ${code}`)));
    const lines = createInterface({ input: child.stdout });
    lines.once('line', (line) => {
      clearTimeout(timer);
      child.removeAllListeners('exit');
      const url = new URL(line.trim());
      resolve_url({
        url: url.href,
        origin: url.origin,
        key: url.searchParams.get('key') ?? '',
        local,
        stop: () =>
          new Promise((done) => {
            if (child.exitCode !== null) return done();
            child.once('exit', () => done());
            child.kill('SIGTERM');
          }),
      });
    });
  });
}

/** Answers the browser host's path prompt, which stands in for the native file chooser. */
export async function answer_prompt(page, path) {
  const box = page.locator('.path-prompt-box');
  await box.locator('input').fill(path);
  await box.getByRole('button', { name: 'Open' }).click();
  await box.waitFor({ state: 'detached' });
}

/** Emits a menu event through the host's test hook, as a click in the native menu would. */
export async function menu(program, id) {
  const r = await fetch(`${program.origin}/menu/${id}`, { method: 'POST', headers: { 'X-Vaz-Key': program.key } });
  if (!r.ok) throw new Error(`POST /menu/${id} answered ${r.status}`);
}

/** Starts a headless Chromium on a fresh profile folder (or the one given, for a caller that looks for its processes). */
export async function launch_browser(profile = temp_dir('vaz-chromium-')) {
  return chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: { width: 1280, height: 820 },
  });
}

/** Records every command the page sends, with its decoded argument object. */
export function record_commands(page) {
  const sent = [];
  page.on('request', (req) => {
    const m = /\/invoke\/([^/?]+)/.exec(req.url());
    if (!m) return;
    let args = null;
    try {
      args = JSON.parse(req.postData() ?? 'null');
    } catch {
      args = req.postData();
    }
    sent.push({ command: decodeURIComponent(m[1]), args });
  });
  return {
    sent,
    count: (command) => sent.filter((s) => s.command === command).length,
    of: (command) => sent.filter((s) => s.command === command),
  };
}

/**
 * Holds back the answers of one command: each request is passed to the program at once, but its
 * answer reaches the page only when the scenario releases it.
 */
export async function hold_answers(page, command) {
  const held = [];
  let waiting = [];
  let holding = true;
  await page.route(`**/invoke/${command}`, async (route) => {
    if (!holding) return route.continue();
    const response = await route.fetch();
    const entry = { route, response, args: JSON.parse(route.request().postData() ?? 'null'), released: false };
    held.push(entry);
    for (const w of waiting.splice(0)) w();
  });
  const release = async (entry) => {
    entry.released = true;
    await entry.route.fulfill({ response: entry.response });
  };
  return {
    held,
    /** Waits until `n` requests are being held. */
    until: (n, timeout = 5000) =>
      wait_for(() => held.length >= n, { timeout, what: `${n} held ${command} request(s)` }),
    release,
    stop: async () => {
      holding = false;
      for (const e of held) if (!e.released) await release(e);
      await page.unroute(`**/invoke/${command}`);
    },
  };
}

export async function wait_for(check, { timeout = 5000, every = 25, what = 'condition' } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      const v = await check();
      if (v) return v;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ''}`);
    await sleep(every);
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Opens the page, waits for the first calculation and for the start-up answers to settle. */
export async function open_planner(context, program, { before } = {}) {
  const page = await context.newPage();
  const commands = record_commands(page);
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  if (before) await before(page, commands);
  await page.goto(program.url);
  return { page, commands, problems };
}

/** Waits until the static answer is in and the build it brought has been resolved and shown. */
export async function settled(page, commands) {
  await wait_for(() => commands.count('resolve_build') >= 1, { what: 'the first resolve', timeout: 8000 });
  await wait_for(async () => (await page.locator('.class-btn').count()) > 0, { what: 'the static answer' });
  await sleep(250);
  await wait_for(async () => !(await page.locator('.calculating').count()), { what: 'the resolve to finish' });
  await wait_for(async () => page.locator('.pane[data-tab="Overview"] .card').count(), { what: 'the Overview cards' });
}

// Runs `run` on a planner whose game folder is a new temporary folder that `prepare` fills first.
export async function on_game_host(context, prepare, run) {
  const game = temp_dir('vaz-game-');
  prepare(game);
  const program = await start_program({ VAZ_GAME_DIR: game });
  try {
    const opened = await open_planner(context, program);
    await settled(opened.page, opened.commands);
    await run({ ...opened, game });
    assert.deepEqual(opened.problems, []);
    await opened.page.close();
  } finally {
    await program.stop();
  }
}
