// End-to-end scenarios of the page as a user meets it: dialogs and focus, where the focus goes
// after a removal, the item picker and the paperdoll in small windows, the in-page menu of the
// browser host, imported build files, glyphs.

import assert from 'node:assert/strict';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { open_planner, product, settled, start_program, temp_dir, wait_for } from './harness.mjs';
import { assert_uncovered, boxes } from './layout.mjs';

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);
const well = (page, slot) => pane(page, 'Equipment').locator(`.slot-well[data-slot="${slot}"]`);
const picker = (page) => pane(page, 'Equipment').locator('.picker-box');
const editor = (page) => page.locator('.modal-box.item-editor');

/** Whether the focused element lies inside the element `selector` names. */
const focus_inside = (page, selector) =>
  page.evaluate((sel) => !!document.activeElement?.closest(sel), selector);

async function start(context, program, { viewport, classes = ['WAR'] } = {}) {
  const opened = await open_planner(context, program);
  if (viewport) await opened.page.setViewportSize(viewport);
  await settled(opened.page, opened.commands);
  for (const code of classes) await opened.page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) }).click();
  await wait_for(async () => Number(await opened.page.locator('main.panes').getAttribute('data-items')) > 0, {
    what: 'the class items',
  });
  await opened.page.getByRole('tab', { name: 'Equipment', exact: true }).click();
  return opened;
}

/** What has the focus, for a failure's message. */
const focused = (page) =>
  page.evaluate(() => {
    const el = document.activeElement;
    if (!el || el === document.body) return 'the page body';
    const label = el.getAttribute('aria-label') ?? el.getAttribute('title') ?? el.textContent?.trim().slice(0, 30);
    return `${el.tagName.toLowerCase()}.${[...el.classList].join('.')} "${label}"`;
  });

/** Presses `key` on the control, then waits for the focus to be on `want` (not on the page's body). */
async function press_and_land(page, control, key, want, what) {
  await control.focus();
  await page.keyboard.press(key);
  await wait_for(() => want.evaluate((el) => el === document.activeElement).catch(() => false), {
    what: `${what}: the focus on the nearest control that stays`,
    timeout: 3000,
  }).catch(async (e) => assert.fail(`${e.message}; it is on ${await focused(page)}`));
}

const class_button = (page, code) => page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) });
const show_tab = (page, tab) => page.getByRole('tab', { name: tab, exact: true }).click();

async function equip_first(page, slot) {
  await well(page, slot).locator('.slot-face').click();
  await picker(page).locator('.picker-row').first().click();
  await picker(page).waitFor({ state: 'detached' });
}

/** Opens the Spell Manager for a cleric with Smite on square 0 and `sets` spell sets; gives the tab. */
async function spell_sets(page, sets) {
  await class_button(page, 'CLR').click();
  await show_tab(page, 'Spell Manager');
  const tab = pane(page, 'Spell Manager');
  await tab.getByText(/^\d+ scribed$/).waitFor();
  await tab.locator('.square[data-square="0"]').click();
  await tab.locator('.square-picker').getByPlaceholder('search spells to scribe…').fill('smite');
  await tab.locator('.square-picker .picker-row', { hasText: 'Smite' }).click();
  for (let i = 0; i < sets; i++) await tab.getByRole('button', { name: '+ Add spell set' }).click();
  return tab;
}

/**
 * Each removal made with the keyboard, on every tab that has them: where it starts (the page after
 * the start-up answers, the Equipment tab open), the control that goes away with the key that
 * removes it, and where the focus must then be.
 */
const REMOVALS = [
  {
    what: "Enter on the × of an Equipment slot's item",
    async setup(page) {
      await class_button(page, 'WAR').click();
      await show_tab(page, 'Equipment');
      await equip_first(page, 'HEAD');
      return { control: well(page, 'HEAD').locator('.clear'), key: 'Enter', want: well(page, 'HEAD').locator('.slot-face') };
    },
  },
  {
    what: 'Space on the ✕ of an augment in the item window',
    async setup(page) {
      await class_button(page, 'WAR').click();
      await show_tab(page, 'Equipment');
      await equip_first(page, 'NECK');
      await well(page, 'NECK').locator('.slot-face').click();
      const socket = editor(page).locator('.socket-row[data-socket="WORN"]');
      await socket.locator('.socket-empty').click();
      await editor(page).locator('.augment-row').first().click();
      return { control: socket.locator('.socket-remove'), key: 'Space', want: socket.locator('.socket-empty') };
    },
  },
  {
    what: 'Space on the × of a Spell Manager gem',
    async setup(page) {
      const tab = await spell_sets(page, 1);
      const gem = tab.getByRole('button', { name: 'Gem 1', exact: true });
      await gem.click();
      await tab.locator('.gem-picker .picker-row', { hasText: 'Smite' }).click();
      await tab.locator('.gem-picker').waitFor({ state: 'detached' });
      const gem_well = tab.locator('.gems .slot-well', { has: page.getByRole('button', { name: 'Gem 1', exact: true }) });
      return { control: gem_well.locator('.clear'), key: 'Space', want: gem };
    },
  },
  {
    what: 'Enter on the Delete of the last spell set',
    async setup(page) {
      const tab = await spell_sets(page, 2);
      const control = tab.locator('.set-row').nth(1).getByRole('button', { name: 'Delete', exact: true });
      return { control, key: 'Enter', want: tab.getByRole('button', { name: '+ Add spell set' }) };
    },
  },
  {
    what: "Enter on an open macro's Delete",
    async setup(page) {
      await show_tab(page, 'Macros');
      const tab = pane(page, 'Macros');
      const add = tab.getByRole('button', { name: '＋ New macro' });
      await add.click();
      await add.click();
      await tab.locator('.macro-editor').waitFor();
      const control = tab.locator('.macro-editor').getByRole('button', { name: 'Delete', exact: true });
      return { control, key: 'Enter', want: tab.locator('.macro-summary').first() };
    },
  },
  {
    what: "Enter on the × of the Farm tab's last wish",
    async setup(page) {
      await class_button(page, 'WAR').click();
      await show_tab(page, 'Farm');
      const tab = pane(page, 'Farm');
      // Two items of different names (a wish is a name).
      const names = [];
      for (let n = 0; names.length < 2; n++) {
        await tab.getByRole('button', { name: '+ Add item' }).click();
        const row = tab.locator('.farm-picker .picker-row').nth(n);
        const name = await row.locator('.picker-name').textContent();
        await row.click();
        if (!names.includes(name)) names.push(name);
      }
      const wishes = tab.locator('.farm-wish button');
      await wait_for(async () => (await wishes.count()) === 2, { what: 'two wishes' });
      return { control: wishes.nth(1), key: 'Enter', want: wishes.nth(0) };
    },
  },
  {
    what: 'a shortcut hiding the tab whose control has the focus',
    async setup(page) {
      await show_tab(page, 'Equipment');
      const control = pane(page, 'Equipment').getByRole('button', { name: '📥 Import from game' });
      return { control, key: 'Control+5', want: page.getByRole('tab', { name: 'Spell Manager', exact: true }) };
    },
  },
  {
    what: 'Enter on the × of the last Loot Filter entry, then Space on the only one left',
    async setup(page) {
      await show_tab(page, 'Loot Filter');
      const tab = pane(page, 'Loot Filter');
      await tab.getByRole('tab', { name: 'All wiki items' }).click();
      await tab.getByLabel('search items').fill('a');
      const adds = tab.locator('.lf-hit button');
      await wait_for(async () => (await adds.count()) >= 2, { what: 'two wiki hits' });
      await adds.nth(0).click();
      await adds.nth(1).click();
      const removes = tab.locator('.lf-list .lf-remove');
      await wait_for(async () => (await removes.count()) === 2, { what: 'two entries' });
      return {
        control: removes.nth(1),
        key: 'Enter',
        want: removes.nth(0),
        // The only entry left goes with its group and the list's "clear all": the next control is
        // the first of "Add items".
        then: { control: removes.nth(0), key: 'Space', want: tab.getByRole('button', { name: 'Import inventory…' }) },
      };
    },
  },
];

/**
 * How much of the element is drawn and can be clicked: its box, and whether a click at its centre
 * and at points just inside each of its edges reaches it (nothing lies over it, no scrolling box
 * cuts it off).
 */
const seen_whole = (locator) =>
  locator.evaluate((el) => {
    const r = el.getBoundingClientRect();
    const points = [
      [r.left + r.width / 2, r.top + r.height / 2],
      [r.left + 2, r.top + 2],
      [r.right - 2, r.top + 2],
      [r.left + 2, r.bottom - 2],
      [r.right - 2, r.bottom - 2],
    ];
    const missed = points.filter(([x, y]) => {
      const hit = document.elementFromPoint(x, y);
      return !hit || !(hit === el || el.contains(hit));
    });
    return { top: r.top, bottom: r.bottom, missed: missed.length };
  });

const LAST_DOLL_ROW = ['PRIMARY', 'SECONDARY', 'RANGE', 'AMMO', 'ANY1', 'ANY2'];
const PICKER_WINDOWS = [
  { width: 1280, height: 820 },
  { width: 1366, height: 768 },
  { width: 1024, height: 600 },
];

const PAGE_SOURCES = join(dirname(fileURLToPath(import.meta.url)), '..', 'src');

/** Every visible character the page's own sources hold (its labels, messages and signs). */
function page_source_characters() {
  const files = readdirSync(PAGE_SOURCES, { recursive: true }).filter((f) => /\.(svelte|ts)$/.test(f) && !/\.test\.ts$/.test(f));
  const text = files.map((f) => readFileSync(join(PAGE_SOURCES, f), 'utf8')).join('');
  return [...new Set([...text].filter((c) => /[^\p{White_Space}\p{Cc}\p{Cf}\p{M}]/u.test(c)))].sort();
}

export const page_scenarios = [
  ...REMOVALS.map((removal) => ({
    name: `focus: ${removal.what}: the focus goes to the nearest control that stays`,
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      for (let step = await removal.setup(page); step; step = step.then) {
        await press_and_land(page, step.control, step.key, step.want, removal.what);
      }
      assert.deepEqual(problems, []);
      await page.close();
    },
  })),
  {
    name: 'focus: a control moved in its list and removed in the same step: the focus goes beside its last place, whatever the moves',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      // A list of three in the open pane; `moves` run on it, then `removed` go, all before the
      // page lays itself out again. Answers the text of the control that has the focus then.
      const after = (moves, removed) =>
        page.evaluate(
          async ({ moves, removed }) => {
            const pane = document.querySelector('.pane:not([hidden])');
            const list = document.createElement('div');
            list.innerHTML = '<button type="button">A</button><button type="button">B</button><button type="button">C</button>';
            pane.prepend(list);
            const named = (text) => [...list.children].find((b) => b.textContent === text);
            named('A').focus();
            for (const [text, before] of moves) list.insertBefore(named(text), before ? named(before) : null);
            for (const text of removed) named(text).remove();
            await new Promise(requestAnimationFrame);
            const had = document.activeElement?.textContent ?? '';
            list.remove();
            return had;
          },
          { moves, removed },
        );
      assert.equal(await after([['A', null]], ['A']), 'C', 'A moved to the end and removed: the control before it then');
      assert.equal(await after([['A', 'C'], ['B', 'C']], ['A', 'B']), 'C', 'A and B swapped twice, then both removed');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'dialogs: the item window keeps Tab inside, Escape closes the topmost and focus returns to the slot',
    async run({ context, program }) {
      const { page, problems } = await start(context, program);
      // An empty slot opens the picker with its search field focused.
      await well(page, 'HEAD').locator('.slot-face').click();
      await picker(page).waitFor();
      assert.ok(await focus_inside(page, '.picker-box .picker-search'), 'the search field takes the focus');
      for (let i = 0; i < 3; i++) {
        await page.keyboard.press('Shift+Tab');
        assert.ok(await focus_inside(page, '.picker-box'), 'Tab stays inside the picker');
      }
      await picker(page).locator('.picker-row').first().click();
      await picker(page).waitFor({ state: 'detached' });

      // A filled slot opens the picker and the item window over it.
      const face = well(page, 'HEAD').locator('.slot-face');
      await face.click();
      await editor(page).waitFor();
      assert.ok(await focus_inside(page, '.modal-box.item-editor'), 'the item window takes the focus');
      for (let i = 0; i < 25; i++) {
        await page.keyboard.press(i % 5 === 4 ? 'Shift+Tab' : 'Tab');
        assert.ok(await focus_inside(page, '.modal-box.item-editor'), `Tab ${i + 1} stays inside the item window`);
      }

      await page.keyboard.press('Escape');
      await editor(page).waitFor({ state: 'detached' });
      assert.equal(await picker(page).count(), 1, 'Escape closes only the topmost layer');
      assert.ok(await face.evaluate((el) => el === document.activeElement), 'the focus is back on the slot');
      await page.keyboard.press('Escape');
      await picker(page).waitFor({ state: 'detached' });
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: "layout: at 1366x768 the paperdoll's last row shows whole while no message shows, and a picker's last item is seen and taken at every window size",
    async run({ context, program }) {
      const { page, problems } = await start(context, program, { viewport: { width: 1366, height: 768 } });
      const tab = pane(page, 'Equipment');
      assert.equal(await page.locator('.foot-message .foot-text').count(), 0, 'no message shows');
      assert.equal(await tab.evaluate((p) => p.scrollTop), 0, 'the pane is not scrolled');
      for (const slot of LAST_DOLL_ROW) {
        const seen = await seen_whole(well(page, slot).locator('.slot-face'));
        assert.equal(seen.missed, 0, `the ${slot} well shows whole and takes its clicks (${JSON.stringify(seen)})`);
      }

      for (const window of PICKER_WINDOWS) {
        const at = `at ${window.width}x${window.height}`;
        await page.setViewportSize(window);
        await well(page, 'ANY1').locator('.slot-face').click();
        await wait_for(async () => (await picker(page).getAttribute('data-picker')) === 'ANY1', { what: `the ANY1 picker ${at}` });
        const list = picker(page).locator('.picker-list');
        const rows = list.locator('.picker-row');
        assert.ok((await rows.count()) > 20, `${at}: the ANY1 picker lists every item`);
        await list.evaluate((l) => (l.scrollTop = l.scrollHeight));
        const row = rows.last();
        const seen = await seen_whole(row);
        assert.equal(seen.missed, 0, `${at}: the list's last item is seen whole once the list is scrolled to its end (${JSON.stringify(seen)})`);
        const name = await row.locator('.picker-name').textContent();
        const box = await row.boundingBox();
        await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
        await picker(page).waitFor({ state: 'detached' });
        await tab.locator('.slot-well.filled[data-slot="ANY1"]').waitFor();
        assert.ok(name, `${at}: the last item was taken`);
        await well(page, 'ANY1').locator('.clear').click();
      }
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'layout: a message coming and going at 1366x768 moves nothing in a pane scrolled to its end and covers none of its controls',
    async run({ context, program }) {
      const { page, problems } = await start(context, program, { viewport: { width: 1366, height: 768 } });
      const tab = pane(page, 'Equipment');
      await tab.evaluate((p) => (p.scrollTop = p.scrollHeight));
      const wells = tab.locator('.slot-face');
      const before = { scroll: await tab.evaluate((p) => p.scrollTop), wells: await boxes(wells) };
      const now = async () => ({ scroll: await tab.evaluate((p) => p.scrollTop), wells: await boxes(wells) });

      await page.route('**/invoke/resolve_build', (route) =>
        route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify('could not resolve the build (database is locked)') }),
      );
      await page.locator('.header input[type="range"]').fill('40');
      const line = page.locator('.error-line');
      await line.waitFor();
      assert.deepEqual(await now(), before, 'the message moved nothing');
      await assert_uncovered(page, '.pane[data-tab="Equipment"]', { at_least: 20, what: 'with the message' });

      await page.locator('.foot-message.page').getByRole('button', { name: 'close this message' }).click();
      await line.waitFor({ state: 'detached' });
      assert.deepEqual(await now(), before, 'closing the message moved nothing');
      await page.unroute('**/invoke/resolve_build');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'dialogs: in a 900x700 window the picker opens in view',
    async run({ context, program }) {
      const { page, problems } = await start(context, program, { viewport: { width: 900, height: 700 } });
      for (const slot of ['FEET', 'WAIST', 'HEAD']) {
        await well(page, slot).locator('.slot-face').click();
        await wait_for(async () => (await picker(page).getAttribute('data-picker')) === slot, { what: `the ${slot} picker` });
        const box = await picker(page).boundingBox();
        assert.ok(box && box.y >= 0 && box.y < 700 - 80, `the ${slot} picker's top is in view (y ${box?.y})`);
        const row = await picker(page).locator('.picker-row').first().boundingBox();
        assert.ok(row && row.y + row.height <= 700, `the ${slot} picker's first item is in view`);
      }
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'browser menu: Settings from the in-page menu, Enter saves a rule, shortcuts reach the page',
    async run({ context }) {
      // Rules edited here must not reach other scenarios, so this one has a host of its own.
      const program = await start_program();
      try {
        const { page, commands, problems } = await open_planner(context, program);
        await settled(page, commands);
        const bar = page.getByRole('menubar', { name: 'menu bar' });
        assert.deepEqual(await bar.locator('.menu-title').allTextContents(), ['File', 'Edit', 'View', 'Help']);

        const file = bar.getByRole('menuitem', { name: 'File', exact: true });
        await file.click();
        const item = bar.getByRole('menuitem', { name: /^Settings \(formulas\)…/ });
        assert.equal(await item.locator('.menu-accel').textContent(), 'Ctrl+,');
        assert.equal(await bar.getByRole('menuitem', { name: /^Exit/ }).count(), 0, 'no Exit in a browser');
        await item.click();
        const dialog = page.locator('.modal-box.settings');
        await dialog.waitFor();
        assert.equal(await bar.locator('.menu-drop').count(), 0, 'choosing closes the submenu');

        const field = dialog.locator('tr[data-key="buff_slot_cap"] .formula-value');
        await field.waitFor();
        const widths = await dialog.locator('.modal-body').evaluate((b) => [b.scrollWidth, b.clientWidth]);
        assert.ok(widths[0] <= widths[1], `the rules table fits its dialog at 1280x820 (${widths})`);
        await field.fill('9');
        await field.press('Enter');
        await wait_for(() => commands.count('set_formula') === 1, { what: 'the rule to be saved' });
        assert.deepEqual(commands.of('set_formula')[0].args, { key: 'buff_slot_cap', value: '9', verifiedIngame: false });
        await dialog.locator('tr[data-key="buff_slot_cap"] .saved-note').waitFor();
        assert.equal(await field.inputValue(), '9');
        assert.equal(await dialog.count(), 1, 'Enter in a value field keeps the dialog open');

        await page.keyboard.press('Escape');
        await dialog.waitFor({ state: 'detached' });
        assert.ok(await file.evaluate((el) => el === document.activeElement), 'the focus is back on the File menu');

        // The shortcuts of the menu work in the page too.
        await page.keyboard.press('Control+5');
        await wait_for(async () => (await page.locator('.pane[data-tab="Spell Manager"]').getAttribute('hidden')) === null, {
          what: 'the Spell Manager tab',
        });
        await page.keyboard.press('Control+Comma');
        await dialog.waitFor();
        await page.keyboard.press('Escape');
        await dialog.waitFor({ state: 'detached' });

        await bar.getByRole('menuitem', { name: 'Help', exact: true }).click();
        await page.keyboard.press('Escape');
        assert.equal(await bar.locator('.menu-drop').count(), 0, 'Escape closes a submenu');
        await bar.getByRole('menuitem', { name: 'Help', exact: true }).click();
        await bar.getByRole('menuitem', { name: `About ${product().title}` }).click();
        const about = page.getByRole('dialog', { name: 'About' });
        await about.waitFor();
        assert.ok(await focus_inside(page, '.modal-box.about'), 'About takes the focus');
        await page.keyboard.press('Escape');
        await about.waitFor({ state: 'detached' });
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
  {
    name: 'import: a build file out of range comes in at the slider top, three classes, known slots and finite totals',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      const ask = (command, args) =>
        page.evaluate(
          async ({ origin, key, command, args }) => {
            const r = await fetch(`${origin}/invoke/${command}`, {
              method: 'POST',
              headers: { 'Content-Type': 'application/json', 'X-Vaz-Key': key },
              body: JSON.stringify(args),
            });
            return r.json();
          },
          { origin: program.origin, key: program.key, command, args },
        );
      const items = await ask('query_items', { classes: ['WAR'] });
      const { races } = await ask('get_static', {});
      const strong = items.find((i) => (i.stats.HP ?? 0) > 0);
      assert.ok(strong, 'the sample world has an item with hit points');
      const path = join(temp_dir('vaz-import-'), 'odd.vazbuild.json');
      // The base hit points grow with the level and need a race.
      // Tiers and ranks past their caps come in at the caps, each change named.
      const [aa] = await ask('list_aas', {});
      assert.ok(aa && aa.max_rank < 500, 'the sample world has an AA of fewer than 500 ranks');
      const file = {
        name: 'Odd', level: 999, classes: ['WAR', 'CLR', 'PAL', 'RNG'], race: races[0], equipment: { NOSLOT: strong.pageid },
        equipment_tiers: { HEAD: 99 }, aa_ranks: { [aa.id]: 500 },
      };
      writeFileSync(path, JSON.stringify(file));

      await page.getByRole('menuitem', { name: 'File', exact: true }).click();
      await page.getByRole('menuitem', { name: /^Import Build…/ }).click();
      const prompt = page.locator('.path-prompt-box');
      await prompt.waitFor();
      assert.ok(await focus_inside(page, '.path-prompt-box input'), 'the path field takes the focus');
      for (let i = 0; i < 4; i++) {
        await page.keyboard.press('Tab');
        assert.ok(await focus_inside(page, '.path-prompt-box'), 'Tab stays inside the path prompt');
      }
      await prompt.locator('input').fill(path);
      await prompt.locator('input').press('Enter');
      await prompt.waitFor({ state: 'detached' });

      await wait_for(async () => (await page.locator('.level-value').textContent()) === '60', { what: 'the slider top' });
      assert.equal(await page.locator('.header input[type="range"]').inputValue(), '60');
      assert.equal(await page.locator('.class-count').textContent(), '3/3 classes');
      const said = await page.locator('.header .flash').textContent();
      assert.match(said, /left out unknown slots NOSLOT/);
      assert.ok(said.includes('HEAD tier 99 set to 10'), said);
      assert.ok(said.includes(`${aa.name} rank 500 set to ${aa.max_rank}`), said);
      await wait_for(() => commands.of('resolve_build').at(-1)?.args.build.name === 'Odd', { what: 'the imported build resolved' });
      const sent = commands.of('resolve_build').at(-1).args.build;
      assert.deepEqual([sent.level, sent.classes, sent.equipment], [60, ['WAR', 'CLR', 'PAL'], {}]);
      assert.deepEqual([sent.equipment_tiers, sent.aa_ranks], [{ HEAD: 10 }, aa.max_rank > 0 ? { [aa.id]: aa.max_rank } : {}]);
      await wait_for(async () => !(await page.locator('.calculating').count()), { what: 'the resolve' });
      await page.getByRole('tab', { name: 'Stats', exact: true }).click();
      const hp = await pane(page, 'Stats').locator('tr[data-stat="HP"] td.strong').textContent();
      const total = Number(hp.replace(/[^0-9]/g, ''));
      assert.ok(total > 0 && total < 100000, `a finite hit-point total (${hp})`);

      // A number field shows the number the build uses, not the text typed.
      await page.getByRole('tab', { name: 'AA', exact: true }).click();
      const points = pane(page, 'AA').getByLabel('AA points available');
      for (const [typed, used] of [['-5', '0'], ['123456', '9999'], ['12.7', '12']]) {
        await points.fill(typed);
        await points.press('Tab');
        assert.equal(await points.inputValue(), used, `typing ${typed}`);
      }
      await wait_for(() => commands.of('resolve_build').at(-1)?.args.build.aa_points_available === 12, { what: 'the points used' });
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: "glyphs: every character of the page's own texts is drawn by a font, none as a missing-glyph box",
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      const chars = page_source_characters();
      assert.ok(chars.includes('＋') && chars.includes('🎲'), 'the labels are gathered from the page');
      // Each character is painted alone in the buttons' font family, as is a character no font has
      // (a noncharacter): the same pixels mean the missing-glyph box.
      const missing = await page.locator('header button').first().evaluate((el, all) => {
        const canvas = document.createElement('canvas');
        canvas.width = canvas.height = 96;
        const ctx = canvas.getContext('2d', { willReadFrequently: true });
        const paint = (text) => {
          ctx.clearRect(0, 0, 96, 96);
          ctx.font = `40px ${getComputedStyle(el).fontFamily}`;
          ctx.textBaseline = 'top';
          ctx.fillStyle = '#000';
          ctx.fillText(text, 16, 16);
          return ctx.getImageData(0, 0, 96, 96).data;
        };
        const box = paint('\u{10FFFE}');
        const same = (a, b) => a.every((v, i) => v === b[i]);
        return all.filter((c) => same(paint(c), box));
      }, chars);
      assert.deepEqual(missing, [], 'characters drawn as the missing-glyph box');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
];
