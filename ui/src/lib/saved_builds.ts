// The header's saved-builds controls: how a saved build is labelled in the dropdown, the
// two-click arming of destructive buttons, and deleting the selected build.

import type { BuildSummary } from './types';

export const NO_SELECTION_LABEL = '— saved builds —';
export const CONFIRM_MS = 3000;

/** For example "Tank — L60 WAR/CLR"; a build stored without a level shows "L?". */
export function build_label(b: BuildSummary): string {
  return `${b.name} — L${b.level ?? '?'} ${b.classes.join('/')}`;
}

/**
 * A destructive button acts only on a second press within `ms` of the first; the first press only
 * arms it, and an armed button disarms by itself when the time runs out.
 */
export class ConfirmArm {
  #timer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly set_armed: (armed: boolean) => void,
    private readonly ms = CONFIRM_MS,
  ) {}

  /** True when this press should carry out the action. */
  press(): boolean {
    if (this.#timer !== null) {
      this.disarm();
      return true;
    }
    this.set_armed(true);
    this.#timer = setTimeout(() => this.disarm(), this.ms);
    return false;
  }

  disarm(): void {
    if (this.#timer !== null) clearTimeout(this.#timer);
    this.#timer = null;
    this.set_armed(false);
  }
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
