// End-to-end scenarios of the game client's files: importing an inventory dump from the Equipment
// tab. Each runs on a host of its own whose game folder is a temporary folder.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { open_planner, settled, start_program, temp_dir, wait_for } from './harness.mjs';

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);
const well = (page, slot) => pane(page, 'Equipment').locator(`.slot-well[data-slot="${slot}"]`);

async function on_game_host(context, prepare, run) {
  const game = temp_dir('vaz-game-');
  prepare(game);
  const program = await start_program({ VAZ_GAME_DIR: game });
  try {
    const opened = await open_planner(context, program);
    await settled(opened.page, opened.commands);
    await run({ ...opened, game });
    assert.deepEqual(opened.problems, []);
    await opened.page.close();
  } finally {
    await program.stop();
  }
}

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
];
