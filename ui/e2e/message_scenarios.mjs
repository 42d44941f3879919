// End-to-end scenarios of where the page's messages show: the header's error and the messages of
// the Loot Filter, the Spell Manager and the inventory import panel, each a long text naming long
// paths. Each is read whole inside the window, moves nothing, and leaves every control itself at
// the centre of its box, so a click there works.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { answer_prompt, open_planner, settled, start_program, temp_dir, wait_for } from './harness.mjs';
import { assert_uncovered, assert_whole, boxes, long_path, shown } from './layout.mjs';

const WINDOWS = [
  { width: 1280, height: 820 },
  { width: 1366, height: 820 },
  { width: 1920, height: 820 },
];
const [SMALL] = WINDOWS;

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);
const show_tab = (page, tab) => page.getByRole('tab', { name: tab, exact: true }).click();

/** A refusal of about 400 characters that names two long paths. */
function two_path_error(root) {
  const wanted = long_path(join(root, 'wanted'), 150, 'Caster_Two.vazbuild.json');
  const kept = long_path(join(root, 'kept'), 150, 'builds.db');
  return `could not read ${wanted} (No such file or directory); the last good copy is still in ${kept}`;
}

/**
 * Lets the scenario hold the page's timers, so a message that goes after a while stays while the
 * scenario looks at it: a timer that comes due while held runs once they are let go.
 */
const holdable_timers = (page) =>
  page.addInitScript(() => {
    const later = window.setTimeout.bind(window);
    const stop = window.clearTimeout.bind(window);
    const pending = new Map();
    let next = 1_000_000;
    window.__timers_held = false;
    window.setTimeout = (run, ms, ...args) => {
      const id = ++next;
      const due = () => {
        if (window.__timers_held) return pending.set(id, later(due, 20));
        pending.delete(id);
        if (typeof run === 'function') run(...args);
      };
      pending.set(id, later(due, ms));
      return id;
    };
    window.clearTimeout = (id) => {
      if (!pending.has(id)) return stop(id);
      stop(pending.get(id));
      pending.delete(id);
    };
  });
const hold_timers = (page, held) => page.evaluate((on) => (window.__timers_held = on), held);

const refuse = (page, command, text) =>
  page.route(`**/invoke/${command}`, (route) =>
    route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify(text) }),
  );

/** Cancels the path prompt a click opened, which shows the click reached its button. */
async function prompt_opened(page, what) {
  const box = page.locator('.path-prompt-box');
  await box.waitFor({ state: 'visible', timeout: 2000 }).catch(() => assert.fail(`${what}: the click opened no path prompt`));
  await box.getByRole('button', { name: 'Cancel' }).click();
  await box.waitFor({ state: 'detached' });
}

/** The boxes of two messages do not overlap. */
async function apart(page, a, b) {
  const [ra, rb] = await Promise.all([a, b].map((sel) => page.locator(sel).boundingBox()));
  const overlap = ra.x < rb.x + rb.width && rb.x < ra.x + ra.width && ra.y < rb.y + rb.height && rb.y < ra.y + ra.height;
  assert.ok(!overlap, `${a} ${JSON.stringify(ra)} and ${b} ${JSON.stringify(rb)} lie apart`);
}

export const message_scenarios = [
  {
    name: 'messages: a long header error leaves every tab and control clickable at 1280, 1366 and 1920, and moves nothing',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await page.setViewportSize(SMALL);
      await settled(page, commands);
      // The pane gives the message its room at the foot; what it shows stays where it was.
      const frame = page.locator('.header .row, .tabbar, .pane:not([hidden]) .card');
      const before = await boxes(frame);

      const error = two_path_error(temp_dir('vaz-paths-'));
      assert.ok(error.length >= 400, `the error is ${error.length} characters`);
      await refuse(page, 'resolve_build', error);
      await page.locator('.header input[type="range"]').fill('40');
      const line = page.locator('.error-line');
      await line.waitFor();
      const said = `${error} — is db/vaz.db present and synced?`;
      assert.deepEqual(await boxes(frame), before, "the header rows, the tab bar and the pane's cards stay where they were");

      for (const window of WINDOWS) {
        await page.setViewportSize(window);
        const at = `at ${window.width}x${window.height}`;
        assert_whole(await shown(page, '.error-line'), said, `the error ${at}`, window);
        await assert_uncovered(page, '.shell', { at_least: 40, what: at });
      }

      await page.setViewportSize(SMALL);
      const tabs = await page.locator('.tabbar').getByRole('tab').allTextContents();
      assert.equal(tabs.length, 14);
      for (const name of tabs.map((t) => t.trim())) {
        await show_tab(page, name);
        await wait_for(async () => (await pane(page, name).getAttribute('hidden')) === null, { what: `the ${name} tab after a click`, timeout: 2000 });
      }
      assert.equal(await line.textContent(), said, 'the error is still said after the clicks');

      await page.locator('.foot-message.page').getByRole('button', { name: 'close this message' }).click();
      await line.waitFor({ state: 'detached' });
      await page.unroute('**/invoke/resolve_build');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'messages: closing the header error with the keyboard gives the focus back, and the same failure again shows it again',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      const text = 'could not resolve the build (database is locked)';
      await refuse(page, 'resolve_build', text);
      const slider = page.locator('.header input[type="range"]');
      const line = page.locator('.error-line');
      const close = page.locator('.foot-message.page').getByRole('button', { name: 'close this message' });
      const focused = () => page.evaluate(() => `${document.activeElement?.tagName.toLowerCase()}.${document.activeElement?.className}`);

      // Each way of closing, each time with the same failure reported first.
      for (const [level, how] of [['40', 'Enter'], ['41', 'Space']]) {
        await slider.fill(level);
        await line.waitFor();
        // Tab along from the slider to the close button, marking where the focus was last.
        await slider.focus();
        for (let i = 0; !(await close.evaluate((b) => b === document.activeElement)); i++) {
          assert.ok(i < 80, 'Tab reaches the close button');
          await page.evaluate(() => {
            for (const el of document.querySelectorAll('[data-was-focused]')) el.removeAttribute('data-was-focused');
            document.activeElement?.setAttribute('data-was-focused', '');
          });
          await page.keyboard.press('Tab');
        }
        await page.keyboard.press(how);
        await line.waitFor({ state: 'detached' });
        await wait_for(async () => page.evaluate(() => document.activeElement?.hasAttribute('data-was-focused') ?? false), {
          what: `the focus back where it was before the close button after ${how}`,
          timeout: 2000,
        }).catch(async (e) => assert.fail(`${e.message}; it is on ${await focused()}`));
      }
      await page.unroute('**/invoke/resolve_build');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'messages: a long Loot Filter error leaves "Add items", "Import inventory…" and the tab\'s controls clickable',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await page.setViewportSize(SMALL);
      await settled(page, commands);
      await show_tab(page, 'Loot Filter');
      const tab = pane(page, 'Loot Filter');
      const lists = tab.locator('.lf-panes');
      const before = await boxes(lists);

      const missing = long_path(temp_dir('vaz-lf-'), 380, 'LF_Bob_Qeynos.ini');
      await tab.getByRole('button', { name: 'Browse…' }).click();
      await answer_prompt(page, missing);
      const line = tab.locator('.lf-error');
      await line.waitFor();
      const said = await line.textContent();
      assert.ok(said.length >= 400 && said.includes(missing), `the error names the file: ${said}`);
      assert_whole(await shown(page, '.lf-error'), said, 'the Loot Filter error', SMALL);
      assert.deepEqual(await boxes(lists), before, 'the lists stay where they were');
      await assert_uncovered(page, '.tabbar, .pane[data-tab="Loot Filter"]', { also: ['h3'], at_least: 14 });
      await tab.getByRole('button', { name: 'Import inventory…' }).click();
      await prompt_opened(page, 'Import inventory…');

      // A header error at the same time: the two share the room, and still cover nothing.
      await refuse(page, 'resolve_build', two_path_error(temp_dir('vaz-paths-')));
      await page.locator('.header input[type="range"]').fill('40');
      await page.locator('.error-line').waitFor();
      await apart(page, '.error-line', '.lf-error');
      await assert_uncovered(page, '.shell', { also: ['h3'], at_least: 40 });
      await page.unroute('**/invoke/resolve_build');

      await tab.locator('.foot-message').getByRole('button', { name: 'close this message' }).click();
      await line.waitFor({ state: 'detached' });
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'messages: a long Spell Manager message leaves "Apply to all" and the tab\'s controls clickable',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program, { before: holdable_timers });
      await page.setViewportSize(SMALL);
      await settled(page, commands);
      await page.locator('.class-btn', { hasText: /^CLR$/ }).click();
      await show_tab(page, 'Spell Manager');
      const tab = pane(page, 'Spell Manager');
      await tab.getByText(/^\d+ scribed$/).waitFor();
      await tab.getByRole('button', { name: 'Add all spells' }).click();
      await tab.getByText(/^[1-9]\d* scribed$/).waitFor();
      const bar = tab.locator('.tier-bar');
      const before = await boxes(bar);

      // The message stays while the scenario looks: the page's timers wait.
      await hold_timers(page, true);
      const written = long_path(temp_dir('vaz-desktop-'), 400, 'Caster_Two.ini');
      await page.route('**/invoke/export_spellbook', (route) =>
        route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(written) }),
      );
      await tab.getByRole('button', { name: 'Export to Desktop' }).click();
      const line = tab.locator('.sm-flash');
      await line.waitFor();
      assert_whole(await shown(page, '.sm-flash'), `exported -> ${written}`, 'the Spell Manager message', SMALL);
      assert.deepEqual(await boxes(bar), before, 'the tier bar stays where it was');
      await assert_uncovered(page, '.tabbar, .pane[data-tab="Spell Manager"]', { at_least: 14 });

      await tab.locator('.tier-bar input[type="range"]').fill('3');
      await tab.getByRole('button', { name: 'Apply to all' }).click();
      await wait_for(async () => (await line.textContent())?.startsWith('set '), { what: 'the answer of "Apply to all"', timeout: 2000 });
      assert.match(await line.textContent(), /^set \d+ spells to tier 3$/);
      await hold_timers(page, false);
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'messages: a long import panel error leaves the "Imported … worn items" line and the panel\'s controls in view',
    async run({ context }) {
      const game = temp_dir('vaz-game-');
      writeFileSync(join(game, 'Bob_Qeynos-Inventory.txt'), 'Location\tName\tID\tCount\r\nPrimary\tSsorath`s Fang +3\t1\t1\r\n');
      const program = await start_program({ VAZ_GAME_DIR: game });
      try {
        const { page, commands, problems } = await open_planner(context, program);
        await page.setViewportSize(SMALL);
        await settled(page, commands);
        await show_tab(page, 'Equipment');
        const tab = pane(page, 'Equipment');
        await tab.getByRole('button', { name: '📥 Import from game' }).click();
        await tab.locator('.dump-file', { hasText: 'Bob' }).click();
        const summary = tab.locator('.import-summary p').first();
        await summary.getByText(/^Imported 1 worn item/).waitFor();
        await summary.scrollIntoViewIfNeeded();
        const before = await boxes(tab.locator('.import-summary'));

        const gone = long_path(game, 380, 'Gone_Home-Inventory.txt');
        await tab.getByRole('button', { name: 'Browse for file…' }).click();
        await answer_prompt(page, gone);
        const line = tab.locator('.import-error');
        await line.waitFor();
        const said = `could not read ${gone} (No such file or directory)`;
        assert_whole(await shown(page, '.import-error'), said, 'the import error', SMALL);
        assert.deepEqual(await boxes(tab.locator('.import-summary')), before, 'the summary stays where it was');
        await assert_uncovered(page, '.tabbar, .pane[data-tab="Equipment"]', { also: ['.import-summary p'], at_least: 14 });
        await tab.getByRole('button', { name: 'Browse for file…' }).click();
        await prompt_opened(page, 'Browse for file…');
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
  {
    name: 'messages: a message closed with ✕ shows again when the same thing happens again (Save twice, Export to Desktop twice)',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program, { before: holdable_timers });
      await settled(page, commands);
      // The messages stay while the timers are held, so the second showing comes while the first
      // would still be there.
      await hold_timers(page, true);
      const sources = [
        { what: 'Save', lane: page.locator('.foot-message.page'), text: /^saved #\d+$/, act: () => page.locator('.build-save').click() },
        {
          what: 'Export to Desktop',
          lane: pane(page, 'Spell Manager').locator('.foot-message'),
          text: /^exported -> /,
          async act() {
            await show_tab(page, 'Spell Manager');
            await pane(page, 'Spell Manager').getByRole('button', { name: 'Export to Desktop' }).click();
          },
        },
      ];
      for (const { what, lane, text, act } of sources) {
        const message = lane.locator('.foot-text', { hasText: text });
        await act();
        await message.waitFor();
        const said = await message.textContent();
        await lane.getByRole('button', { name: 'close this message' }).click();
        await message.waitFor({ state: 'detached' });
        await act();
        await message
          .waitFor({ timeout: 3000 })
          .catch(() => assert.fail(`${what} again after its message was closed: "${said}" does not show again`));
        assert.equal(await message.textContent(), said, `${what}: the same text`);
        await lane.getByRole('button', { name: 'close this message' }).click();
      }
      await hold_timers(page, false);
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: "messages: the import panel's listing that fails again after its message was closed says so again",
    async run({ context }) {
      const game = temp_dir('vaz-game-');
      const program = await start_program({ VAZ_GAME_DIR: game });
      try {
        const said = 'cannot list the inventory dumps';
        const { page, commands, problems } = await open_planner(context, program);
        await settled(page, commands);
        await show_tab(page, 'Equipment');
        const equipment = pane(page, 'Equipment');
        await equipment.getByRole('button', { name: '📥 Import from game' }).click();
        await equipment.locator('.vaz-folder').waitFor();
        // The panel stays open: each Re-scan fails alike.
        await refuse(page, 'list_inventory_files', said);
        const message = equipment.locator('.foot-message .foot-text', { hasText: said });
        for (const round of [1, 2]) {
          const before = commands.count('list_inventory_files');
          await equipment.getByRole('button', { name: 'Re-scan' }).click();
          await wait_for(() => commands.count('list_inventory_files') > before, { what: `re-scan ${round}` });
          await message.waitFor({ timeout: 3000 }).catch(() => assert.fail(`"${said}" does not show at re-scan ${round}`));
          await equipment.locator('.foot-message').getByRole('button', { name: 'close this message' }).click();
          await message.waitFor({ state: 'detached' });
        }
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
  {
    name: "messages: the Macros tab's listing that fails again after its message was closed says so again",
    async run({ context }) {
      const root = temp_dir('vaz-games-');
      for (const d of ['game1', 'game2']) mkdirSync(join(root, d));
      const program = await start_program({ VAZ_GAME_DIR: join(root, 'game1') });
      try {
        const said = 'cannot list the character files';
        const { page, commands, problems } = await open_planner(context, program, { before: (p) => refuse(p, 'list_loadout_files', said) });
        await settled(page, commands);
        await show_tab(page, 'Macros');
        const lane = pane(page, 'Macros').locator('.foot-message');
        const message = lane.locator('.foot-text', { hasText: said });
        await message.waitFor();
        await lane.getByRole('button', { name: 'close this message' }).click();
        await message.waitFor({ state: 'detached' });
        // A new game folder lists the character files again, and the listing fails alike.
        const before = commands.count('list_loadout_files');
        await show_tab(page, 'Equipment');
        await pane(page, 'Equipment').getByRole('button', { name: '📥 Import from game' }).click();
        await pane(page, 'Equipment').getByRole('button', { name: 'Set VAZ folder…' }).click();
        await answer_prompt(page, join(root, 'game2'));
        await wait_for(() => commands.count('list_loadout_files') > before, { what: 'the listing of the new folder' });
        await show_tab(page, 'Macros');
        await message.waitFor({ timeout: 3000 }).catch(() => assert.fail(`"${said}" does not show again`));
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
];
