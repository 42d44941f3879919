import { expect, it } from 'vitest';
import { normalize_name_key } from './name_key';

it('turns backticks into apostrophes, folds every kind of whitespace to one blank and lower-cases fully', () => {
  expect(normalize_name_key('  Ssorath`s   `Fang`\t')).toBe("ssorath's 'fang'");
  // no-break space, ideographic space and next-line are whitespace; a zero-width no-break space is not
  expect(normalize_name_key('A\u00a0B\u3000C\u0085D\ufeffE')).toBe('a b c d\ufeffe');
  // full Unicode lower-casing: the final sigma, and a capital that lower-cases to two code points
  expect(normalize_name_key('ΟΔΟΣ İ')).toBe('οδος i\u0307');
  expect(normalize_name_key(' \n ')).toBe('');
});
