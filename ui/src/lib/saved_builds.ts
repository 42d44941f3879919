// The header's saved-builds controls: how a saved build is labelled in the dropdown, how long
// Delete waits for its second press, and deleting the selected build.

import type { BuildSummary } from './types';

export const NO_SELECTION_LABEL = '— saved builds —';
/** Delete waits this long for its second press. */
export const CONFIRM_MS = 3000;

/** For example "Tank — L60 WAR/CLR"; a build stored without a level shows "L?". */
export function build_label(b: BuildSummary): string {
  return `${b.name} — L${b.level ?? '?'} ${b.classes.join('/')}`;
}

export interface DeleteDeps {
  selected: () => number | null;
  delete_build: (id: number) => Promise<null>;
  clear_selection: () => void;
  refresh_list: () => Promise<void>;
  flash: (text: string) => void;
  fail: (e: unknown) => void;
}

/** Deletes the selected build; the build being edited stays in the page. */
export async function delete_selected(deps: DeleteDeps): Promise<void> {
  const id = deps.selected();
  if (id === null) return;
  try {
    await deps.delete_build(id);
  } catch (e) {
    deps.fail(e);
    return;
  }
  deps.clear_selection();
  await deps.refresh_list();
  deps.flash('deleted');
}
