// The focus keeper's cost when a whole list goes in one change: a list of 500 to 5,000 rows, each
// with its × button, is emptied row by row in one task, once with the first row's × focused (the
// keeper then looks for where that × was among every record of the change) and once with the
// focus on a control that stays (the keeper has nothing to look for). Each time runs from the
// first removal to the end of the task that follows the keeper's answer, measured inside the page;
// the medians of a few rounds are printed side by side with their ratio, which stays near 1 for a
// keeper linear in the change's records.
//   node bench/page_focus/focus_removal.mjs [rounds]
// The program is build/vaz-planner (VAZ_PLANNER overrides), on the sample world.

import { launch_browser, open_planner, remove_temp_dirs, settled, start_program } from '../../ui/e2e/harness.mjs';
import { median } from '../page_world.mjs';

const ROWS = [500, 2000, 5000];

// Builds the list in the open pane, focuses a control, empties the list and answers the time taken.
const emptied = (page, rows, focus_first) =>
  page.evaluate(
    async ({ rows, focus_first }) => {
      const pane = document.querySelector('.pane:not([hidden])');
      const list = document.createElement('div');
      for (let i = 0; i < rows; i++) {
        const row = document.createElement('div');
        row.innerHTML = `<span>row ${i}</span><button type="button">×</button>`;
        list.append(row);
      }
      const stays = document.createElement('button');
      stays.textContent = 'stays';
      list.append(stays);
      pane.prepend(list);
      (focus_first ? list.querySelector('button') : stays).focus();
      await new Promise(requestAnimationFrame);
      const start = performance.now();
      for (const row of [...list.querySelectorAll('div')]) row.remove();
      await new Promise((done) => setTimeout(done, 0));
      const took = performance.now() - start;
      const landed = document.activeElement === stays;
      list.remove();
      if (!landed) throw new Error('the focus did not go to the control that stays');
      return took;
    },
    { rows, focus_first },
  );

async function main() {
  const rounds = Number(process.argv[2] ?? 5);
  const context = await launch_browser();
  const program = await start_program();
  try {
    const { page, commands } = await open_planner(context, program);
    await settled(page, commands);
    console.log('focus keeper: a list emptied in one change, first row\'s × focused beside the focus on a control that stays');
    for (const rows of ROWS) {
      const focused = [];
      const elsewhere = [];
      for (let i = 0; i < rounds; i++) {
        focused.push(await emptied(page, rows, true));
        elsewhere.push(await emptied(page, rows, false));
      }
      const [a, b] = [median(focused), median(elsewhere)];
      console.log(`  ${String(rows).padStart(5)} rows: ${a.toFixed(1)} ms focused, ${b.toFixed(1)} ms elsewhere, ratio ${(a / b).toFixed(2)}`);
    }
  } finally {
    await program.stop();
    await context.close();
    remove_temp_dirs();
  }
}

await main();
