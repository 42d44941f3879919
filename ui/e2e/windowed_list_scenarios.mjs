// End-to-end scenarios of the long lists that put only the rows in view in the page, on the Spell
// Info tab of the sample world with every class picked (its longest list): the rows left out keep
// their order and count, the keyboard and the scroll bar reach every row, the focused row stays
// while the list scrolls away from it, and a row far down keeps its tooltip and its click.

import assert from 'node:assert/strict';
import { open_planner, settled, sleep, wait_for } from './harness.mjs';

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
const rendered_levels = (tab) => tab.locator('tr.spell-row').evaluateAll((rows) => rows.map((r) => [Number(r.dataset.id), Number(r.children[3].textContent)]));

// Scrolls the pane from top to end a screen at a time, noting each row (with its level) the first
// time it shows.
async function ids_by_scrolling(page, tab) {
  const seen = [];
  const levels = [];
  await page.evaluate(() => (document.querySelector('.pane[data-tab="Spell Info"]').scrollTop = 0));
  for (let step = 0; step < 200; ++step) {
    await sleep(40);
    for (const [id, level] of await rendered_levels(tab)) {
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
];
