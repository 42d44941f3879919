import { expect, it } from 'vitest';
import { canonical_classes, class_button_disabled, loaded_flash, toggle_class, unlocked_classes } from './classes';

it.each([
  [[], 'WAR', ['WAR']],
  [['WAR'], 'CLR', ['WAR', 'CLR']],
  [['WAR', 'CLR', 'WIZ'], 'ENC', ['WAR', 'CLR', 'WIZ']],
  [['WAR', 'CLR', 'WIZ'], 'CLR', ['WAR', 'WIZ']],
  [['WAR'], 'WAR', []],
])('toggle_class(%j, %s) = %j', (picked, code, want) => expect(toggle_class(picked, code)).toEqual(want));

it('disables only unpicked buttons once three are picked', () => {
  const three = ['WAR', 'CLR', 'WIZ'];
  expect(class_button_disabled(three, 'ENC')).toBe(true);
  expect(class_button_disabled(three, 'CLR')).toBe(false);
  expect(class_button_disabled(['WAR', 'CLR'], 'ENC')).toBe(false);
});

it.each<[string[], string[], string[]]>([
  [['war', 'clr', 'mag'], ['WAR', 'CLR', 'MAG'], []],
  [['Enc', 'WIZ'], ['ENC', 'WIZ'], []],
  [['war', 'WAR', 'clr'], ['WAR', 'CLR'], []],
  [[' war ', '\tClr\n'], ['WAR', 'CLR'], []],
  [['war', 'xyz'], ['WAR'], ['xyz']],
  [['xyz', ' XYZ ', 'xyz', 'war'], ['WAR'], ['xyz', 'XYZ']],
  [['', 'wa r', 'WARR', 'dök'], [], ['', 'wa r', 'WARR', 'dök']],
  [['ber', 'ＷＡＲ'], ['BER'], ['ＷＡＲ']],
  [[], [], []],
])('canonical_classes(%j) keeps %j and leaves out %j', (codes, classes, left_out) =>
  expect(canonical_classes(codes)).toEqual({ classes, left_out }),
);

it('names the codes left out when a saved build is opened', () => {
  expect(loaded_flash([])).toBe('loaded');
  expect(loaded_flash(['xyz', ''])).toBe('loaded — left out unknown classes "xyz", ""');
});

it.each<[string[], string[], string[]]>([
  // ENC/WIZ/MAG below the third class's level: the answer names MAG as locked.
  [['ENC', 'WIZ', 'MAG'], ['MAG'], ['ENC', 'WIZ']],
  [['ENC', 'WIZ', 'MAG'], ['WIZ', 'MAG'], ['ENC']],
  [['ENC', 'WIZ', 'MAG'], [], ['ENC', 'WIZ', 'MAG']],
  // The engine names its classes in capitals, whatever case the build wrote them in.
  [['enc', 'Mag'], ['MAG'], ['ENC']],
  [['WAR'], ['WAR'], []],
])('unlocked_classes(%j) without the locked %j = %j', (classes, locked, want) =>
  expect(unlocked_classes(classes, locked)).toEqual(want),
);
