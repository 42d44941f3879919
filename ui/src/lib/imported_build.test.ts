import { describe, expect, it } from 'vitest';
import { default_build } from './domain';
import { fit_imported_build, imported_flash } from './imported_build';
import type { Aa, BuildInput } from './types';

const build = (patch: Partial<BuildInput>): BuildInput => ({ ...default_build(), ...patch });

const aa = (id: number, name: string, max_rank: number): Aa => ({
  id,
  name,
  category: 'GENERAL',
  class_abbr: null,
  max_rank,
  costs: [],
  cost_complete: true,
  required_level: null,
  description: '',
});
const AAS = [aa(7, 'Innate Strength', 3), aa(8, 'Retired Ability', 0)];

describe('an imported build file', () => {
  it('is left alone when the page could have made it', () => {
    const b = build({
      level: 60,
      classes: ['WAR', 'CLR', 'ENC'],
      equipment: { HEAD: 1, ANY2: 2 },
      pet_equipment: { PET_CHEST: 3 },
      equipment_tiers: { HEAD: 10, PET_CHEST: 2 },
      spell_tiers: { '1203': 10 },
      pet_summon_tier: 10,
      augments: { HEAD: { FOCUS: 4 } },
      aa_mnemonic_retention: 6,
      aa_ranks: { '7': 3, '99': 40 },
      aa_points_available: 9999,
    });
    expect(fit_imported_build(b, AAS)).toEqual({ build: b, notes: [] });
    expect(imported_flash([])).toBe('build imported');
  });

  it.each<[string, Partial<BuildInput>, Partial<BuildInput>, string]>([
    ['a level above the slider', { level: 999 }, { level: 60 }, 'level 999 set to 60'],
    ['a level of 0', { level: 0 }, { level: 1 }, 'level 0 set to 1'],
    ['four classes', { classes: ['WAR', 'CLR', 'ENC', 'MAG'] }, { classes: ['WAR', 'CLR', 'ENC'] }, 'classes kept: WAR CLR ENC'],
    ['a class twice', { classes: ['WAR', 'WAR'] }, { classes: ['WAR'] }, 'classes kept: WAR'],
    ['lower-case class codes', { classes: ['war', 'Clr', 'mag'] }, { classes: ['WAR', 'CLR', 'MAG'] }, ''],
    ['a class twice in two cases', { classes: ['enc', 'ENC', 'wiz'] }, { classes: ['ENC', 'WIZ'] }, 'classes kept: ENC WIZ'],
    ['a code that is no class', { classes: ['war', 'xyz'] }, { classes: ['WAR'] }, 'left out unknown classes "xyz"'],
    ['a code in blanks', { classes: [' war '] }, { classes: ['WAR'] }, ''],
    ['too much Mnemonic Retention', { aa_mnemonic_retention: 40 }, { aa_mnemonic_retention: 6 }, ''],
    ['an item tier past the cap', { equipment_tiers: { HEAD: 99, EAR1: 3 } }, { equipment_tiers: { HEAD: 10, EAR1: 3 } }, 'HEAD tier 99 set to 10'],
    ['a pet item tier past the cap', { equipment_tiers: { PET_HEAD: 11 } }, { equipment_tiers: { PET_HEAD: 10 } }, 'PET_HEAD tier 11 set to 10'],
    ['a spell tier past the cap', { spell_tiers: { '1203': 4_000_000_000 } }, { spell_tiers: { '1203': 10 } }, 'spell 1203 tier 4000000000 set to 10'],
    ['a pet summon tier past the cap', { pet_summon_tier: 12 }, { pet_summon_tier: 10 }, 'pet summon tier 12 set to 10'],
    ['an AA rank past its max rank', { aa_ranks: { '7': 500, '99': 500 } }, { aa_ranks: { '7': 3, '99': 500 } }, 'Innate Strength rank 500 set to 3'],
    ['a rank of an AA that has none', { aa_ranks: { '8': 2 } }, { aa_ranks: {} }, 'Retired Ability rank 2 set to 0'],
    ['more AA points than the field takes', { aa_points_available: 4_000_000_000 }, { aa_points_available: 9999 }, 'AA points set to 9999'],
    [
      'keys that are no slot',
      {
        equipment: { HEAD: 1, NOSLOT: 2, PET_HEAD: 3 },
        pet_equipment: { PET_HEAD: 4, HEAD: 5, PET_NOSLOT: 6 },
        equipment_tiers: { HEAD: 1, PET_HEAD: 2, NOSLOT: 3 },
        augments: { NOSLOT: { WORN: 7 }, PET_HEAD: { FOCUS: 8 } },
      },
      {
        equipment: { HEAD: 1 },
        pet_equipment: { PET_HEAD: 4 },
        equipment_tiers: { HEAD: 1, PET_HEAD: 2 },
        augments: { PET_HEAD: { FOCUS: 8 } },
      },
      'left out unknown slots NOSLOT, PET_HEAD, HEAD, PET_NOSLOT',
    ],
  ])('%s is brought into range', (_name, given, want, note) => {
    const { build: fitted, notes } = fit_imported_build(build(given), AAS);
    expect(fitted).toEqual(build(want));
    expect(notes).toEqual(note ? [note] : []);
  });

  it('names every change in the flash', () => {
    const { notes } = fit_imported_build(
      build({ level: 999, classes: ['war', 'A', 'clr', 'pal', 'rng'], equipment: { NOSLOT: 1 }, equipment_tiers: { HEAD: 99 }, aa_ranks: { '7': 500 } }),
      AAS,
    );
    expect(imported_flash(notes)).toBe(
      'build imported — level 999 set to 60 · left out unknown classes "A" · classes kept: WAR CLR PAL · left out unknown slots NOSLOT · ' +
        'HEAD tier 99 set to 10 · Innate Strength rank 500 set to 3',
    );
  });
});
