// Page modules run in the browser, so their tests load the client form of Svelte's runtime and
// compile rune modules for the client (the server form turns effects into no-ops). No DOM is
// needed by the tested modules.
import type { Environment } from 'vitest/environments';

export default {
  name: 'svelte-client',
  viteEnvironment: 'client',
  setup() {
    return { teardown() {} };
  },
} satisfies Environment;
