// End-to-end scenarios of the long lists that put only the rows in view in the page, on the Spell
// Info tab of the sample world with every class picked (its longest list): the rows left out keep
// their order and count, the keyboard and the scroll bar reach every row, the focused row stays
// while the list scrolls away from it, and a row far down keeps its tooltip and its click. On the
// large world: a list shows its rows wherever its view is at any width and zoom, a wheel notch
// moves it by about the notch, and a windowed table keeps its columns and its heading row in view;
// on a long loot filter, rows removed above a list and Shift+Tab from below it.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { large_world } from '../../bench/page_world.mjs';
import { open_planner, settled, sleep, start_program, temp_dir, wait_for } from './harness.mjs';

const pane = (page) => page.locator('.pane[data-tab="Spell Info"]');

async function every_spell(context, program) {
  const opened = await open_planner(context, program);
  const { page, commands } = opened;
  await settled(page, commands);
  await page.getByRole('tab', { name: 'Spell Info', exact: true }).click();
  const tab = pane(page);
  const before = commands.count('query_spells');
  for (const code of await tab.locator('.spell-chip:not(.on)').allTextContents()) {
    await tab.locator('.spell-chip', { hasText: new RegExp(`^${code}$`) }).click();
  }
  await wait_for(() => commands.count('query_spells') > before, { what: 'the spell query' });
  await wait_for(async () => !(await tab.locator('.spell-count').textContent()).includes('loading'), { what: 'the spell list' });
  const total = Number(/^(\d+) spells/.exec(await tab.locator('.spell-count').textContent())[1]);
  return { ...opened, tab, total };
}

// The row ids in the page now, in page order.
const rendered_ids = (tab) => tab.locator('tr.spell-row').evaluateAll((rows) => rows.map((r) => Number(r.dataset.id)));
// The rows in the pane's view (with their levels), in page order.
const levels_in_view = (tab) =>
  tab.locator('tr.spell-row').evaluateAll((rows) => {
    const view = document.querySelector('.pane[data-tab="Spell Info"]').getBoundingClientRect();
    const seen = rows.filter((r) => r.getBoundingClientRect().bottom > view.top && r.getBoundingClientRect().top < view.bottom);
    return seen.map((r) => [Number(r.dataset.id), Number(r.children[3].textContent)]);
  });

// Scrolls the pane from top to end a screen at a time, noting each row (with its level) the first
// time it shows in the view.
async function ids_by_scrolling(page, tab) {
  const seen = [];
  const levels = [];
  await page.evaluate(() => (document.querySelector('.pane[data-tab="Spell Info"]').scrollTop = 0));
  for (let step = 0; step < 200; ++step) {
    await sleep(40);
    for (const [id, level] of await levels_in_view(tab)) {
      if (!seen.includes(id)) (seen.push(id), levels.push(level));
    }
    const at_end = await page.evaluate(() => {
      const p = document.querySelector('.pane[data-tab="Spell Info"]');
      const end = p.scrollTop + p.clientHeight >= p.scrollHeight - 1;
      p.scrollTop += p.clientHeight * 0.8;
      return end;
    });
    if (at_end) break;
  }
  return { seen, levels };
}

// The planner on the large world, its window 1366x768, with WIZ and CLR picked and Spell Info
// shown (8,000 and more rows). `logs` gathers the page's console errors and warnings.
async function large_spell_info(context) {
  const program = await start_program({ VAZ_WIKI_DB: large_world() });
  const opened = await open_planner(context, program);
  const { page, commands } = opened;
  const logs = [];
  page.on('console', (m) => ['error', 'warning'].includes(m.type()) && logs.push(m.text()));
  await page.setViewportSize({ width: 1366, height: 768 });
  await settled(page, commands);
  for (const code of ['WIZ', 'CLR']) await page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) }).click();
  await page.getByRole('tab', { name: 'Spell Info', exact: true }).click();
  const tab = pane(page);
  await wait_for(async () => Number(/^(\d+) spells/.exec(await tab.locator('.spell-count').textContent())?.[1] ?? 0) > 5000, {
    timeout: 20000,
    what: 'the spell list of WIZ and CLR',
  });
  const cdp = await context.newCDPSession(page);
  // A window of w x h at `zoom`: the page is laid out `zoom` times larger in that window.
  const window_at = async (w, h, zoom = 1) => {
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: Math.round(w / zoom), height: Math.round(h / zoom), deviceScaleFactor: zoom, mobile: false });
    await frames(page);
  };
  return { ...opened, program, tab, logs, window_at };
}

const frames = (page, n = 2) =>
  page.evaluate((n) => new Promise((done) => {
    const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : done());
    next(n);
  }), n);

// Waits until the shown pane has not scrolled for two frames.
async function at_rest(page) {
  let last = null;
  await wait_for(async () => {
    await frames(page);
    const now = await page.evaluate(() => document.querySelector('.pane:not([hidden])').scrollTop);
    const still = now === last;
    last = now;
    return still;
  }, { what: 'the pane to stop scrolling' });
}

// What the shown pane's view shows of the windowed list `selector`: the pixels of the view the list
// spans that no row covers, and the list's height a row beside the mean height of the rows shown.
function list_view(page, selector) {
  return page.evaluate((selector) => {
    const p = document.querySelector('.pane:not([hidden])');
    const list = p.querySelector(selector);
    const box = p.getBoundingClientRect();
    const r = list.getBoundingClientRect();
    const top = Math.max(box.top + p.clientTop, r.top);
    const bottom = Math.min(box.top + p.clientTop + p.clientHeight, r.bottom);
    const rows = [...list.children].filter((kid) => !kid.classList.contains('window-gap')).map((kid) => kid.getBoundingClientRect());
    const covered = rows.reduce((sum, b) => sum + Math.max(0, Math.min(bottom, b.bottom) - Math.max(top, b.top)), 0);
    const near = rows.filter((b) => b.bottom > top - 400 && b.top < bottom + 400);
    return {
      blank: Math.round(Math.max(0, bottom - top) - covered),
      per_row: r.height / Number(list.dataset.rows),
      row: near.reduce((sum, b) => sum + b.height, 0) / near.length,
    };
  }, selector);
}

// One notch of the wheel over the middle of the pane: how far the row then in the middle of the
// view moved up on the screen.
async function notch(page, delta) {
  const where = () =>
    page.evaluate(() => {
      const p = document.querySelector('.pane:not([hidden])');
      const box = p.getBoundingClientRect();
      const middle = box.top + p.clientHeight / 2;
      const rows = [...p.querySelectorAll('tbody[data-rows] > tr:not(.window-gap)')];
      const row = rows.find((r) => r.getBoundingClientRect().top <= middle && r.getBoundingClientRect().bottom > middle) ?? rows[0];
      return { id: row.dataset.id, top: row.getBoundingClientRect().top, x: (box.left + box.right) / 2, y: middle };
    });
  const before = await where();
  await page.mouse.move(before.x, before.y);
  await page.mouse.wheel(0, delta);
  await at_rest(page);
  const after = await page.evaluate((id) => document.querySelector(`.pane:not([hidden]) tr[data-id="${id}"]`)?.getBoundingClientRect().top ?? NaN, before.id);
  return before.top - after;
}

// The left edges of a windowed table's headings, and whether its heading row is at the top of the
// pane's view.
function table_heads(page, index = 0) {
  return page.evaluate((index) => {
    const p = document.querySelector('.pane:not([hidden])');
    const table = p.querySelectorAll('table:has(> tbody[data-rows])')[index];
    const heads = [...table.querySelectorAll('thead th')].map((th) => th.getBoundingClientRect());
    const view_top = p.getBoundingClientRect().top + p.clientTop;
    return { lefts: heads.map((h) => Math.round(h.left)), in_view: Math.abs(heads[0].top - Math.max(view_top, table.getBoundingClientRect().top)) < 1.5 };
  }, index);
}

export const windowed_list_scenarios = [
  {
    name: 'windowed list: a long list puts only the rows in view in the page, in order and whole by scrolling',
    async run({ context, program }) {
      const { page, tab, total, problems } = await every_spell(context, program);
      assert.ok(total > 80, `the sample world's spells of every class (${total})`);
      assert.equal(await tab.locator('tbody[data-rows]').getAttribute('data-rows'), String(total));
      const in_page = await tab.locator('tr.spell-row').count();
      assert.ok(in_page < total && in_page <= 60, `${in_page} of ${total} rows in the page`);
      // The rows the scroll bar reaches, in the order they come, are every row of the list, once each,
      // and the table sorts by level first.
      const { seen, levels } = await ids_by_scrolling(page, tab);
      assert.equal(seen.length, total);
      assert.equal(new Set(seen).size, total);
      assert.deepEqual(levels, [...levels].sort((a, b) => a - b), 'the rows go by level, top to end');
      // A row at the end keeps its tooltip and its click.
      const last_row = tab.locator('tr.spell-row').last();
      assert.equal(Number(await last_row.getAttribute('data-id')), seen[seen.length - 1]);
      const details = last_row.locator('.spell-details');
      assert.equal(await details.getAttribute('title'), 'spell details & where to obtain');
      const name = (await last_row.locator('.spell-name').textContent()).split('?')[0].trim();
      await details.click();
      await wait_for(async () => ((await page.locator('[role="dialog"]').textContent({ timeout: 1000 })) ?? '').includes(name), { what: `the dialog of ${name}` });
      await page.keyboard.press('Escape');
      // The search still counts and shows what matches.
      await tab.locator('.spell-search').fill(name);
      await wait_for(async () => (await rendered_ids(tab)).includes(seen[seen.length - 1]), { what: 'the searched spell' });
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'windowed list: Tab walks every row in order, and the focused row stays while the list scrolls away',
    async run({ context, program }) {
      const { page, tab, total, problems } = await every_spell(context, program);
      await tab.locator('tr.spell-row .spell-details').first().focus();
      const walked = [];
      for (let press = 0; press < total * 6 && walked.length < total; ++press) {
        const id = await page.evaluate(() => Number(document.activeElement?.closest('tr.spell-row')?.dataset.id ?? NaN));
        if (!Number.isNaN(id) && walked[walked.length - 1] !== id) walked.push(id);
        await page.keyboard.press('Tab');
      }
      assert.equal(walked.length, total, 'every row took the focus');
      assert.equal(new Set(walked).size, total, 'each row once, one after the other');
      // A row far up keeps the focus while the wheel takes the list to its end, and the page does not
      // jump back to it.
      await page.evaluate(() => (document.querySelector('.pane[data-tab="Spell Info"]').scrollTop = 0));
      await sleep(100);
      const held = tab.locator('tr.spell-row .spell-details').nth(2);
      const held_id = await held.evaluate((b) => b.closest('tr').dataset.id);
      await held.focus();
      await page.mouse.move(640, 600);
      for (let i = 0; i < 30; ++i) await page.mouse.wheel(0, 2000);
      await sleep(200);
      const after = await page.evaluate(() => {
        const p = document.querySelector('.pane[data-tab="Spell Info"]');
        return { id: document.activeElement?.closest('tr.spell-row')?.dataset.id, end: p.scrollTop + p.clientHeight >= p.scrollHeight - 2 };
      });
      assert.deepEqual(after, { id: held_id, end: true });
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'windowed list: at every width and zoom its rows fill its view, its scroll bar is its rows, and a wheel notch moves it by the notch',
    async run({ context }) {
      const { page, program, tab, problems, logs, window_at } = await large_spell_info(context);
      try {
        const list = 'tbody[data-rows]';
        // At 200 % the rows wrap and are taller; a long way down the list is measured at that width.
        await window_at(1366, 768, 2);
        for (let step = 0; step < 40; ++step) {
          await page.evaluate(() => (document.querySelector('.pane[data-tab="Spell Info"]').scrollTop += 2000));
          await frames(page, 1);
        }
        await at_rest(page);
        const jumps = [];
        // Back at 100 %, and jumped about: from the next frame on, rows wherever the view is, and a
        // scroll bar as long as the rows.
        await window_at(1366, 768);
        for (const to of [null, 20000, 120000, 50000, 5000, 150000, 90000]) {
          if (to !== null) await page.evaluate((to) => (document.querySelector('.pane[data-tab="Spell Info"]').scrollTop = to), to);
          await frames(page);
          const seen = await list_view(page, list);
          jumps.push({ to, blank: seen.blank, ratio: Math.round((seen.per_row / seen.row) * 100) / 100 });
        }
        const off = jumps.filter((j) => j.blank > 1 || j.ratio < 0.85 || j.ratio > 1.15);
        assert.deepEqual(off, [], `rows in view and a row's share of the scroll bar after each jump: ${JSON.stringify(jumps)}`);
        // A wheel notch of 100 px moves the rows about 100 px down the list, in every window.
        for (const [w, h, zoom] of [[1024, 656, 1], [1366, 768, 1.25], [1366, 768, 1.5]]) {
          await window_at(w, h, zoom);
          await page.evaluate(() => (document.querySelector('.pane[data-tab="Spell Info"]').scrollTop = 60000));
          await at_rest(page);
          const moves = [];
          for (let i = 0; i < 20; ++i) moves.push(Math.round(await notch(page, 100)));
          const wrong = moves.filter((m) => !(m >= 60 && m <= 140));
          assert.deepEqual(wrong, [], `${w}x${h} at ${zoom * 100} %: the rows moved ${moves.join(', ')} px a notch`);
          const seen = await list_view(page, list);
          assert.ok(seen.blank <= 1, `${w}x${h} at ${zoom * 100} %: ${seen.blank} px of the view without rows`);
        }
        assert.deepEqual(logs.filter((l) => /effect_update_depth_exceeded/.test(l)), []);
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
  {
    name: 'windowed table: its columns keep their widths while it scrolls and its heading row stays in view, in every windowed table',
    async run({ context }) {
      const { page, program, tab, problems } = await large_spell_info(context);
      try {
        // Spell Info: a hundred notches down the list move no column.
        await page.evaluate(() => (document.querySelector('.pane[data-tab="Spell Info"]').scrollTop = 40000));
        await at_rest(page);
        const start = await table_heads(page);
        const moved = [];
        for (let i = 0; i < 100; ++i) {
          await notch(page, 100);
          const now = await table_heads(page);
          if (now.lefts.join() !== start.lefts.join() || !now.in_view) moved.push({ notch: i, ...now });
        }
        assert.deepEqual(moved, [], `the headings were at ${start.lefts.join(', ')} (in view: ${start.in_view})`);
        // Every other windowed table that is taller than its pane: scrolled into its middle, its
        // heading row is at the top of the view, and scrolling on moves no column.
        await page.getByRole('tab', { name: 'Buffs', exact: true }).click();
        await page.locator('.pane[data-tab="Buffs"]').getByLabel('show all available (not just active)').check();
        const checked = [];
        for (const name of ['Buffs', 'Skills', 'AA']) {
          await page.getByRole('tab', { name, exact: true }).click();
          await at_rest(page);
          const count = await page.locator(`.pane[data-tab="${name}"] table:has(> tbody[data-rows])`).count();
          for (let i = 0; i < count; ++i) {
            const tall = await page.evaluate((i) => {
              const p = document.querySelector('.pane:not([hidden])');
              const table = p.querySelectorAll('table:has(> tbody[data-rows])')[i];
              if (table.getBoundingClientRect().height < p.clientHeight * 1.5) return false;
              p.scrollTop += table.getBoundingClientRect().top - p.getBoundingClientRect().top + p.clientHeight / 2;
              return true;
            }, i);
            if (!tall) continue;
            await at_rest(page);
            const first = await table_heads(page, i);
            await page.evaluate(() => (document.querySelector('.pane:not([hidden])').scrollTop += 300));
            await at_rest(page);
            const then = await table_heads(page, i);
            checked.push({ name, i, in_view: [first.in_view, then.in_view], kept: first.lefts.join() === then.lefts.join() });
          }
        }
        assert.ok(checked.length >= 3, `the tall windowed tables: ${JSON.stringify(checked)}`);
        assert.deepEqual(checked.filter((c) => !c.kept || c.in_view.includes(false)), [], JSON.stringify(checked));
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
  {
    name: 'windowed list: rows removed above a list leave no blank in view, and Shift+Tab from below reaches its last row',
    async run({ context }) {
      // A filter of 30 Loot and 300 Sell entries.
      const game = temp_dir('vaz-game-');
      mkdirSync(join(game, 'userdata'));
      const line = (id, code, name) => `${id}^${code}^0^${name}`;
      const pad = (n) => String(n).padStart(3, '0');
      const loot = Array.from({ length: 30 }, (_, i) => line(6000 + i, 1, `Keep Item ${pad(i + 1)}`));
      const sell = Array.from({ length: 300 }, (_, i) => line(7000 + i, 4, `Trash Item ${pad(i + 1)}`));
      writeFileSync(join(game, 'userdata', 'LF_Bob_Qeynos.ini'), ['#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME', ...loot, ...sell, ''].join('\n'));
      const program = await start_program({ VAZ_GAME_DIR: game });
      try {
        const { page, commands, problems } = await open_planner(context, program);
        // A tall window: the Sell list starts just below the view and comes into it.
        await page.setViewportSize({ width: 1280, height: 1400 });
        await settled(page, commands);
        await page.getByRole('tab', { name: 'Loot Filter', exact: true }).click();
        const tab = page.locator('.pane[data-tab="Loot Filter"]');
        await tab.locator('select[aria-label="Open filter"] option', { hasText: 'Bob · Qeynos' }).waitFor({ state: 'attached' });
        await tab.locator('select[aria-label="Open filter"]').selectOption({ label: 'Bob · Qeynos (330)' });
        await tab.locator('.lf-group[data-code="4"] .lf-row').first().waitFor();
        const sell_list = '.lf-group[data-code="4"] [data-rows]';
        for (let i = 1; i <= 25; ++i) {
          await tab.getByRole('button', { name: `remove Keep Item ${pad(i)}`, exact: true }).click();
          await frames(page);
          const seen = await list_view(page, sell_list);
          assert.ok(seen.blank <= 1, `after removing ${i} Loot entries: ${seen.blank} px of the Sell list in view without rows`);
        }
        // Shift+Tab from the first control after the list lands on the list's last row.
        await page.evaluate(() => (document.querySelector('.pane[data-tab="Loot Filter"]').scrollTop = 0));
        await at_rest(page);
        await tab.getByRole('button', { name: 'Import inventory…' }).focus();
        await page.keyboard.press('Shift+Tab');
        const focused = await page.evaluate(() => document.activeElement?.getAttribute('aria-label'));
        assert.equal(focused, 'remove Trash Item 300');
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
];
