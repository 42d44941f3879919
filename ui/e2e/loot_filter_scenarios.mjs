// End-to-end scenarios of the loot-filter editor and the farm list, on the sample world.

import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { answer_prompt, open_planner, settled, sleep, start_program, temp_dir, wait_for } from './harness.mjs';

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);

async function invoke(program, command, args) {
  const r = await fetch(`${program.origin}/invoke/${command}`, {
    method: 'POST',
    headers: { 'X-Vaz-Key': program.key, 'Content-Type': 'application/json' },
    body: JSON.stringify(args),
  });
  const body = await r.json();
  if (!r.ok) throw new Error(`${command} failed: ${JSON.stringify(body)}`);
  return body;
}

async function equip_first(page, slot) {
  const equipment = pane(page, 'Equipment');
  await page.getByRole('tab', { name: 'Equipment', exact: true }).click();
  await equipment.locator(`.slot-well[data-slot="${slot}"] .slot-face`).click();
  const row = equipment.locator('.picker-box .picker-row').first();
  const name = await row.locator('.picker-name').textContent();
  await row.click();
  return name;
}

/** A game folder whose userdata holds one filter file as the client writes it. */
function game_folder_with_filter() {
  const game = temp_dir('vaz-game-');
  mkdirSync(join(game, 'userdata'));
  const file = join(game, 'userdata', 'LF_Bob_Qeynos.ini');
  writeFileSync(file, '#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n5001^1^0^Alpha Cap +2\n5002^4^0^Rusty Blade\n');
  return { game, file };
}

async function open_loot_filter(page, commands) {
  await settled(page, commands);
  await page.getByRole('tab', { name: 'Loot Filter', exact: true }).click();
  const tab = pane(page, 'Loot Filter');
  await tab.locator('select[aria-label="Open filter"] option', { hasText: 'Bob · Qeynos' }).waitFor({ state: 'attached' });
  await tab.locator('select[aria-label="Open filter"]').selectOption({ label: 'Bob · Qeynos (2)' });
  await tab.locator('.lf-flash', { hasText: "Loaded 2 entries from Bob's Qeynos filter." }).waitFor();
  return tab;
}

export const loot_filter_scenarios = [
  {
    name: 'loot filter: search the catalog, add an item, save, and see it after a reload',
    async run({ context }) {
      const { game, file } = game_folder_with_filter();
      const program = await start_program({ VAZ_GAME_DIR: game });
      try {
        const { page, commands, problems } = await open_planner(context, program);
        let tab = await open_loot_filter(page, commands);
        // Reading the file taught the catalog both ids; take one out and add it back as Store.
        await tab.getByRole('button', { name: 'remove Rusty Blade' }).click();
        assert.equal(await tab.locator('.lf-list .lf-row[data-item-id="5002"]').count(), 0);
        await tab.locator('.lf-add-as .lf-chip', { hasText: 'Store' }).click();
        await tab.getByLabel('search items').fill('rusty');
        await wait_for(() => commands.of('lf_catalog_search').some((c) => c.args.query === 'rusty' && c.args.limit === 80), {
          what: 'the catalog search',
        });
        await tab.getByRole('button', { name: 'add Rusty Blade' }).click();
        await tab.locator('.lf-group[data-code="3"] .lf-row[data-item-id="5002"]').waitFor();
        await tab.getByRole('button', { name: 'Save*' }).click();
        await tab.locator('.lf-flash', { hasText: 'Saved 2 entries to LF_Bob_Qeynos.ini.' }).waitFor();
        assert.equal(
          readFileSync(file, 'utf8'),
          '#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n5001^1^0^Alpha Cap +2\n5002^3^0^Rusty Blade\n',
        );
        assert.ok(readFileSync(`${file}.bak`, 'utf8').includes('5002^4^0^Rusty Blade'), 'the old file is kept as its backup');

        await page.reload();
        tab = await open_loot_filter(page, commands);
        await tab.locator('.lf-group[data-code="3"] .lf-row[data-item-id="5002"]', { hasText: 'Rusty Blade' }).waitFor();
        await tab.locator('.lf-group[data-code="1"] .lf-row[data-item-id="5001"]', { hasText: 'Alpha Cap' }).waitFor();
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
  {
    name: 'loot filter: an inventory import from another folder makes each tab list the new game folder once, one from the same folder none',
    async run({ context }) {
      const { game } = game_folder_with_filter();
      const other = temp_dir('vaz-game-');
      const dump = join(other, 'Al_Halas-Inventory.txt');
      writeFileSync(dump, 'Location\tName\tID\tCount\r\nPrimary\tRusty Blade\t5002\t1\r\n');
      writeFileSync(join(other, 'Al_Halas_LO1.ini'), '[Socials]\r\n');
      const program = await start_program({ VAZ_GAME_DIR: game });
      try {
        const { page, commands, problems } = await open_planner(context, program);
        const tab = await open_loot_filter(page, commands);
        await page.getByRole('tab', { name: 'Equipment', exact: true }).click();
        await pane(page, 'Equipment').getByRole('button', { name: '📥 Import from game' }).click();
        await pane(page, 'Equipment').locator('.vaz-folder').waitFor();
        await page.getByRole('tab', { name: 'Loot Filter', exact: true }).click();
        const lists = () => ['lf_list_files', 'list_loadout_files', 'list_inventory_files'].map((c) => commands.count(c));
        const import_dump = async () => {
          const before = commands.count('lf_catalog_count');
          await tab.getByRole('button', { name: 'Import inventory…' }).click();
          await answer_prompt(page, dump);
          await wait_for(() => commands.count('lf_catalog_count') > before, { what: 'the catalog count after the import' });
          await sleep(300);
        };

        const [lf, loadouts, dumps] = lists();
        await import_dump();
        // The Loot Filter, Macros and the inventory panel each list once; one more dump listing
        // tells where the game folder is after the import.
        assert.deepEqual(lists(), [lf + 1, loadouts + 1, dumps + 2]);
        const macros = pane(page, 'Macros').locator('select.open-character option', { hasText: 'Al · Halas' });
        await macros.waitFor({ state: 'attached' });

        await import_dump();
        assert.deepEqual(lists(), [lf + 1, loadouts + 1, dumps + 3], 'the same folder again lists nothing');
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
  {
    name: 'loot filter: the error and load message lines move nothing below them',
    async run({ context }) {
      const { game } = game_folder_with_filter();
      const program = await start_program({ VAZ_GAME_DIR: game });
      try {
        const { page, commands, problems } = await open_planner(context, program);
        await settled(page, commands);
        await page.getByRole('tab', { name: 'Loot Filter', exact: true }).click();
        const tab = pane(page, 'Loot Filter');
        const select = tab.locator('select[aria-label="Open filter"]');
        await select.locator('option', { hasText: 'Bob · Qeynos' }).waitFor({ state: 'attached' });
        const panes = tab.locator('.lf-panes');
        const top = async () => (await panes.boundingBox()).y;
        const before = await top();

        // No character or city yet: Save refuses on the error line.
        await tab.getByRole('button', { name: 'Save', exact: true }).click();
        await tab.locator('.lf-error').waitFor();
        assert.ok(await tab.locator('.lf-error').isVisible());
        assert.equal(await top(), before, 'the lists stay put while the error shows');

        await select.selectOption({ label: 'Bob · Qeynos (2)' });
        await tab.locator('.lf-flash', { hasText: "Loaded 2 entries from Bob's Qeynos filter." }).waitFor();
        assert.equal(await tab.locator('.lf-error').count(), 0);
        assert.equal(await top(), before, 'the lists stay put while the load message shows');
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
  {
    name: 'loot filter: a save over lines the game added since the read is refused, and the tab reads the file again',
    async run({ context }) {
      const { game, file } = game_folder_with_filter();
      const program = await start_program({ VAZ_GAME_DIR: game });
      try {
        const { page, commands, problems } = await open_planner(context, program);
        const tab = await open_loot_filter(page, commands);
        await tab.getByRole('button', { name: 'remove Rusty Blade' }).click();
        // The game writes the file after the tab read it.
        const by_game = `${readFileSync(file, 'utf8')}5003^2^0^Gamma Ring\n`;
        writeFileSync(file, by_game);
        await tab.getByRole('button', { name: 'Save*' }).click();
        await tab.locator('.lf-error', { hasText: `${file} changed since the Loot Filter tab read it; nothing was written` }).waitFor();
        assert.equal(readFileSync(file, 'utf8'), by_game, 'nothing the game wrote is lost');

        await tab.getByRole('button', { name: 'Read it again' }).click();
        await tab.locator('.lf-list .lf-row[data-item-id="5003"]').waitFor();
        assert.equal(await tab.locator('.lf-list .lf-row[data-item-id="5002"]').count(), 1, 'the edit not saved is dropped');
        assert.equal(await tab.getByRole('button', { name: 'Read it again' }).count(), 0);
        await tab.getByRole('button', { name: 'remove Rusty Blade' }).click();
        await tab.getByRole('button', { name: 'Save*' }).click();
        await tab.locator('.lf-flash', { hasText: 'Saved 2 entries to LF_Bob_Qeynos.ini.' }).waitFor();
        assert.equal(readFileSync(file, 'utf8'), '#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n5001^1^0^Alpha Cap +2\n5003^2^0^Gamma Ring\n');
        // The version written is the one the next save replaces.
        await tab.getByRole('button', { name: 'remove Gamma Ring' }).click();
        await tab.getByRole('button', { name: 'Save*' }).click();
        await tab.locator('.lf-flash', { hasText: 'Saved 1 entries to LF_Bob_Qeynos.ini.' }).waitFor();
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
  {
    name: 'loot filter: a save refused over a file the tab has not read offers to read that file, and the next save replaces it',
    async run({ context }) {
      const { game, file } = game_folder_with_filter();
      const halas = join(game, 'userdata', 'LF_Bob_Halas.ini');
      const halas_text = '#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n5003^3^0^Gamma Ring\n';
      writeFileSync(halas, halas_text);
      const qeynos_text = readFileSync(file, 'utf8');
      const program = await start_program({ VAZ_GAME_DIR: game });
      try {
        const { page, commands, problems } = await open_planner(context, program);
        const tab = await open_loot_filter(page, commands);
        // The Qeynos filter, saved under another city whose file is there.
        await tab.getByLabel('City').fill('Halas');
        await tab.getByRole('button', { name: 'Save*' }).click();
        await tab.locator('.lf-error', { hasText: `${halas} already exists and the Loot Filter tab has not read it; nothing was written` }).waitFor();
        assert.equal(await tab.getByRole('button', { name: 'Read it again' }).count(), 0, 'the file to read is not the one the tab holds');

        await tab.getByRole('button', { name: 'Read LF_Bob_Halas.ini' }).click();
        await tab.locator('.lf-flash', { hasText: "Loaded 1 entries from Bob's Halas filter." }).waitFor();
        await tab.locator('.lf-list .lf-row[data-item-id="5003"]').waitFor();
        assert.equal(await tab.getByRole('button', { name: 'Read LF_Bob_Halas.ini' }).count(), 0);
        await tab.locator('.lf-list .lf-row[data-item-id="5003"] select').selectOption({ label: 'Sell' });
        await tab.getByRole('button', { name: 'Save*' }).click();
        await tab.locator('.lf-flash', { hasText: 'Saved 1 entries to LF_Bob_Halas.ini.' }).waitFor();
        assert.equal(readFileSync(halas, 'utf8'), '#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n5003^4^0^Gamma Ring\n');
        assert.equal(readFileSync(`${halas}.bak`, 'utf8'), halas_text, 'the file as it was is its backup');
        assert.equal(readFileSync(file, 'utf8'), qeynos_text, 'the filter first read is left alone');
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
  {
    name: 'farm: the Farm tab lists the drop sources of an equipped item',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      await page.locator('.class-btn', { hasText: /^WAR$/ }).click();
      const name = await equip_first(page, 'CHEST');
      const rows = await invoke(program, 'farm_list', { itemNames: [name] });
      assert.ok(rows.length > 0, `the sample world drops ${name}`);

      await page.getByRole('tab', { name: 'Farm', exact: true }).click();
      const farm = pane(page, 'Farm');
      await wait_for(() => commands.of('farm_list').some((c) => c.args.itemNames.includes(name)), { what: 'a farm list request' });
      for (const row of rows) {
        const zone = farm.locator(`.farm-zone[data-zone="${row.zone ?? 'Unknown zone'}"]`);
        await zone.locator('.farm-mob', { hasText: row.mob }).locator('.farm-item', { hasText: row.item }).first().waitFor();
      }
      assert.match(await farm.locator('.farm-head').textContent(), /Farming 1 items \(1 equipped \+ 0 wishlist\)/);
      assert.equal(await farm.locator('.farm-missing').count(), 0);
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
];
