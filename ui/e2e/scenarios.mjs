// End-to-end scenarios of the page shell, run against the real browser host on the sample world.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  SCREENSHOTS,
  hold_answers,
  menu,
  open_planner,
  product,
  settled,
  sleep,
  start_program,
  temp_dir,
  wait_for,
} from './harness.mjs';

const SUFFIX = ' — is db/vaz.db present and synced?';
const RESOLVE_QUIET_MS = 150;

const slider = (page) => page.locator('.header .field.level input[type="range"]');
const class_button = (page, code) => page.locator('.class-btn', { hasText: new RegExp(`^${code}$`) });
const chip = (page, era) => page.locator('.header .chip', { hasText: new RegExp(`^${era}·?$`) });
const pane = (page, tab) => page.locator(`.pane[data-tab="${tab}"]`);
const items_loaded = async (page) => Number(await page.locator('main.panes').getAttribute('data-items'));
const last = (list) => list[list.length - 1];

async function press_level(page, key, times) {
  await slider(page).focus();
  for (let i = 0; i < times; i++) await page.keyboard.press(key);
}

async function wait_resolves(commands, n, what = `${n} resolve requests`) {
  await wait_for(() => commands.count('resolve_build') >= n, { what });
}

/** Classes of the static answer, read from the header's buttons. */
async function class_codes(page) {
  await wait_for(async () => (await page.locator('.class-btn').count()) === 16, { what: 'the 16 class buttons' });
  return page.locator('.class-btn').allTextContents();
}

export const scenarios = [
  {
    name: 'start-up: title, one call of each start-up command, first resolve',
    async run({ context, program }) {
      const { page, commands, problems } = await open_planner(context, program);
      const event_streams = [];
      page.on('request', (r) => r.url().includes('/events') && event_streams.push(r.url()));
      await settled(page, commands);
      await sleep(400);
      const { title } = product();
      assert.equal(await page.title(), title);
      assert.equal(await page.locator('.header .title').textContent(), title);
      for (const c of ['get_static', 'list_builds', 'list_aas']) assert.equal(commands.count(c), 1, `${c} sent once`);
      // The first resolve goes out 150 ms after mounting; when the static answer lands after it,
      // the build it brings is resolved once more.
      const resolves = commands.count('resolve_build');
      assert.ok(resolves === 1 || resolves === 2, `one or two resolves at start-up, got ${resolves}`);
      const sent = last(commands.of('resolve_build')).args.build;
      assert.equal(sent.name, 'New build');
      assert.equal(sent.level, 50);
      assert.equal(Object.keys(sent).length, 28);
      assert.ok(sent.enabled_eras.length > 0, 'the live eras of the sample world are on');
      assert.equal(await page.locator('.tab.active').textContent(), 'Overview');
      assert.equal(await page.locator('.error-line').count(), 0, 'no error on a good start');
      assert.equal(await page.locator('.pane:not([hidden])').count(), 1);
      assert.equal(await page.locator('.pane').count(), 14);
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'a missing or empty wiki.db shows its error with the suffix',
    async run({ context }) {
      const dir = temp_dir('vaz-wiki-');
      const missing = await start_program({ VAZ_WIKI_DB: join(dir, 'absent', 'wiki.db') });
      try {
        const { page } = await open_planner(context, missing);
        const line = page.locator('.error-line');
        await line.waitFor();
        const text = await line.textContent();
        assert.match(text, /^cannot open wiki db: /);
        assert.ok(text.includes(`(looked at ${join(dir, 'absent', 'wiki.db')})`), text);
        assert.ok(text.endsWith(SUFFIX), text);
        assert.equal(await line.locator('code').textContent(), 'db/vaz.db');
        await page.close();
      } finally {
        await missing.stop();
      }

      const empty_path = join(dir, 'empty.db');
      writeFileSync(empty_path, '');
      const empty = await start_program({ VAZ_WIKI_DB: empty_path });
      try {
        const { page, commands } = await open_planner(context, empty);
        const want = `wiki database is missing or empty (looked at ${empty_path}) — run the sync, then restart${SUFFIX}`;
        await wait_for(async () => (await page.locator('.error-line').textContent()) === want, { what: want });
        await wait_resolves(commands, 1);
        await sleep(400);
        assert.equal(await page.locator('.error-line').textContent(), want, 'the message outlives the first resolve');
        await page.close();
      } finally {
        await empty.stop();
      }
    },
  },
  {
    name: 'dragging the level slider sends one resolve',
    async run({ context, program }) {
      const { page, commands } = await open_planner(context, program);
      await settled(page, commands);
      await slider(page).fill('10');
      await wait_for(() => last(commands.of('resolve_build')).args.build.level === 10, { what: 'the resolve at level 10' });
      await settled(page, commands);
      await sleep(RESOLVE_QUIET_MS + 100);
      const before = commands.count('resolve_build');
      const box = await slider(page).boundingBox();
      const y = box.y + box.height / 2;
      const x_at = (level) => box.x + 8 + ((box.width - 16) * (level - 1)) / 59;
      await page.mouse.move(x_at(10), y);
      await page.mouse.down();
      // One gesture of many small moves, with no pause near the 150 ms quiet period between them.
      await page.mouse.move(box.x + box.width + 20, y, { steps: 25 });
      await page.mouse.up();
      assert.equal(await page.locator('.level-value').textContent(), '60');
      await sleep(RESOLVE_QUIET_MS + 450);
      const after = commands.of('resolve_build').slice(before);
      assert.equal(after.length, 1, `one resolve for the whole drag, got levels ${after.map((a) => a.args.build.level)}`);
      assert.equal(after[0].args.build.level, 60);
      await page.close();
    },
  },
  {
    name: 'an older resolve answered late is dropped; "calculating…" stays until the newest answers',
    async run({ context, program }) {
      const { page, commands } = await open_planner(context, program);
      await settled(page, commands);
      const sub = pane(page, 'Overview').locator('.card').first().locator('.sub');
      assert.equal(await sub.textContent(), 'any race · level 50');
      const hold = await hold_answers(page, 'resolve_build');
      await press_level(page, 'ArrowLeft', 1); // 49
      await hold.until(1);
      await press_level(page, 'ArrowLeft', 1); // 48
      await hold.until(2);
      assert.deepEqual(hold.held.map((h) => h.args.build.level), [49, 48]);
      assert.equal(await page.locator('.calculating').count(), 1);

      await hold.release(hold.held[0]);
      await sleep(300);
      assert.equal(await sub.textContent(), 'any race · level 50', 'the stale answer is not shown');
      assert.equal(await page.locator('.calculating').count(), 1, 'still calculating');

      await hold.release(hold.held[1]);
      await wait_for(async () => (await sub.textContent()) === 'any race · level 48', { what: 'the newest answer' });
      await wait_for(async () => !(await page.locator('.calculating').count()), { what: '"calculating…" to go' });

      // The other order: the newest answers first, the older one after it changes nothing.
      await press_level(page, 'ArrowLeft', 1); // 47
      await hold.until(3);
      await press_level(page, 'ArrowLeft', 1); // 46
      await hold.until(4);
      await hold.release(hold.held[3]);
      await wait_for(async () => (await sub.textContent()) === 'any race · level 46', { what: 'level 46' });
      await hold.release(hold.held[2]);
      await sleep(300);
      assert.equal(await sub.textContent(), 'any race · level 46');
      await hold.stop();
      await page.close();
    },
  },
  {
    name: 'removing the last class empties the items at once',
    async run({ context, program }) {
      const { page, commands } = await open_planner(context, program);
      await settled(page, commands);
      const [first, second] = await class_codes(page);
      await class_button(page, first).click();
      await wait_for(async () => (await items_loaded(page)) > 0, { what: `items for ${first}` });
      assert.deepEqual(last(commands.of('query_items')).args, { classes: [first] });

      const hold = await hold_answers(page, 'query_items');
      await class_button(page, second).click();
      await hold.until(1);
      await class_button(page, first).click();
      await hold.until(2);
      await class_button(page, second).click();
      assert.equal(await items_loaded(page), 0, 'emptied without waiting for any answer');
      assert.deepEqual(hold.held.map((h) => h.args.classes), [[first, second], [second]]);
      await hold.stop();
      await sleep(300);
      assert.equal(await items_loaded(page), 0, 'late answers are dropped');
      await page.close();
    },
  },
  {
    name: 'at most three classes, in the order picked',
    async run({ context, program }) {
      const { page, commands } = await open_planner(context, program);
      await settled(page, commands);
      const codes = await class_codes(page);
      const [a, b, c, d] = [codes[0], codes[1], codes[11], codes[13]];
      for (const code of [c, a, b]) await class_button(page, code).click();
      assert.equal(await page.locator('.class-count').textContent(), '3/3 classes');
      assert.ok(await class_button(page, d).isDisabled(), 'a fourth class cannot be picked');
      for (const code of [a, b, c]) assert.ok(await class_button(page, code).isEnabled());
      await class_button(page, a).click();
      assert.equal(await page.locator('.class-count').textContent(), '2/3 classes');
      assert.ok(await class_button(page, d).isEnabled());
      await class_button(page, d).click();
      await wait_for(
        async () => (await pane(page, 'Overview').locator('.card .big').first().textContent()) === `${c} / ${b} / ${d}`,
        { what: 'the classes in pick order' },
      );
      await page.close();
    },
  },
  {
    name: 'era chips, quick buttons and hints',
    async run({ context, program }) {
      const { page, commands } = await open_planner(context, program);
      await settled(page, commands);
      const sent_eras = async (n) => {
        await wait_resolves(commands, n);
        return last(commands.of('resolve_build')).args.build.enabled_eras;
      };
      const chips = page.locator('.header .chip');
      const all = (await chips.allTextContents()).map((t) => t.replace(/·$/, ''));
      assert.ok(all.length >= 2, 'the sample world offers several eras');
      const live = last(commands.of('resolve_build')).args.build.enabled_eras;
      assert.equal(await page.locator('.header .hint').textContent(), 'out-of-era gear goes inactive + leaves pickers');
      for (const era of all) {
        const el = chip(page, era);
        const unreleased = !live.includes(era);
        assert.equal(await el.getAttribute('title'), unreleased ? 'not released yet (wiki: out of era)' : 'live in the game');
        assert.equal((await el.getAttribute('class')).includes('unreleased'), unreleased, era);
      }

      let n = commands.count('resolve_build');
      await page.getByRole('button', { name: 'all', exact: true }).click();
      assert.deepEqual(await sent_eras(++n), []);
      assert.equal(await page.locator('.header .chip.on').count(), all.length);
      assert.equal(await page.locator('.header .hint').count(), 0);

      // Every era the page knows stays on but the one clicked, those of the default list without a chip too.
      await chip(page, all[0]).click();
      assert.deepEqual(await sent_eras(++n), [...all.slice(1), ...live.filter((e) => !all.includes(e))]);
      assert.equal(await page.locator('.header .chip.on').count(), all.length - 1);
      assert.equal(await page.locator('.header .hint').count(), 1);
      await chip(page, all[0]).click();
      assert.deepEqual(await sent_eras(++n), []);

      await page.getByRole('button', { name: 'classic only', exact: true }).click();
      assert.deepEqual(await sent_eras(++n), ['Classic']);
      await page.getByRole('button', { name: 'live only', exact: true }).click();
      assert.deepEqual(await sent_eras(++n), live);
      await page.close();
    },
  },
  {
    name: '"> cap 50" above the level cap',
    async run({ context, program }) {
      const { page, commands } = await open_planner(context, program);
      await settled(page, commands);
      assert.equal(await page.locator('.over-cap').count(), 0);
      await press_level(page, 'ArrowRight', 5);
      assert.equal(await page.locator('.level-value').textContent(), '55');
      const mark = page.locator('.over-cap');
      assert.equal(await mark.textContent(), '> cap 50');
      assert.equal(await mark.getAttribute('title'), 'above the live level cap — planning ahead');
      await press_level(page, 'ArrowLeft', 5);
      assert.equal(await mark.count(), 0);
      await page.close();
    },
  },
  {
    name: 'an edit made before get_static answers survives it',
    async run({ context, program }) {
      let hold;
      const { page, commands } = await open_planner(context, program, {
        before: async (p) => {
          hold = await hold_answers(p, 'get_static');
        },
      });
      await hold.until(1);
      await page.locator('.build-name').fill('My tank');
      await press_level(page, 'ArrowLeft', 3);
      await hold.stop();
      await wait_for(async () => (await page.locator('.class-btn').count()) === 16, { what: 'the static answer' });
      await settled(page, commands);
      await sleep(RESOLVE_QUIET_MS + 100);
      assert.equal(await page.locator('.build-name').inputValue(), 'My tank');
      assert.equal(await page.locator('.level-value').textContent(), '47');
      const sent = last(commands.of('resolve_build')).args.build;
      assert.equal(sent.name, 'My tank');
      assert.deepEqual(sent.enabled_eras, [], 'the start-up default was not put back');
      await page.close();
    },
  },
  {
    name: 'a tab edit made between two refused get_static and the late answer survives it',
    async run({ context, program }) {
      let asked = 0;
      const { page, commands, problems } = await open_planner(context, program, {
        before: (p) =>
          p.route('**/invoke/get_static', (route) =>
            ++asked <= 2
              ? route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify('database is locked') })
              : route.continue(),
          ),
      });
      // Refused at start and again after the first good resolve; the tick comes before the third ask.
      await wait_for(() => asked === 2 && commands.count('resolve_build') >= 1, { what: 'the second refusal', timeout: 8000 });
      await page.locator('.calculating').waitFor({ state: 'detached' });
      await page.getByRole('tab', { name: 'Buffs', exact: true }).click();
      const over_cap = pane(page, 'Buffs').getByRole('checkbox', { name: 'Allow over cap' });
      await over_cap.check();
      await wait_for(async () => (await page.locator('.class-btn').count()) === 16, { what: 'the late static answer' });
      await settled(page, commands);
      await sleep(RESOLVE_QUIET_MS + 100);
      assert.equal(asked, 3);
      assert.equal(await over_cap.isChecked(), true, 'the tick is kept');
      const seen = commands.of('resolve_build').map((c) => c.args.build.allow_over_cap);
      assert.ok(seen.includes(true) && seen.slice(seen.indexOf(true)).every(Boolean), `resolve_build saw ${JSON.stringify(seen)}`);
      assert.deepEqual(problems, []);
      await page.close();
    },
  },
  {
    name: 'menu events switch tabs, flash, and open About (fallbacks, then the answer)',
    async run({ context, program }) {
      const { page, commands } = await open_planner(context, program);
      await settled(page, commands);
      const active_tab = () => page.locator('.tab.active').textContent();
      for (const [id, tab] of [['tab_stats', 'Stats'], ['tab_spellbook', 'Spell Manager'], ['tab_macros', 'Macros'], ['tab_overview', 'Overview']]) {
        await menu(program, id);
        await wait_for(async () => (await active_tab()) === tab, { what: `${id} to show ${tab}` });
        assert.equal(await pane(page, tab).isVisible(), true);
      }
      await menu(program, 'verification');
      await wait_for(async () => (await active_tab()) === 'Stats', { what: 'verification to show Stats' });
      assert.equal(await page.locator('.flash').textContent(), 'hover the † markers — every unverified number carries its confidence note');
      await menu(program, 'wiki');
      await wait_for(async () => (await page.locator('.flash').textContent()) === 'data source: wiki.vaz.example (community wiki)', { what: 'the wiki flash' });
      await menu(program, 'open_build');
      await wait_for(async () => (await page.locator('.flash').textContent()) === 'pick a saved build in the header dropdown, then File > Open', { what: 'the open hint' });
      assert.equal(commands.count('load_build'), 0);
      await menu(program, 'no_such_item');

      const hold = await hold_answers(page, 'app_info');
      await menu(program, 'about');
      const box = page.locator('.modal-box.about');
      await box.waitFor();
      const { title, version } = product();
      assert.equal(await box.locator('h2').textContent(), title);
      assert.equal(await box.locator('.version').textContent(), 'version …');
      await hold.until(1);
      await hold.stop();
      await wait_for(async () => (await box.locator('.version').textContent()) === `version ${version}`, { what: `version ${version}` });
      assert.equal(await page.getByRole('dialog', { name: 'About' }).count(), 1);

      await page.keyboard.press('Escape');
      await box.waitFor({ state: 'detached' });

      await menu(program, 'about');
      await box.waitFor();
      await box.locator('h2').click();
      await box.locator('.modal-body p').first().click();
      await sleep(100);
      assert.equal(await box.count(), 1, 'a click inside leaves it open');
      await page.mouse.click(10, 400);
      await box.waitFor({ state: 'detached' });

      await menu(program, 'about');
      await box.waitFor();
      await box.getByRole('button', { name: 'Close' }).click();
      await box.waitFor({ state: 'detached' });
      assert.equal(commands.count('app_info'), 3, 'every opening asks again');
      await page.close();
    },
  },
  {
    name: 'tabs keep their state and scroll position across switches',
    async run({ context, program }) {
      const { page, commands } = await open_planner(context, program);
      await page.setViewportSize({ width: 1280, height: 600 });
      await settled(page, commands);
      const overview = pane(page, 'Overview');
      await wait_for(async () => overview.evaluate((el) => el.scrollHeight > el.clientHeight + 100), { what: 'a scrollable Overview' });
      await overview.evaluate((el) => (el.scrollTop = 120));
      await page.getByRole('tab', { name: 'Stats' }).click();
      const toggle = pane(page, 'Stats').locator('button.toggle');
      await toggle.click();
      assert.equal(await toggle.textContent(), 'Buffs excluded');
      assert.equal(await overview.isVisible(), false);
      await page.getByRole('tab', { name: 'Overview' }).click();
      assert.equal(await overview.evaluate((el) => el.scrollTop), 120);
      await page.getByRole('tab', { name: 'Stats' }).click();
      assert.equal(await toggle.textContent(), 'Buffs excluded', 'the switch kept its state');
      await page.close();
    },
  },
  {
    name: 'the Stats "Buffs included" switch sends no command',
    async run({ context, program }) {
      const { page, commands } = await open_planner(context, program);
      await settled(page, commands);
      await page.getByRole('tab', { name: 'Stats' }).click();
      const stats = pane(page, 'Stats');
      const toggle = stats.locator('button.toggle');
      assert.equal(await toggle.textContent(), '✓ Buffs included');
      const before = commands.sent.length;
      await toggle.click();
      assert.equal(await toggle.textContent(), 'Buffs excluded');
      const cells = await stats.locator('td.buffs').allTextContents();
      assert.ok(cells.length >= 18 && cells.every((t) => t === '—'), 'every buff cell shows —');
      await toggle.click();
      await sleep(RESOLVE_QUIET_MS + 300);
      assert.equal(commands.sent.length, before, 'no command was sent');
      await page.close();
    },
  },
  {
    name: 'a missing icon is hidden',
    async run({ context, program }) {
      const unknown = await fetch(`${program.origin}/icons/item_987654321.png`);
      assert.equal(unknown.status, 404, 'the host answers an unknown icon as missing');
      const { page, commands } = await open_planner(context, program, {
        before: (p) => p.route('**/brand/logo-sm.png', (route) => route.fulfill({ status: 404, body: '' })),
      });
      await settled(page, commands);
      const mark = page.locator('.header img.mark');
      await wait_for(async () => (await mark.evaluate((el) => getComputedStyle(el).display)) === 'none', { what: 'the broken mark to hide' });
      await page.close();
    },
  },
  {
    name: 'screenshots of the Overview and Stats tabs',
    async run({ context, program }) {
      mkdirSync(SCREENSHOTS, { recursive: true });
      const { page, commands } = await open_planner(context, program);
      await settled(page, commands);
      const codes = await class_codes(page);
      for (const code of [codes[2], codes[1], codes[13]]) await class_button(page, code).click();
      const races = await page.locator('.header .field select option').allTextContents();
      if (races.length > 1) await page.locator('.header .field select').selectOption({ label: races[1] });
      await sleep(RESOLVE_QUIET_MS + 50);
      await settled(page, commands);
      await page.screenshot({ path: join(SCREENSHOTS, 'overview.png') });
      await page.getByRole('tab', { name: 'Stats' }).click();
      await page.screenshot({ path: join(SCREENSHOTS, 'stats.png') });
      await page.setViewportSize({ width: 1280, height: 1700 });
      await page.screenshot({ path: join(SCREENSHOTS, 'stats-full.png') });
      await page.getByRole('tab', { name: 'Overview' }).click();
      await page.screenshot({ path: join(SCREENSHOTS, 'overview-full.png') });
      await page.close();
    },
  },
];
