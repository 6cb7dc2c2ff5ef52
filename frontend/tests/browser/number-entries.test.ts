// The template settings' number entries in Chromium: each reads its typed text as the desktop
// window does (the same table runs there under WebKitGTK), and shows what was stored once left.
import { beforeAll, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import table from './fixtures/number-entries.json';
import { useWorkspacePage } from './harness';

const workspace = useWorkspacePage();
let page: Page;

beforeAll(async () => {
  page = workspace.page;
  await page.getByRole('button', { name: 'Cheque Book Templates & Custom Sizes' }).click();
  await page.getByRole('tab', { name: 'Field Positions' }).click();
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
