// The workspace in a real browser at the main window's smallest and default
// sizes: the layout holds, dialogs are centred overlays above the page, and
// the template overlays lie above the settings. Screenshots are written to
// the temporary folder for a person to look at.
import { mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { useChromium } from './harness';

const SHOTS = join(tmpdir(), 'vantrel-workspace-shots');

const chromium = useChromium();

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
});

async function box(locator: Locator) {
  const b = await locator.boundingBox();
  if (!b) throw new Error('element is not laid out');
  return b;
}

/** The element drawn on top at the centre of `locator` belongs to it. */
async function isOnTop(page: Page, locator: Locator) {
  const b = await box(locator);
  const handle = await locator.elementHandle();
  return page.evaluate(
    ([x, y, el]) => {
      const top = document.elementFromPoint(x as number, y as number);
      return !!top && (el as Element).contains(top);
    },
    [b.x + b.width / 2, b.y + b.height / 2, handle] as const,
  );
}

async function expectCentred(locator: Locator, width: number, height: number) {
  const b = await box(locator);
  expect(Math.abs(b.x + b.width / 2 - width / 2)).toBeLessThan(2);
  expect(Math.abs(b.y + b.height / 2 - height / 2)).toBeLessThan(2);
  expect(b.y).toBeGreaterThanOrEqual(0);
  expect(b.y + b.height).toBeLessThanOrEqual(height);
}

describe.each([
  { width: 1024, height: 680 },
  { width: 1280, height: 860 },
])('at $width x $height', ({ width, height }) => {
  let page: Page;

  beforeAll(async () => {
    page = await chromium.browser.newPage({ viewport: { width, height } });
    await page.goto(chromium.url + '/');
    await page.getByRole('region', { name: 'Cheque preview' }).waitFor();
    await page.evaluate(() => Promise.all([...document.images].map((img) => img.decode().catch(() => undefined))));
  });
  afterAll(async () => {
    await page?.close();
  });

  test('editor and preview stand side by side and fill the window without scrolling the page', async () => {
    const editor = await box(page.getByRole('region', { name: 'Cheque editor' }));
    const preview = await box(page.getByRole('region', { name: 'Cheque preview' }));
    const header = await box(page.locator('header').first());

    expect(Math.round(editor.width / (editor.width + preview.width) * 12)).toBe(5);
    expect(editor.x + editor.width).toBeLessThanOrEqual(preview.x + 1);
    expect(editor.y).toBeCloseTo(header.y + header.height, 0);
    expect(preview.y + preview.height).toBeCloseTo(height, 0);
    expect(await page.evaluate(() => document.scrollingElement!.scrollHeight)).toBeLessThanOrEqual(height);

    const leafPicture = page.getByRole('region', { name: 'Cheque preview' }).locator('img').first();
    const leaf = await box(leafPicture);
    expect(leaf.width).toBeLessThanOrEqual(672);
    expect(leaf.width).toBeGreaterThan(300);
    // The preview bar with its print button stays in view under the leaf.
    const barButton = page.getByRole('region', { name: 'Cheque preview' }).getByRole('button', { name: 'Print Cheque' });
    const button = await box(barButton);
    expect(button.y).toBeGreaterThan(leaf.y + leaf.height);
    expect(button.y + button.height).toBeLessThanOrEqual(height);
    expect(await barButton.isDisabled()).toBe(true);

    await page.screenshot({ path: join(SHOTS, `workspace-${width}x${height}.png`) });
  });

  test('the header keeps every control on one line, with a due badge and a long template name', async () => {
    const due = await chromium.browser.newPage({ viewport: { width, height } });
    await due.addInitScript(() => {
      const d = new Date();
      const two = (n: number) => String(n).padStart(2, '0');
      const today = `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}`;
      localStorage.setItem('cheque_desktop_records', JSON.stringify([{
        id: 'rec-1', bankId: 'sri-lanka-cts-standard', bankName: 'Standard Sri Lanka CTS (180mm × 90mm)',
        chequeType: 'account_payee', date: today, payee: 'Ceylon Electricity Board', amount: 1500,
        amountInWords: '', status: 'saved', createdAt: '2026-01-01T00:00:00.000Z',
      }]));
    });
    await due.goto(chromium.url + '/');
    const header = due.locator('header');
    await header.getByText('1 Due').waitFor();
    // The template chooser gives way; no label may break onto a second line.
    const oneLine = (await box(header.getByRole('button', { name: 'Calendar', exact: true }))).height;
    for (const control of await header.locator('button, label').all()) {
      expect((await box(control)).height).toBeLessThan(oneLine + 8);
    }
    const bar = await box(header);
    expect(bar.x + bar.width).toBeLessThanOrEqual(width);
    await due.screenshot({ path: join(SHOTS, `header-due-${width}x${height}.png`) });
    await due.close();
  });

  test('the settings, its create dialog and the delete confirmation are centred overlays, each above the last', async () => {
    await page.getByRole('button', { name: 'Cheque Book Templates & Custom Sizes' }).click();
    const settings = page.getByRole('dialog', { name: 'Cheque Dimensions & Alignment' });
    await expectCentred(settings, width, height);
    expect((await box(settings)).width).toBeLessThanOrEqual(672);
    expect((await box(settings)).height).toBeLessThanOrEqual(height * 0.88 + 1);
    expect(await isOnTop(page, settings)).toBe(true);
    // The header cannot be reached under the overlay.
    expect(await isOnTop(page, page.getByRole('button', { name: 'Cheques Register' }))).toBe(false);
    await page.screenshot({ path: join(SHOTS, `settings-${width}x${height}.png`) });

    await page.getByRole('tab', { name: 'Field Positions' }).click();
    await page.screenshot({ path: join(SHOTS, `settings-fields-${width}x${height}.png`) });

    await page.getByRole('button', { name: 'New Bank Template' }).click();
    const create = page.getByRole('dialog', { name: 'Create New Cheque Template' });
    await expectCentred(create, width, height);
    expect(await isOnTop(page, create)).toBe(true);
    expect(await isOnTop(page, settings.getByRole('button', { name: 'Save' }))).toBe(false);
    await page.getByLabel('Select Bank (Bank Templates Folder)').selectOption('boc');
    await page.locator('img[alt="Bank of Ceylon (BOC)"]').waitFor();
    await page.screenshot({ path: join(SHOTS, `create-${width}x${height}.png`) });
    await page.getByRole('button', { name: 'Create Template' }).click();

    // The toast of the creation shows above the settings. Presses pass through it, so hit
    // testing skips it; it is made a target for the check of what is drawn on top.
    const toast = page.getByRole('status').filter({ hasText: 'Created template "Bank of Ceylon (BOC)"' });
    await toast.evaluate((el) => ((el as HTMLElement).style.pointerEvents = 'auto'));
    expect(await isOnTop(page, toast)).toBe(true);
    await toast.evaluate((el) => ((el as HTMLElement).style.pointerEvents = ''));

    await page.getByRole('button', { name: 'Delete Template' }).click();
    const confirm = page.getByRole('alertdialog', { name: 'Delete Template' });
    await expectCentred(confirm, width, height);
    expect((await box(confirm)).width).toBeLessThanOrEqual(448);
    expect(await isOnTop(page, confirm)).toBe(true);
    await page.screenshot({ path: join(SHOTS, `delete-${width}x${height}.png`) });
    await page.getByRole('button', { name: 'Yes, Delete Template' }).click();
    await expect.poll(() => confirm.count()).toBe(0);
    expect(await settings.isVisible()).toBe(true);
    await page.getByRole('button', { name: 'Cancel' }).click();
    await expect.poll(() => settings.count()).toBe(0);
  });

  test('the register keeps its filter tabs at the left and sort and search at the right, on one line', async () => {
    await page.getByRole('button', { name: /^Cheques Register/ }).click();
    const dialog = page.getByRole('dialog', { name: 'Cheque Register & Saved Cheques' });
    try {
      const tabs = await box(dialog.getByRole('group', { name: 'Filter' }));
      const sort = await box(dialog.getByRole('combobox'));
      const search = await box(dialog.getByPlaceholder('Search payee, bank, cheque #...'));
      const panel = await box(dialog);
      expect(sort.x).toBeGreaterThan(tabs.x + tabs.width);
      expect(search.x).toBeGreaterThan(sort.x + sort.width);
      for (const control of [sort, search]) {
        expect(Math.abs(control.y + control.height / 2 - (tabs.y + tabs.height / 2))).toBeLessThan(3);
      }
      expect(search.width).toBeLessThanOrEqual(320);
      expect(panel.x + panel.width - (search.x + search.width)).toBeLessThan(40);
    } finally {
      await dialog.getByRole('button', { name: 'Close Register' }).click();
      await expect.poll(() => dialog.count()).toBe(0);
    }
  });

  test.each([
    ['register', 'Cheque Register & Saved Cheques', async () => {
      await page.getByRole('button', { name: /^Cheques Register/ }).click();
    }],
    ['calendar', 'Cheque Calendar', async () => {
      await page.getByRole('button', { name: 'Calendar', exact: true }).click();
    }],
    ['print', 'Print Cheque Preview', async () => {
      await page.getByPlaceholder('Enter Payee Name...').fill('Ceylon Electricity Board');
      await page.getByPlaceholder('0.00').fill('1500');
      await page.locator('header').getByRole('button', { name: 'Print Cheque' }).click();
    }],
  ])('the %s dialog is a centred overlay over the whole window, the only one open', async (shot, name, open) => {
    await open();
    const dialog = page.getByRole('dialog', { name });
    await dialog.waitFor();
    const b = await box(dialog);
    expect(Math.abs(b.x + b.width / 2 - width / 2)).toBeLessThan(2);
    expect(b.y).toBeGreaterThanOrEqual(0);
    expect(b.y + b.height).toBeLessThanOrEqual(height);
    expect(await isOnTop(page, dialog)).toBe(true);
    expect(await page.getByRole('dialog').count()).toBe(1);
    await page.screenshot({ path: join(SHOTS, `${shot}-${width}x${height}.png`) });
    await dialog.getByRole('button', { name: 'Close', exact: true }).first().click();
    await expect.poll(() => dialog.count()).toBe(0);
  });
});
