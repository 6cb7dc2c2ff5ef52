// Every control of the header and the editor, reached by real Tab presses, shows that it holds
// the focus: its outline or its ring is drawn while it is focused and not once the focus has moved on.
import { expect, test } from 'vitest';
import { useChromium } from './harness';

const chromium = useChromium();

/** The focus mark of an element as drawn: its outline when it has one, and its ring (a shadow). */
function markOf(e: Element): string {
  const s = getComputedStyle(e);
  const outline = s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) > 0 ? `outline ${s.outlineStyle} ${s.outlineWidth}` : '';
  return [outline, s.boxShadow !== 'none' ? `ring ${s.boxShadow}` : ''].filter(Boolean).join(' + ');
}

test('each Tab stop of the header and the editor shows a focus mark, the cheque number and the template chooser included', async () => {
  const context = await chromium.browser.newContext({ viewport: { width: 1280, height: 860 } });
  try {
    const page = await context.newPage();
    await page.goto(chromium.url + '/');
    await page.locator('#payee').waitFor();
    await page.evaluate(() => {
      (window as unknown as { stops: Element[] }).stops = [];
    });
    // Tab from the top of the page to the editor's last control, noting each stop's mark while it holds the focus.
    const focused: { name: string; mark: string }[] = [];
    for (let i = 0; i < 60; i++) {
      await page.keyboard.press('Tab');
      const stop = await page.evaluate(`(() => {
        const e = document.activeElement;
        const stops = window.stops;
        if (!e || e === document.body || stops.includes(e)) return null;
        stops.push(e);
        const name = e.id || e.getAttribute('aria-label') || e.getAttribute('title') || e.textContent.trim() || e.tagName;
        return { name, mark: (${markOf.toString()})(e), last: e.getAttribute('title') === 'Clear form to write a new cheque' };
      })()`) as { name: string; mark: string; last: boolean } | null;
      if (!stop) continue;
      focused.push({ name: stop.name, mark: stop.mark });
      if (stop.last) break;
    }
    // The same controls once the focus is elsewhere.
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    const idle = (await page.evaluate(`window.stops.map((e) => (${markOf.toString()})(e))`)) as string[];

    const names = focused.map((f) => f.name);
    expect(names).toEqual(expect.arrayContaining([
      'Open Cheque Register & View Saved Cheques', 'Open Cheque Calendar View', 'Standard Sri Lanka CTS (180mm × 90mm)',
      'cheque-date', 'cheque-number', 'payee', 'amount', 'amount-words',
    ]));
    const unmarked = focused.filter((f, i) => f.mark === '' || f.mark === idle[i]).map((f) => f.name);
    expect(unmarked).toEqual([]);
  } finally {
    await context.close();
  }
});

test('the calendar\'s Due / Overdue card counts one cheque in the singular, more in the plural', async () => {
  const d = new Date();
  const today = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  const due = (i: number) => ({
    id: `rec-${i}`, bankId: 'sri-lanka-cts-standard', bankName: 'Bank of Ceylon', chequeType: 'account_payee', date: today,
    payee: `Payee ${i}`, amount: 1500, amountInWords: '', status: 'saved', createdAt: '2026-01-01T00:00:00.000Z',
  });
  const cards: string[] = [];
  for (const records of [[], [due(1)], [due(1), due(2)]]) {
    const context = await chromium.browser.newContext({ viewport: { width: 1280, height: 860 } });
    try {
      await context.addInitScript((value) => localStorage.setItem('cheque_desktop_records', value), JSON.stringify(records));
      const page = await context.newPage();
      await page.goto(chromium.url + '/');
      await page.getByRole('button', { name: 'Calendar', exact: true }).click();
      const card = page.getByTestId('month-summary').locator(':scope > div').nth(2);
      cards.push((await card.innerText()).replace(/\s+/g, ' ').trim());
    } finally {
      await context.close();
    }
  }
  expect(cards).toEqual(['DUE / OVERDUE 0 cheques', 'DUE / OVERDUE 1 cheque', 'DUE / OVERDUE 2 cheques']);
});
