// End-to-end scenarios of what a key does to a control that asks to be pressed again, and to a
// list out of use: a held key's repeat is no second press, and a list out of use opens for no key.
// Each runs on a host of its own whose game folder holds two characters' files.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { hold_answers, on_game_host, wait_for } from './harness.mjs';

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);
const show_tab = (page, tab) => page.getByRole('tab', { name: tab, exact: true }).click();
const class_button = (page, code) => page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) });
const frame = (page) => page.evaluate(() => new Promise(requestAnimationFrame));

function two_characters(game) {
  for (const name of ['Ann_Halas', 'Bob_Qeynos']) {
    writeFileSync(join(game, `${name}_LO1.ini`), '[Socials]\r\nPage1Button1Name=Sit\r\nPage1Button1Color=2\r\nPage1Button1Line1=/sit\r\n');
  }
  mkdirSync(join(game, 'userdata'));
  writeFileSync(join(game, 'userdata', 'LF_Ann_Halas.ini'), '#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n5001^1^0^Alpha Cap +2\n');
  writeFileSync(join(game, 'userdata', 'LF_Bob_Qeynos.ini'), '#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n5002^4^0^Rusty Blade\n');
}

/** Holds Enter down on the control past the key repeat: its keydown, `repeats` repeated ones, its keyup. */
async function hold_enter(page, control, repeats = 6) {
  await control.focus();
  await page.keyboard.down('Enter');
  for (let i = 0; i < repeats; i++) {
    await frame(page);
    await page.keyboard.down('Enter');
  }
  await page.keyboard.up('Enter');
  await frame(page);
}

/**
 * The controls that ask to be pressed again (the Pet tab's bar is the Equipment tab's): how to
 * reach one with something to act on, its caption while armed, the command its action sends (or
 * none) and what shows it done.
 */
const SECOND_PRESSES = [
  {
    what: 'Delete of a saved build',
    async setup(page) {
      await page.locator('.build-name').fill('Tank');
      await page.locator('.build-save').click();
      await page.locator('.header .flash', { hasText: 'saved #1' }).waitFor();
      await page.locator('select.saved-builds').selectOption('1');
      return { control: page.locator('.build-delete'), armed: 'Delete?', command: 'delete_build' };
    },
    done: (page) => page.locator('.header .flash', { hasText: 'deleted' }).waitFor(),
  },
  {
    what: 'Clear book',
    async setup(page) {
      await class_button(page, 'CLR').click();
      await show_tab(page, 'Spell Manager');
      const tab = pane(page, 'Spell Manager');
      await tab.getByRole('button', { name: 'Add all spells' }).click();
      await tab.locator('.muted', { hasText: /^[1-9]\d* scribed/ }).waitFor();
      return { control: tab.locator('.clear-book'), armed: 'really clear?', command: null };
    },
    done: (page) => pane(page, 'Spell Manager').locator('.muted', { hasText: /^0 scribed/ }).waitFor(),
  },
  {
    what: 'Optimal on a geared build',
    async setup(page, commands) {
      await class_button(page, 'WAR').click();
      await show_tab(page, 'Equipment');
      const tab = pane(page, 'Equipment');
      const optimal = tab.locator('button[data-profile="OPTIMAL"]');
      await optimal.click();
      await tab.locator('.auto-gear-summary').waitFor();
      await wait_for(async () => (await optimal.textContent()) === '🛡 Optimal (survival)', { what: 'the first run done' });
      return { control: optimal, armed: 'replace all gear?', command: 'optimize_gear', before: commands.count('optimize_gear') };
    },
    done: (page, commands) => wait_for(() => commands.count('optimize_gear') === 2, { what: 'the second run' }),
  },
  {
    what: 'Write to game of the Macros tab',
    async setup(page) {
      await show_tab(page, 'Macros');
      const tab = pane(page, 'Macros');
      await tab.locator('select.open-character option', { hasText: 'Bob · Qeynos' }).waitFor({ state: 'attached' });
      await tab.locator('select.open-character').selectOption({ label: 'Bob · Qeynos' });
      await tab.locator('.macros-flash', { hasText: 'Loaded 1 macro from Bob.' }).waitFor();
      return { control: tab.locator('.write-macros'), armed: 'click again to write', command: 'write_socials' };
    },
    done: (page) => pane(page, 'Macros').locator('.macros-flash', { hasText: /^Wrote 1 macro/ }).waitFor(),
  },
  {
    what: 'Write here of the Spell Manager',
    async setup(page) {
      await show_tab(page, 'Spell Manager');
      const tab = pane(page, 'Spell Manager');
      await tab.locator('.add-set').click();
      await tab.locator('.write-to-game').click();
      const row = tab.locator('.target-row', { hasText: 'Bob · Qeynos' });
      return { control: row.locator('.write-here'), armed: 'click again to write', command: 'export_spellbook_to_game' };
    },
    done: (page) => pane(page, 'Spell Manager').locator('.sm-flash', { hasText: /^wrote 1 set\(s\) to Bob_Qeynos_LO1\.ini/ }).waitFor(),
  },
];

/** The lists that are out of use while their tab waits for an answer, and how to keep one waiting. */
const LISTS = [
  {
    what: "the Loot Filter's Open filter while a Save is answered",
    async setup(page) {
      await show_tab(page, 'Loot Filter');
      const tab = pane(page, 'Loot Filter');
      const list = tab.locator('select[aria-label="Open filter"]');
      await list.locator('option', { hasText: 'Ann · Halas' }).waitFor({ state: 'attached' });
      await list.selectOption({ label: 'Ann · Halas (1)' });
      await tab.locator('.lf-flash', { hasText: "Loaded 1 entries from Ann's Halas filter." }).waitFor();
      const held = await hold_answers(page, 'lf_write');
      await tab.getByRole('button', { name: 'Save', exact: true }).click();
      await held.until(1);
      return { list, held, read: 'lf_read' };
    },
  },
  {
    what: "the Macros tab's Open character while a file is read",
    async setup(page) {
      await show_tab(page, 'Macros');
      const list = pane(page, 'Macros').locator('select.open-character');
      await list.locator('option', { hasText: 'Ann · Halas' }).waitFor({ state: 'attached' });
      const held = await hold_answers(page, 'read_socials');
      await list.selectOption({ label: 'Ann · Halas' });
      await held.until(1);
      return { list, held, read: 'read_socials' };
    },
  },
];

/** Ways to choose another entry of a list: its keys, after a click on it where `click` says so. */
const CHOOSING = [
  ['Alt+ArrowDown, ArrowDown, Enter', ['Alt+ArrowDown', 'ArrowDown', 'Enter']],
  ['F4, ArrowDown, Enter', ['F4', 'ArrowDown', 'Enter']],
  ['Space, ArrowDown, Enter', [' ', 'ArrowDown', 'Enter']],
  ['the letter b', ['b']],
  ['a click, ArrowDown, Enter', ['ArrowDown', 'Enter'], { click: true }],
];

export const keys_scenarios = [
  ...SECOND_PRESSES.map((kind) => ({
    name: `keys: Enter held on ${kind.what} arms it and does no more; Enter pressed again carries it out`,
    async run({ context }) {
      await on_game_host(context, two_characters, async ({ page, commands }) => {
        const { control, armed, command, before = 0 } = await kind.setup(page, commands);
        await hold_enter(page, control);
        assert.equal(await control.textContent(), armed, 'the held key armed it');
        await page.keyboard.press('Enter');
        await kind.done(page, commands);
        if (command) assert.equal(commands.count(command), before + 1, `one ${command} for the two presses`);
      });
    },
  })),
  ...LISTS.map((kind) => ({
    name: `keys: ${kind.what} opens for no key and changes by none (${CHOOSING.map(([how]) => how).join('; ')})`,
    async run({ context }) {
      await on_game_host(context, two_characters, async ({ page, commands }) => {
        const { list, held, read } = await kind.setup(page);
        const value = await list.inputValue();
        const reads = commands.count(read);
        for (const [how, keys, { click = false } = {}] of CHOOSING) {
          await list.focus();
          // Forced: an element marked aria-disabled is one Playwright will not click.
          if (click) await list.click({ force: true });
          for (const key of keys) await page.keyboard.press(key);
          await frame(page);
          assert.equal(await list.inputValue(), value, `${how} leaves the list as it was`);
          assert.equal(commands.count(read), reads, `${how} reads no file`);
        }
        await held.stop();
      });
    },
  })),
];
