// End-to-end scenarios of the loot-filter editor and the farm list, on the sample world.

import assert from 'node:assert/strict';
import { open_planner, settled, wait_for } from './harness.mjs';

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

export const loot_filter_scenarios = [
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
