import { svelte } from '@sveltejs/vite-plugin-svelte';
import { defineConfig } from 'vitest/config';

// The program embeds exactly index.html, one script and one style sheet, so the build makes one
// chunk and one CSS file with content-hashed names under /assets/.
export default defineConfig({
  plugins: [svelte()],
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
