// End-to-end scenarios of the reference tabs (Spell Info with its spell window, Exaltations,
// Skills, Focus Effects), run against the real browser host on the sample world.

import assert from 'node:assert/strict';
import { open_planner, settled, sleep, wait_for } from './harness.mjs';

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);
const last = (list) => list[list.length - 1];
const last_build = (commands) => last(commands.of('resolve_build'))?.args.build;
const spell_row = (page, id) => pane(page, 'Spell Info').locator(`tr.spell-row[data-id="${id}"]`);
const VALOR = 1081; // a cleric buff of the Vitality line, level 19, 80 mana, sold by a vendor

async function show_tab(page, tab) {
  await page.getByRole('tab', { name: tab, exact: true }).click();
}

async function start(context, program) {
  const opened = await open_planner(context, program);
  await settled(opened.page, opened.commands);
  return opened;
}

/** Picks class chips on the Spell Info tab and waits for the one query they send. */
async function pick_spell_classes(page, commands, codes) {
  const before = commands.count('query_spells');
  const tab = pane(page, 'Spell Info');
  for (const code of codes) await tab.locator('.spell-chip', { hasText: new RegExp(`^${code}$`) }).click();
  await wait_for(() => commands.count('query_spells') > before, { what: 'the spell query' });
  await wait_for(async () => !(await tab.locator('.spell-count').textContent()).includes('loading'), { what: 'the spell list' });
}

async function resolved_with(page, commands, check, what) {
  await wait_for(() => {
    const b = last_build(commands);
    return b && check(b);
  }, { what });
  await sleep(50);
  await wait_for(async () => !(await page.locator('.calculating').count()), { what: `the resolve for ${what}` });
}

export const reference_scenarios = [
  {
    name: 'spell info: class chips send one query to level 60 and the list filters by name',
    async run({ context, program }) {
      const { page, commands } = await start(context, program);
      await show_tab(page, 'Spell Info');
      await pick_spell_classes(page, commands, ['CLR', 'PAL']);
      const sent = last(commands.of('query_spells')).args;
      assert.deepEqual(sent, { classes: ['CLR', 'PAL'], level: 60 });
      assert.equal(commands.count('query_spells'), 1, 'two quick clicks send one query');
      const tab = pane(page, 'Spell Info');
      const rows = tab.locator('tr.spell-row');
      assert.ok((await rows.count()) > 10, 'the cleric and paladin spells are listed');
      // A spell both classes get is one row listing both, the lower level first.
      assert.equal(await spell_row(page, VALOR).locator('td').nth(2).textContent(), 'CLR 19 / PAL 39');
      assert.equal(await spell_row(page, VALOR).locator('td').nth(3).textContent(), '19');
      await tab.locator('.spell-search').fill('valor');
      await wait_for(async () => (await rows.count()) === 1, { what: 'one spell named like valor' });
      assert.match(await tab.locator('.spell-count').textContent(), /^1 spells \(full lists to L60\)/);
      await page.close();
    },
  },
  {
    name: 'spell info: the window shows classes, stacking line and where to obtain; Escape closes it',
    async run({ context, program }) {
      const { page, commands } = await start(context, program);
      await show_tab(page, 'Spell Info');
      await pick_spell_classes(page, commands, ['CLR']);
      await spell_row(page, VALOR).locator('.spell-details').click();
      const win = page.getByRole('dialog', { name: 'Spell information' });
      await win.locator('.spell-title', { hasText: 'Valor' }).waitFor();
      const text = await win.textContent();
      assert.ok(text.includes('Classes: CLR 19 · PAL 39'), text);
      assert.ok(text.includes('Stacking line: Vitality — one buff per line'), text);
      assert.ok(text.includes('Mana: 80'), text);
      const source = await win.locator('tr.source-row').first().textContent();
      assert.ok(source.startsWith('Vendor') && source.includes('Scribe Olvenna'), source);
      assert.deepEqual(last(commands.of('spell_info')).args, { id: VALOR });
      await page.keyboard.press('Escape');
      await wait_for(async () => (await win.count()) === 0, { what: 'the window to close' });
      await page.close();
    },
  },
  {
    name: 'spell info: a buff cast by others reaches the buff plan; a tier scales its numbers',
    async run({ context, program }) {
      const { page, commands } = await start(context, program);
      await show_tab(page, 'Spell Info');
      await pick_spell_classes(page, commands, ['CLR']);
      const row = spell_row(page, VALOR);
      await row.locator('.cast-toggle').click();
      await resolved_with(page, commands, (b) => b.external_buffs.includes(VALOR), 'the external buff');
      assert.equal(await row.locator('.cast-toggle').textContent(), '✓');
      assert.match(await pane(page, 'Spell Info').locator('.external-count').textContent(), /^1 external buff cast on you · plan uses \d+ \/ \d+ slots$/);
      await show_tab(page, 'Buffs');
      const active = pane(page, 'Buffs').locator('.active-buffs li', { hasText: 'Valor' });
      await active.waitFor();
      assert.equal(await active.locator('.tag').textContent(), 'external');

      await show_tab(page, 'Spell Info');
      for (let i = 0; i < 3; i++) await row.locator('.tier-up').click();
      await resolved_with(page, commands, (b) => b.spell_tiers[String(VALOR)] === 3, 'the spell tier');
      assert.equal(await row.locator('.tier-value').textContent(), '3');
      assert.equal(await row.locator('.mana-cell').textContent(), '≈66');
      assert.equal(await row.locator('.cast-cell').textContent(), '2.64s');
      await row.locator('.spell-details').click();
      const win = page.getByRole('dialog', { name: 'Spell information' });
      await win.locator('.window-mana').waitFor();
      assert.equal(await win.locator('.window-mana').textContent(), '≈66 (base 80, provisional)');
      await win.getByRole('button', { name: 'close' }).click();
      await page.close();
    },
  },
  {
    name: 'spell info: the cap slider stores the buff-slot rule and the plan takes it',
    async run({ context, program }) {
      const { page, commands } = await start(context, program);
      await show_tab(page, 'Spell Info');
      const slider = pane(page, 'Spell Info').locator('.cap-slider');
      const before = Number(await slider.inputValue());
      const wanted = before === 25 ? 26 : 25;
      try {
        await slider.fill(String(wanted));
        await wait_for(() => commands.count('set_formula') >= 1, { what: 'the rule change' });
        assert.deepEqual(last(commands.of('set_formula')).args, { key: 'buff_slot_cap', value: String(wanted), verifiedIngame: false });
        await wait_for(async () => (await pane(page, 'Spell Info').locator('.external-count').textContent()).endsWith(`/ ${wanted} slots`), {
          what: 'the plan under the new cap',
        });
      } finally {
        await slider.fill(String(before));
        await wait_for(() => last(commands.of('set_formula'))?.args.value === String(before), { what: 'the rule restored' });
        await sleep(300);
      }
      await page.close();
    },
  },
  {
    name: 'exaltations: kinds, and items of other eras only on request, dimmed',
    async run({ context, program }) {
      const { page, commands } = await start(context, program);
      await show_tab(page, 'Exaltations');
      assert.equal(commands.count('exaltation_effects'), 1);
      const tab = pane(page, 'Exaltations');
      await tab.locator('.banner', { hasText: 'FOCUS EXALTATIONS' }).waitFor();
      await tab.getByRole('button', { name: 'Click', exact: true }).click();
      await tab.locator('.banner', { hasText: 'CLICK EXALTATIONS' }).waitFor();
      const shown_in_era = await tab.locator('.item-block').count();
      assert.ok(shown_in_era > 0, 'click effects of the enabled eras');
      assert.equal(await tab.locator('.item-block.dim').count(), 0);
      await tab.locator('.era-toggle').click();
      assert.equal(await tab.locator('.era-toggle').textContent(), '✓ Allow not-in-era');
      await wait_for(async () => (await tab.locator('.item-block').count()) >= shown_in_era, { what: 'the wider list' });
      const dim = tab.locator('.item-block.dim');
      if (await dim.count()) assert.ok((await dim.first().textContent()).includes('— not in era'));
      await page.close();
    },
  },
  {
    name: 'skills: the build classes give one row per skill with the best cap and its class',
    async run({ context, program }) {
      const { page, commands } = await start(context, program);
      for (const code of ['WAR', 'ROG']) await page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) }).click();
      await wait_for(() => commands.of('query_skills').some((c) => c.args.classes.length === 2), { what: 'the skills of two classes' });
      await show_tab(page, 'Skills');
      const tab = pane(page, 'Skills');
      const row = tab.locator('tr.skill-row', { hasText: '1H Piercing' });
      await row.waitFor();
      const cells = await row.locator('td').allTextContents();
      assert.deepEqual(cells, ['1H Piercing', '1', '250', 'ROG', 'ROG WAR']);
      assert.match(await tab.locator('.skill-count').textContent(), /^\d+ skill lines · \d+ trainable at level 50$/);
      await tab.locator('.skill-search').fill('piercing');
      await wait_for(async () => (await tab.locator('tr.skill-row').count()) >= 1, { what: 'the search' });
      for (const name of await tab.locator('tr.skill-row td:first-child').allTextContents()) assert.match(name, /piercing/i);
      await page.close();
    },
  },
  {
    name: 'focus effects: tiers group the effects with descriptions, classes and drop sources',
    async run({ context, program }) {
      const { page, commands } = await start(context, program);
      assert.equal(commands.count('focus_effects'), 1, 'asked once at page start');
      await show_tab(page, 'Focus Effects');
      const tab = pane(page, 'Focus Effects');
      await tab.locator('.banner', { hasText: 'LEVEL I FOCUS EFFECTS' }).waitFor();
      await tab.getByRole('button', { name: 'Level III', exact: true }).click();
      const haste = tab.locator('.focus-group', { has: page.locator('h4', { hasText: /^SPELL HASTE III$/ }) });
      await haste.waitFor();
      assert.ok((await haste.locator('.description').textContent()).length > 0);
      assert.ok((await haste.locator('.class-tag').first().textContent()).startsWith('['));
      assert.match(await haste.locator('.source-line').first().textContent(), / - |quest \/ unknown source/);
      await tab.getByRole('button', { name: 'Pet focuses' }).click();
      await tab.locator('.banner', { hasText: 'PET SUMMON FOCUS EFFECTS' }).waitFor();
      const pets = await tab.locator('.focus-group h4').allTextContents();
      assert.ok(pets.includes('SERVANT OF ASH') && pets.includes('MINION OF THE HOLLOW COURT'), pets.join());
      await tab.getByRole('button', { name: 'Level II', exact: true }).click();
      const names = await tab.locator('.focus-group h4').allTextContents();
      assert.ok(names.length > 0 && names.every((n) => n.endsWith(' II')), names.join());
      assert.ok(!names.some((n) => n.includes('IV')));
      await page.close();
    },
  },
];
