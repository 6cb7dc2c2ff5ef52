// Under an open dialog the workspace is left out of the drawing beneath the inside of the dialog's
// panel. Nothing of that may show: the window must show the same picture as with the whole
// workspace drawn, for each dialog, at the main window's smallest and default sizes and after the
// window changes size; the hole must follow the panel and go when the dialog closes.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { useChromium } from './harness';

const chromium = useChromium();

// A due cheque (the banner shows) and a printed one, so the calendar holds badges.
function storedRecords(): string {
  const d = new Date();
  const two = (n: number) => String(n).padStart(2, '0');
  const today = `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
  const record = (id: string, status: string) => ({
    id, chequeNumber: '100001', bankId: 'sri-lanka-cts-standard', bankName: 'Bank of Ceylon', chequeType: 'account_payee',
    date: today, payee: `Payee ${id}`, amount: 1500, amountInWords: '', status, createdAt: '2026-01-01T00:00:00.000Z',
  });
  return JSON.stringify([record('rec-1', 'saved'), record('rec-2', 'printed')]);
}

const DIALOGS = [
  { opener: 'Open Cheque Register & View Saved Cheques', name: 'Cheque Register & Saved Cheques' },
  { opener: 'Open Cheque Calendar View', name: 'Cheque Calendar' },
  { opener: 'Cheque Book Templates & Custom Sizes', name: 'Cheque Dimensions & Alignment' },
];

/**
 * Whether the workspace's clip leaves out a hole that lies inside the open panel, drawn in by its
 * corner radius, and fills it to within a pixel; false while the clip is missing or stale.
 */
function holeFitsPanel(): boolean {
  const panel = document.querySelector('[data-dialog-frame=dialog] > [role=dialog]');
  const workspace = document.querySelector<HTMLElement>('[data-workspace]');
  if (!panel || !workspace) return false;
  // The window's outline, then the hole's: its corners are the last five points.
  const points = workspace.style.clipPath.replace(/^polygon\(|\)$/g, '').split(',').slice(-5).map((p) => p.trim().split(' ').map(parseFloat));
  if (points.length !== 5) return false;
  const at = workspace.getBoundingClientRect();
  const [[left, top], , [right, bottom]] = points.map(([x, y]) => [x + at.left, y + at.top]);
  const p = panel.getBoundingClientRect();
  const r = parseFloat(getComputedStyle(panel).borderTopLeftRadius);
  const inside = left >= p.left + r && top >= p.top + r && right <= p.right - r && bottom <= p.bottom - r;
  const fills = left - (p.left + r) < 1 && top - (p.top + r) < 1 && p.right - r - right < 1 && p.bottom - r - bottom < 1;
  return inside && fills;
}

/**
 * The largest difference of one colour channel between the window's picture with the workspace
 * clipped as it is and with the clip taken off. Drawn as a clipped group, the workspace's text
 * edges may be smoothed apart by a few levels; anything of the workspace left out where it shows
 * (its texts, the cheque's white leaf under 80 % black: 40 levels and more) differs by far more.
 */
async function largestDifference(page: Page): Promise<number> {
  const clipped = await page.screenshot({ animations: 'disabled' });
  const style = await page.addStyleTag({ content: '[data-workspace] { clip-path: none !important }' });
  const whole = await page.screenshot({ animations: 'disabled' });
  await style.evaluate((e) => (e as Element).remove());
  return page.evaluate(async (pictures) => {
    const [a, b] = await Promise.all(
      pictures.map(async (base64) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d')!;
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      }),
    );
    let largest = a.length === b.length ? 0 : 255;
    for (let i = 0; i < a.length && largest < 255; i++) largest = Math.max(largest, Math.abs(a[i] - b[i]));
    return largest;
  }, [clipped.toString('base64'), whole.toString('base64')]);
}

describe.each(DIALOGS)('under $name', ({ opener, name }) => {
  test('the window shows the same picture with the workspace beneath the panel left out', async () => {
    const context = await chromium.browser.newContext({ viewport: { width: 1024, height: 680 } });
    try {
      await context.addInitScript((value) => localStorage.setItem('cheque_desktop_records', value), storedRecords());
      const page = await context.newPage();
      await page.goto(chromium.url + '/');
      await page.getByRole('region', { name: 'Cheque preview' }).waitFor();
      await page.evaluate(() => Promise.all([...document.images].map((img) => img.decode().catch(() => undefined))));
      await page.locator(`button[title="${opener}"]`).click();
      await page.getByRole('dialog', { name }).waitFor();

      for (const size of [{ width: 1024, height: 680 }, { width: 1280, height: 860 }, { width: 900, height: 640 }]) {
        await page.setViewportSize(size);
        await page.waitForFunction(holeFitsPanel);
        expect(await largestDifference(page), `the picture at ${size.width} x ${size.height}`).toBeLessThanOrEqual(16);
      }

      await page.getByRole('dialog', { name }).getByRole('button', { name: 'Close' }).first().click();
      await page.getByRole('dialog', { name }).waitFor({ state: 'detached' });
      expect(await page.locator('[data-workspace]').evaluate((e) => (e as HTMLElement).style.clipPath)).toBe('');
    } finally {
      await context.close();
    }
  });
});
