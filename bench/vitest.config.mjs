// The page-side benchmarks run through Vitest (TypeScript as the page has it), with this config
// only: the test configs never see bench/. Bare imports resolve from the page's own packages.
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const frontend = resolve(here, '../frontend');
const fromFrontend = createRequire(join(frontend, 'package.json'));

export default {
  root: frontend,
  resolve: { alias: { 'pdf-lib': fromFrontend.resolve('pdf-lib') } },
  test: {
    dir: here,
    include: ['**/*.run.ts'],
    environment: 'node',
    globals: true,
    fileParallelism: false,
    testTimeout: 15 * 60_000,
    hookTimeout: 120_000,
    env: { TZ: 'Asia/Colombo' },
  },
};
