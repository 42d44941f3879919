// The auto-gear bars of the Equipment and Pet tabs: which caption each button shows, when a click
// must be confirmed by a second one, and the line that sums up a finished run. The bar itself
// only shows this state and forwards clicks.

import { PET_PREFIX } from './domain';
import { SecondPress } from './second_press.svelte';
import type { BuildInput } from './types';

export type GearProfile = 'OPTIMAL' | 'MINMAX';
export type GearSide = 'equipment' | 'pet';

export const GEAR_PROFILES: readonly GearProfile[] = ['OPTIMAL', 'MINMAX'];
/** A press that would replace gear waits this long for its second press. */
export const ARM_MS = 3500;

const PROFILE_NAMES: Record<GearProfile, string> = { OPTIMAL: 'Optimal', MINMAX: 'Min-Max' };
const CAPTIONS: Record<GearProfile, string> = { OPTIMAL: '🛡 Optimal (survival)', MINMAX: '⚔ Min-Max (damage)' };
const CONFIRM: Record<GearSide, string> = { equipment: 'replace all gear?', pet: 'replace pet gear?' };

export const BAR_LABELS: Record<GearSide, string> = { equipment: 'Auto-gear:', pet: 'Suggest gear:' };
export const EQUIPMENT_HINT = 'replaces worn gear (keeps pet, spells, buffs); tiers stay 0 — set them yourself';
export const BUTTON_TITLES: Record<GearSide, Record<GearProfile, string>> = {
  equipment: {
    OPTIMAL: 'Best gear + Exaltations for survival and longevity — AC, HP, stamina, resists, and an even spread across all attributes',
    MINMAX: 'Max damage / max stats — weapon ratio, ATK, haste, and your offensive stats, with little regard for staying alive',
  },
  pet: {
    OPTIMAL: "fill the pet's active slots with the best survival gear (AC, HP, stamina, resists) its class can wear",
    MINMAX: "fill the pet's active slots for maximum offense (weapon ratio, ATK, haste, STR)",
  },
};

const player_slots = (build: BuildInput) => Object.keys(build.equipment).filter((k) => !k.startsWith(PET_PREFIX));

/** Whether a run would overwrite gear the user placed on that side. */
export function has_gear(side: GearSide, build: BuildInput): boolean {
  return side === 'equipment' ? player_slots(build).length > 0 : Object.keys(build.pet_equipment).length > 0;
}

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

export function summary_text(side: GearSide, profile: GearProfile, answer: BuildInput): string {
  const name = PROFILE_NAMES[profile];
  if (side === 'pet') return `${name}: ${plural(Object.keys(answer.pet_equipment).length, 'pet slot')} geared`;
  const sockets = Object.values(answer.augments).reduce((n, bySocket) => n + Object.keys(bySocket).length, 0);
  const exaltations = sockets > 0 ? `, ${plural(sockets, 'Exaltation')} socketed` : '';
  return `${name}: ${player_slots(answer).length} slots geared${exaltations}`;
}

// What a run puts in place on its side, as one text.
const gear_of = (side: GearSide, build: BuildInput): string =>
  JSON.stringify(side === 'pet' ? build.pet_equipment : [build.equipment, build.augments]);

export interface AutoGearDeps {
  /** A plain copy of the store's build. */
  build: () => BuildInput;
  run: (build: BuildInput, profile: GearProfile) => Promise<BuildInput>;
  /** The store takes the answer and the tab closes what showed the old gear. */
  done: (answer: BuildInput) => void;
  fail: (error: unknown) => void;
}

export class AutoGear {
  busy = $state<GearProfile | null>(null);
  summary = $state<string | null>(null);
  /** The profile whose run waits for its second press; its buttons take `confirm.control`. */
  readonly confirm = new SecondPress<GearProfile>({ ms: ARM_MS });
  /** The gear the summed-up run put in place. */
  #geared: string | null = null;

  constructor(
    readonly side: GearSide,
    private readonly deps: AutoGearDeps,
  ) {}

  get armed(): GearProfile | null {
    return this.confirm.armed;
  }

  caption(profile: GearProfile): string {
    if (this.busy === profile) return 'optimizing…';
    if (this.armed === profile) return CONFIRM[this.side];
    return CAPTIONS[profile];
  }

  /** Equipment buttons also wait for a class, since without one only ALL items could be proposed. */
  disabled(build: BuildInput): boolean {
    return this.busy !== null || (this.side === 'equipment' && build.classes.length === 0);
  }

  click(profile: GearProfile): void {
    const build = this.deps.build();
    if (has_gear(this.side, build) && !this.confirm.press(profile)) return;
    this.confirm.disarm();
    void this.#run(profile, build);
  }

  /**
   * The summary while `build` still wears the gear of its run: other gear (rolled, loaded, a new
   * build, an edit) is not what it sums up.
   */
  summary_of(build: BuildInput): string | null {
    return this.summary !== null && gear_of(this.side, build) === this.#geared ? this.summary : null;
  }

  /** When the bar goes away its timer must not fire into it. */
  dispose(): void {
    this.confirm.disarm();
  }

  async #run(profile: GearProfile, build: BuildInput): Promise<void> {
    this.busy = profile;
    this.summary = null;
    try {
      const answer = await this.deps.run(build, profile);
      this.deps.done(answer);
      this.#geared = gear_of(this.side, answer);
      this.summary = summary_text(this.side, profile, answer);
    } catch (e) {
      this.deps.fail(e);
    } finally {
      this.busy = null;
    }
  }
}
