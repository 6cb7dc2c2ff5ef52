// The print dialog in a real browser, outside the desktop host: the cheque's
// PDF opens in a new tab and the register then holds the cheque as printed;
// the preview turns for a date-first feed. Screenshots go to the temporary
// folder for a person to look at.
import { mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { readPdf } from '../../src/pdf/testing/readPdf';
import { launchChromium, serveDist } from './harness';

const SHOTS = join(tmpdir(), 'vantrel-print-shots');

let browser: Browser;
let server: Awaited<ReturnType<typeof serveDist>>;
let context: BrowserContext;
let page: Page;

beforeAll(async () => {
  mkdirSync(SHOTS, { recursive: true });
  server = await serveDist();
  browser = await launchChromium();
  context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  page = await context.newPage();
  await page.goto(server.url + '/');
  await page.getByPlaceholder('Enter Payee Name...').fill('Sri Lanka Telecom');
  await page.getByPlaceholder('0.00').fill('1234.50');
  await page.getByRole('button', { name: 'Print Cheque' }).first().click();
  await page.getByRole('dialog', { name: 'Print Cheque Preview' }).waitFor();
});
afterAll(async () => {
  await context?.close();
  await browser?.close();
  await server?.close();
});

test('outside the host the dialog offers the sample printers', async () => {
  const dialog = page.getByRole('dialog', { name: 'Print Cheque Preview' });
  await expect.poll(() => dialog.getByRole('combobox', { name: 'Printer' }).inputValue()).toBe('Default System Printer');
  expect(await page.evaluate(() => '__VANTREL_HOST__' in window)).toBe(false);
});

/** Waits until every running transition of the page has finished (spinners run for ever). */
function animationsDone() {
  return page.evaluate(() =>
    Promise.all(document.getAnimations().filter((a) => a instanceof CSSTransition).map((a) => a.finished)).then(() => undefined),
  );
}

test('the preview turns for "Date First (270°)" with the date end under the banner', async () => {
  const dialog = page.getByRole('dialog', { name: 'Print Cheque Preview' });
  await dialog.getByRole('button', { name: 'Horizontal' }).click();
  await animationsDone();
  const upright = (await dialog.getByTestId('print-stage').boundingBox())!;
  expect(upright.width).toBeGreaterThan(upright.height * 1.8);
  await page.screenshot({ path: join(SHOTS, 'print-dialog-horizontal.png') });

  await dialog.getByRole('button', { name: 'Date First (270°)' }).click();
  // The turn is animated over half a second.
  await animationsDone();
  const turned = (await dialog.getByTestId('print-stage').boundingBox())!;
  const edge = (await dialog.getByTestId('leading-edge').boundingBox())!;
  expect(turned.height).toBeGreaterThan(turned.width * 1.8);
  expect(turned.height).toBeCloseTo(560 * 0.54, -1);
  // The red bar now runs across the top of the turned leaf.
  expect(edge.width).toBeGreaterThan(edge.height * 10);
  expect(Math.abs(edge.y - turned.y)).toBeLessThan(2);
  await expect.poll(() => dialog.getByTestId('insertion-text').innerText()).toBe('INSERT DATE EDGE FIRST INTO PRINTER (90MM NARROW EDGE)');
  await page.screenshot({ path: join(SHOTS, 'print-dialog-date-first.png') });
});

test('"Print Cheque Now" opens the PDF in a tab, and the register holds the cheque as printed', async () => {
  const dialog = page.getByRole('dialog', { name: 'Print Cheque Preview' });
  const [tab] = await Promise.all([context.waitForEvent('page'), dialog.getByRole('button', { name: 'Print Cheque Now' }).click()]);
  expect(tab.url()).toMatch(/^blob:/);
  await expect.poll(() => dialog.getByRole('status').innerText()).toBe('PDF opened for printing in browser.');

  const bytes = await page.evaluate(async (url) => Array.from(new Uint8Array(await (await fetch(url)).arrayBuffer())), tab.url());
  const pdf = await readPdf(new Uint8Array(bytes));
  expect(pdf.pageCount).toBe(1);
  expect(pdf.texts.map((t) => t.str)).toEqual(expect.arrayContaining(['** Sri Lanka Telecom **', '** 1,234.50 **', 'A/C PAYEE ONLY']));
  // Composed for the feed chosen in the dialog: date-first, text running up the page.
  expect(pdf.texts.find((t) => t.str === '** Sri Lanka Telecom **')!.angle).toBeCloseTo(90, 6);
  await tab.close();

  await dialog.getByRole('button', { name: 'Cancel' }).click();
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('cheque_desktop_records') ?? '[]'));
  expect(stored).toHaveLength(1);
  expect(stored[0]).toMatchObject({ payee: 'Sri Lanka Telecom', amount: 1234.5, status: 'printed' });
  expect(stored[0].printedAt).toBeTruthy();

  await page.getByRole('button', { name: /Cheques Register/ }).click();
  const register = page.getByRole('dialog', { name: 'Cheque Register & Saved Cheques' });
  await register.waitFor();
  await expect.poll(() => register.innerText()).toContain('Sri Lanka Telecom');
  expect((await register.innerText()).toLowerCase()).toContain('printed');
  await page.screenshot({ path: join(SHOTS, 'register-after-print.png') });

  // Printing again from the register brings the print dialog to the front, the register closed.
  await register.getByRole('button', { name: 'Print', exact: true }).click();
  await page.getByRole('dialog', { name: 'Print Cheque Preview' }).waitFor();
  expect(await register.count()).toBe(0);
});

test('the toast of a print never blocks the next press of "Print Cheque Now"', async () => {
  const dialog = page.getByRole('dialog', { name: 'Print Cheque Preview' });
  const printNow = dialog.getByRole('button', { name: 'Print Cheque Now' });
  const again = page.getByRole('alertdialog', { name: 'This Cheque Was Already Printed' });
  // The cheque printed before asks first; the tab opens once it is told to print again.
  await printNow.click();
  await again.waitFor();
  const [first] = await Promise.all([context.waitForEvent('page'), again.getByRole('button', { name: 'Print Again' }).click()]);
  await first.close();
  const toast = page.getByRole('status').filter({ hasText: 'Cheque recorded as Printed in Register' });
  await toast.waitFor();
  // While the toast shows, every point of the button is the button's own: a press reaches it.
  const hits = await printNow.evaluate((button) => {
    const r = button.getBoundingClientRect();
    const points = [[r.left + 2, r.top + 2], [r.right - 2, r.top + 2], [r.left + 2, r.bottom - 2], [r.right - 2, r.bottom - 2], [r.left + r.width / 2, r.top + r.height / 2]];
    return points.map(([x, y]) => button.contains(document.elementFromPoint(x, y)));
  });
  expect(await toast.isVisible()).toBe(true);
  expect(hits).toEqual([true, true, true, true, true]);
  // The press reached it: the question comes again.
  await printNow.click();
  await again.waitFor();
  const [second] = await Promise.all([context.waitForEvent('page'), again.getByRole('button', { name: 'Print Again' }).click()]);
  await second.close();
});
