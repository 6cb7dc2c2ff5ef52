import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { DIST_DIR } from './harness';

export default function setup() {
  if (!existsSync(join(DIST_DIR, 'index.html'))) {
    throw new Error(`no built page in ${DIST_DIR}: run "npm run build" first`);
  }
}
