import { expect, it } from 'vitest';
import { plain_path, same_path } from './paths';

// The same spellings as the back end's test of the folder it remembers.
it.each([
  ['/g/game2/', '/g/game2'],
  ['/g//game2', '/g/game2'],
  ['//g//game2//', '/g/game2'],
  ['/g/./game2', '/g/game2'],
  ['/g/x/../game2', '/g/game2'],
  ['/g/game2/.', '/g/game2'],
  ['/g/game2/x/..', '/g/game2'],
  ['/g/game2/x/../', '/g/game2'],
  ['/g/.game2/...', '/g/.game2/...'],
  ['/..', '/'],
  ['/g/../..', '/'],
  ['/', '/'],
  ['//', '//'],
  ['/./', '/'],
])('plain_path(%j) = %j', (typed, plain) => expect(plain_path(typed)).toBe(plain));

it('compares two spellings of one place', () => {
  expect(same_path('/g/game2/', '/g/game2')).toBe(true);
  expect(same_path('/g/x/../game2/Bob_LO1.ini', '/g//game2/Bob_LO1.ini')).toBe(true);
  expect(same_path('/g/game2', '/g/game3')).toBe(false);
  expect(same_path('/g/Game2', '/g/game2')).toBe(false);
});
