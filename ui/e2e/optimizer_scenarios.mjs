// End-to-end scenarios of the random build and the auto-gear bars, against the real browser host
// on the sample world.

import assert from 'node:assert/strict';
import { open_planner, settled, sleep, wait_for } from './harness.mjs';

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);

async function start(context, program, classes) {
  const opened = await open_planner(context, program);
  await settled(opened.page, opened.commands);
  for (const code of classes) await opened.page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) }).click();
  return opened;
}

/** Clicks and answers the JSON the command sent in reply. */
async function answer_of(page, command, click) {
  const [response] = await Promise.all([
    page.waitForResponse((r) => r.url().includes(`/invoke/${command}`)),
    click(),
  ]);
  return response.json();
}

export const optimizer_scenarios = [
  {
    name: 'random build: a typed seed rolls the same build twice',
    async run({ context, program }) {
      // With three classes picked the roll keeps them, so its inputs stay the same between rolls.
      const { page, problems } = await start(context, program, ['WAR', 'CLR', 'PAL']);
      await page.locator('.random-build input[type="number"]').fill('4242');
      const choose = page.getByRole('button', { name: 'Choose for me' });
      const first = await answer_of(page, 'choose_for_me', () => choose.click());
      assert.equal(first.name, 'Random build #4242');
      assert.deepEqual(first.classes, ['WAR', 'CLR', 'PAL']);
      assert.ok(Object.keys(first.equipment).length > 0, 'the roll gears slots');
      await wait_for(async () => (await page.locator('.build-name').inputValue()) === 'Random build #4242', { what: 'the rolled build' });
      await wait_for(async () => (await page.locator('.flash').textContent()) === 'rolled with seed 4242', { what: 'the flash' });
      const second = await answer_of(page, 'choose_for_me', () => choose.click());
      assert.deepEqual(second, first);
      assert.deepEqual(problems, []);
    },
  },
  {
    name: 'auto-gear: fills the paperdoll, then asks before replacing it',
    async run({ context, program }) {
      const { page, commands, problems } = await start(context, program, ['WAR']);
      await page.getByRole('tab', { name: 'Equipment', exact: true }).click();
      const bar = pane(page, 'Equipment').locator('.auto-gear-bar');
      const optimal = bar.locator('button[data-profile="OPTIMAL"]');
      const minmax = bar.locator('button[data-profile="MINMAX"]');
      assert.equal(await optimal.textContent(), '🛡 Optimal (survival)');
      await optimal.click();
      const summary = bar.locator('.auto-gear-summary');
      await wait_for(async () => /^Optimal: \d+ slots geared/.test((await summary.textContent()) ?? ''), { what: 'the summary' });
      const filled = await pane(page, 'Equipment').locator('.slot-well.filled').count();
      assert.ok(filled > 0, 'the paperdoll is filled');
      assert.match(await summary.textContent(), new RegExp(`^Optimal: ${filled} slots geared`));

      await minmax.click();
      assert.equal(await minmax.textContent(), 'replace all gear?');
      assert.match((await minmax.getAttribute('class')) ?? '', /\bconfirm\b/);
      await sleep(100);
      assert.equal(commands.count('optimize_gear'), 1, 'the first click only arms');
      await minmax.click();
      await wait_for(async () => /^Min-Max: \d+ slots geared/.test((await summary.textContent()) ?? ''), { what: 'the second run' });
      assert.equal(commands.count('optimize_gear'), 2);
      assert.equal(commands.of('optimize_gear')[1].args.profile, 'MINMAX');
      assert.deepEqual(problems, []);
    },
  },
  {
    name: 'auto-gear: its summary goes once another build with other gear takes the paperdoll',
    async run({ context, program }) {
      const { page, problems } = await start(context, program, ['WAR']);
      await page.getByRole('tab', { name: 'Equipment', exact: true }).click();
      const bar = pane(page, 'Equipment').locator('.auto-gear-bar');
      await bar.locator('button[data-profile="OPTIMAL"]').click();
      const summary = bar.locator('.auto-gear-summary');
      await wait_for(async () => /^Optimal: \d+ slots geared/.test((await summary.textContent()) ?? ''), { what: 'the summary' });
      const rolled = await answer_of(page, 'choose_for_me', () => page.getByRole('button', { name: 'Choose for me' }).click());
      assert.ok(Object.keys(rolled.equipment).length > 0, 'the roll gears slots');
      await summary.waitFor({ state: 'detached' });
      assert.deepEqual(problems, []);
    },
  },
];
