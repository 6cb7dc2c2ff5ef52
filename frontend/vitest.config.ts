import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

process.env.TZ = 'Asia/Colombo';

export default defineConfig({
  plugins: [react()],
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['./src/test-setup.ts'],
    restoreMocks: true,
    // A test ends when what it awaits has happened. These limits only end a test that hangs: a
    // busy machine draws and queries several times slower, so they sit far above any honest run.
    testTimeout: 300_000,
    hookTimeout: 300_000,
  },
});
