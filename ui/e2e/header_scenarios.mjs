// End-to-end scenarios of the page's frame at the window's own size (1280x820): the header's
// messages shown whole in the room at the window's foot, the rows and panes kept where they are
// while a message or "calculating…" shows, a start-up failure of the static data that stays said
// until the data comes, and the drawn menu bar under the keyboard.

import assert from 'node:assert/strict';
import { hold_answers, menu, open_planner, settled, wait_for } from './harness.mjs';
import { assert_whole as layout_whole, boxes, shown } from './layout.mjs';

const WINDOW = { width: 1280, height: 820 };

/** The text of every live region of the header, where a screen reader hears the messages. */
const live_texts = (page) =>
  page.locator('.header [role="status"], .header [aria-live]').evaluateAll((els) => els.map((e) => e.textContent));

const assert_whole = (seen, want, what) => layout_whole(seen, want, what, WINDOW);

const flash_is = (page, test, what) =>
  wait_for(async () => test((await page.locator('.header .flash').allTextContents()).join('')), { what });

export const header_scenarios = [
  {
    name: 'header: messages: an export path and the menu hints show whole at 1280x820, the rows stay put',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await page.setViewportSize(WINDOW);
      await settled(page, commands);
      await page.getByPlaceholder('build name').fill('Caster_Two of the Northern Reach');
      const rows = page.locator('.header .row');
      const before = await boxes(rows);

      await page.getByRole('button', { name: 'Export', exact: true }).click();
      await flash_is(page, (t) => t.startsWith('exported to '), 'the export message');
      const exported = await page.locator('.header .flash').textContent();
      assert.match(exported, /^exported to \/.*Caster_Two.*\.vazbuild\.json$/);
      assert_whole(await shown(page, '.header .flash'), exported, 'the export message');
      assert.deepEqual(await boxes(rows), before, 'the header rows keep their places under the message');
      assert.ok((await live_texts(page)).includes(exported), 'a live region holds the whole message');

      const hints = [
        ['verification', 'hover the † markers — every unverified number carries its confidence note'],
        ['wiki', 'data source: wiki.vaz.example (community wiki)'],
        ['open_build', 'pick a saved build in the header dropdown, then File > Open'],
        ['export_spellbook', 'use the Import / Export buttons on the Spell Manager toolbar'],
      ];
      for (const [id, text] of hints) {
        await menu(program, id);
        await flash_is(page, (t) => t === text, `the flash "${text}"`);
        assert_whole(await shown(page, '.header .flash'), text, id);
        assert.deepEqual(await boxes(rows), before, `the header rows keep their places under "${id}"`);
      }
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'header: error line: the tab bar and the panes stay where they are while an error shows',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await page.setViewportSize(WINDOW);
      await settled(page, commands);
      // The pane gives the message its room at the foot; what it shows stays where it was.
      const below = page.locator('.tabbar, .pane:not([hidden]) .card');
      const before = await boxes(below);

      await page.route('**/invoke/resolve_build', (route) =>
        route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify('database is locked') }),
      );
      await page.locator('.header input[type="range"]').fill('40');
      const line = page.locator('.error-line');
      await line.waitFor();
      assert.match(await line.textContent(), /^database is locked — is db\/vaz\.db present and synced\?$/);
      assert.deepEqual(await boxes(below), before, 'nothing below the header moved when the error showed');

      await page.unroute('**/invoke/resolve_build');
      await page.locator('.header input[type="range"]').fill('41');
      await line.waitFor({ state: 'detached' });
      assert.deepEqual(await boxes(below), before, 'nor when it went');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'header: "calculating…" keeps its room: with a long saved build selected, nothing moves while a resolve is in flight',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await page.setViewportSize(WINDOW);
      await settled(page, commands);
      await page.locator('.class-btn', { hasText: /^WAR$/ }).click();
      await page.getByPlaceholder('build name').fill('Caster_Two of the Northern Reach, for the long road home');
      await page.getByRole('button', { name: 'Save', exact: true }).click();
      const saved = page.locator('select.saved-builds');
      await wait_for(async () => (await saved.inputValue()) !== '', { what: 'the saved build selected' });
      await page.locator('.calculating').waitFor({ state: 'detached' });
      const frame = page.locator('.header .row, .tabbar, .panes');
      const before = await boxes(frame);

      const held = await hold_answers(page, 'resolve_build');
      await page.locator('.header input[type="range"]').fill('40');
      await held.until(1);
      await page.locator('.calculating').waitFor();
      assert.deepEqual(await boxes(frame), before, 'the header rows, the tab bar and the panes stay where they were');
      await held.stop();
      await page.locator('.calculating').waitFor({ state: 'detached' });
      assert.deepEqual(await boxes(frame), before, 'and stay there when it is done');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'header: a failed start-up get_static stays said and is asked again once a command succeeds',
    async run({ context, program }) {
      let asked = 0;
      let release_second;
      const second_held = new Promise((r) => (release_second = r));
      let resolved = 0;
      const { page, commands, problems } = await open_planner(context, program, {
        before: (p) => {
          p.on('response', (r) => (resolved += r.url().includes('/invoke/resolve_build') ? 1 : 0));
          return p.route('**/invoke/get_static', async (route) => {
            asked++;
            if (asked === 1) {
              return route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify('database is locked') });
            }
            const response = await route.fetch();
            await second_held;
            return route.fulfill({ response });
          });
        },
      });
      await page.setViewportSize(WINDOW);
      const line = page.locator('.error-line');
      // The first resolve succeeds; the failure stays said and the static data is asked again.
      await wait_for(() => resolved >= 1, { what: 'the first resolve answered', timeout: 8000 });
      await page.locator('.calculating').waitFor({ state: 'detached' });
      assert.match((await line.allTextContents()).join(''), /^database is locked — is /, 'the failure is still said');
      await wait_for(() => commands.count('get_static') === 2, { what: 'get_static asked again' });
      assert.equal(await page.locator('.class-btn').count(), 0);

      release_second();
      await wait_for(async () => (await page.locator('.class-btn').count()) > 0, { what: 'the classes row' });
      assert.ok((await page.locator('.row.controls select option').count()) > 1, 'the races are listed');
      assert.ok((await page.locator('.row.eras .chip').count()) > 0, 'the eras are listed');
      await line.waitFor({ state: 'detached' });
      await wait_for(
        async () => (commands.of('resolve_build').at(-1)?.args.build.enabled_eras.length ?? 0) > 0,
        { what: 'the default build of the static data resolved' },
      );
      assert.equal(commands.count('get_static'), 2, 'asked no more once it answered');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'header: menu bar keys: F10 reaches the bar, arrows move between menus, Home/End, Escape returns focus',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await page.setViewportSize(WINDOW);
      await settled(page, commands);
      const bar = page.getByRole('menubar', { name: 'menu bar' });
      const focused = () =>
        page.evaluate(() => {
          const el = document.activeElement;
          const open = document.querySelector('.menu-bar .menu-drop')?.getAttribute('aria-label') ?? null;
          return { open, on: el?.closest('.menu-bar') ? el.querySelector('span')?.textContent ?? el.textContent : null };
        });
      const step = async (key, want) => {
        await page.keyboard.press(key);
        await wait_for(async () => JSON.stringify(await focused()) === JSON.stringify(want), {
          what: `${key} to reach ${JSON.stringify(want)} (at ${JSON.stringify(await focused())})`,
          timeout: 2000,
        });
      };

      await page.locator('.pane[data-tab="Overview"]').click({ position: { x: 5, y: 5 } });
      await step('F10', { open: null, on: 'File' });
      await step('ArrowRight', { open: null, on: 'Edit' });
      await step('ArrowLeft', { open: null, on: 'File' });
      await step('ArrowLeft', { open: null, on: 'Help' });
      await step('Home', { open: null, on: 'File' });
      await step('End', { open: null, on: 'Help' });
      await step('ArrowLeft', { open: null, on: 'View' });
      await step('ArrowDown', { open: 'View', on: 'Overview' });
      await step('End', { open: 'View', on: 'Reload' });
      await step('Home', { open: 'View', on: 'Overview' });
      await step('ArrowRight', { open: 'Help', on: 'Data & Verification Notes' });
      await step('ArrowRight', { open: 'File', on: 'New Build' });
      await step('ArrowLeft', { open: 'Help', on: 'Data & Verification Notes' });
      await step('ArrowLeft', { open: 'View', on: 'Overview' });
      await step('Escape', { open: null, on: 'View' });
      await step('ArrowUp', { open: 'View', on: 'Reload' });
      await step('Escape', { open: null, on: 'View' });
      // Enter on a title opens its menu; Enter on an item chooses it.
      await step('ArrowLeft', { open: null, on: 'Edit' });
      await step('Enter', { open: 'Edit', on: 'Choose For Me (random build)' });
      await step('ArrowRight', { open: 'View', on: 'Overview' });
      await step('ArrowDown', { open: 'View', on: 'Equipment' });
      await page.keyboard.press('Enter');
      await wait_for(async () => (await page.locator('.pane[data-tab="Equipment"]').getAttribute('hidden')) === null, {
        what: 'the Equipment tab',
      });
      assert.equal(await bar.locator('.menu-drop').count(), 0, 'choosing closes the menu');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'header: behind an open dialog the menu bar, its shortcuts and the host menu events do nothing',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program, {
        // Counts the menu events the page has been handed: this listener runs just before the page's.
        before: (p) =>
          p.addInitScript(() => {
            window.__menu_events = 0;
            const Plain = window.EventSource;
            window.EventSource = class extends Plain {
              constructor(...args) {
                super(...args);
                this.addEventListener('menu', () => window.__menu_events++);
              }
            };
          }),
      });
      await page.setViewportSize(WINDOW);
      await settled(page, commands);
      let sent = 0;
      const host_menu = async (id) => {
        await menu(program, id);
        sent++;
        await wait_for(() => page.evaluate((n) => window.__menu_events >= n, sent), { what: `the page handed ${id}` });
      };
      const shown = (tab) => page.locator(`.pane[data-tab="${tab}"]`).evaluate((el) => !el.hidden);
      const dialogs = page.locator('[role="dialog"]');
      const openers = [
        ['the Import prompt', () => page.keyboard.press('Control+i'), '.path-prompt-box'],
        ['About', () => host_menu('about'), '.modal-box.about'],
        ['Settings', () => page.keyboard.press('Control+,'), '.modal-box.settings'],
      ];
      for (const [what, open, selector] of openers) {
        await open();
        await page.locator(selector).waitFor();
        await page.keyboard.press('F10');
        assert.equal(
          await page.evaluate(() => document.activeElement?.closest('[role="dialog"]') !== null),
          true,
          `${what}: F10 leaves the focus in the dialog`,
        );
        assert.equal(await page.locator('.menu-bar .menu-drop').count(), 0, `${what}: no menu opened`);
        await page.keyboard.press('Control+i');
        await page.keyboard.press('Control+,');
        await page.keyboard.press('Control+s');
        await page.keyboard.press('Control+6');
        await host_menu('save_build');
        await host_menu('tab_stats');
        await host_menu('about');
        assert.equal(await dialogs.count(), 1, `${what}: nothing opened over it`);
        assert.equal(await page.locator(selector).count(), 1, `${what}: still open`);
        assert.equal(await shown('Stats'), false, `${what}: the tab behind it stayed`);
        assert.equal(commands.count('save_build'), 0, `${what}: nothing saved`);
        await page.keyboard.press('Escape');
        await page.locator(selector).waitFor({ state: 'detached' });
        // Closed, the same keys act again.
        await page.keyboard.press('Control+6');
        await wait_for(() => shown('Stats'), { what: `${what}: Ctrl+6 after closing` });
        await page.keyboard.press('Control+1');
        await wait_for(() => shown('Overview'), { what: `${what}: Ctrl+1 after closing` });
      }
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'header: error line: a folder or link the opener could not open is its failure, not the game data\'s',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      await page.setViewportSize(WINDOW);
      await settled(page, commands);
      const missing = 'xdg-open was not found: install xdg-utils to open folders and links';
      for (const command of ['open_data_folder', 'open_url']) {
        await page.route(`**/invoke/${command}`, (route) =>
          route.fulfill({ status: 400, contentType: 'application/json', body: JSON.stringify(missing) }),
        );
      }
      const line = page.locator('.error-line');
      const close_line = async () => {
        await page.locator('.foot-message.page .foot-close').first().click();
        await line.waitFor({ state: 'detached' });
      };

      await menu(program, 'open_data_folder');
      await line.waitFor();
      assert.equal(await line.textContent(), missing, 'File, Open Data Folder');
      await close_line();

      await page.getByRole('tab', { name: 'Exaltations', exact: true }).click();
      const tab = page.locator('.pane[data-tab="Exaltations"]');
      await tab.getByRole('button', { name: 'Click', exact: true }).click();
      await tab.locator('.item-link').first().click();
      await line.waitFor();
      assert.equal(await line.textContent(), missing, 'a wiki link of a tab');
      await close_line();

      // The spell window covers the page's foot, so it says so on its own line.
      await page.getByRole('tab', { name: 'Spell Info', exact: true }).click();
      const spells = page.locator('.pane[data-tab="Spell Info"]');
      await spells.locator('.spell-chip', { hasText: /^CLR$/ }).click();
      await spells.locator('tr.spell-row .spell-details').first().click();
      const win = page.getByRole('dialog', { name: 'Spell information' });
      await win.locator('.wiki-link').click();
      await win.locator('.spell-link-error').waitFor();
      assert.equal(await win.locator('.spell-link-error').textContent(), missing, 'the spell window\'s wiki link');
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
];
