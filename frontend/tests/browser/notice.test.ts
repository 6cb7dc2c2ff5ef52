// A stored register that cannot be read, in a real browser: the page says where its copy is kept
// in a warning that outlasts the passing toasts and goes only when it is dismissed.
import { mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, test } from 'vitest';
import { useChromium } from './harness';

const KEPT = 'The stored register could not be read; a copy was kept in cheque_desktop_records_backup.';
const SHOTS = join(tmpdir(), 'vantrel-notice-shots');
const chromium = useChromium();

test('the notice is a warning that stays past a later toast until Dismiss, and does not come back', async () => {
  mkdirSync(SHOTS, { recursive: true });
  const context = await chromium.browser.newContext({ viewport: { width: 1280, height: 860 } });
  try {
    // Damaged once, before the first start only: the page stores a readable register after it.
    await context.addInitScript(() => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('cheque_desktop_records', '[{"id":"rec-1","payee":"Torn');
    });
    const page = await context.newPage();
    await page.goto(chromium.url + '/');
    const notice = page.locator('[data-toasts] [role=alert]');
    await expect.poll(() => notice.innerText()).toBe(KEPT);
    expect(await notice.locator('svg.lucide-triangle-alert').count()).toBe(1);

    // A passing toast beside it: it comes and goes, the notice stays and looks otherwise.
    await page.locator('#payee').fill('Ceylon Electricity Board');
    await page.locator('#amount').fill('1500');
    await page.getByRole('button', { name: 'Save Cheque to Register' }).click();
    const toast = page.getByRole('status').filter({ hasText: 'Cheque for "Ceylon Electricity Board" saved to Register!' });
    await toast.waitFor();
    const border = (l: typeof notice) => l.evaluate((e) => getComputedStyle(e).borderTopColor);
    expect(await border(notice)).not.toBe(await border(toast));
    await page.screenshot({ path: join(SHOTS, 'notice-and-toast.png') });
    await toast.waitFor({ state: 'detached' });
    expect(await notice.innerText()).toBe(KEPT);

    await notice.getByRole('button', { name: 'Dismiss' }).click();
    await notice.waitFor({ state: 'detached' });
    await page.reload();
    await page.locator('#payee').waitFor();
    expect(await page.locator('[data-toasts] [role=alert]').count()).toBe(0);
  } finally {
    await context.close();
  }
});
