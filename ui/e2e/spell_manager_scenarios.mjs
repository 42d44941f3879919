// End-to-end scenarios of the Spell Manager's gem wells and pickers, and of how the Skills, Focus
// Effects and Exaltations tabs tell the player that nothing matches or that their list failed,
// run against the real browser host on the sample world.

import assert from 'node:assert/strict';
import { open_planner, settled, wait_for } from './harness.mjs';

const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);
const class_button = (page, code) => page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) });
const last = (list) => list[list.length - 1];

// Sample-world cleric spells: Valor (level 19, with an icon) and Smite (level 5).
const VALOR = 'Valor';
const SMITE = 'Smite';

async function start(context, program, options) {
  const opened = await open_planner(context, program, options);
  await settled(opened.page, opened.commands);
  return opened;
}

async function show_tab(page, tab) {
  await page.getByRole('tab', { name: tab, exact: true }).click();
}

/** Picks classes in the header, opens the Spell Manager and waits for the castable spells. */
async function spell_manager(page, classes) {
  for (const code of classes) await class_button(page, code).click();
  await show_tab(page, 'Spell Manager');
  const tab = pane(page, 'Spell Manager');
  await tab.getByText(/^\d+ scribed$/).waitFor();
  return tab;
}

const square = (tab, n) => tab.locator(`.square[data-square="${n}"]`);

/** Opens the square picker on a book square and gives the row of a spell found by a search. */
async function square_row(tab, n, search, name) {
  await square(tab, n).click();
  const picker = tab.locator('.square-picker');
  await picker.getByPlaceholder('search spells to scribe…').fill(search);
  const row = picker.locator('.picker-row', { hasText: name });
  await row.waitFor();
  return row;
}

/** Scribes a spell on a book square through the square picker, optionally raising its tier. */
async function scribe(tab, n, search, name, tier = 0) {
  await (await square_row(tab, n, search, name)).click();
  if (tier === 0) return;
  const picker = tab.locator('.square-picker');
  await square(tab, n).click();
  for (let i = 0; i < tier; i++) await picker.getByRole('button', { name: '+', exact: true }).click();
  await picker.getByText(`+${tier}`, { exact: true }).waitFor();
}

/** Waits until the row's spell icon is drawn: loaded, and not hidden as a missing image. */
async function shows_icon(row) {
  const img = row.locator('img');
  await wait_for(
    async () =>
      (await img.count()) === 1 && (await img.evaluate((i) => i.complete && i.naturalWidth > 0 && i.style.display !== 'none')),
    { what: 'the spell icon of a picker row' },
  );
}

const gem = (root, n) => root.getByRole('button', { name: `Gem ${n}`, exact: true });
const well = (tab, n) => tab.locator('.gems .slot-well', { has: gem(tab.page(), n) });

async function memorize(tab, n, name) {
  await gem(tab, n).click();
  await tab.locator('.gem-picker .picker-row', { hasText: name }).click();
  await wait_for(async () => (await tab.locator('.gem-picker').count()) === 0, { what: 'the gem picker to close' });
}

async function hover_card(page, target) {
  await target.hover();
  const card = page.getByRole('tooltip');
  await card.waitFor();
  return (await card.innerText()).split('\n');
}

export const spell_manager_scenarios = [
  {
    name: 'spell manager: the square and gem pickers show spell icons, and a tiered spell not scribed its +tier',
    async run({ context, program }) {
      const { page } = await start(context, program);
      const tab = await spell_manager(page, ['CLR']);
      const valor = await square_row(tab, 0, 'valor', VALOR);
      await shows_icon(valor);
      await valor.click();
      // Smite at +2, then taken out of the book: tiered, castable, not scribed.
      await scribe(tab, 1, 'smite', SMITE, 2);
      await tab.locator('.square-picker').getByRole('button', { name: 'Clear', exact: true }).click();

      await tab.getByRole('button', { name: '+ Add spell set' }).click();
      await tab.locator('.gems').getByRole('button').first().click();
      const picker = tab.locator('.gem-picker');
      await picker.getByText('Scribed in your book (1)').waitFor();
      await shows_icon(picker.locator('.picker-row', { hasText: VALOR }));
      await picker.getByLabel('show all castable').check();
      const smite = picker.locator('.picker-row', { hasText: SMITE });
      await shows_icon(smite);
      assert.equal(await smite.locator('.tag').textContent(), '+2');
      assert.match(await smite.innerText(), /not scribed · CLR 5/);
      await page.close();
    },
  },
  {
    name: 'spell manager: a gem well shows Gem n when empty, icon, tier, level and × when filled, a lock past the usable gems',
    async run({ context, program }) {
      const { page } = await start(context, program);
      const tab = await spell_manager(page, ['CLR']);
      await scribe(tab, 0, 'valor', VALOR, 3);
      await tab.getByRole('button', { name: '+ Add spell set' }).click();
      assert.equal(await gem(tab, 1).textContent(), 'Gem 1');
      assert.deepEqual(await hover_card(page, gem(tab, 1)), ['Gem 1', 'empty — click to memorize a spell']);

      await memorize(tab, 1, VALOR);
      const filled = well(tab, 1);
      await shows_icon(gem(tab, 1));
      assert.equal(await filled.locator('.tier-badge').textContent(), '+3');
      assert.equal(await filled.locator('.corner').textContent(), 'L19');
      const card = await hover_card(page, gem(tab, 1));
      assert.equal(card[0], 'Valor +3');
      assert.equal(card[1], 'CLR 19');
      const clear = filled.getByRole('button', { name: 'clear slot' });
      assert.equal(await clear.getAttribute('title'), 'clear slot');
      assert.equal(await clear.textContent(), '×');
      await clear.click();
      await wait_for(async () => (await gem(tab, 1).textContent()) === 'Gem 1', { what: 'the cleared gem' });
      assert.equal(await tab.locator('.gem-picker').count(), 0, 'the clear control opens no picker');

      // Past the eight usable gems: a lock, no picker, and the rank that would open it.
      assert.equal(await gem(tab, 9).textContent(), '🔒');
      assert.equal(await gem(tab, 9).isDisabled(), true);
      assert.deepEqual(await hover_card(page, well(tab, 9)), ['Gem 9 — locked', 'needs Mnemonic Retention rank 1']);

      // A spell left in a gem that a lower rank locks stays, shown as held, not drawn.
      const mnemonic = tab.locator('.mnemonic');
      await mnemonic.getByRole('button', { name: '+', exact: true }).click();
      await wait_for(async () => !(await gem(tab, 9).isDisabled()), { what: 'the ninth gem unlocked' });
      await memorize(tab, 9, VALOR);
      await mnemonic.getByRole('button', { name: '−', exact: true }).click();
      await wait_for(() => gem(tab, 9).isDisabled(), { what: 'the ninth gem locked again' });
      assert.equal(await gem(tab, 9).textContent(), '🔒');
      assert.equal(await well(tab, 9).locator('img, .tier-badge, .corner, .clear').count(), 0);
      assert.deepEqual(await hover_card(page, well(tab, 9)), [
        'Gem 9 — locked',
        'needs Mnemonic Retention rank 1',
        'holds Valor (imported) — raise the AA to use it',
      ]);
      await tab.getByText('1 in locked gems').waitFor();
      await page.close();
    },
  },
  {
    name: 'spell manager: the Add all class choice survives a level change and starts over when the classes change',
    async run({ context, program }) {
      const { page, commands } = await start(context, program);
      const tab = await spell_manager(page, ['CLR', 'PAL']);
      const chip = (code) => tab.locator('.class-chip', { hasText: new RegExp(`^${code}$`) });
      const chosen = async (code) => (await chip(code).getAttribute('aria-pressed')) === 'true';
      assert.deepEqual([await chosen('CLR'), await chosen('PAL')], [true, true]);
      await chip('PAL').click();
      assert.equal(await chosen('PAL'), false);

      await page.locator('.header .field.level input[type="range"]').focus();
      await page.keyboard.press('ArrowLeft');
      await wait_for(() => last(commands.of('query_spells'))?.args.level === 49, { what: 'the spells of level 49' });
      await tab.getByText(/^\d+ scribed$/).waitFor();
      assert.deepEqual([await chosen('CLR'), await chosen('PAL')], [true, false], 'the level leaves the choice alone');

      await class_button(page, 'WAR').click();
      await wait_for(async () => (await chip('WAR').count()) === 1, { what: 'the WAR chip' });
      assert.deepEqual([await chosen('CLR'), await chosen('PAL'), await chosen('WAR')], [true, true, true]);
      await page.close();
    },
  },
  {
    name: 'spell manager: the Add all class chips show and announce whether each class is in',
    async run({ context, program }) {
      const { page } = await start(context, program);
      const tab = await spell_manager(page, ['CLR', 'PAL']);
      const chip = (code) => tab.locator('.class-chip', { hasText: new RegExp(`^${code}$`) });
      const look = (code) =>
        chip(code).evaluate((b) => {
          const c = getComputedStyle(b);
          return [c.backgroundColor, c.borderColor, c.color].join(' ');
        });
      assert.deepEqual([await chip('CLR').getAttribute('aria-pressed'), await chip('PAL').getAttribute('aria-pressed')], ['true', 'true']);
      const on = await look('PAL');
      await chip('PAL').click();
      await page.mouse.move(0, 0);
      assert.equal(await chip('PAL').getAttribute('aria-pressed'), 'false');
      assert.notEqual(await look('PAL'), on, 'a class left out looks different from one that is in');
      assert.equal(await look('CLR'), on);
      await chip('PAL').click();
      await page.mouse.move(0, 0);
      assert.equal(await chip('PAL').getAttribute('aria-pressed'), 'true');
      assert.equal(await look('PAL'), on);
      await page.close();
    },
  },
  {
    name: 'spell manager: a message line moves nothing below it',
    async run({ context, program }) {
      const { page } = await start(context, program);
      const tab = await spell_manager(page, ['CLR']);
      const below = tab.locator('.tier-bar');
      const top = async () => (await below.boundingBox()).y;
      const before = await top();
      await tab.getByRole('button', { name: 'Add all spells' }).click();
      const message = tab.locator('.sm-flash');
      await message.getByText(/^scribed \d+ spells/).waitFor();
      assert.ok(await message.isVisible());
      assert.equal(await top(), before, 'the content under the toolbar stays where it was while the message shows');
      await page.close();
    },
  },
  {
    name: 'spell manager: a hovered book square takes the one spell card from a focused gem',
    async run({ context, program }) {
      const { page } = await start(context, program);
      const tab = await spell_manager(page, ['CLR']);
      await scribe(tab, 0, 'valor', VALOR);
      await scribe(tab, 1, 'smite', SMITE);
      await tab.getByRole('button', { name: '+ Add spell set' }).click();
      await memorize(tab, 1, SMITE);
      await gem(tab, 1).focus();
      const cards = page.getByRole('tooltip');
      await wait_for(async () => (await cards.count()) === 1, { what: 'the focused gem card' });
      assert.match(await cards.innerText(), /^Smite/);

      await square(tab, 0).hover();
      await wait_for(async () => (await cards.filter({ hasText: VALOR }).count()) === 1, { what: 'the square card' });
      assert.equal(await cards.count(), 1, 'one spell card at a time');
      await page.mouse.move(0, 0);
      await wait_for(async () => (await cards.count()) === 0, { what: 'the square card to close' });
      await page.close();
    },
  },
  {
    name: 'spell manager: a gem picker opened with Enter has the focus in its search, and the gem has it back once a spell is chosen',
    async run({ context, program }) {
      const { page, problems } = await start(context, program);
      const tab = await spell_manager(page, ['CLR']);
      await scribe(tab, 0, 'smite', SMITE);
      await tab.getByRole('button', { name: '+ Add spell set' }).click();
      const focused = () =>
        page.evaluate(() => {
          const el = document.activeElement;
          return el?.classList.contains('gem-search') ? 'search' : (el?.getAttribute('aria-label') ?? el?.tagName ?? null);
        });
      const picker = tab.locator('.gem-picker');
      for (const [n, close] of [
        [1, () => picker.locator('.picker-row', { hasText: SMITE }).click()],
        [2, () => page.keyboard.press('Escape')],
        [3, () => picker.getByRole('button', { name: 'Close', exact: true }).click()],
      ]) {
        await gem(tab, n).focus();
        await page.keyboard.press('Enter');
        await picker.waitFor();
        assert.equal(await focused(), 'search', `gem ${n}: the picker's search has the focus`);
        await page.keyboard.type('smi');
        assert.equal(await picker.locator('.gem-search').inputValue(), 'smi', `gem ${n}: typing reaches the search`);
        await close();
        await picker.waitFor({ state: 'detached' });
        assert.equal(await focused(), `Gem ${n}`, `gem ${n}: the gem has the focus back`);
      }
      assert.equal(await well(tab, 1).locator('img').count(), 1, 'Smite memorized in gem 1');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'skills: a search matching no skill says so; the no-data notice is for a build without skill rows',
    async run({ context, program }) {
      const { page, commands } = await start(context, program);
      await show_tab(page, 'Skills');
      const tab = pane(page, 'Skills');
      const no_data = tab.getByText(/^No skill data — pick classes in the header, or run /);
      await no_data.waitFor();

      await class_button(page, 'WAR').click();
      await wait_for(() => commands.count('query_skills') === 1, { what: 'the skills of WAR' });
      await tab.locator('tr.skill-row').first().waitFor();
      await tab.getByPlaceholder('search skills…').fill('zzz');
      await tab.getByText('No skill matches "zzz".', { exact: true }).waitFor();
      assert.equal(await no_data.count(), 0);
      assert.equal(await tab.locator('.skill-count').textContent(), '0 skill lines · 0 trainable at level 50');
      await page.close();
    },
  },
  {
    name: 'focus effects and exaltations: a list that fails at start shows its failure in the tab',
    async run({ context, program }) {
      const failure = 'no such table: item_effect';
      const fail = (route) => route.fulfill({ status: 500, body: JSON.stringify(failure) });
      const { page } = await start(context, program, {
        before: async (p) => {
          await p.route('**/invoke/focus_effects', fail);
          await p.route('**/invoke/exaltation_effects', fail);
        },
      });
      // Whether or not a resolve has cleared the header's line since, each tab says what went wrong.
      for (const name of ['Focus Effects', 'Exaltations']) {
        await show_tab(page, name);
        const tab = pane(page, name);
        await tab.getByText(failure, { exact: true }).waitFor();
        assert.equal(await tab.getByText('loading…').count(), 0, `${name} is not left loading`);
      }
      await page.close();
    },
  },
];
