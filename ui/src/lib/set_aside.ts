// What a write of a game file says about the versions of the file it set aside: a version an
// earlier, interrupted write had taken out of the file's place, which the write kept beside the
// file rather than removed.

import { file_name_of } from './paths';

/** The words a write's message ends with for the versions it set aside; none for none. */
export function set_aside_note(set_aside: readonly string[] | undefined): string {
  if (!set_aside || set_aside.length === 0) return '';
  const names = set_aside.map(file_name_of).join(', ');
  return ` · an earlier version an interrupted write had left was kept beside the file as ${names}`;
}
