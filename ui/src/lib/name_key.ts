// The name key that item and spell names are matched by across the game data, the client's files
// and the catalog of known items: the back end's rule, which the page's comparisons must agree with.

const WHITESPACE = /\p{White_Space}+/u;

/** Backticks become apostrophes, whitespace runs one blank with none at the ends, full lower case. */
export const normalize_name_key = (name: string) =>
  name
    .replaceAll('`', "'")
    .split(WHITESPACE)
    .filter((piece) => piece !== '')
    .join(' ')
    .toLowerCase();
