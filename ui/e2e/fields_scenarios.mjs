// End-to-end scenarios of the page's own fields and texts: what a typed place, folder or class
// combination may become, and texts shown as written.

import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { answer_prompt, hold_answers, open_planner, settled, on_game_host, sleep, start_program, temp_dir, wait_for } from './harness.mjs';

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);
const last = (list) => list[list.length - 1];
const show_tab = (page, tab) => page.getByRole('tab', { name: tab, exact: true }).click();

/** Waits until a resolve carries a build for which `check` holds, then for its answer. */
async function resolved_with(page, commands, check, what) {
  await wait_for(() => {
    const b = last(commands.of('resolve_build'))?.args.build;
    return b && check(b);
  }, { what });
  await sleep(50);
  await wait_for(async () => !(await page.locator('.calculating').count()), { what: `the resolve for ${what}` });
}

async function set_level(page, commands, level) {
  await page.locator('.header .field.level input[type="range"]').fill(String(level));
  await resolved_with(page, commands, (b) => b.level === level, `level ${level}`);
}

export const fields_scenarios = [
  {
    name: 'macros: a page or button the game has not is never stored, and the field says what it takes',
    async run({ context }) {
      const file =
        '[Socials]\r\nPage1Button1Name=Sit\r\nPage1Button1Color=2\r\nPage1Button1Line1=/sit\r\nPage11Button2Name=Far\r\n';
      await on_game_host(
        context,
        (game) => writeFileSync(join(game, 'Bob_Qeynos_LO1.ini'), file),
        async ({ page, commands, game }) => {
          await show_tab(page, 'Macros');
          const tab = pane(page, 'Macros');
          const select = tab.locator('select.open-character');
          await wait_for(async () => (await select.locator('option').count()) === 2, { what: 'the listed character file' });
          await select.selectOption({ label: 'Bob · Qeynos' });
          await tab.locator('.macros-flash', { hasText: 'Loaded 2 macros from Bob.' }).waitFor();
          await tab.locator('.macro-summary', { hasText: 'Sit' }).click();
          const field = {
            page: tab.getByRole('spinbutton', { name: 'Page', exact: true }),
            button: tab.getByRole('spinbutton', { name: 'Button', exact: true }),
          };
          const note = tab.locator('.place-note');
          const place = tab.locator('.macro-row.open .place');

          const refused = [
            ['page', '', 'Page takes a whole number from 1 to 10'],
            ['page', '0', 'Page takes a whole number from 1 to 10'],
            ['page', '11', 'Page takes a whole number from 1 to 10'],
            ['page', '25', 'Page takes a whole number from 1 to 10'],
            ['page', '2.5', 'Page takes a whole number from 1 to 10'],
            ['page', '-1', 'Page takes a whole number from 1 to 10'],
            ['button', '13', 'Button takes a whole number from 1 to 12'],
            ['button', '', 'Button takes a whole number from 1 to 12'],
          ];
          for (const [name, text, says] of refused) {
            await field[name].fill(text);
            assert.equal(await place.textContent(), 'P1·B1', `${name} ${JSON.stringify(text)} is not stored`);
            assert.equal(await note.textContent().then((t) => t.trim()), says, `${name} ${JSON.stringify(text)}`);
            assert.equal(await field[name].getAttribute('aria-invalid'), 'true');
            // Left, the field shows the place it kept.
            await field[name].blur();
            assert.equal(await field[name].inputValue(), '1');
          }
          await field.page.fill('10');
          await field.button.fill('12');
          assert.equal(await place.textContent(), 'P10·B12');
          assert.equal((await note.textContent()).trim(), '', 'a stored place clears the note');
          await field.page.fill('11');
          await field.page.blur();
          assert.equal(await field.page.inputValue(), '10');
          // A place the file held that the game has not is named too; it is the player's, and
          // goes back as it was unless changed.
          await tab.locator('.macro-summary', { hasText: 'Far' }).click();
          assert.equal(await place.textContent(), 'P11·B2');
          assert.equal((await note.textContent()).trim(), 'Page takes a whole number from 1 to 10');

          const write = tab.locator('.write-macros');
          await write.click();
          await write.click();
          await tab.locator('.macros-flash', { hasText: 'Wrote 2 macros' }).waitFor();
          assert.equal(await tab.locator('.macros-error').count(), 0);
          const sent = last(commands.of('write_socials')).args.socials;
          assert.deepEqual(sent.map((m) => [m.page, m.button]), [[10, 12], [11, 2]]);
          assert.equal(
            readFileSync(join(game, 'Bob_Qeynos_LO1.ini'), 'utf8'),
            '[Socials]\r\nPage10Button12Name=Sit\r\nPage10Button12Color=2\r\nPage10Button12Line1=/sit\r\n' +
              'Page11Button2Name=Far\r\nPage11Button2Color=0',
          );
        },
      );
    },
  },
  {
    name: 'number fields: the wheel over a focused field scrolls the pane and leaves the number, which the keys still step',
    async run({ context }) {
      const file = '[Socials]\r\nPage1Button1Name=Sit\r\nPage1Button1Line1=/sit\r\n';
      await on_game_host(
        context,
        (game) => writeFileSync(join(game, 'Bob_Qeynos_LO1.ini'), file),
        async ({ page }) => {
          // A short window: every pane has more than it shows.
          await page.setViewportSize({ width: 1280, height: 480 });
          await show_tab(page, 'Macros');
          const select = pane(page, 'Macros').locator('select.open-character');
          await wait_for(async () => (await select.locator('option').count()) === 2, { what: 'the listed character file' });
          await select.selectOption({ label: 'Bob · Qeynos' });
          await pane(page, 'Macros').locator('.macro-summary', { hasText: 'Sit' }).click();
          await page.locator('.header').getByRole('spinbutton', { name: 'seed', exact: true }).fill('500');
          // [tab, field]; no tab: the header's, over which no pane scrolls.
          const fields = [
            ['AA', 'AA points available'],
            ['Macros', 'Page'],
            ['Macros', 'Button'],
            ['Buffs', 'cap'],
            [null, 'seed'],
          ];
          for (const [tab, name] of fields) {
            await show_tab(page, tab ?? 'Overview');
            const box = tab ? pane(page, tab) : null;
            const field = (box ?? page.locator('.header')).getByRole('spinbutton', { name, exact: true });
            const scrolled = () => box?.evaluate((p) => p.scrollTop) ?? 0;
            await box?.evaluate((p) => (p.scrollTop = 0));
            await field.focus();
            const value = await field.inputValue();
            const top = await scrolled();
            const at = await field.boundingBox();
            await page.mouse.move(at.x + at.width / 2, at.y + at.height / 2);
            // Up, which would step the number up from its least, alone and with a key held; then
            // down, which scrolls the pane.
            const turns = [[-100, null], [-100, 'Shift'], [-100, 'Control'], [100, null]];
            for (const [dy, key] of turns) {
              if (key) await page.keyboard.down(key);
              for (let notch = 0; notch < 5; ++notch) await page.mouse.wheel(0, dy);
              if (key) await page.keyboard.up(key);
              await sleep(100);
              assert.equal(await field.inputValue(), value, `${name}: the wheel ${dy < 0 ? 'up' : 'down'} with ${key} leaves the number`);
            }
            if (box) assert.ok((await scrolled()) > top, `${name}: the wheel scrolled the ${tab} pane`);
            await field.press('ArrowUp');
            assert.equal(Number(await field.inputValue()), Number(value) + 1, `${name}: the key steps it`);
            await field.press('ArrowDown');
            assert.equal(await field.inputValue(), value);
          }
        },
      );
    },
  },
  {
    name: 'number fields: a click inside a field being typed in leaves the typing as it is and commits nothing',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      await show_tab(page, 'Buffs');
      // The buff cap is a stored rule, written when its field commits.
      const field = pane(page, 'Buffs').getByRole('spinbutton', { name: 'cap', exact: true });
      await field.click();
      await field.press('Control+A');
      await page.keyboard.type('4');
      await field.click();
      await sleep(100);
      assert.equal(await field.inputValue(), '4');
      assert.equal(commands.count('set_formula'), 0, 'the click commits nothing');
      assert.ok(await field.evaluate((f) => document.activeElement === f), 'the field keeps the focus');
      assert.deepEqual(problems, []);
      // Closed without leaving the field: the store's rule stays as it was for the other scenarios.
      await page.close();
    },
  },
  {
    name: 'game folder: a folder typed in another spelling is taken without a refusal',
    async run({ context }) {
      const root = temp_dir('vaz-games-');
      for (const d of ['game1', 'game2', 'x']) mkdirSync(join(root, d));
      writeFileSync(join(root, 'game2', 'Al_Halas-Inventory.txt'), 'Location\tName\tID\tCount\r\n');
      const program = await start_program({ VAZ_GAME_DIR: join(root, 'game1') });
      try {
        const { page, commands, problems } = await open_planner(context, program);
        await settled(page, commands);
        await show_tab(page, 'Equipment');
        const panel = pane(page, 'Equipment');
        await panel.getByRole('button', { name: '📥 Import from game' }).click();
        const folder = panel.locator('.vaz-folder code');
        await wait_for(async () => (await folder.textContent()) === join(root, 'game1'), { what: 'the first folder' });
        const set_folder = panel.getByRole('button', { name: 'Set VAZ folder…' });
        const spellings = [`${root}/game2/`, `${root}//game2`, `${root}/./game2`, `${root}/x/../game2`, `${root}/game2/.`];
        for (const typed of spellings) {
          for (const [asked, listed] of [[join(root, 'game1'), join(root, 'game1')], [typed, join(root, 'game2')]]) {
            const before = commands.count('set_vaz_dir');
            await set_folder.click();
            await answer_prompt(page, asked);
            await wait_for(() => commands.count('set_vaz_dir') === before + 1, { what: `the folder ${asked} sent` });
            await wait_for(async () => (await folder.textContent()) === listed, { what: `the listing of ${listed}` });
            await sleep(100);
            assert.equal(await panel.locator('.import-error').count(), 0, `no refusal for ${asked}`);
          }
          assert.equal(await panel.locator('.dump-file', { hasText: 'Al' }).count(), 1);
        }
        // A folder that is not there is still refused.
        await set_folder.click();
        await answer_prompt(page, `${root}/nowhere/`);
        await panel.locator('.import-error').waitFor();
        assert.equal(
          await panel.locator('.import-error').textContent(),
          `"${root}/nowhere/" is not an existing folder, so the VAZ folder was not changed`,
        );
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
  {
    name: 'pet: the summon list offers only what the classes unlocked at the level can cast',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      for (const code of ['ENC', 'WIZ', 'MAG']) await page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) }).click();
      await set_level(page, commands, 10);
      await show_tab(page, 'Pet');
      const tab = pane(page, 'Pet');
      const select = tab.locator('.pet-controls select');
      const hint = tab.locator('.pet-controls .tab-hint');
      // MAG, the third class, is locked below level 11: its level-4 summon is not offered.
      await wait_for(async () => (await hint.textContent()) === '0 summons castable at level 10', { what: 'the hint at 10' });
      assert.deepEqual(await select.locator('option').allTextContents(), ['— no pet —']);

      await set_level(page, commands, 11);
      const kindle = select.locator('option', { hasText: /^Kindle Ember Servant \(MAG 4\) — pet L/ });
      await wait_for(async () => (await kindle.count()) === 1, { what: 'the MAG summon at 11' });
      assert.equal(await hint.textContent(), '1 summons castable at level 11');
      await select.selectOption({ label: await kindle.textContent() });
      await resolved_with(page, commands, (b) => b.pet_summon_spell_id === 3001, 'the summon');

      // Back below the unlock, the saved summon is named as one this build cannot cast.
      await set_level(page, commands, 10);
      const warning = '⚠ Kindle Ember Servant (not castable by this build)';
      await wait_for(async () => (await select.locator('option:checked').textContent()) === warning, { what: 'the warning entry' });
      assert.deepEqual(await select.locator('option').allTextContents(), ['— no pet —', warning]);
      assert.match(await tab.locator('.pet-name').textContent(), /— saved but inactive/);
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'texts: the buff tags show in lower case, as written',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      await page.locator('.class-btn', { hasText: /^CLR$/ }).click();
      await resolved_with(page, commands, (b) => b.classes.includes('CLR'), 'CLR');
      // innerText is the text as drawn, after the style's case changes.
      const drawn = (tab) => pane(page, tab).locator('.tag').evaluateAll((els) => els.map((e) => e.innerText));
      await show_tab(page, 'Overview');
      await wait_for(async () => (await drawn('Overview')).length > 0, { what: 'the active buffs on the Overview' });
      assert.deepEqual([...new Set(await drawn('Overview'))], ['auto']);
      await show_tab(page, 'Buffs');
      await wait_for(async () => (await drawn('Buffs')).includes('auto'), { what: 'the badges on the Buffs tab' });
      // A pinned class buff: its member is "pinned", its active buff "manual".
      await pane(page, 'Buffs').getByRole('button', { name: '➕ Add Class Buff' }).click();
      await pane(page, 'Buffs').locator('.member:not(.unusable)').first().click();
      await wait_for(async () => {
        const texts = await drawn('Buffs');
        return texts.includes('pinned') && texts.includes('manual');
      }, { what: 'the pinned and manual badges' });
      for (const text of await drawn('Buffs')) assert.equal(text, text.toLowerCase());
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'equipment: while the slots load the tab shows only the loading line',
    async run({ context, program }) {
      let held;
      const { page, problems } = await open_planner(context, program, {
        before: async (p) => (held = await hold_answers(p, 'get_static')),
      });
      await held.until(1);
      await show_tab(page, 'Equipment');
      const tab = pane(page, 'Equipment');
      assert.equal((await tab.innerText()).trim(), 'Loading paperdoll slots…');
      await held.stop();
      await tab.locator('.set-all-bar').waitFor();
      assert.equal(await tab.locator('.waiting').count(), 0);
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
];
