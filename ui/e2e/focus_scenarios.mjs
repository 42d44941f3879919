// End-to-end scenarios of where the keyboard focus stays: a stepper or button held past its limit
// or while its work runs keeps the focus, so a key pressed once too often never does the
// opposite; a prompt or dialog gives the focus back to what opened it.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { hold_answers, open_planner, settled, start_program, temp_dir, wait_for } from './harness.mjs';

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);
const show_tab = (page, tab) => page.getByRole('tab', { name: tab, exact: true }).click();
const class_button = (page, code) => page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) });
const is_focused = (locator) => locator.evaluate((el) => el === document.activeElement);

/** What has the focus, for a failure's message. */
const focused = (page) =>
  page.evaluate(() => {
    const el = document.activeElement;
    if (!el || el === document.body) return 'the page body';
    const label = el.getAttribute('aria-label') ?? el.getAttribute('title') ?? el.textContent?.trim().slice(0, 30);
    return `${el.tagName.toLowerCase()}.${[...el.classList].join('.')} "${label}"`;
  });

async function assert_focus(page, want, what) {
  await wait_for(() => is_focused(want).catch(() => false), { what, timeout: 3000 }).catch(async (e) =>
    assert.fail(`${e.message}; it is on ${await focused(page)}`),
  );
}

/** Presses `key` on the control `times` times, each once the page has answered the one before. */
async function press(page, control, key, times) {
  await control.focus();
  for (let i = 0; i < times; i++) {
    await page.keyboard.press(key);
    await page.evaluate(() => new Promise(requestAnimationFrame));
  }
}

/**
 * Every stepper of the page: how to reach it, its "+" and "−", the value it shows, and its limit.
 * Each is pressed past its top and then past its bottom.
 */
const STEPPERS = [
  {
    what: 'the Pet tab\'s focus tier',
    async setup(page) {
      await show_tab(page, 'Pet');
      const tab = pane(page, 'Pet');
      return {
        raise: tab.getByRole('button', { name: 'raise focus tier' }),
        lower: tab.getByRole('button', { name: 'lower focus tier' }),
        value: tab.locator('.pet-controls .tier-value'),
        top: '10',
        bottom: '0',
      };
    },
  },
  {
    what: "an AA's rank",
    async setup(page) {
      await class_button(page, 'WAR').click();
      await show_tab(page, 'AA');
      const row = pane(page, 'AA').locator('tr[data-aa]').first();
      await row.waitFor();
      const name = await row.getAttribute('data-aa');
      const max = (await row.locator('.aa-rank').textContent()).match(/\/(\d+)/)[1];
      return {
        raise: row.getByRole('button', { name: `raise rank of ${name}` }),
        lower: row.getByRole('button', { name: `lower rank of ${name}` }),
        value: row.locator('.aa-rank b'),
        top: max,
        bottom: '0',
      };
    },
  },
  {
    what: "a spell's tier on the Spell Info tab",
    async setup(page) {
      await class_button(page, 'CLR').click();
      await show_tab(page, 'Spell Info');
      const cell = pane(page, 'Spell Info').locator('.tier-cell').first();
      await cell.waitFor();
      return { raise: cell.locator('.tier-up'), lower: cell.locator('.tier-down'), value: cell.locator('.tier-value'), top: '10', bottom: '0' };
    },
  },
  {
    what: "an item's upgrade tier in the item window",
    async setup(page) {
      await class_button(page, 'WAR').click();
      await show_tab(page, 'Equipment');
      const face = pane(page, 'Equipment').locator('.slot-well[data-slot="HEAD"] .slot-face');
      await face.click();
      const picker = pane(page, 'Equipment').locator('.picker-box');
      await picker.locator('.picker-row').first().click();
      await picker.waitFor({ state: 'detached' });
      await face.click();
      const editor = page.locator('.modal-box.item-editor');
      await editor.waitFor();
      return {
        raise: editor.getByRole('button', { name: 'raise upgrade tier' }),
        lower: editor.getByRole('button', { name: 'lower upgrade tier' }),
        value: editor.locator('.tier-value'),
        top: '+10',
        bottom: '+0',
      };
    },
  },
];

/**
 * A game folder with a userdata folder, where the Loot Filter writes its files, and one filter whose
 * reading teaches the catalog a few ids.
 */
function game_folder() {
  const game = temp_dir('vaz-game-');
  mkdirSync(join(game, 'userdata'));
  writeFileSync(
    join(game, 'userdata', 'LF_Bob_Qeynos.ini'),
    '#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n5001^1^0^Alpha Cap +2\n5002^1^0^Bulwark of Dawn\n5003^1^0^Cloak of Warding\n5004^1^0^Snowpelt Mantle\n',
  );
  return game;
}

/**
 * Every search and filter list: how to show it, its field (or the filter button pressed), the
 * controls of its results, the control after the field when no result lies between, and the search
 * command whose answer comes later (none where the list filters in the page).
 */
const SEARCH_LISTS = [
  ...['All wiki items', 'Known items'].map((source) => ({
    what: `the Loot Filter's ${source}`,
    tab: 'Loot Filter',
    async show(tab) {
      await tab.getByRole('tab', { name: source }).click();
    },
    field: '.lf-search',
    results: '.lf-hit',
    command: source === 'Known items' ? 'lf_catalog_search' : 'lf_wiki_search',
  })),
  {
    what: 'the Equipment item picker',
    tab: 'Equipment',
    async show(tab) {
      await tab.locator('.slot-well[data-slot="HEAD"] .slot-face').click();
    },
    field: '.picker-box .picker-search',
    results: '.picker-row',
    async hide(page) {
      await page.keyboard.press('Escape');
    },
  },
  {
    what: 'the Farm item picker',
    tab: 'Farm',
    async show(tab) {
      await tab.getByRole('button', { name: '+ Add item' }).click();
    },
    field: '.farm-picker .picker-search',
    results: '.picker-row',
  },
  { what: 'the Spell Info search', tab: 'Spell Info', field: '.spell-search', results: 'tr.spell-row', next: '.role-filter' },
  { what: 'the Skills search', tab: 'Skills', field: '.skill-search', results: 'tr.skill-row' },
  { what: 'the AA filter', tab: 'AA', field: '.aa-filters input[type="text"]', results: 'tr[data-aa]', next: '.aa-filters input[type="checkbox"]' },
  { what: 'the Exaltations kinds', tab: 'Exaltations', field: '.kind-button:nth-child(2)', press: 'Enter', results: '.effect-group', next: '.kind-button, .era-toggle' },
  { what: 'the Focus Effects tiers', tab: 'Focus Effects', field: '.focus-tier:nth-child(2)', press: 'Enter', results: '.focus-group', next: '.focus-tier' },
];

/** Where the focus is for `list` on the tab `pane`: the field, a result, the next control, or what else. */
const search_focus = (page, pane, list) =>
  page.evaluate(
    ({ pane, field, results, next }) => {
      const el = document.activeElement;
      if (!el || el === document.body) return 'the page body';
      const label = `${el.tagName.toLowerCase()}.${[...el.classList].join('.')} "${el.getAttribute('aria-label') ?? el.textContent?.trim().slice(0, 30)}"`;
      if (!document.querySelector(`.pane[data-tab="${pane}"]`)?.contains(el)) return `${label} outside the tab`;
      if (el.matches(field)) return 'the field';
      if (el.closest(results)) return 'a result';
      if (next && el.matches(next)) return 'the next control';
      return `${label}, elsewhere in the tab`;
    },
    { pane, field: list.field, results: list.results, next: list.next ?? null },
  );

export const focus_scenarios = [
  ...STEPPERS.flatMap((stepper) =>
    [
      ['Enter', 13],
      ['Space', 13],
    ].map(([key, times]) => ({
      name: `focus: ${key} pressed ${times} times on each end of ${stepper.what} stops at the limit and keeps the focus there`,
      async run({ context, program }) {
        const { page, commands, problems } = await open_planner(context, program);
        await settled(page, commands);
        const { raise, lower, value, top, bottom } = await stepper.setup(page);
        await press(page, raise, key, times);
        assert.equal(await value.textContent(), top, `${times} presses on "+" end at the top`);
        await assert_focus(page, raise, 'the focus on "+" at the top');
        await press(page, lower, key, times);
        assert.equal(await value.textContent(), bottom, `${times} presses on "−" end at the bottom`);
        await assert_focus(page, lower, 'the focus on "−" at the bottom');
        assert.deepEqual(problems, []);
        await page.close();
      },
    })),
  ),
  {
    name: 'focus: Clear book keeps the focus once the book is empty, so Enter pressed once too often adds nothing back',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      await class_button(page, 'CLR').click();
      await show_tab(page, 'Spell Manager');
      const tab = pane(page, 'Spell Manager');
      const count = tab.locator('.muted', { hasText: /^\d+ scribed/ });
      await tab.getByRole('button', { name: 'Add all spells' }).click();
      await wait_for(async () => !/^0 scribed/.test(await count.textContent()), { what: 'spells scribed' });
      const clear = tab.locator('.clear-book');
      await press(page, clear, 'Enter', 3);
      await wait_for(async () => /^0 scribed/.test(await count.textContent()), { what: 'the book cleared' });
      await assert_focus(page, clear, 'the focus on Clear book');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'focus: a button busy with its work keeps the focus, and has it when the work is done (Optimal, Loot Filter Save)',
    async run({ context }) {
      const program = await start_program({ VAZ_GAME_DIR: game_folder() });
      try {
        const { page, commands, problems } = await open_planner(context, program);
        await settled(page, commands);
        await class_button(page, 'WAR').click();
        await show_tab(page, 'Equipment');
        const optimal = pane(page, 'Equipment').locator('button[data-profile="OPTIMAL"]');
        const held = await hold_answers(page, 'optimize_gear');
        await optimal.focus();
        await page.keyboard.press('Enter');
        await held.until(1);
        assert.equal(await optimal.textContent(), 'optimizing…');
        await assert_focus(page, optimal, 'the focus on the busy Optimal button');
        // A key pressed again while it works does nothing, and changes no tier.
        await page.keyboard.press('ArrowRight');
        await page.keyboard.press('Enter');
        await held.stop();
        await pane(page, 'Equipment').locator('.auto-gear-summary', { hasText: /^Optimal: \d+ slots geared/ }).waitFor();
        assert.equal(commands.count('optimize_gear'), 1, 'Enter while busy starts no second run');
        assert.equal(await pane(page, 'Equipment').locator('.set-all-bar .tier-value').textContent(), '+0');
        await assert_focus(page, optimal, 'the focus on Optimal once it is done');

        await show_tab(page, 'Loot Filter');
        const tab = pane(page, 'Loot Filter');
        await tab.getByLabel('Duvazezoz').fill('Bob');
        await tab.getByLabel('City').fill('Halas');
        const save = tab.getByRole('button', { name: 'Save*' });
        await save.focus();
        await page.keyboard.press('Enter');
        await tab.locator('.lf-flash', { hasText: /^Saved 0 entries to LF_Bob_Halas\.ini/ }).waitFor();
        await assert_focus(page, tab.getByRole('button', { name: 'Save', exact: true }), 'the focus on Save once it is done');
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
  {
    name: 'focus: Tab pressed from a search or filter while its results are on their way goes to the field, a result or the next control, in every list',
    async run({ context }) {
      const program = await start_program({ VAZ_GAME_DIR: game_folder() });
      try {
        const { page, commands, problems } = await open_planner(context, program);
        await settled(page, commands);
        for (const code of ['WAR', 'CLR']) await class_button(page, code).click();
        await show_tab(page, 'Loot Filter');
        const filter = pane(page, 'Loot Filter');
        await filter.locator('select[aria-label="Open filter"] option', { hasText: 'Bob · Qeynos' }).waitFor({ state: 'attached' });
        await filter.locator('select[aria-label="Open filter"]').selectOption({ label: 'Bob · Qeynos (4)' });
        await filter.locator('.lf-flash', { hasText: /^Loaded 4 entries/ }).waitFor();
        const frame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        const on_target = /^the (field|next control)$|^a result$/;
        for (const list of SEARCH_LISTS) {
          await show_tab(page, list.tab);
          const tab = pane(page, list.tab);
          await list.show?.(tab);
          const field = tab.locator(list.field);
          // The search of `query` sent after the `sent`-th one has been answered.
          const answered = async (query, sent) => {
            await wait_for(() => commands.of(list.command).slice(sent).some((c) => c.args.query === query), { what: `the search for "${query}"` });
            await wait_for(async () => !(await tab.locator('.lf-searching.on').count()), { what: `the answer for "${query}"` });
          };
          const moments = list.command ? ['before the search is sent', 'while its answer is held back'] : ['at once'];
          for (const moment of moments) {
            let sent = commands.count(list.command);
            if (!list.press) await field.fill('o');
            if (list.command) await answered('o', sent);
            await tab.locator(list.results).first().waitFor();
            sent = commands.count(list.command);
            const held = list.command ? await hold_answers(page, list.command) : null;
            await field.focus();
            await page.keyboard.press(list.press ?? 'f');
            if (moment === 'while its answer is held back') await held.until(1);
            await page.keyboard.press('Tab');
            await frame();
            const where = `${list.what}: Tab ${moment}`;
            const first = await search_focus(page, list.tab, list);
            assert.match(first, on_target, `${where}: the focus on ${first}`);
            if (held) {
              await held.until(1);
              await held.stop();
              await answered('of', sent);
            }
            await frame();
            const then = await search_focus(page, list.tab, list);
            assert.match(then, on_target, `${where}, once the list is in: the focus on ${then}`);
          }
          await list.hide?.(page);
        }
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
  {
    name: 'focus: the path prompt gives the focus back to what opened it: the File menu after the menu (Escape, Cancel), the control after Ctrl+I',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      const bar = page.getByRole('menubar', { name: 'menu bar' });
      const file = bar.getByRole('menuitem', { name: 'File', exact: true });
      const prompt = page.locator('.path-prompt-box');
      const leave = [
        ['Escape', () => page.keyboard.press('Escape')],
        ['Cancel by mouse', () => prompt.getByRole('button', { name: 'Cancel' }).click()],
      ];
      for (const [how, close] of leave) {
        await page.keyboard.press('F10');
        await assert_focus(page, file, 'F10 on the File menu');
        await page.keyboard.press('Enter');
        const items = await bar.locator('.menu-drop .menu-item').allTextContents();
        const at = items.findIndex((t) => t.startsWith('Import Build…'));
        assert.ok(at >= 0, `the File menu has Import Build… (${items})`);
        for (let i = 0; i < at; i++) await page.keyboard.press('ArrowDown');
        await page.keyboard.press('Enter');
        await prompt.waitFor();
        await close();
        await prompt.waitFor({ state: 'detached' });
        await assert_focus(page, file, `${how} from the prompt the menu opened: the focus on the File menu`);
        await page.keyboard.press('Escape');
      }

      const save = page.locator('.build-save');
      await save.focus();
      await page.keyboard.press('Control+i');
      await prompt.waitFor();
      await page.keyboard.press('Escape');
      await prompt.waitFor({ state: 'detached' });
      await assert_focus(page, save, 'Escape from the prompt Ctrl+I opened: the focus where it was');

      // Opened while no control had the focus, it leaves the focus on none, not on a control
      // that changes the build.
      await page.evaluate(() => document.activeElement?.blur());
      await page.keyboard.press('Control+i');
      await prompt.waitFor();
      await page.keyboard.press('Escape');
      await prompt.waitFor({ state: 'detached' });
      await page.evaluate(() => new Promise(requestAnimationFrame));
      assert.equal(await focused(page), 'the page body', 'Escape from the prompt Ctrl+I opened on no control');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
];
