// Paths as the back end keeps them. A folder is remembered in its plain form (no "." or ".."
// segments, no doubled or trailing "/"), and the listings of the game's files are made from it, so
// the page compares a path the user typed with a path it was answered in that form too.

/**
 * The plain form of an absolute path, as the back end's rule makes it from the spelling alone:
 * doubled "/" made one, "." segments dropped, each ".." taking the segment before it (a ".." at
 * the root stays at the root), and no "/" at the end; the root written as slashes alone stays as
 * written. Where a ".." follows a link the back end takes the folder's real path instead, which
 * only the file system knows. A relative path, which the page never sends, is returned as given.
 */
export function plain_path(path: string): string {
  // The root spelled with slashes alone is kept as spelled.
  if (!path.startsWith('/') || /^\/+$/.test(path)) return path;
  const kept: string[] = [];
  for (const segment of path.split('/')) {
    if (segment === '' || segment === '.') continue;
    if (segment === '..') kept.pop();
    else kept.push(segment);
  }
  return `/${kept.join('/')}`;
}

/** Whether two absolute paths name one place as the back end keeps it. */
export const same_path = (a: string, b: string): boolean => plain_path(a) === plain_path(b);

/** The last segment of a path, in either separator: the file's name as a message says it. */
export const file_name_of = (path: string): string => path.split(/[\\/]/).pop() ?? path;
