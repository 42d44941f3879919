// End-to-end scenarios of the build editor's tabs (Equipment, Buffs, AA, Pet) and their item
// widgets, run against the real browser host on the sample world.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { SCREENSHOTS, answer_prompt, menu, open_planner, settled, sleep, temp_dir, wait_for } from './harness.mjs';
import { boxes } from './layout.mjs';

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);
const last = (list) => list[list.length - 1];
const last_build = (commands) => last(commands.of('resolve_build'))?.args.build;
const well = (page, tab, slot) => pane(page, tab).locator(`.slot-well[data-slot="${slot}"]`);
const editor = (page) => page.locator('.modal-box.item-editor');

async function show_tab(page, tab) {
  await page.getByRole('tab', { name: tab, exact: true }).click();
}

async function pick_classes(page, codes) {
  for (const code of codes) await page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) }).click();
  await wait_for(async () => Number(await page.locator('main.panes').getAttribute('data-items')) > 0, { what: 'the class items' });
}

/** Waits until a resolve request carries a build for which `check` holds, then for its answer. */
async function resolved_with(page, commands, check, what) {
  await wait_for(() => {
    const b = last_build(commands);
    return b && check(b);
  }, { what });
  await sleep(50);
  await wait_for(async () => !(await page.locator('.calculating').count()), { what: `the resolve for ${what}` });
}

async function start(context, program, classes, { before } = {}) {
  const opened = await open_planner(context, program, { before });
  await settled(opened.page, opened.commands);
  if (classes.length) await pick_classes(opened.page, classes);
  return opened;
}

/** Opens a slot's picker on the Equipment tab and picks the n-th item offered; answers its name. */
/** Moves the build to level 60 by the keyboard and opens the Buffs tab's class-buff panel. */
async function open_class_buffs_at_60(page, commands) {
  const level = page.locator('.header .field.level input[type="range"]');
  await level.focus();
  await page.keyboard.press('End');
  await resolved_with(page, commands, (b) => b.level === 60, 'level 60');
  await show_tab(page, 'Buffs');
  const tab = pane(page, 'Buffs');
  await tab.getByRole('button', { name: '➕ Add Class Buff' }).click();
  return { level, tab };
}

/**
 * MAG/CLR/ENC at level 60 with the Buffs tab's class buffs open and Vitality "Valor" pinned; gives
 * the tab, the level slider and Valor's member button.
 */
async function pin_vitality_valor(context, program) {
  const { page, commands, problems } = await start(context, program, ['MAG', 'CLR', 'ENC']);
  const { level, tab } = await open_class_buffs_at_60(page, commands);
  const valor = tab.locator('.member', { has: page.locator('.member-line', { hasText: /^Vitality$/ }) }).filter({
    has: page.locator('.member-name', { hasText: /^Valor$/ }),
  });
  await wait_for(async () => (await valor.count()) === 1, { what: 'Vitality Valor among the members' });
  await valor.click();
  await resolved_with(page, commands, (b) => b.manual_buffs.length === 1, 'Valor pinned');
  return { page, commands, problems, tab, level, valor };
}

async function equip(page, slot, n = 0) {
  const box = pane(page, 'Equipment').locator('.picker-box');
  const open = (await box.count()) ? await box.getAttribute('data-picker') : null;
  if (open !== slot) {
    await well(page, 'Equipment', slot).locator('.slot-face').click();
    // A filled well opens its item window over the picker.
    if (await editor(page).count()) {
      await page.keyboard.press('Escape');
      await editor(page).waitFor({ state: 'detached' });
    }
  }
  await wait_for(async () => (await box.getAttribute('data-picker')) === slot, { what: `the ${slot} picker` });
  const row = box.locator('.picker-row').nth(n);
  const name = await row.locator('.picker-name').textContent();
  await row.click();
  return name;
}

const equipment_stat = (page, code) =>
  pane(page, 'Stats').locator(`tr[data-stat="${code}"] td`).nth(2).textContent();

export const editor_scenarios = [
  {
    name: 'equipment: an equipped item reaches the Stats tab',
    async run({ context, program }) {
      const { page, commands, problems } = await start(context, program, ['WAR']);
      await show_tab(page, 'Equipment');
      assert.equal(await pane(page, 'Equipment').locator('.doll-row').count(), 4);
      assert.equal(await pane(page, 'Equipment').locator('.slot-well').count(), 23);
      await well(page, 'Equipment', 'HEAD').locator('.slot-face').click();
      const rows = pane(page, 'Equipment').locator('.picker-box .picker-row');
      assert.ok((await rows.count()) > 0, 'HEAD candidates are offered');
      assert.equal(await pane(page, 'Equipment').locator('.picker-box input').getAttribute('placeholder'), 'search HEAD items…');
      const name = await equip(page, 'HEAD');
      assert.equal(await pane(page, 'Equipment').locator('.picker-box').count(), 0, 'picking closes the picker');
      await resolved_with(page, commands, (b) => b.equipment.HEAD !== undefined, 'the helm');
      await show_tab(page, 'Stats');
      assert.notEqual(await equipment_stat(page, 'AC'), '0', 'the helm adds AC');
      await show_tab(page, 'Equipment');
      await well(page, 'Equipment', 'HEAD').hover();
      const card = pane(page, 'Equipment').locator('.slot-card');
      await card.waitFor();
      assert.equal(await card.locator('.item-title').first().textContent(), name);
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'equipment: a different item resets tier and augments, the same item keeps them',
    async run({ context, program }) {
      const { page, commands } = await start(context, program, ['WAR']);
      await show_tab(page, 'Equipment');
      await equip(page, 'CHEST', 0);
      await well(page, 'Equipment', 'CHEST').locator('.slot-face').click();
      const ed = editor(page);
      await ed.waitFor();
      for (let i = 0; i < 3; i++) await ed.getByRole('button', { name: 'raise upgrade tier' }).click();
      assert.equal(await ed.locator('.tier-row .tier-value').textContent(), '+3');
      await ed.locator('.socket-row[data-socket="WORN"] .socket-empty').click();
      await ed.locator('.augment-row').first().click();
      await resolved_with(page, commands, (b) => b.equipment_tiers.CHEST === 3 && b.augments.CHEST?.WORN !== undefined, 'tier 3 and a worn augment');
      assert.match(await ed.locator('.editor-title').textContent(), /\+3 \(Augmented\)/);
      await ed.getByRole('button', { name: '⇄ Change item…' }).click();
      await ed.waitFor({ state: 'detached' });

      const box = pane(page, 'Equipment').locator('.picker-box');
      assert.equal(await box.getAttribute('data-picker'), 'CHEST', 'change item opens the picker');
      const held = last_build(commands).equipment.CHEST;
      const first_name = await box.locator('.picker-row .picker-name').first().textContent();
      await equip(page, 'CHEST', 0);
      await sleep(400);
      let b = last_build(commands);
      assert.equal(b.equipment.CHEST, held, `${first_name} again`);
      assert.equal(b.equipment_tiers.CHEST, 3, 'the same item keeps its tier');
      assert.ok(b.augments.CHEST, 'the same item keeps its augments');

      await equip(page, 'CHEST', 1);
      await resolved_with(page, commands, (x) => x.equipment.CHEST !== held, 'another chest');
      b = last_build(commands);
      assert.equal(b.equipment_tiers.CHEST, undefined, 'a different item starts at tier 0');
      assert.equal(b.augments.CHEST, undefined, 'and without augments');
      await page.close();
    },
  },
  {
    name: 'equipment: clearing a slot closes its item window; set-all tiers applies on release',
    async run({ context, program }) {
      const { page, commands } = await start(context, program, ['WAR']);
      await show_tab(page, 'Equipment');
      await equip(page, 'FEET');
      await equip(page, 'LEGS');
      const range = pane(page, 'Equipment').locator('.set-all-bar input[type="range"]');
      await range.focus();
      for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowRight');
      await resolved_with(page, commands, (b) => b.equipment_tiers.FEET === 4 && b.equipment_tiers.LEGS === 4, 'every worn item at +4');
      assert.equal(await pane(page, 'Equipment').locator('.set-all-bar .tier-value').textContent(), '+4');
      assert.equal(await well(page, 'Equipment', 'FEET').locator('.tier-badge').textContent(), '+4');

      await well(page, 'Equipment', 'FEET').locator('.slot-face').click();
      await editor(page).waitFor();
      // The window is modal for the mouse; the well's clear button is still reachable by keyboard.
      await well(page, 'Equipment', 'FEET').locator('.clear').focus();
      await page.keyboard.press('Enter');
      await editor(page).waitFor({ state: 'detached' });
      await resolved_with(page, commands, (b) => b.equipment.FEET === undefined, 'FEET cleared');
      const b = last_build(commands);
      assert.equal(b.equipment_tiers.FEET, undefined, 'the cleared slot keeps no tier');
      assert.equal(b.equipment_tiers.LEGS, 4);
      await page.close();
    },
  },
  {
    name: 'item window: socket and remove augments; the last removal drops the slot',
    async run({ context, program }) {
      const { page, commands } = await start(context, program, ['WAR']);
      await show_tab(page, 'Equipment');
      await equip(page, 'NECK');
      await well(page, 'Equipment', 'NECK').locator('.slot-face').click();
      const ed = editor(page);
      await ed.waitFor();
      assert.equal(await ed.locator('.socket-row').count(), 5);
      assert.equal(await ed.locator('.socket-row[data-socket="ORNAMENTATION"] .muted').getAttribute('title'), 'cosmetic only — no ornamentation data in the wiki yet');
      await ed.locator('.socket-row[data-socket="WORN"] .socket-empty').click();
      assert.equal(await ed.locator('.augment-picker .tab-hint').textContent(), 'source must be +4 to extract (rule: VERIFIED_INGAME)');
      const chosen = await ed.locator('.augment-row .picker-name').first().textContent();
      await ed.locator('.augment-row').first().hover();
      await ed.locator('.augment-card').waitFor();
      await ed.locator('.augment-row').first().click();
      assert.equal(await ed.locator('.augment-picker').count(), 0, 'socketing closes the picker');
      assert.equal(await ed.locator('.socket-row[data-socket="WORN"] .socket-name').textContent(), chosen);
      await ed.locator('.socket-row[data-socket="FOCUS"] .socket-empty').click();
      await ed.locator('.augment-row').first().click();
      await resolved_with(page, commands, (b) => Object.keys(b.augments.NECK ?? {}).length === 2, 'two augments');
      await ed.locator('.socket-row[data-socket="WORN"] .socket-remove').click();
      await resolved_with(page, commands, (b) => Object.keys(b.augments.NECK ?? {}).length === 1, 'one augment left');
      await ed.locator('.socket-row[data-socket="FOCUS"] .socket-remove').click();
      await resolved_with(page, commands, (b) => !('NECK' in b.augments), 'the NECK entry gone');
      await page.keyboard.press('Escape');
      await ed.waitFor({ state: 'detached' });
      assert.equal(commands.count('list_augments'), 1, 'the catalog is fetched once');
      await page.close();
    },
  },
  {
    name: 'buffs: pinning a member changes the plan',
    async run({ context, program }) {
      const { page, commands } = await start(context, program, ['CLR']);
      await show_tab(page, 'Buffs');
      const tab = pane(page, 'Buffs');
      await tab.getByRole('button', { name: '➕ Add Class Buff' }).click();
      const members = tab.locator('.member');
      await wait_for(async () => (await members.count()) > 0, { what: 'pickable members' });
      const other = tab.locator('.member:not(.current)').first();
      assert.equal(await other.count(), 1, 'a lower rank to pin');
      const name = await other.locator('.member-name').textContent();
      await other.click();
      await resolved_with(page, commands, (b) => b.manual_buffs.length === 1, 'one pin');
      const active = tab.locator('.active-buffs li', { hasText: name });
      await wait_for(async () => (await active.locator('.tag-manual').count()) === 1, { what: `${name} active as manual` });
      assert.match(await tab.locator('.pinned-note').textContent(), /✓ 1 pinned/);
      await tab.locator('.member.pinned').click();
      await resolved_with(page, commands, (b) => b.manual_buffs.length === 0, 'the pin removed');
      await page.close();
    },
  },
  {
    name: 'buffs: the class-buff panel puts only the members in view in the page, and its scroll bar reaches each once, in line order',
    async run({ context, program }) {
      const { page, commands, problems } = await start(context, program, ['CLR', 'SHM', 'ENC']);
      // A narrow window: one member to a row, and more rows than the panel's box shows.
      await page.setViewportSize({ width: 480, height: 820 });
      const { tab } = await open_class_buffs_at_60(page, commands);
      const box = tab.locator('.member-grid');
      const in_page = () =>
        box.locator('.member').evaluateAll((buttons) =>
          buttons.map((b) => `${b.querySelector('.member-line').textContent} · ${b.querySelector('.member-name').textContent}`),
        );
      // The list keeps its first and last rows in the page (for Tab and Shift+Tab): the order is
      // the one in which members come into the box's view.
      const in_view = () =>
        box.evaluate((b) => {
          const view = b.getBoundingClientRect();
          return [...b.querySelectorAll('.member')]
            .filter((m) => {
              const r = m.getBoundingClientRect();
              return r.bottom > view.top && r.top < view.bottom;
            })
            .map((m) => `${m.querySelector('.member-line').textContent} · ${m.querySelector('.member-name').textContent}`);
        });
      const seen = [];
      let most = 0;
      for (let step = 0; step < 100; ++step) {
        await sleep(40);
        const shown = await in_page();
        most = Math.max(most, shown.length);
        assert.equal(new Set(shown).size, shown.length, `each member shown once: ${shown}`);
        for (const m of await in_view()) if (!seen.includes(m)) seen.push(m);
        const end = await box.evaluate((b) => {
          const end = b.scrollTop + b.clientHeight >= b.scrollHeight - 1;
          b.scrollTop += b.clientHeight * 0.8;
          return end;
        });
        if (end) break;
      }
      assert.ok(most < seen.length, `at most ${most} of the ${seen.length} members in the page at once`);
      assert.equal(String(seen.length), await box.locator('[data-rows]').getAttribute('data-rows'), 'every member, one to a row');
      const lines = seen.map((m) => m.split(' · ')[0]);
      assert.deepEqual(lines, [...lines].sort((a, b) => a.localeCompare(b)), 'the members go by line');
      // The last member pins by its click.
      assert.equal((await in_view()).at(-1), seen.at(-1));
      await box.locator('.member').last().click();
      await resolved_with(page, commands, (b) => b.manual_buffs.length === 1, 'the far member pinned');
      await wait_for(async () => (await box.locator('.member.pinned').count()) === 1, { what: 'the far member marked pinned' });
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'buffs: a failing other-buff list is shown and reopening asks again',
    async run({ context, program }) {
      let fail = true;
      const { page, commands } = await start(context, program, ['WAR'], {
        before: (p) =>
          p.route('**/invoke/list_other_buffs', (route) =>
            fail ? route.fulfill({ status: 500, body: JSON.stringify('no such table: buff_line') }) : route.continue(),
          ),
      });
      await show_tab(page, 'Buffs');
      const tab = pane(page, 'Buffs');
      const button = tab.getByRole('button', { name: '🧪 Add Other Buff' });
      await button.click();
      await wait_for(async () => (await page.locator('.error-line').textContent())?.startsWith('no such table: buff_line'), { what: 'the error line' });
      assert.equal(await tab.locator('.other-panel p.muted').first().textContent(), 'loading…');
      await button.click();
      fail = false;
      await button.click();
      await wait_for(async () => (await tab.locator('.other-row').count()) > 0, { what: 'the other buffs' });
      assert.equal(commands.count('list_other_buffs'), 2);
      const row = tab.locator('.other-row').first();
      const name = await row.locator('.other-name').textContent();
      await row.locator('input').check();
      await resolved_with(page, commands, (b) => b.other_buffs.includes(name), `${name} enabled`);
      await button.click();
      await button.click();
      assert.equal(commands.count('list_other_buffs'), 2, 'a loaded list is kept');
      await page.close();
    },
  },
  {
    name: 'buffs: a pin a combination buff displaces stays listed once, marked pinned, and one click unpins it',
    async run({ context, program }) {
      const { page, commands, problems, tab, valor } = await pin_vitality_valor(context, program);
      const members = tab.locator('.member');
      const listed = () =>
        members.evaluateAll((buttons) =>
          buttons.map((b) => ({
            line: b.querySelector('.member-line').textContent,
            name: b.querySelector('.member-name').textContent,
            pinned: b.classList.contains('pinned'),
          })),
        );
      assert.match(await tab.locator('.pinned-note').textContent(), /✓ 1 pinned/);
      const after = await listed();
      const keys = after.map((m) => `${m.line} ${m.name}`);
      assert.deepEqual(keys.filter((k, i) => keys.indexOf(k) !== i), [], 'each member is listed once');
      const vitality = after.filter((m) => m.line === 'Vitality');
      assert.deepEqual(
        vitality.filter((m) => m.pinned).map((m) => m.name),
        ['Valor'],
        `the pinned member is shown in its line: ${JSON.stringify(vitality)}`,
      );
      await valor.click();
      await resolved_with(page, commands, (b) => b.manual_buffs.length === 0, 'the pin removed');
      await wait_for(async () => (await tab.locator('.pinned-note').count()) === 0, { what: 'the pinned note gone' });
      assert.equal(await tab.locator('.member.pinned').count(), 0);
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'buffs: a pin whose spell is no longer usable stays listed in its line, marked pinned, and one click unpins it',
    async run({ context, program }) {
      const { page, commands, problems, tab, level, valor } = await pin_vitality_valor(context, program);
      const pin = last_build(commands).manual_buffs[0];
      await level.focus();
      await page.keyboard.press('Home');
      await resolved_with(page, commands, (b) => b.level === 1 && b.manual_buffs.length === 1, 'level 1 with the pin kept');
      await wait_for(async () => (await valor.count()) === 1, { what: 'the unusable pin listed in its line' });
      const note = await tab.locator('.pinned-note').textContent();
      assert.match(note, /1 pinned that this build cannot cast now/);
      assert.doesNotMatch(note, /✓|counted in the plan and/, 'not said to be counted');
      assert.equal(await valor.evaluate((b) => b.classList.contains('pinned')), true, 'marked pinned');
      assert.equal(await valor.evaluate((b) => b.classList.contains('unusable')), true, 'marked not castable now');
      assert.match(await valor.textContent(), /pinned/);
      assert.match(await valor.textContent(), /not castable now/);
      await valor.click();
      await resolved_with(page, commands, (b) => b.manual_buffs.length === 0, 'the pin removed');
      assert.equal(last_build(commands).manual_buffs.includes(pin), false);
      await wait_for(async () => (await tab.locator('.pinned-note').count()) === 0, { what: 'the pinned note gone' });
      assert.equal(await valor.count(), 0, 'an unpinned unusable spell is no longer listed');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'buffs: a build file pinning a spell above its level shows the pin by name under a note that says it is not counted',
    async run({ context, program }) {
      const first = await pin_vitality_valor(context, program);
      const pin = last_build(first.commands).manual_buffs[0];
      await first.page.close();
      // A page that never listed the spell opens a build file at level 1 that pins it.
      const { page, commands, problems } = await start(context, program, []);
      const path = join(temp_dir('vaz-import-'), 'pinned.vazbuild.json');
      writeFileSync(path, JSON.stringify({ name: 'Pinned', level: 1, classes: ['MAG', 'CLR', 'ENC'], manual_buffs: [pin], equipment: {} }));
      await menu(program, 'import_build');
      await answer_prompt(page, path);
      await resolved_with(page, commands, (b) => b.name === 'Pinned' && b.manual_buffs.includes(pin), 'the imported pin');
      await show_tab(page, 'Buffs');
      const tab = pane(page, 'Buffs');
      await tab.getByRole('button', { name: '➕ Add Class Buff' }).click();
      const stale = tab.locator('.member.unusable');
      await wait_for(async () => (await stale.locator('.member-name').allTextContents()).join() === 'Valor', {
        what: `the pin named (shows ${JSON.stringify(await stale.allTextContents())})`,
      });
      assert.equal(await stale.evaluate((b) => b.classList.contains('pinned')), true);
      const note = await tab.locator('.pinned-note').textContent();
      assert.match(note, /1 pinned that this build cannot cast now \(level or classes\) — not counted in the plan nor\s+shown in Active buffs\./);
      assert.doesNotMatch(note, /✓/, `not said to be counted: ${note}`);
      assert.equal(await tab.locator('.active-buffs li', { hasText: 'Valor' }).count(), 0);
      await stale.click();
      await resolved_with(page, commands, (b) => b.manual_buffs.length === 0, 'the pin removed');
      await wait_for(async () => (await tab.locator('.pinned-note').count()) === 0, { what: 'the pinned note gone' });
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'classes: a build file with lower-case class codes lights its classes and leaves the row usable',
    async run({ context, program }) {
      const { page, commands, problems } = await start(context, program, []);
      const path = join(temp_dir('vaz-import-'), 'shared.vazbuild.json');
      writeFileSync(path, JSON.stringify({ name: 'Shared', level: 40, classes: ['war', 'clr', 'mag'], equipment: {} }));
      await menu(program, 'import_build');
      await answer_prompt(page, path);
      await wait_for(async () => (await page.locator('.class-count').textContent()) === '3/3 classes', { what: 'three classes' });
      const button = (code) => page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) });
      for (const code of ['WAR', 'CLR', 'MAG']) {
        assert.equal(await button(code).getAttribute('aria-pressed'), 'true', `${code} is on`);
        assert.equal(await button(code).isDisabled(), false, `${code} can be turned off`);
      }
      assert.equal(await button('ENC').isDisabled(), true, 'a fourth class waits for a free place');
      await button('MAG').click();
      await resolved_with(page, commands, (b) => b.name === 'Shared' && b.classes.length === 2, 'MAG turned off');
      assert.deepEqual(last_build(commands).classes, ['WAR', 'CLR']);
      assert.equal(await page.locator('.class-count').textContent(), '2/3 classes');
      await button('ENC').click();
      await resolved_with(page, commands, (b) => b.classes.includes('ENC'), 'ENC picked');
      assert.deepEqual(last_build(commands).classes, ['WAR', 'CLR', 'ENC']);
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: "item window: hovering a socket picker's first candidate leaves the list where it is",
    async run({ context, program }) {
      const { page, problems } = await start(context, program, ['WAR']);
      assert.deepEqual(page.viewportSize(), { width: 1280, height: 820 });
      await show_tab(page, 'Equipment');
      await equip(page, 'NECK');
      await well(page, 'Equipment', 'NECK').locator('.slot-face').click();
      const ed = editor(page);
      await ed.waitFor();
      await ed.locator('.socket-row[data-socket="WORN"] .socket-empty').click();
      const first = ed.locator('.augment-row').first();
      await first.waitFor();
      await sleep(100);
      const before = await first.boundingBox();
      const x = before.x + before.width / 2;
      const y = before.y + before.height / 2;
      await page.mouse.move(x, y);
      await ed.locator('.augment-card').waitFor();
      await wait_for(async () => !(await ed.locator('.augment-card .explainer', { hasText: 'loading effect details…' }).count()), {
        what: 'the effect details',
      });
      await sleep(100);
      const after = await first.boundingBox();
      assert.deepEqual(after, before, `the first candidate stays under the pointer (top ${before.y} before the card, ${after.y} with it)`);
      const under = await page.evaluate(([px, py]) => document.elementFromPoint(px, py)?.closest('.augment-row')?.querySelector('.picker-name')?.textContent, [x, y]);
      assert.equal(under, await first.locator('.picker-name').textContent(), 'the pointer still rests on the first candidate');
      assert.equal(await ed.locator('.augment-card .item-title').textContent(), under, 'the card shows the candidate under the pointer');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: "item window: the first hover of a socketed augment's name moves nothing under the pointer",
    async run({ context, program }) {
      const { page, problems } = await start(context, program, ['WAR']);
      assert.deepEqual(page.viewportSize(), { width: 1280, height: 820 });
      await show_tab(page, 'Equipment');
      await equip(page, 'NECK');
      await well(page, 'Equipment', 'NECK').locator('.slot-face').click();
      const ed = editor(page);
      await ed.waitFor();
      await ed.locator('.socket-row[data-socket="WORN"] .socket-empty').click();
      await ed.locator('.augment-row').first().click();
      const name = ed.locator('.socket-row[data-socket="WORN"] .socket-name');
      await name.waitFor();
      // Nothing previewed yet: the pointer rests away from the window, and the next hover is the first.
      await page.mouse.move(0, 0);
      await wait_for(async () => (await ed.locator('.augment-card').count()) === 0, { what: 'no preview before the hover' });
      const rows = ed.locator('.socket-row, .tier-row');
      const before = await boxes(rows);
      const box = await name.boundingBox();
      const x = box.x + box.width / 2;
      const y = box.y + box.height / 2;
      await page.mouse.move(x, y);
      await ed.locator('.augment-card').waitFor();
      await wait_for(async () => !(await ed.locator('.augment-card .explainer', { hasText: 'loading effect details…' }).count()), {
        what: 'the effect details',
      });
      assert.deepEqual(await boxes(rows), before, 'the tier row and the socket rows stay where they were');
      const under = await page.evaluate(([px, py]) => document.elementFromPoint(px, py)?.closest('.socket-name') !== null, [x, y]);
      assert.ok(under, "the pointer still rests on the augment's name");
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'AA: ranks stop at the maximum and "over budget" appears',
    async run({ context, program }) {
      const { page, commands } = await start(context, program, ['WAR']);
      await show_tab(page, 'AA');
      const tab = pane(page, 'AA');
      const row = tab.locator('tr[data-aa]').first();
      const aa = await row.getAttribute('data-aa');
      const raise = row.getByRole('button', { name: `raise rank of ${aa}` });
      let clicks = 0;
      while (await raise.isEnabled()) {
        await raise.click();
        if (++clicks > 20) throw new Error('the rank never reached its maximum');
      }
      const [rank, max] = (await row.locator('.aa-rank').textContent()).replace(/[−+\s]/g, '').split('/');
      assert.equal(rank, max, 'stopped at the maximum');
      await resolved_with(page, commands, (b) => Object.values(b.aa_ranks).includes(Number(max)), 'the rank sent');
      await wait_for(async () => (await tab.locator('.aa-spent .cap-badge').count()) === 1, { what: '"over budget"' });
      assert.equal(await tab.locator('.aa-spent .cap-badge').textContent(), 'over budget');
      await tab.locator('.aa-head input[type="number"]').fill('500');
      await resolved_with(page, commands, (b) => b.aa_points_available === 500, 'a budget of 500');
      assert.equal(await tab.locator('.aa-spent .cap-badge').count(), 0);
      await row.getByRole('button', { name: `lower rank of ${aa}` }).click();
      assert.equal(await row.locator('.aa-rank b').textContent(), String(Number(max) - 1));
      await page.close();
    },
  },
  {
    name: 'pet: choose a summon and fill pet slots up to the budget',
    async run({ context, program }) {
      const { page, commands, problems } = await start(context, program, ['MAG']);
      await show_tab(page, 'Pet');
      const tab = pane(page, 'Pet');
      assert.equal(await tab.locator('p.muted').first().textContent(), 'No pet resolved — pick a summon above.');
      const select = tab.locator('.pet-controls select');
      const options = await select.locator('option').allTextContents();
      assert.equal(options[0], '— no pet —');
      assert.ok(options.length > 1, 'MAG at 50 can cast a summon');
      await select.selectOption({ index: 1 });
      await tab.locator('.pet-block').waitFor();
      await wait_for(() => commands.of('query_items').some((q) => q.args.classes.join() !== 'MAG' || commands.count('query_items') > 1), { what: 'the pool items' });
      const budget = Number(await tab.locator('.slot-count .tier-value').textContent());
      assert.ok(budget >= 1);
      const order = ['PET_PRIMARY', 'PET_CHEST', 'PET_HEAD', 'PET_LEGS', 'PET_FEET', 'PET_HANDS', 'PET_ARMS', 'PET_BACK', 'PET_WAIST', 'PET_NECK', 'PET_FACE', 'PET_SHOULDERS'];
      let filled = 0;
      for (const key of order) {
        if (filled >= budget) break;
        await well(page, 'Pet', key).locator('.slot-face').click();
        const box = tab.locator('.picker-box');
        await wait_for(async () => (await box.getAttribute('data-picker')) === key, { what: `the ${key} picker` });
        if ((await box.locator('.picker-row').count()) === 0) {
          await box.getByRole('button', { name: 'Close' }).click();
          continue;
        }
        await box.locator('.picker-row').first().click();
        filled++;
        await resolved_with(page, commands, (b) => Object.keys(b.pet_equipment).length === filled, `${filled} pet items`);
      }
      assert.equal(filled, budget, 'enough pet slots could be filled');
      await wait_for(async () => (await tab.locator('.budget-note').textContent()) === `The maximum allowable slots have been filled for this class combo (${budget}/${budget}).`, { what: 'the full-budget note' });
      const locked = tab.locator('.slot-well.locked');
      assert.equal(await locked.count(), 23 - budget, 'the empty wells beyond the budget are locked');
      await locked.first().hover();
      // The slot that last had a picker holds the focus again, so its own card may show too.
      assert.match(await locked.first().locator('.slot-card').textContent(), /no free pet slots — this class combo allows/);

      await well(page, 'Pet', 'PET_PRIMARY').locator('.slot-face').click();
      await editor(page).waitFor();
      await page.keyboard.press('Escape');
      assert.equal(await tab.locator('.picker-box').getAttribute('data-picker'), 'PET_PRIMARY');
      await menu(program, 'new_build');
      await wait_for(async () => (await tab.locator('.picker-box').count()) === 0, { what: 'the picker to close with the new build' });
      assert.equal(await tab.locator('p.muted').first().textContent(), 'No pet resolved — pick a summon above.');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'screenshots of the editor tabs on a geared build',
    async run({ context, program }) {
      mkdirSync(SCREENSHOTS, { recursive: true });
      const { page, commands } = await start(context, program, ['WAR', 'CLR', 'MAG']);
      await page.setViewportSize({ width: 1280, height: 900 });
      await page.locator('.header .field select').first().selectOption({ label: 'Dwarf' });
      await show_tab(page, 'Equipment');
      for (const slot of ['HEAD', 'CHEST', 'LEGS', 'FEET', 'HANDS', 'ARMS', 'NECK', 'EAR1', 'FINGER1', 'WRIST1', 'PRIMARY', 'SECONDARY', 'BACK', 'WAIST', 'SHOULDERS']) {
        await equip(page, slot);
      }
      const range = pane(page, 'Equipment').locator('.set-all-bar input[type="range"]');
      await range.focus();
      for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowRight');
      await well(page, 'Equipment', 'NECK').locator('.slot-face').click();
      await editor(page).locator('.socket-row[data-socket="WORN"] .socket-empty').click();
      await editor(page).locator('.augment-row').first().click();
      await page.keyboard.press('Escape');
      await well(page, 'Equipment', 'CHEST').locator('.slot-face').click();
      await page.keyboard.press('Escape');
      await resolved_with(page, commands, (b) => Object.keys(b.equipment).length === 15, 'the geared build');
      await well(page, 'Equipment', 'CHEST').hover();
      await sleep(200);
      await page.screenshot({ path: join(SCREENSHOTS, 'equipment.png') });
      await well(page, 'Equipment', 'NECK').locator('.slot-face').click();
      await editor(page).locator('.socket-row[data-socket="FOCUS"] .socket-empty').click();
      await editor(page).locator('.augment-row').first().hover();
      await sleep(300);
      await page.screenshot({ path: join(SCREENSHOTS, 'item-editor.png') });
      await page.keyboard.press('Escape');

      await show_tab(page, 'Buffs');
      await pane(page, 'Buffs').getByRole('button', { name: '➕ Add Class Buff' }).click();
      await pane(page, 'Buffs').locator('.member').first().click();
      await pane(page, 'Buffs').getByText('show all available (not just active)').click();
      await pane(page, 'Buffs').getByLabel('Stance').selectOption({ index: 1 });
      await pane(page, 'Buffs').locator('.active-buffs li input').last().uncheck();
      await resolved_with(page, commands, (b) => b.stance !== null && b.disabled_lines.length === 1, 'a stance and a line off');
      await sleep(300);
      await page.screenshot({ path: join(SCREENSHOTS, 'buffs.png') });
      await pane(page, 'Buffs').getByRole('button', { name: '🧪 Add Other Buff' }).click();
      await pane(page, 'Buffs').locator('.other-row').first().waitFor();
      await page.screenshot({ path: join(SCREENSHOTS, 'buffs-other.png') });

      await show_tab(page, 'AA');
      const row = pane(page, 'AA').locator('tr[data-aa]').first();
      await row.getByRole('button', { name: /^raise rank/ }).click();
      await row.getByRole('button', { name: /^raise rank/ }).click();
      await sleep(400);
      await page.screenshot({ path: join(SCREENSHOTS, 'aa.png') });

      await show_tab(page, 'Pet');
      await pane(page, 'Pet').locator('.pet-controls select').selectOption({ index: 1 });
      await pane(page, 'Pet').locator('.pet-block').waitFor();
      await sleep(500);
      for (const key of ['PET_PRIMARY', 'PET_CHEST', 'PET_HEAD']) {
        await well(page, 'Pet', key).locator('.slot-face').click();
        const box = pane(page, 'Pet').locator('.picker-box');
        await box.locator('.picker-row').first().click().catch(() => {});
        await sleep(250);
      }
      await well(page, 'Pet', 'PET_LEGS').locator('.slot-face').click();
      await sleep(500);
      await page.screenshot({ path: join(SCREENSHOTS, 'pet.png') });
      await page.setViewportSize({ width: 1280, height: 1800 });
      await page.screenshot({ path: join(SCREENSHOTS, 'pet-full.png') });
      await show_tab(page, 'Buffs');
      await page.screenshot({ path: join(SCREENSHOTS, 'buffs-full.png') });
      await show_tab(page, 'AA');
      await page.locator('.header .field.level input[type="range"]').fill('20');
      await sleep(600);
      await page.screenshot({ path: join(SCREENSHOTS, 'aa-full.png') });
      await page.close();
    },
  },
];
