import { describe, expect, it } from 'vitest';
import { set_aside_note } from './set_aside';

describe('set_aside_note', () => {
  it('names each version set aside by its file name, and says nothing for none', () => {
    expect(set_aside_note(undefined)).toBe('');
    expect(set_aside_note([])).toBe('');
    expect(set_aside_note(['/g/Bob_LO1.ini.set-aside-20260101-101010', 'C:\\g\\Bob_LO1.ini.bak.set-aside-20260101-101010'])).toBe(
      ' · an earlier version an interrupted write had left was kept beside the file as Bob_LO1.ini.set-aside-20260101-101010, Bob_LO1.ini.bak.set-aside-20260101-101010',
    );
  });
});
