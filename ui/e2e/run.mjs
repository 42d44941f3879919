// Runs the end-to-end scenarios: one browser host on the sample world for most of them (each
// scenario opens its own page), extra hosts where a scenario needs other game data.
//   npm run e2e            all scenarios
//   npm run e2e -- about   only scenarios whose name contains "about"

import { launch_browser, missing_prerequisites, remove_temp_dirs, start_program } from './harness.mjs';
import { scenarios as shell_scenarios } from './scenarios.mjs';
import { editor_scenarios } from './editor_scenarios.mjs';
import { store_scenarios } from './store_scenarios.mjs';
import { clientfiles_scenarios } from './clientfiles_scenarios.mjs';
import { page_scenarios } from './page_scenarios.mjs';
import { optimizer_scenarios } from './optimizer_scenarios.mjs';
import { reference_scenarios } from './reference_scenarios.mjs';
import { loot_filter_scenarios } from './loot_filter_scenarios.mjs';
import { spell_manager_scenarios } from './spell_manager_scenarios.mjs';
import { newcomer_scenarios } from './newcomer_scenarios.mjs';
import { header_scenarios } from './header_scenarios.mjs';
import { message_scenarios } from './message_scenarios.mjs';
import { focus_scenarios } from './focus_scenarios.mjs';
import { fields_scenarios } from './fields_scenarios.mjs';
import { windowed_list_scenarios } from './windowed_list_scenarios.mjs';
import { keys_scenarios } from './keys_scenarios.mjs';

const scenarios = [
  ...shell_scenarios,
  ...editor_scenarios,
  ...store_scenarios,
  ...clientfiles_scenarios,
  ...page_scenarios,
  ...optimizer_scenarios,
  ...reference_scenarios,
  ...loot_filter_scenarios,
  ...spell_manager_scenarios,
  ...newcomer_scenarios,
  ...header_scenarios,
  ...message_scenarios,
  ...focus_scenarios,
  ...fields_scenarios,
  ...windowed_list_scenarios,
  ...keys_scenarios,
];

const SCENARIO_TIMEOUT_MS = 60000;
const filter = process.argv[2]?.toLowerCase();
const chosen = scenarios.filter((s) => !filter || s.name.toLowerCase().includes(filter));

function with_timeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => (timer = setTimeout(() => reject(new Error(`${what} took longer than ${ms} ms`)), ms))),
  ]).finally(() => clearTimeout(timer));
}

async function main() {
  const missing = missing_prerequisites();
  if (missing.length) {
    for (const m of missing) console.error(`e2e cannot run: ${m}`);
    console.log(`0 passed, ${chosen.length} failed (not run)`);
    return 1;
  }
  let passed = 0;
  let failed = 0;
  const context = await launch_browser();
  let program;
  try {
    program = await start_program();
    for (const scenario of chosen) {
      const started = Date.now();
      try {
        await with_timeout(scenario.run({ context, program }), SCENARIO_TIMEOUT_MS, scenario.name);
        passed++;
        console.log(`  ok   ${scenario.name} (${Date.now() - started} ms)`);
      } catch (e) {
        failed++;
        console.log(`  FAIL ${scenario.name}\n       ${String(e?.stack ?? e).split('\n').slice(0, 6).join('\n       ')}`);
        for (const page of context.pages()) await page.close().catch(() => {});
      }
    }
  } catch (e) {
    console.error(`e2e could not start the planner: ${e.message}`);
    failed = chosen.length - passed;
  } finally {
    await context.close().catch(() => {});
    await program?.stop();
    remove_temp_dirs();
  }
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0 && passed > 0 ? 0 : 1;
}

process.exit(await main());
