import { describe, expect, it } from 'vitest';
import { path_refusal, RELATIVE_PATH } from './path_prompt';

describe('the path prompt', () => {
  it('takes only a full path, whatever follows the first slash', () => {
    const cases: [string, string | null][] = [
      ['/home/bob/game', null],
      ['//home/bob/../bob/game/', null],
      ['/', null],
      ['mygame', RELATIVE_PATH],
      ['./mygame', RELATIVE_PATH],
      ['../mygame/Bob_LO1.ini', RELATIVE_PATH],
      ['~/game', RELATIVE_PATH],
      ['C:\\Games\\VAZ', RELATIVE_PATH],
    ];
    for (const [path, refusal] of cases) expect(path_refusal(path), path).toBe(refusal);
    expect(RELATIVE_PATH).toContain('type the full path, starting with /');
  });
});
