// End-to-end scenarios of what a new player meets first: the era chips, the item cards of the
// paperdoll, the header's flash, and a game folder set during the session.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { answer_prompt, open_planner, settled, sleep, start_program, temp_dir, wait_for } from './harness.mjs';

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);
const chip = (page, era) => page.locator('.row.eras .chip', { hasText: new RegExp(`^${era}·?$`) });
const lit_chips = (page) =>
  page.locator('.row.eras .chip[aria-pressed="true"]').evaluateAll((els) => els.map((e) => e.firstChild.textContent));
const sent_eras = (commands) => commands.of('resolve_build').at(-1)?.args.build.enabled_eras;
const well = (page, slot) => pane(page, 'Equipment').locator(`.slot-well[data-slot="${slot}"]`);

async function pick_first_item(page, slot) {
  await well(page, slot).locator('.slot-face').click();
  const picker = pane(page, 'Equipment').locator('.picker-box');
  await picker.locator('.picker-row').first().click();
  await picker.waitFor({ state: 'detached' });
  await wait_for(async () => (await well(page, slot).getAttribute('class'))?.includes('filled'), { what: `an item in ${slot}` });
}

export const newcomer_scenarios = [
  {
    name: 'eras: chips toggle only their own era, and the eras without a chip stay on',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      const names = await page.locator('.row.eras .chip').evaluateAll((els) => els.map((e) => e.firstChild.textContent));
      const before = await lit_chips(page);
      assert.ok(!before.includes('Kunark') && !before.includes('Velious'), 'a new build starts without the later eras');
      await chip(page, 'Kunark').click();
      await chip(page, 'Chardok Revamp').click();
      const clicked = ['Kunark', 'Chardok Revamp'];
      assert.deepEqual(await lit_chips(page), names.filter((n) => before.includes(n) || clicked.includes(n)), 'only the clicked chips light up');
      await wait_for(() => sent_eras(commands)?.includes('Chardok Revamp'), { what: 'the two eras resolved' });
      assert.ok(sent_eras(commands).includes('Hole'), 'an era without a chip stays on');

      await page.getByRole('button', { name: 'all', exact: true }).click();
      await wait_for(() => sent_eras(commands)?.length === 0, { what: 'all eras on' });
      await chip(page, 'Velious').click();
      await wait_for(() => sent_eras(commands)?.length > 0, { what: 'Velious off' });
      const eras = sent_eras(commands);
      assert.ok(!eras.includes('Velious'), 'the era clicked off is off');
      for (const era of ['Hole', 'Stonebrunt', 'Warrens', 'Classic']) assert.ok(eras.includes(era), `${era} stays on`);
      await chip(page, 'Velious').click();
      await wait_for(() => sent_eras(commands)?.length === 0, { what: 'all eras on again' });
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'item cards: after a pick the focused slot keeps its card, and hovering another slot shows only that one',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      await page.locator('.class-btn', { hasText: /^WAR$/ }).click();
      await wait_for(async () => Number(await page.locator('main.panes').getAttribute('data-items')) > 0, { what: 'the class items' });
      await page.getByRole('tab', { name: 'Equipment', exact: true }).click();
      await pick_first_item(page, 'HEAD');
      await pick_first_item(page, 'CHEST');
      const cards = page.locator('.slot-card');
      assert.ok(await well(page, 'CHEST').locator('.slot-face').evaluate((el) => el === document.activeElement), 'the focus is back on the slot');
      await wait_for(async () => (await cards.count()) === 1, { what: 'the focused slot card' });
      await well(page, 'HEAD').hover();
      await wait_for(async () => (await well(page, 'HEAD').locator('.slot-card').count()) === 1, { what: 'the hovered slot card' });
      assert.equal(await cards.count(), 1, 'one item card at a time');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'flash: a long export message leaves the header rows where they are',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await settled(page, commands);
      await page.setViewportSize({ width: 1024, height: 820 });
      await page.getByPlaceholder('build name').fill('Caster_Two with a name long enough to reach across the header');
      const rows = () =>
        page.locator('.header .row').evaluateAll((els) => els.map((e) => JSON.stringify(e.getBoundingClientRect())));
      const before = await rows();
      await page.getByRole('button', { name: 'Export', exact: true }).click();
      const flash = page.locator('.header .flash');
      await flash.waitFor();
      const text = await flash.textContent();
      assert.match(text, /^exported to .*Caster_Two.*\.vazbuild\.json$/);
      const box = await flash.boundingBox();
      assert.ok(box.x >= 0 && box.x + box.width <= 1024, `the whole message is in the window (${JSON.stringify(box)})`);
      assert.deepEqual(await rows(), before, 'the header rows keep their places');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'game folder: one set with "Set VAZ folder…" reaches Macros and the Loot Filter; a refused one is said',
    async run({ context }) {
      const game = temp_dir('vaz-game-');
      writeFileSync(join(game, 'Bob_Qeynos_LO1.ini'), '[Socials]\r\nPage1Button1Name=Sit\r\nPage1Button1Line1=/sit\r\n');
      mkdirSync(join(game, 'userdata'));
      writeFileSync(join(game, 'userdata', 'LF_Bob_Qeynos.ini'), '#ITEM_ID^FILTER_ID^ICON_ID^ITEM_NAME\n5001^1^0^Alpha Cap\n');
      const program = await start_program({ VAZ_GAME_DIR: '' });
      try {
        const { page, commands, problems } = await open_planner(context, program);
        await settled(page, commands);
        const macros = pane(page, 'Macros').locator('select.open-character');
        const filters = pane(page, 'Loot Filter').locator('select[aria-label="Open filter"]');
        await page.getByRole('tab', { name: 'Macros', exact: true }).click();
        await wait_for(() => commands.count('list_loadout_files') === 1, { what: 'the first listing' });
        assert.deepEqual(await macros.locator('option').allTextContents(), ['— none found —']);

        await page.getByRole('tab', { name: 'Equipment', exact: true }).click();
        const panel = pane(page, 'Equipment');
        await panel.getByRole('button', { name: '📥 Import from game' }).click();
        const set_folder = panel.getByRole('button', { name: 'Set VAZ folder…' });
        const line = panel.locator('.import-error');

        // A relative path would be taken against the host's working folder: the prompt asks for
        // a full one and sends nothing, and its refusal moves none of its buttons.
        await set_folder.click();
        const prompt = page.locator('.path-prompt-box');
        const open = prompt.getByRole('button', { name: 'Open' });
        const where = await open.boundingBox();
        const sent = commands.count('set_vaz_dir');
        await prompt.locator('input').fill('mygame');
        await open.click();
        await prompt.locator('.path-prompt-error', { hasText: 'type the full path, starting with /' }).waitFor();
        assert.deepEqual(await open.boundingBox(), where);
        await sleep(200);
        assert.equal(commands.count('set_vaz_dir'), sent);
        await answer_prompt(page, join(game, 'nowhere'));
        await line.waitFor();
        assert.equal(await line.textContent(), `"${join(game, 'nowhere')}" is not an existing folder, so the VAZ folder was not changed`);

        await page.route('**/invoke/set_vaz_dir', (route) =>
          route.fulfill({ status: 400, contentType: 'application/json', body: '"the path contains a NUL character"' }),
        );
        await set_folder.click();
        await answer_prompt(page, `${game}\u0000x`);
        await wait_for(async () => (await line.textContent()) === 'the path contains a NUL character', { what: 'the command error' });
        await page.unroute('**/invoke/set_vaz_dir');

        await set_folder.click();
        await answer_prompt(page, game);
        await wait_for(async () => (await panel.locator('.vaz-folder').textContent())?.includes(game), { what: 'the folder in the panel' });
        assert.equal(await line.count(), 0, 'the error line is cleared');

        await page.getByRole('tab', { name: 'Macros', exact: true }).click();
        await macros.locator('option', { hasText: 'Bob · Qeynos' }).waitFor({ state: 'attached' });
        await page.getByRole('tab', { name: 'Loot Filter', exact: true }).click();
        await filters.locator('option', { hasText: 'Bob · Qeynos' }).waitFor({ state: 'attached' });
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await program.stop();
      }
    },
  },
];
