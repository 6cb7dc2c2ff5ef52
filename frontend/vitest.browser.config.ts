import { defineConfig } from 'vitest/config';

// Tests in a real browser: Debian's chromium driven by playwright-core against the built page.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['tests/browser/**/*.test.ts'],
    globalSetup: ['./tests/browser/global-setup.ts'],
    // These bounds only stop a hung browser; every wait is for an event or a state of the page.
    testTimeout: 180_000,
    hookTimeout: 180_000,
    expect: { poll: { timeout: 120_000 } },
    fileParallelism: false,
  },
});
