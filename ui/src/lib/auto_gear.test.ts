import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ARM_MS, AutoGear, has_gear, summary_text, type GearProfile, type GearSide } from './auto_gear.svelte';
import { default_build } from './domain';
import type { BuildInput } from './types';

function build_with(parts: Partial<BuildInput>): BuildInput {
  return { ...default_build(), classes: ['WAR'], ...parts };
}

const slots = (n: number, prefix = '') => Object.fromEntries(Array.from({ length: n }, (_, i) => [`${prefix}S${i}`, i + 1]));

describe('summary_text', () => {
  const cases: [GearSide, GearProfile, Partial<BuildInput>, string][] = [
    ['equipment', 'OPTIMAL', { equipment: slots(17), augments: { HEAD: { FOCUS: 5 } } }, 'Optimal: 17 slots geared, 1 Exaltation socketed'],
    ['equipment', 'OPTIMAL', { equipment: slots(17) }, 'Optimal: 17 slots geared'],
    // pet keys count for Exaltations but not for worn slots
    ['equipment', 'MINMAX', { equipment: { HEAD: 1, PET_HEAD: 2 }, augments: { HEAD: { FOCUS: 5, WORN: 6 }, PET_HEAD: { WORN: 7 } } }, 'Min-Max: 1 slots geared, 3 Exaltations socketed'],
    ['pet', 'MINMAX', { pet_equipment: { PET_HEAD: 1 } }, 'Min-Max: 1 pet slot geared'],
    ['pet', 'OPTIMAL', { pet_equipment: slots(3, 'PET_') }, 'Optimal: 3 pet slots geared'],
  ];
  it.each(cases)('%s %s', (side, profile, parts, text) => {
    expect(summary_text(side, profile, build_with(parts))).toBe(text);
  });
});

describe('has_gear', () => {
  it('counts only the side the bar replaces', () => {
    const pet_only = build_with({ equipment: { PET_HEAD: 3 }, pet_equipment: { PET_HEAD: 3 } });
    expect(has_gear('equipment', pet_only)).toBe(false);
    expect(has_gear('pet', pet_only)).toBe(true);
    expect(has_gear('pet', build_with({ equipment: { HEAD: 1 } }))).toBe(false);
  });
});

describe('AutoGear', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function bar(side: GearSide, build: BuildInput, run = vi.fn(async (b: BuildInput) => ({ ...b, equipment: { HEAD: 9 } }))) {
    const done = vi.fn();
    const fail = vi.fn();
    const gear = new AutoGear(side, { build: () => build, run, done, fail });
    return { gear, run, done, fail, cleanup: () => gear.dispose() };
  }

  it('asks for a second click of the same profile when gear would be replaced', async () => {
    const { gear, run, done, cleanup } = bar('equipment', build_with({ equipment: { HEAD: 1 } }));
    gear.click('OPTIMAL');
    expect(gear.caption('OPTIMAL')).toBe('replace all gear?');
    gear.click('MINMAX');
    expect(gear.armed).toBe('MINMAX');
    expect(gear.caption('OPTIMAL')).toBe('🛡 Optimal (survival)');
    expect(run).not.toHaveBeenCalled();
    gear.click('MINMAX');
    expect(run).toHaveBeenCalledWith(expect.anything(), 'MINMAX');
    expect(gear.caption('MINMAX')).toBe('optimizing…');
    expect(gear.disabled(build_with({}))).toBe(true);
    await vi.runAllTimersAsync();
    expect(done).toHaveBeenCalledWith(expect.objectContaining({ equipment: { HEAD: 9 } }));
    expect(gear.summary).toBe('Min-Max: 1 slots geared');
    expect(gear.busy).toBe(null);
    expect(gear.armed).toBe(null);
    cleanup();
  });

  it('disarms after its wait, so the next click arms again', async () => {
    const { gear, run, cleanup } = bar('pet', build_with({ pet_equipment: { PET_HEAD: 1 } }));
    gear.click('OPTIMAL');
    expect(gear.caption('OPTIMAL')).toBe('replace pet gear?');
    await vi.advanceTimersByTimeAsync(ARM_MS - 1);
    expect(gear.armed).toBe('OPTIMAL');
    await vi.advanceTimersByTimeAsync(1);
    expect(gear.caption('OPTIMAL')).toBe('🛡 Optimal (survival)');
    gear.click('OPTIMAL');
    expect(gear.armed).toBe('OPTIMAL');
    expect(run).not.toHaveBeenCalled();
    cleanup();
  });

  it('runs at once without gear, and a failure leaves the build and reports the error', async () => {
    const run = vi.fn(async () => Promise.reject('unknown optimize profile: x'));
    const { gear, done, fail, cleanup } = bar('equipment', build_with({ equipment: { PET_HEAD: 1 } }), run);
    gear.click('OPTIMAL');
    expect(run).toHaveBeenCalledTimes(1);
    await vi.runAllTimersAsync();
    expect(fail).toHaveBeenCalledWith('unknown optimize profile: x');
    expect(done).not.toHaveBeenCalled();
    expect(gear.summary).toBe(null);
    expect(gear.busy).toBe(null);
    cleanup();
  });

  it('sums up its run only while the build wears the gear the run put in place', async () => {
    const { gear, cleanup } = bar('equipment', build_with({}));
    gear.click('OPTIMAL');
    await vi.runAllTimersAsync();
    const worn = build_with({ equipment: { HEAD: 9 } });
    const cases: [string, BuildInput, string | null][] = [
      ['the run\'s build', worn, 'Optimal: 1 slots geared'],
      ['renamed, another level', { ...worn, name: 'Tank', level: 40 }, 'Optimal: 1 slots geared'],
      ['rolled or loaded with other gear', build_with({ equipment: { HEAD: 3, CHEST: 4 } }), null],
      ['a new build', default_build(), null],
      ['an Exaltation socketed since', { ...worn, augments: { HEAD: { FOCUS: 5 } } }, null],
    ];
    for (const [name, build, summary] of cases) expect(gear.summary_of(build), name).toBe(summary);
    cleanup();
  });

  it('keeps the Equipment buttons off without classes, the Pet buttons only while busy', () => {
    const classless = build_with({ classes: [] });
    const eq = bar('equipment', classless);
    const pet = bar('pet', classless);
    expect(eq.gear.disabled(classless)).toBe(true);
    expect(pet.gear.disabled(classless)).toBe(false);
    eq.cleanup();
    pet.cleanup();
  });
});
