// A class click in the page, timed to the moment the Overview shows the new totals, on the large
// world through the browser host. Each round adds a class and takes it away again; the time runs
// from the click to the change of the Overview's count of usable items with "calculating…" gone,
// measured inside the page. Clicks that add the class and clicks that remove it are judged apart,
// each by its median, printed as it is (the page's quiet period before resolving included) and
// without that quiet period, beside the time from the resolve request leaving to the totals shown.
// A click that adds the class also asks for the class's item list, which the program
// serves before the resolve asked for 150 ms later: for those clicks the time from that request to
// its answer is printed beside the time from its answer to the totals shown.
//   node bench/page_click/page_click.mjs [large wiki.db] [rounds]
// The program is build/vaz-planner (VAZ_PLANNER overrides); the large world defaults to
// build/bench/large_wiki.db, written by `sample_wiki --profile large` when missing.

import { launch_browser, open_planner, remove_temp_dirs, settled, start_program, wait_for } from '../../ui/e2e/harness.mjs';
import { large_world, median } from '../page_world.mjs';

const RESOLVE_DELAY_MS = 150; // ui/src/lib/auto_resolve.ts
const TARGET_MS = 400;

// Clicks the class button inside the page and answers the click's time and the time the Overview
// showed the change, both in the page's clock.
async function timed_click(page, code) {
  const clicked_at = await page.evaluate((code) => {
    const card = [...document.querySelectorAll('.pane[data-tab="Overview"] .card')].find((c) =>
      c.textContent.includes('items usable'),
    );
    const before = card.querySelector('.big').textContent;
    window.__shown = null;
    window.__sent = [];
    const observer = new MutationObserver(() => {
      const now = card.querySelector('.big').textContent;
      if (now !== before && !document.querySelector('.calculating') && window.__shown === null) {
        window.__shown = performance.now();
        observer.disconnect();
      }
    });
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
    const button = [...document.querySelectorAll('.class-btn')].find((b) => b.textContent.trim() === code);
    const at = performance.now();
    button.click();
    return at;
  }, code);
  const shown_at = await wait_for(() => page.evaluate(() => window.__shown), { timeout: 30000, every: 20, what: 'the new totals' });
  const sent = await page.evaluate(() => window.__sent);
  const resolves = sent.filter((s) => s.command === 'resolve_build');
  const items = sent.find((s) => s.command === 'query_items');
  return {
    total: shown_at - clicked_at,
    after_request: resolves.length ? shown_at - resolves[resolves.length - 1].at : NaN,
    items:
      items && items.answered !== undefined
        ? { sent: items.at - clicked_at, answer: items.answered - items.at, then_totals: shown_at - items.answered }
        : null,
  };
}

async function main() {
  const wiki = large_world(process.argv[2]);
  const rounds = Number(process.argv[3] ?? 5);
  const program = await start_program({ VAZ_WIKI_DB: wiki });
  const context = await launch_browser();
  try {
    // Each command request is noted with its time as the page hands it over.
    const note_requests = () => {
      const fetch_ = window.fetch;
      window.fetch = (input, init) => {
        const m = /\/invoke\/([^/?]+)/.exec(String(input));
        if (!m || !window.__sent) return fetch_(input, init);
        const note = { command: decodeURIComponent(m[1]), at: performance.now() };
        window.__sent.push(note);
        return fetch_(input, init).then((response) => {
          note.answered = performance.now();
          return response;
        });
      };
    };
    const { page, commands } = await open_planner(context, program, { before: (p) => p.addInitScript(note_requests) });
    await settled(page, commands);
    const totals = [];
    const adding = [];
    const removing = [];
    for (let i = 0; i < rounds * 2; ++i) {
      const t = await timed_click(page, 'WAR');
      totals.push(t.total);
      (t.items ? adding : removing).push(t);
      await wait_for(async () => !(await page.locator('.calculating').count()), { timeout: 30000, what: 'the page to settle' });
    }
    const ms = (v) => `${v.toFixed(1).padStart(8)} ms`;
    // Each kind of click is judged on its own: a median over both would be the faster kind's.
    const kind = (label, clicks) => {
      const total = median(clicks.map((t) => t.total));
      const verdict = total < TARGET_MS ? 'ok' : 'OVER';
      console.log(`  ${label.padEnd(30)}${ms(total)}   (target < ${TARGET_MS} ms) ${verdict}   without the quiet period ${ms(total - RESOLVE_DELAY_MS)}`);
      console.log(`    resolve request to totals     ${ms(median(clicks.map((t) => t.after_request)))}`);
    };
    console.log(`class click to Overview totals on the large world, median of ${rounds} clicks of each kind, the ${RESOLVE_DELAY_MS} ms quiet period included`);
    if (adding.length) {
      kind(`clicks adding the class (${adding.length})`, adding);
      console.log(`    click to item list request    ${ms(median(adding.map((t) => t.items.sent)))}`);
      console.log(`    item list request to its answer ${ms(median(adding.map((t) => t.items.answer)))}   (the program serves it before the resolve)`);
      console.log(`    item list answer to totals    ${ms(median(adding.map((t) => t.items.then_totals)))}`);
    }
    if (removing.length) kind(`clicks removing it (${removing.length})`, removing);
    console.log(`  every click: ${totals.map((v) => v.toFixed(0)).join(' ')}`);
  } finally {
    await context.close();
    await program.stop();
    remove_temp_dirs();
  }
}

await main();
