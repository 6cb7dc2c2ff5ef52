// The template settings' number entries in Chromium: each reads its typed text as the desktop
// window does (the same table runs there under WebKitGTK), and shows what was stored once left.
import { afterAll, beforeAll, expect, test } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import table from './fixtures/number-entries.json';
import { useChromium } from './harness';

const chromium = useChromium();
let context: BrowserContext;
let page: Page;

beforeAll(async () => {
  context = await chromium.browser.newContext({ viewport: { width: 1280, height: 860 } });
  page = await context.newPage();
  await page.goto(chromium.url + '/');
  await page.getByRole('button', { name: 'Cheque Book Templates & Custom Sizes' }).click();
  await page.getByRole('tab', { name: 'Field Positions' }).click();
});
afterAll(async () => {
  await context?.close();
});

test('typed, left and saved: the entries show and store the same in every engine', async () => {
  const shown: string[] = [];
  for (const c of table.cases) {
    const entry = page.locator(`#${c.entry}`);
    await entry.click();
    await page.keyboard.press('Control+A');
    await page.keyboard.type(c.typed);
    await page.locator('#field-crossing-fontSize').click();
    shown.push(await entry.inputValue());
  }
  expect(shown).toEqual(table.cases.map((c) => c.shown));

  await page.getByRole('button', { name: 'Save', exact: true }).click();
  const fields = await page.evaluate(() => JSON.parse(localStorage.getItem('cheque_desktop_templates')!)[0].fields);
  expect(table.cases.map((c) => fields[c.field][c.key])).toEqual(table.cases.map((c) => c.stored));
});
