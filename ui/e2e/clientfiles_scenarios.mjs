// End-to-end scenarios of the game client's files: importing an inventory dump from the Equipment
// tab. Each runs on a host of its own whose game folder is a temporary folder.

import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { answer_prompt, open_planner, settled, on_game_host, sleep, start_program, temp_dir, wait_for } from './harness.mjs';

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);
const flash_in = (tab, selector) => tab.locator(selector).textContent().catch(() => null);

const well = (page, slot) => pane(page, 'Equipment').locator(`.slot-well[data-slot="${slot}"]`);

export const clientfiles_scenarios = [
  {
    name: 'inventory: import a dump from the Equipment tab fills the paperdoll',
    async run({ context }) {
      const dump = 'Location\tName\tID\tCount\r\nHead\tEmpty\t0\t0\r\nPrimary\tSsorath`s Fang +3\t1\t1\r\n' +
        'Chest\tNo Such Shirt\t2\t1\r\n';
      await on_game_host(
        context,
        (game) => writeFileSync(join(game, 'Bob_Qeynos-Inventory.txt'), dump),
        async ({ page, commands, game }) => {
          await page.getByRole('tab', { name: 'Equipment', exact: true }).click();
          const tab = pane(page, 'Equipment');
          await tab.getByRole('button', { name: '📥 Import from game' }).click();
          await wait_for(async () => (await tab.locator('.vaz-folder').textContent())?.includes(game), {
            what: 'the game folder in the panel',
          });
          await tab.locator('.dump-file', { hasText: 'Bob' }).click();
          await wait_for(async () => (await well(page, 'PRIMARY').getAttribute('class'))?.includes('filled'), {
            what: 'the imported weapon on the paperdoll',
          });
          assert.equal(await well(page, 'PRIMARY').locator('.tier-badge').textContent(), '+3');
          assert.match(await tab.locator('.import-status').textContent(), /Bob ·\s*1 equipped, 1 not found/);
          assert.match(await tab.locator('.unmatched').textContent(), /CHEST: No Such Shirt \(not in wiki data\)/);
          assert.equal(commands.count('list_inventory_files'), 2, 'the panel scans again after the import');
        },
      );
    },
  },
  {
    name: 'inventory: the import panel\'s error line moves nothing below it',
    async run({ context }) {
      await on_game_host(
        context,
        () => {},
        async ({ page, game }) => {
          await page.getByRole('tab', { name: 'Equipment', exact: true }).click();
          const tab = pane(page, 'Equipment');
          await tab.getByRole('button', { name: '📥 Import from game' }).click();
          await tab.locator('.vaz-folder').waitFor();
          const bar = tab.locator('.set-all-bar');
          const top = async () => (await bar.boundingBox()).y;
          const before = await top();

          const gone = join(game, 'Gone_Home-Inventory.txt');
          await tab.getByRole('button', { name: 'Browse for file…' }).click();
          await answer_prompt(page, gone);
          const line = tab.locator('.import-error');
          await line.waitFor();
          assert.ok(await line.isVisible());
          assert.equal(await top(), before, 'the paperdoll\'s bars stay put while the error shows');
          assert.equal(await line.textContent(), `could not read ${gone} (No such file or directory)`);
        },
      );
    },
  },
  {
    name: 'macros: edit a social of a character file and write it back',
    async run({ context }) {
      const file = '[Keys]\r\nA=1\r\n[Socials]\r\nPage1Button1Name=Old\r\nPage1Button1Color=2\r\nPage1Button1Line1=/sit\r\n';
      await on_game_host(
        context,
        (game) => writeFileSync(join(game, 'Bob_Qeynos_LO1.ini'), file),
        async ({ page, commands, game }) => {
          await page.getByRole('tab', { name: 'Macros', exact: true }).click();
          const tab = pane(page, 'Macros');
          const select = tab.locator('select.open-character');
          await wait_for(async () => (await select.locator('option').count()) === 2, { what: 'the listed character file' });
          await select.selectOption({ label: 'Bob · Qeynos' });
          await wait_for(async () => (await tab.locator('.macros-flash').textContent()) === 'Loaded 1 macro from Bob.', {
            what: 'the load message',
          });
          await tab.locator('.macro-summary').click();
          await tab.locator('.macro-name-input').fill('Rest');
          await tab.locator('.macro-line').nth(1).fill('/asist');
          assert.equal(await tab.locator('.unknown-command').textContent(), '/asist?');
          const write = tab.locator('.write-macros');
          assert.equal(await write.textContent(), 'Write to game*');
          await write.click();
          assert.equal(commands.count('write_socials'), 0, 'the first click only arms');
          assert.equal(await write.textContent(), 'click again to write');
          await write.click();
          await wait_for(async () => (await tab.locator('.macros-flash').textContent())?.startsWith('Wrote 1 macro'), {
            what: 'the write message',
          });
          assert.equal(
            await tab.locator('.macros-flash').textContent(),
            'Wrote 1 macro to Bob_Qeynos_LO1.ini · backup: Bob_Qeynos_LO1.ini.bak',
          );
          assert.equal(
            readFileSync(join(game, 'Bob_Qeynos_LO1.ini'), 'utf8'),
            '[Keys]\r\nA=1\r\n[Socials]\r\nPage1Button1Name=Rest\r\nPage1Button1Color=2\r\nPage1Button1Line1=/sit\r\n' +
              'Page1Button1Line2=/asist',
          );
          assert.equal(readFileSync(join(game, 'Bob_Qeynos_LO1.ini.bak'), 'utf8'), file);
        },
      );
    },
  },
  {
    name: 'macros: the load message and the error line move nothing below them',
    async run({ context }) {
      const file = '[Socials]\r\nPage1Button1Name=Old\r\nPage1Button1Color=2\r\nPage1Button1Line1=/sit\r\n';
      await on_game_host(
        context,
        (game) => writeFileSync(join(game, 'Bob_Qeynos_LO1.ini'), file),
        async ({ page, game }) => {
          await page.getByRole('tab', { name: 'Macros', exact: true }).click();
          const tab = pane(page, 'Macros');
          const select = tab.locator('select.open-character');
          await wait_for(async () => (await select.locator('option').count()) === 2, { what: 'the listed character file' });
          const tip = tab.locator('.macros-tab > .tab-hint');
          const top = async () => (await tip.boundingBox()).y;
          const before = await top();

          await select.selectOption({ label: 'Bob · Qeynos' });
          await tab.locator('.macros-flash', { hasText: 'Loaded 1 macro from Bob.' }).waitFor();
          assert.equal(await top(), before, 'the tip stays put while the load message shows');

          await tab.getByRole('button', { name: 'Browse…' }).click();
          await answer_prompt(page, join(game, 'Nobody_Home_LO1.ini'));
          await tab.locator('.macros-error').waitFor();
          assert.ok(await tab.locator('.macros-error').isVisible());
          assert.equal(
            await tab.locator('.macros-error').textContent(),
            `could not read ${join(game, 'Nobody_Home_LO1.ini')} (No such file or directory)`,
            'the refusal names the file it could not read',
          );
          assert.equal(await top(), before, 'the tip stays put while the error shows');
        },
      );
    },
  },
  {
    name: 'macros: the loaded character file stays named after the load message is gone',
    async run({ context }) {
      const file = '[Socials]\r\nPage1Button1Name=Old\r\nPage1Button1Color=2\r\nPage1Button1Line1=/sit\r\n';
      const elsewhere = temp_dir('vaz-elsewhere-');
      writeFileSync(join(elsewhere, 'Al_Halas_LO1.ini'), file);
      await on_game_host(
        context,
        (game) => writeFileSync(join(game, 'Bob_Qeynos_LO1.ini'), file),
        async ({ page }) => {
          await page.getByRole('tab', { name: 'Macros', exact: true }).click();
          const tab = pane(page, 'Macros');
          const select = tab.locator('select.open-character');
          const shown = () => select.evaluate((s) => s.selectedOptions[0]?.textContent?.trim() ?? null);
          await wait_for(async () => (await select.locator('option').count()) === 2, { what: 'the listed character file' });
          await select.selectOption({ label: 'Bob · Qeynos' });
          const message = tab.locator('.macros-flash', { hasText: 'Loaded 1 macro from Bob.' });
          await message.waitFor();
          assert.equal(await shown(), 'Bob · Qeynos');
          await message.waitFor({ state: 'detached', timeout: 10000 });
          assert.equal(await shown(), 'Bob · Qeynos', 'the file Write to game writes into is still named');

          // A file chosen outside the game folder is named by its file name.
          await tab.getByRole('button', { name: 'Browse…' }).click();
          await answer_prompt(page, join(elsewhere, 'Al_Halas_LO1.ini'));
          await tab.locator('.macros-flash', { hasText: 'Loaded 1 macro from the file.' }).waitFor();
          assert.equal(await shown(), 'Al_Halas_LO1.ini');
        },
      );
    },
  },
  {
    name: 'spell sets: import, write into a game file with two clicks and read back',
    async run({ context }) {
      const source =
        '[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.name=Buffs\nSpellLoadout1.slot1=7001\nSpellLoadout1.slot2=7002\n';
      await on_game_host(
        context,
        (game) => {
          writeFileSync(join(game, 'spells_us.txt'), '7001^Hardy Spirit\n7002^Oaken Vigor\n');
          writeFileSync(join(game, 'Src_Home_LO1.ini'), source);
          writeFileSync(join(game, 'Bob_Qeynos_LO1.ini'), '[Keys]\nA=1\n');
        },
        async ({ page, commands, game }) => {
          await page.getByRole('tab', { name: 'Spell Manager', exact: true }).click();
          const tab = pane(page, 'Spell Manager');
          await tab.getByRole('button', { name: 'Import…' }).click();
          await answer_prompt(page, join(game, 'Src_Home_LO1.ini'));
          await wait_for(async () => (await flash_in(tab, '.sm-flash')) === 'imported 1 loadout(s), 2 spell(s) scribed', {
            what: 'the import message',
          });
          await tab.locator('.set-name').fill('Raid');

          await tab.locator('.write-to-game').click();
          const bob = tab.locator('.target-row', { hasText: 'Bob · Qeynos' });
          await bob.locator('.write-here').click();
          await sleep(200);
          assert.equal(commands.count('export_spellbook_to_game'), 0, 'the first click only arms');
          assert.equal(await bob.locator('.write-here').textContent(), 'click again to write');
          await bob.locator('.write-here').click();
          await wait_for(async () => (await flash_in(tab, '.sm-flash'))?.startsWith('wrote 1 set(s)'), { what: 'the write message' });
          assert.equal(await flash_in(tab, '.sm-flash'), 'wrote 1 set(s) to Bob_Qeynos_LO1.ini · backup: Bob_Qeynos_LO1.ini.bak');
          let want = '[Keys]\nA=1\n\n[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.name=Raid\n' +
            'SpellLoadout1.slot1=7001\nSpellLoadout1.slot2=7002';
          for (let k = 3; k <= 14; k++) want += `\nSpellLoadout1.slot${k}=-1`;
          assert.equal(readFileSync(join(game, 'Bob_Qeynos_LO1.ini'), 'utf8'), want);

          await tab.getByRole('button', { name: 'Import…' }).click();
          await answer_prompt(page, join(game, 'Bob_Qeynos_LO1.ini'));
          await wait_for(async () => (await tab.locator('.set-name').inputValue()) === 'Raid', { what: 'the set read back' });
          assert.equal(await tab.locator('.gems .slot-well.filled').count(), 2);
          assert.equal(await tab.locator('.square.filled').count(), 2);

          await tab.locator('.square.filled').first().hover();
          const card = tab.locator('.spell-tip');
          await wait_for(async () => (await card.count()) === 1, { what: 'the spell tooltip' });
          assert.match(await card.textContent(), /^spell #\d+.*not castable by this build — no spell data/);
          await page.mouse.move(0, 0);
          await wait_for(async () => (await card.count()) === 0, { what: 'the tooltip to close' });
        },
      );
    },
  },
  {
    name: 'spell sets: the spell titled "Searing Lance (Wizard)" goes back as the client\'s Searing Lance, and the gem the import left empty is named before the write',
    async run({ context }) {
      const source =
        '[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.name=Nukes\nSpellLoadout1.slot1=100\n' +
        'SpellLoadout1.slot2=5002\nSpellLoadout1.slot3=9999\nSpellLoadout1.Foo=bar\n';
      await on_game_host(
        context,
        (game) => {
          writeFileSync(join(game, 'spells_us.txt'), '100^Ember Bolt\n5002^Searing Lance\n');
          writeFileSync(join(game, 'Bob_Qeynos_LO1.ini'), source);
        },
        async ({ page, game }) => {
          await page.getByRole('tab', { name: 'Spell Manager', exact: true }).click();
          const tab = pane(page, 'Spell Manager');
          await tab.getByRole('button', { name: 'Import…' }).click();
          await answer_prompt(page, join(game, 'Bob_Qeynos_LO1.ini'));
          await wait_for(async () => (await flash_in(tab, '.sm-flash'))?.startsWith('imported 1 loadout(s)'), { what: 'the import message' });
          assert.equal(
            await flash_in(tab, '.sm-flash'),
            "imported 1 loadout(s), 2 spell(s) scribed · ⚠ 1 gem(s) were left empty; 1 line(s) of the file's sets are not written back (listed under Spell Sets)",
          );
          assert.equal(await tab.locator('.gems .slot-well.filled').count(), 2);
          const gaps = tab.locator('.import-gaps');
          assert.deepEqual(await gaps.locator('li').allTextContents(), [
            'set 1 “Nukes”, gem 3: client spell 9999 — the spell list does not name that number',
          ]);
          assert.deepEqual(await tab.locator('.lines-left-out li').allTextContents(), [
            'set 1 “Nukes”: “SpellLoadout1.Foo=bar” — the field “Foo” is not one the planner reads',
          ]);

          await tab.locator('.write-to-game').click();
          assert.equal(
            await tab.locator('.gaps-write-warning').textContent(),
            '⚠ 1 gem(s) the import left empty are written as empty gems (see Spell Sets).',
          );
          assert.equal(
            await tab.locator('.left-out-write-warning').textContent(),
            "⚠ 1 line(s) of the file's sets are not written back (see Spell Sets).",
          );
          const bob = tab.locator('.target-row', { hasText: 'Bob · Qeynos' });
          await bob.locator('.write-here').click();
          await bob.locator('.write-here', { hasText: 'click again to write' }).click();
          await wait_for(async () => (await flash_in(tab, '.sm-flash'))?.startsWith('wrote 1 set(s)'), { what: 'the write message' });
          assert.equal(await flash_in(tab, '.sm-flash'), 'wrote 1 set(s) to Bob_Qeynos_LO1.ini · backup: Bob_Qeynos_LO1.ini.bak');
          let want = '[SpellLoadouts]\nSpellLoadout1.inuse=1\nSpellLoadout1.name=Nukes\nSpellLoadout1.slot1=100\nSpellLoadout1.slot2=5002\n';
          for (let k = 3; k <= 14; k++) want += `SpellLoadout1.slot${k}=-1\n`;
          assert.equal(readFileSync(join(game, 'Bob_Qeynos_LO1.ini'), 'utf8'), want);

          // The gap goes with its set: a copy made of it holds none, and once the imported set
          // is deleted the copy standing first is not named.
          await tab.locator('.set-row').first().getByRole('button', { name: 'Duplicate' }).click();
          assert.deepEqual(await gaps.locator('li').allTextContents(), [
            'set 1 “Nukes”, gem 3: client spell 9999 — the spell list does not name that number',
          ]);
          await tab.locator('.set-row').first().getByRole('button', { name: 'Delete' }).click();
          await wait_for(async () => (await tab.locator('.set-row').count()) === 1, { what: 'the set to go' });
          assert.equal(await tab.locator('.set-name').first().inputValue(), 'Nukes copy');
          assert.equal(await gaps.count(), 0);
          // The copy now goes where the set read stood, so the line is still left out.
          assert.equal(await tab.locator('.lines-left-out li').count(), 1);
        },
      );
    },
  },
  {
    name: 'spell sets: one change of game folder lists the character files once while the "Write to game…" panel is open',
    async run({ context }) {
      await on_game_host(
        context,
        (game) => writeFileSync(join(game, 'Bob_Qeynos_LO1.ini'), '[Keys]\nA=1\n'),
        async ({ page, commands }) => {
          const other = temp_dir('vaz-game-');
          writeFileSync(join(other, 'Al_Home_LO1.ini'), '[Keys]\nA=1\n');
          await page.getByRole('tab', { name: 'Spell Manager', exact: true }).click();
          const spells = pane(page, 'Spell Manager');
          await spells.locator('.write-to-game').click();
          await spells.locator('.target-row', { hasText: 'Bob · Qeynos' }).waitFor();
          const before = commands.count('list_loadout_files');

          await page.getByRole('tab', { name: 'Equipment', exact: true }).click();
          const equipment = pane(page, 'Equipment');
          await equipment.getByRole('button', { name: '📥 Import from game' }).click();
          await equipment.getByRole('button', { name: 'Set VAZ folder…' }).click();
          await answer_prompt(page, other);
          await page.getByRole('tab', { name: 'Spell Manager', exact: true }).click();
          await spells.locator('.target-row', { hasText: 'Al · Home' }).waitFor();
          assert.equal(await spells.locator('.target-row', { hasText: 'Bob · Qeynos' }).count(), 0);
          await page.getByRole('tab', { name: 'Macros', exact: true }).click();
          await wait_for(async () => (await pane(page, 'Macros').locator('option').allTextContents()).some((o) => o.includes('Al · Home')), {
            what: 'the Macros tab listing the new folder',
          });
          assert.equal(commands.count('list_loadout_files') - before, 1, 'one listing for the one change');
        },
      );
    },
  },
  {
    name: 'spell sets: an import without a spell list says its gems were left empty, and where the list was looked for',
    async run({ context }) {
      const folder = temp_dir('vaz-sets-');
      const file = join(folder, 'Bob_Qeynos_LO1.ini');
      let text = '[SpellLoadouts]\n';
      for (const n of [1, 2]) text += `SpellLoadout${n}.inuse=1\nSpellLoadout${n}.slot1=7001\nSpellLoadout${n}.slot2=7002\nSpellLoadout${n}.slot3=7003\n`;
      writeFileSync(file, text);
      const program = await start_program({ VAZ_GAME_DIR: '' });
      try {
        const { page, commands, problems } = await open_planner(context, program);
        await settled(page, commands);
        await page.getByRole('tab', { name: 'Spell Manager', exact: true }).click();
        const tab = pane(page, 'Spell Manager');
        await tab.getByRole('button', { name: 'Import…' }).click();
        await answer_prompt(page, file);
        await wait_for(async () => (await flash_in(tab, '.sm-flash'))?.startsWith('imported 2 loadout(s)'), { what: 'the import message' });
        assert.equal(
          await flash_in(tab, '.sm-flash'),
          'imported 2 loadout(s), 0 spell(s) scribed · ⚠ 6 gem(s) were left empty because no spell list was found: ' +
            'spells_us.txt is read from the game folder, and no game folder is set (listed under Spell Sets)',
        );
        const gaps = tab.locator('.import-gaps li');
        assert.equal(await gaps.count(), 6);
        assert.equal(await gaps.first().textContent(), 'set 1, gem 1: client spell 7001 — no spell list was found');
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
];
