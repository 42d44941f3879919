// What the page benchmarks share: the repository's root, the large world they run on (written by
// `sample_wiki --profile large` when missing) and the median of their rounds.

import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..');

/** The large world's database at `path` (build/bench/large_wiki.db when none is given). */
export function large_world(path) {
  const wiki = resolve(path ?? join(ROOT, 'build', 'bench', 'large_wiki.db'));
  if (existsSync(wiki)) return wiki;
  const generator = join(ROOT, 'build', 'tools', 'sample_wiki', 'sample_wiki');
  console.log(`writing the large game data to ${wiki}`);
  execFileSync(generator, ['--profile', 'large', '--out', wiki], { stdio: 'inherit' });
  return wiki;
}

/** The middle of the figures (the upper of the two middle ones for an even count); NaN for none. */
export const median = (v) => (v.length ? [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)] : NaN);
