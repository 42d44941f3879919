// End-to-end scenarios of the build and settings store: the header's saved-build controls and the
// game-rules dialog. Each runs on a host of its own, so rules edited here never reach other scenarios.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { answer_prompt, hold_answers, menu, open_planner, PROGRAM, settled, sleep, start_program, temp_dir, wait_for } from './harness.mjs';
import { assert_uncovered, long_path } from './layout.mjs';

const header = (page) => page.locator('.header');
const option_texts = (page) => page.locator('select.saved-builds option').allTextContents();
const flash_is = (page, text) =>
  wait_for(async () => (await page.locator('.header .flash').textContent().catch(() => null)) === text, {
    what: `the flash "${text}"`,
  });
const slots_used = (page) => page.locator('.pane[data-tab="Buffs"] .slots-used').textContent();

// The classes lit in the header, and how many class buttons can still be clicked.
const lit_classes = (page) => page.locator('.class-btn.on').allTextContents();
const enabled_class_buttons = (page) => page.locator('.class-btn:not([disabled])').count();

async function on_own_host(context, run, { before_open } = {}) {
  const program = await start_program();
  try {
    if (before_open) await before_open(program);
    const opened = await open_planner(context, program);
    await settled(opened.page, opened.commands);
    await run({ ...opened, program });
    assert.deepEqual(opened.problems, []);
    await opened.page.close();
  } finally {
    await program.stop();
  }
}

export const store_scenarios = [
  {
    name: 'builds: an imported file keeps only the codes that are classes, trimmed and upper-cased',
    async run({ context }) {
      await on_own_host(context, async ({ page, commands, program }) => {
        const folder = temp_dir('vaz-classes-');
        const file = (name, classes) => {
          const path = join(folder, `${name}.vazbuild.json`);
          writeFileSync(path, JSON.stringify({ name, level: 20, classes, equipment: {} }));
          return path;
        };

        await menu(program, 'import_build');
        await answer_prompt(page, file('Stray', ['war', 'xyz']));
        await flash_is(page, 'build imported — left out unknown classes "xyz"');
        assert.equal(await page.locator('.class-count').textContent(), '1/3 classes');
        assert.deepEqual(await lit_classes(page), ['WAR']);
        // The code left out takes no place: two more classes can still be picked.
        await page.locator('.class-btn', { hasText: /^CLR$/ }).click();
        assert.equal(await page.locator('.class-count').textContent(), '2/3 classes');
        assert.equal(await enabled_class_buttons(page), 16);
        await wait_for(() => commands.of('resolve_build').at(-1)?.args.build.classes.join() === 'WAR,CLR', {
          what: 'the picked classes resolved',
        });

        await menu(program, 'import_build');
        await answer_prompt(page, file('Blanks', [' war ']));
        await flash_is(page, 'build imported');
        assert.equal(await page.locator('.class-count').textContent(), '1/3 classes');
        assert.deepEqual(await lit_classes(page), ['WAR']);
        await wait_for(() => commands.of('resolve_build').at(-1)?.args.build.name === 'Blanks', { what: 'the second file resolved' });
        assert.deepEqual(commands.of('resolve_build').at(-1).args.build.classes, ['WAR']);
        await wait_for(() => commands.of('query_items').at(-1)?.args.classes?.join() === 'WAR', { what: "the WAR items asked for" });
      });
    },
  },
  {
    name: 'builds: a saved build with a code that is no class opens without it, and says so',
    async run({ context }) {
      const save = async (program) => {
        const build = { name: 'Stored stray', level: 20, classes: [' war ', 'xyz'], equipment: {} };
        const r = await fetch(`${program.origin}/invoke/save_build`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json', 'X-Vaz-Key': program.key },
          body: JSON.stringify({ build }),
        });
        assert.equal(r.status, 200, await r.text());
      };
      await on_own_host(
        context,
        async ({ page }) => {
          await page.locator('select.saved-builds').selectOption('1');
          await page.locator('.build-load').click();
          await flash_is(page, 'loaded — left out unknown classes "xyz"');
          assert.equal(await page.locator('.class-count').textContent(), '1/3 classes');
          assert.deepEqual(await lit_classes(page), ['WAR']);
        },
        { before_open: save },
      );
    },
  },
  {
    name: 'rules: the dialog refuses a value its rule cannot mean and stores nothing',
    async run({ context }) {
      await on_own_host(context, async ({ page, commands, program }) => {
        await menu(program, 'settings');
        const dialog = page.locator('.modal-box.settings');
        const row = dialog.locator('.formula-table tr[data-key="stat_cap"]');
        await row.waitFor();
        await row.locator('input.formula-value').fill('-1');
        await row.getByRole('button', { name: 'Save' }).click();
        await dialog.getByRole('alert').filter({ hasText: 'stat_cap takes a number of 1 or more; nothing was stored' }).waitFor();
        assert.equal(commands.count('set_formula'), 0);
        assert.equal(await row.locator('input.formula-value').inputValue(), '-1', 'the draft stays to be corrected');
        assert.equal(await row.locator('.edited').count(), 0);
      });
    },
  },
  {
    name: 'builds: save, list, load and delete through the header',
    async run({ context }) {
      await on_own_host(context, async ({ page, commands }) => {
        const name = page.locator('.build-name');
        await name.fill('E2E Tänk');
        await page.locator('.class-btn', { hasText: /^WAR$/ }).click();
        await header(page).getByRole('button', { name: 'Save', exact: true }).click();
        await flash_is(page, 'saved #1');
        await wait_for(async () => (await option_texts(page)).some((t) => /^E2E Tänk — L\d+ WAR$/.test(t)), {
          what: 'the saved build in the dropdown',
        });
        assert.equal(await page.locator('select.saved-builds').inputValue(), '1', 'the saved build is selected');

        await name.fill('scratch');
        await page.locator('.build-load').click();
        await flash_is(page, 'loaded');
        await wait_for(async () => (await name.inputValue()) === 'E2E Tänk', { what: 'the loaded name' });
        assert.equal(commands.count('load_build'), 1);

        // One click only arms Delete; the second one deletes.
        const del = page.locator('.build-delete');
        await del.click();
        await sleep(300);
        assert.equal(commands.count('delete_build'), 0, 'a single click deletes nothing');
        assert.equal(await del.textContent(), 'Delete?');
        await del.click();
        await flash_is(page, 'deleted');
        assert.equal(commands.count('delete_build'), 1);
        await wait_for(async () => (await option_texts(page)).length === 1, { what: 'the emptied dropdown' });
        assert.ok(await del.isDisabled(), 'nothing is selected any more');
        assert.equal(await name.inputValue(), 'E2E Tänk', 'the page keeps the deleted build');
      });
    },
  },
  {
    name: 'builds: after the second Delete the focus is on the saved-builds list, unless the user moved it meanwhile',
    async run({ context }) {
      await on_own_host(context, async ({ page, commands }) => {
        const list = page.locator('select.saved-builds');
        const del = page.locator('.build-delete');
        const save = header(page).getByRole('button', { name: 'Save', exact: true });
        for (const [n, name] of [[1, 'Tank'], [2, 'Healer']]) {
          await page.locator('.build-new').click();
          await page.locator('.build-name').fill(name);
          await save.click();
          await flash_is(page, `saved #${n}`);
        }
        const on = (selector) => page.evaluate((sel) => document.activeElement?.matches(sel) ?? false, selector);

        // By the keyboard: the disabled Delete button hands the focus to the list.
        await del.focus();
        await page.keyboard.press('Enter');
        await page.keyboard.press('Enter');
        await flash_is(page, 'deleted');
        await wait_for(async () => (await option_texts(page)).length === 2, { what: 'one build left' });
        assert.ok(await del.isDisabled());
        assert.equal(await on('select.saved-builds'), true, 'the list has the focus');

        // A focus moved while the delete was answered stays where the user put it.
        await list.selectOption('1');
        const held = await hold_answers(page, 'delete_build');
        await del.click();
        await del.click();
        await held.until(1);
        await page.locator('.build-name').focus();
        await held.stop();
        await wait_for(async () => (await option_texts(page)).length === 1, { what: 'no build left' });
        assert.equal(await on('.build-name'), true, 'the name field keeps the focus');
        assert.equal(commands.count('delete_build'), 2);
      });
    },
  },
  {
    name: 'rules: the dialog\'s error line moves nothing below it',
    async run({ context }) {
      await on_own_host(context, async ({ page, program }) => {
        await menu(program, 'settings');
        const dialog = page.locator('.modal-box.settings');
        const row = dialog.locator('.formula-table tr[data-key="buff_slot_cap"]');
        await row.waitFor();
        const top = async () => (await row.boundingBox()).y;
        const before = await top();

        // A store error names builds.db's whole path: long enough to wrap over several lines.
        const refusal = `${long_path('/home/player/.local/share', 300, 'builds.db')}: database is locked`;
        await page.route('**/invoke/set_formula', (route) =>
          route.fulfill({ status: 400, contentType: 'application/json', body: JSON.stringify(refusal) }),
        );
        await row.locator('input.formula-value').fill('7');
        await row.getByRole('button', { name: 'Save' }).click();
        const line = dialog.getByRole('alert').filter({ hasText: refusal });
        await line.waitFor();
        assert.ok(await line.isVisible());
        assert.equal(await top(), before, 'the row being edited stays under the pointer while the error shows');
        await assert_uncovered(page, '.modal-box.settings', { at_least: 10, what: 'the rules dialog' });
        await page.unroute('**/invoke/set_formula');
      });
    },
  },
  {
    name: 'rules: a formula edited in the dialog resolves the build again',
    async run({ context }) {
      await on_own_host(context, async ({ page, commands, program }) => {
        await page.getByRole('tab', { name: 'Buffs', exact: true }).click();
        await wait_for(async () => / \/ 30$/.test(await slots_used(page)), { what: 'the shipped cap of 30' });

        await menu(program, 'settings');
        const row = page.locator('.formula-table tr[data-key="buff_slot_cap"]');
        await row.waitFor();
        const resolves = commands.count('resolve_build');
        await row.locator('input.formula-value').fill('7');
        await row.getByRole('button', { name: 'Save' }).click();
        await row.locator('.saved-note', { hasText: 'saved — recalculating' }).waitFor();
        assert.equal(await row.locator('.badge').textContent(), 'manual override');
        assert.deepEqual(commands.of('set_formula').at(-1).args, {
          key: 'buff_slot_cap',
          value: '7',
          verifiedIngame: false,
        });
        await wait_for(() => commands.count('resolve_build') > resolves, { what: 'a resolve after the edit' });
        await page.locator('.modal-box.settings').getByRole('button', { name: 'Close' }).click();
        await wait_for(async () => / \/ 7$/.test(await slots_used(page)), { what: 'the cap of 7 in the buff plan' });

        // The Buffs tab's own cap field writes the same rule, clamped to 1..60.
        const cap = page.locator('.buff-cap-input');
        assert.equal(await cap.inputValue(), '7');
        await cap.fill('75');
        await cap.press('Tab');
        await wait_for(async () => / \/ 60$/.test(await slots_used(page)), { what: 'the cap of 60 in the buff plan' });
        assert.equal(commands.of('set_formula').at(-1).args.value, '60');
      });
    },
  },
  {
    name: 'rules: a rule the command line stores while the window is out of use is the one it shows and resolves with on its return',
    async run({ context }) {
      await on_own_host(context, async ({ page, commands, program }) => {
        await page.getByRole('tab', { name: 'Stats', exact: true }).click();
        const attribute_cap = page.locator('.pane[data-tab="Stats"] p.small b').first();
        assert.equal(await attribute_cap.textContent(), '510');

        // The window takes note of the rules as it leaves use, before the command line runs.
        const noted = page.waitForResponse((r) => r.url().includes('/invoke/list_formulas'));
        await page.evaluate(() => window.dispatchEvent(new Event('blur')));
        await noted;
        const args = JSON.stringify({ key: 'stat_cap', value: '321', verifiedIngame: false });
        const answer = execFileSync(PROGRAM, ['invoke', 'set_formula', args], { env: { ...process.env, LOCALAPPDATA: program.local } });
        assert.equal(answer.toString().trim(), 'null');
        const resolves = commands.count('resolve_build');
        await page.evaluate(() => window.dispatchEvent(new Event('focus')));
        await wait_for(async () => (await attribute_cap.textContent()) === '321', { what: 'the cap the command line stored' });
        await wait_for(() => commands.count('resolve_build') > resolves, { what: 'a resolve under it' });
      });
    },
  },
];
