import { expect, test } from 'vitest';
import { preparePdfLayer } from './prepare';

// The page ignores a failed preparation, so only this test would see its sample cheque refused.
test('the sample cheque composes', async () => {
  await expect(preparePdfLayer()).resolves.toBeUndefined();
});
