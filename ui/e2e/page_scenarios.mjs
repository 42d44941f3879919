// End-to-end scenarios of the page as a user meets it: dialogs and focus, the item picker in a
// small window, the in-page menu of the browser host, imported build files, glyphs.

import assert from 'node:assert/strict';
import { open_planner, settled, wait_for } from './harness.mjs';

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);
const well = (page, slot) => pane(page, 'Equipment').locator(`.slot-well[data-slot="${slot}"]`);
const picker = (page) => pane(page, 'Equipment').locator('.picker-box');
const editor = (page) => page.locator('.modal-box.item-editor');

/** Whether the focused element lies inside the element `selector` names. */
const focus_inside = (page, selector) =>
  page.evaluate((sel) => !!document.activeElement?.closest(sel), selector);

async function start(context, program, { viewport, classes = ['WAR'] } = {}) {
  const opened = await open_planner(context, program);
  if (viewport) await opened.page.setViewportSize(viewport);
  await settled(opened.page, opened.commands);
  for (const code of classes) await opened.page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) }).click();
  await wait_for(async () => Number(await opened.page.locator('main.panes').getAttribute('data-items')) > 0, {
    what: 'the class items',
  });
  await opened.page.getByRole('tab', { name: 'Equipment', exact: true }).click();
  return opened;
}

export const page_scenarios = [
  {
    name: 'dialogs: the item window keeps Tab inside, Escape closes the topmost and focus returns to the slot',
    async run({ context, program }) {
      const { page, problems } = await start(context, program);
      // An empty slot opens the picker with its search field focused.
      await well(page, 'HEAD').locator('.slot-face').click();
      await picker(page).waitFor();
      assert.ok(await focus_inside(page, '.picker-box .picker-search'), 'the search field takes the focus');
      await picker(page).locator('.picker-row').first().click();
      await picker(page).waitFor({ state: 'detached' });

      // A filled slot opens the picker and the item window over it.
      const face = well(page, 'HEAD').locator('.slot-face');
      await face.click();
      await editor(page).waitFor();
      assert.ok(await focus_inside(page, '.modal-box.item-editor'), 'the item window takes the focus');
      for (let i = 0; i < 25; i++) {
        await page.keyboard.press(i % 5 === 4 ? 'Shift+Tab' : 'Tab');
        assert.ok(await focus_inside(page, '.modal-box.item-editor'), `Tab ${i + 1} stays inside the item window`);
      }

      await page.keyboard.press('Escape');
      await editor(page).waitFor({ state: 'detached' });
      assert.equal(await picker(page).count(), 1, 'Escape closes only the topmost layer');
      assert.ok(await face.evaluate((el) => el === document.activeElement), 'the focus is back on the slot');
      await page.keyboard.press('Escape');
      await picker(page).waitFor({ state: 'detached' });
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'dialogs: in a 900x700 window the picker opens in view',
    async run({ context, program }) {
      const { page, problems } = await start(context, program, { viewport: { width: 900, height: 700 } });
      for (const slot of ['FEET', 'WAIST', 'HEAD']) {
        await well(page, slot).locator('.slot-face').click();
        await wait_for(async () => (await picker(page).getAttribute('data-picker')) === slot, { what: `the ${slot} picker` });
        const box = await picker(page).boundingBox();
        assert.ok(box && box.y >= 0 && box.y < 700 - 80, `the ${slot} picker's top is in view (y ${box?.y})`);
        const row = await picker(page).locator('.picker-row').first().boundingBox();
        assert.ok(row && row.y + row.height <= 700, `the ${slot} picker's first item is in view`);
      }
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
];
