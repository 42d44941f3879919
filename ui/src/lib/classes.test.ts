import { expect, it } from 'vitest';
import { canonical_classes, class_button_disabled, toggle_class } from './classes';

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

it.each([
  [['war', 'clr', 'mag'], ['WAR', 'CLR', 'MAG']],
  [['Enc', 'WIZ'], ['ENC', 'WIZ']],
  [['war', 'WAR', 'clr'], ['WAR', 'CLR']],
  [['dök'], ['DöK']],
  [[], []],
])('canonical_classes(%j) = %j', (codes, want) => expect(canonical_classes(codes)).toEqual(want));
