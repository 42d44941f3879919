// Every tab of the page on the sample world and on the large world, side by side in one run: the
// same build (CLR/WIZ/MAG rolled with one seed by "Choose for me") in two browsers, each on its own
// program. For each tab it times, inside the page, from the action to the second frame painted
// after it:
//   switch      a click on the tab from the Overview, the tab shown before
//   first       the first click on the tab after the build changed (the level moved)
//   filter      one key typed into the tab's search or filter field, where it has one
//   scroll      a jump to the end of the tab's longest scrolling box
// and prints the medians of the rounds, the large world's over the sample world's, judged against
// 3 times the sample's or 150 ms, whichever is more. Then the Buffs tab's class-buff panel, on a
// build of the classes with the most buffs (CLR/SHM/ENC):
//   open        a click on "Add Class Buff", to the second frame painted after it
//   step        the longest the page went without painting a frame while the level moved by one
//               with the panel open, from the change to the new result shown
// judged the same way. Then the page process's memory in each world: the renderer's resident
// size, the script heap and the count of elements in the page.
//   node bench/page_tabs/page_tabs.mjs [large wiki.db] [rounds]
// The program is build/vaz-planner (VAZ_PLANNER overrides); the sample world is the shipped one.

import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { launch_browser, open_planner, remove_temp_dirs, settled, sleep, start_program, temp_dir, wait_for } from '../../ui/e2e/harness.mjs';
import { large_world, median, ROOT } from '../page_world.mjs';

const SAMPLE = join(ROOT, 'build', 'resources', 'wiki.db');
const TABS = ['Overview', 'Stats', 'Equipment', 'Buffs', 'Spell Info', 'Spell Manager', 'Focus Effects', 'Exaltations', 'Skills', 'AA', 'Pet', 'Farm', 'Loot Filter', 'Macros'];
const FLOOR_MS = 150;
const RATIO = 3;
const SEED = '4242';

// Runs `act` in the page and answers the time from it to the second frame painted after it.
async function timed(page, act, arg) {
  return page.evaluate(
    async ([act, arg]) => {
      const frames = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())));
      const at = performance.now();
      new Function('arg', act)(arg);
      await frames();
      return performance.now() - at;
    },
    [act, arg],
  );
}

const CLICK_TAB = `[...document.querySelectorAll('.tabbar [role="tab"]')].find((b) => b.textContent.trim() === arg).click();`;
// The tab's search or filter field: the first shown text field that asks for a search or filter.
const TYPE_KEY = `
  const pane = document.querySelector('.pane:not([hidden])');
  const field = [...pane.querySelectorAll('input[type="text"], input[type="search"], input:not([type])')].find(
    (f) => f.offsetParent !== null && /search|filter/i.test(f.placeholder + ' ' + (f.getAttribute('aria-label') ?? '')));
  field.value += 'e';
  field.dispatchEvent(new Event('input', { bubbles: true }));`;
// The pane or the box inside it with the most to scroll.
const SCROLL_END = `
  const pane = document.querySelector('.pane:not([hidden])');
  const boxes = [pane, ...pane.querySelectorAll('*')].filter((el) => el === pane || /auto|scroll/.test(getComputedStyle(el).overflowY));
  const box = boxes.reduce((a, b) => (b.scrollHeight - b.clientHeight > a.scrollHeight - a.clientHeight ? b : a));
  box.scrollTop = box.scrollHeight;`;

async function has_filter(page) {
  return page.evaluate(() => {
    const pane = document.querySelector('.pane:not([hidden])');
    return [...pane.querySelectorAll('input[type="text"], input[type="search"], input:not([type])')].some(
      (f) => f.offsetParent !== null && /search|filter/i.test(f.placeholder + ' ' + (f.getAttribute('aria-label') ?? '')),
    );
  });
}

async function clear_filter_and_scroll(page) {
  await page.evaluate(() => {
    const pane = document.querySelector('.pane:not([hidden])');
    for (const f of pane.querySelectorAll('input[type="text"], input[type="search"], input:not([type])')) {
      if (f.value.endsWith('e') && /search|filter/i.test(f.placeholder + ' ' + (f.getAttribute('aria-label') ?? ''))) {
        f.value = f.value.slice(0, -1);
        f.dispatchEvent(new Event('input', { bubbles: true }));
      }
    }
    for (const el of [pane, ...pane.querySelectorAll('*')]) if (el.scrollTop) el.scrollTop = 0;
  });
}

async function quiet(page) {
  await sleep(200);
  await wait_for(async () => !(await page.locator('.calculating').count()), { timeout: 60000, what: 'the page to settle' });
}

// Moves the build's level by one (between 59 and 60), so every tab that shows the build has
// something new to show.
async function change_build(page) {
  await page.evaluate(() => {
    const range = document.querySelector('.header input[type="range"]');
    range.value = range.value === '60' ? '59' : '60';
    range.dispatchEvent(new Event('input', { bubbles: true }));
    range.dispatchEvent(new Event('change', { bubbles: true }));
  });
  await quiet(page);
}

// The resident size of the browser's page processes (renderers), read from /proc: the renderers
// are the descendants of the browser process that runs with this profile. Chromium rewrites the
// command lines of its children into one text, so they are read as text.
function renderer_rss_mb(profile) {
  const procs = [];
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, 'utf8').replaceAll('\0', ' ');
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      const ppid = Number(/PPid:\s+(\d+)/.exec(status)[1]);
      const rss = Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0);
      procs.push({ pid: Number(pid), ppid, cmd, rss });
    } catch {
      // gone meanwhile
    }
  }
  const root = procs.find((p) => !p.cmd.includes('--type=') && p.cmd.includes(profile));
  if (!root) return NaN;
  const ours = new Set([root.pid]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const p of procs) if (!ours.has(p.pid) && ours.has(p.ppid)) (ours.add(p.pid), (grew = true));
  }
  const page = (p) => ours.has(p.pid) && p.cmd.includes('--type=renderer') && !p.cmd.includes('--top-chrome-webui');
  return procs.filter(page).reduce((sum, p) => sum + p.rss, 0) / 1024;
}

async function open_world(wiki) {
  const program = await start_program({ VAZ_WIKI_DB: wiki });
  const profile = temp_dir('vaz-chromium-');
  const context = await launch_browser(profile);
  const { page, commands } = await open_planner(context, program);
  await settled(page, commands);
  for (const code of ['CLR', 'WIZ', 'MAG']) await page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) }).click();
  await quiet(page);
  await page.locator('.random-build input[type="number"]').fill(SEED);
  await page.getByRole('button', { name: 'Choose for me' }).click();
  await wait_for(async () => (await page.locator('.build-name').inputValue()) === `Random build #${SEED}`, { timeout: 60000, what: 'the rolled build' });
  await quiet(page);
  // Every tab once, so the answers each asks for when the page starts are in.
  for (const tab of TABS) {
    await timed(page, CLICK_TAB, tab);
    await quiet(page);
  }
  return { program, context, page, profile };
}

async function measure_tab(world, tab) {
  const { page } = world;
  const t = {};
  await timed(page, CLICK_TAB, 'Overview');
  await change_build(page);
  t.first = await timed(page, CLICK_TAB, tab);
  await quiet(page);
  await timed(page, CLICK_TAB, 'Overview');
  await sleep(50);
  t.switch = await timed(page, CLICK_TAB, tab);
  await sleep(50);
  if (await has_filter(page)) {
    t.filter = await timed(page, TYPE_KEY);
    await quiet(page);
  }
  t.scroll = await timed(page, SCROLL_END);
  await sleep(50);
  await clear_filter_and_scroll(page);
  await quiet(page);
  return t;
}

const BUFF_CLASSES = ['CLR', 'SHM', 'ENC'];
const CLICK_CLASS_BUFFS = `
  [...document.querySelectorAll('.pane[data-tab="Buffs"] .toolbar button')].find((b) => b.textContent.includes('Add Class Buff')).click();`;

async function pick_classes(page, codes) {
  const buttons = page.locator('.header .class-btn');
  for (const on of [false, true]) {
    for (const b of await buttons.all()) {
      const code = (await b.textContent()).trim();
      if (codes.includes(code) === on && (await b.getAttribute('aria-pressed')) === String(!on)) await b.click();
    }
  }
  await quiet(page);
}

// The longest gap between two painted frames while `during` runs.
async function longest_frame_gap(page, during) {
  await page.evaluate(() => {
    const gaps = (window.__frame_gaps = { longest: 0, last: performance.now(), on: true });
    const tick = (t) => {
      if (!gaps.on) return;
      gaps.longest = Math.max(gaps.longest, t - gaps.last);
      gaps.last = t;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await during();
  return page.evaluate(async () => {
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())));
    window.__frame_gaps.on = false;
    return window.__frame_gaps.longest;
  });
}

async function measure_class_panel(world) {
  const { page } = world;
  const t = {};
  t.open = await timed(page, CLICK_CLASS_BUFFS);
  await quiet(page);
  t.step = await longest_frame_gap(page, () => change_build(page));
  await timed(page, CLICK_CLASS_BUFFS);
  await quiet(page);
  return t;
}

async function memory(world) {
  const cdp = await world.page.context().newCDPSession(world.page);
  await cdp.send('HeapProfiler.collectGarbage');
  await cdp.send('Performance.enable');
  const { metrics } = await cdp.send('Performance.getMetrics');
  const metric = (name) => metrics.find((m) => m.name === name)?.value ?? NaN;
  await cdp.detach();
  return { rss: renderer_rss_mb(world.profile), heap: metric('JSHeapUsedSize') / 2 ** 20, nodes: metric('Nodes') };
}

async function main() {
  const large = large_world(process.argv[2]);
  const rounds = Number(process.argv[3] ?? 3);
  const worlds = { sample: await open_world(SAMPLE), large: await open_world(large) };
  // The most each page process held at any moment of the run, sampled each second.
  const peak = { sample: 0, large: 0 };
  const sample_peaks = () => {
    for (const name of ['sample', 'large']) peak[name] = Math.max(peak[name], renderer_rss_mb(worlds[name].profile) || 0);
  };
  sample_peaks();
  const sampler = setInterval(sample_peaks, 1000);
  try {
    const ms = (v) => (Number.isNaN(v) ? '       —' : `${v.toFixed(1).padStart(8)}`);
    console.log(`page tabs, sample world beside the large world, median of ${rounds} rounds, ms to the second frame after the action`);
    console.log(`  judged against ${RATIO}x the sample's or ${FLOOR_MS} ms, whichever is more`);
    console.log(`  ${'tab'.padEnd(15)}${'what'.padEnd(8)}${'sample'.padStart(9)}${'large'.padStart(9)}${'ratio'.padStart(8)}`);
    let over = 0;
    let crashed = null;
    // Prints the medians of `whats` over the rounds of `measure` on each world, side by side.
    const rounds_of = async (label, whats, measure) => {
      const figures = { sample: [], large: [] };
      try {
        for (let round = 0; round < rounds; ++round) {
          for (const name of ['sample', 'large']) figures[name].push(await measure(worlds[name]));
        }
      } catch (e) {
        // A page that runs out of memory is a figure too: the rest of the run would measure nothing.
        crashed = `${label}: ${e.message.split('\n')[0]}`;
        return;
      }
      for (const what of whats) {
        const s = median(figures.sample.map((t) => t[what]).filter((v) => v !== undefined));
        const l = median(figures.large.map((t) => t[what]).filter((v) => v !== undefined));
        if (Number.isNaN(s) || Number.isNaN(l)) continue;
        const ok = l <= Math.max(RATIO * s, FLOOR_MS);
        if (!ok) ++over;
        console.log(`  ${label.padEnd(15)}${what.padEnd(8)}${ms(s)} ${ms(l)} ${(l / s).toFixed(1).padStart(7)}  ${ok ? 'ok' : 'OVER'}`);
      }
    };
    for (const tab of TABS) {
      if (!crashed) await rounds_of(tab, ['switch', 'first', 'filter', 'scroll'], (world) => measure_tab(world, tab));
    }
    if (!crashed) {
      for (const world of Object.values(worlds)) {
        await pick_classes(world.page, BUFF_CLASSES);
        await timed(world.page, CLICK_TAB, 'Buffs');
      }
      await rounds_of('class buffs', ['open', 'step'], measure_class_panel);
    }
    if (crashed) console.log(`  the page crashed during ${crashed}`);
    console.log(`  ${over || crashed ? `${over} figure(s) over${crashed ? ', and the run stopped' : ''}` : 'every figure within'}`);
    clearInterval(sampler);
    sample_peaks();
    console.log('page process memory, after every tab was shown (the renderer at its peak during the run, and now)');
    for (const name of ['sample', 'large']) {
      try {
        const m = await memory(worlds[name]);
        const rss = `renderer peak ${peak[name].toFixed(0).padStart(6)} MB, now ${m.rss.toFixed(0).padStart(6)} MB`;
        console.log(`  ${name.padEnd(8)} ${rss}   script heap ${m.heap.toFixed(0).padStart(5)} MB   elements ${String(m.nodes).padStart(8)}`);
      } catch (e) {
        console.log(`  ${name.padEnd(8)} not measured: ${e.message.split('\n')[0]}`);
      }
    }
  } finally {
    clearInterval(sampler);
    for (const w of Object.values(worlds)) {
      await w.context.close();
      await w.program.stop();
    }
    remove_temp_dirs();
  }
}

await main();
