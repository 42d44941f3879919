import { readFileSync } from 'node:fs';
import { svelte } from '@sveltejs/vite-plugin-svelte';
import { defineConfig } from 'vitest/config';

// The program's title is set once, in the top-level CMakeLists.txt; the page takes it from there at
// build time (PRODUCT_TITLE in code, %PRODUCT_TITLE% in index.html).
function product_title(): string {
  const cmake = readFileSync(new URL('../CMakeLists.txt', import.meta.url), 'utf8');
  const title = /^set\(VAZ_PRODUCT_TITLE "([^"]+)"\)$/m.exec(cmake)?.[1];
  if (!title) throw new Error('CMakeLists.txt sets no VAZ_PRODUCT_TITLE');
  return title;
}
const title = product_title();

// The program embeds exactly index.html, one script and one style sheet, so the build makes one
// chunk and one CSS file with content-hashed names under /assets/.
export default defineConfig({
  plugins: [
    svelte(),
    { name: 'product-title', transformIndexHtml: (html: string) => html.replaceAll('%PRODUCT_TITLE%', title) },
  ],
  define: { __PRODUCT_TITLE__: JSON.stringify(title) },
  base: '/',
  publicDir: false,
  // Rune modules must run their client form under test, or effects never fire.
  resolve: process.env.VITEST ? { conditions: ['browser'] } : undefined,
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
    rollupOptions: {
      output: {
        entryFileNames: 'assets/[name]-[hash].js',
        chunkFileNames: 'assets/[name]-[hash].js',
        assetFileNames: 'assets/[name]-[hash][extname]',
        inlineDynamicImports: true,
      },
    },
  },
  test: {
    include: ['src/**/*.test.ts'],
    environment: './test/client-environment.ts',
  },
});
