// Refused edits of the amount box with real key presses, pastes and input-method commits in
// Chromium: the text, the caret and the selection stay as they were, so the next key lands where
// the user put the caret. The same table runs in the desktop window under WebKitGTK.
import { beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { amountToWords } from '../../src/texts';
import table from './fixtures/refused-edits.json';
import { useChromium } from './harness';

interface Refused {
  keys?: string;
  paste?: string;
  held?: string;
  repeats?: number;
  drop?: string;
  commit?: string;
  insert?: string;
}
interface Case {
  name: string;
  start: string;
  selection: [number, number];
  refused: Refused;
  between?: string;
  next: string;
  final: string;
  selected?: [number, number];
  only?: string;
}

const CASES = (table.cases as Case[]).filter((c) => !c.only || c.only === 'chromium');
const NAMED_KEYS = new Set(['Backspace', 'Delete', 'Shift+ArrowLeft']);

const chromium = useChromium();
let page: Page;

beforeAll(async () => {
  page = await chromium.browser.newPage();
  await page.goto(chromium.url + '/');
  await page.locator('#amount').waitFor();
});

const boxState = () =>
  page.locator('#amount').evaluate((el: HTMLInputElement) => ({
    text: el.value, start: el.selectionStart, end: el.selectionEnd, direction: el.selectionDirection,
  }));

async function pressAll(keys: string) {
  if (NAMED_KEYS.has(keys)) return page.keyboard.press(keys);
  for (const ch of keys) await page.keyboard.press(ch === ' ' ? 'Space' : ch);
}

/** `text` typed into the emptied cheque number box, and selected there. */
async function typeIntoNumberBox(text: string) {
  await page.locator('#cheque-number').click();
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
  await page.keyboard.press('Control+A');
}

/** Puts `text` on the clipboard as a user does: typed into the cheque number box and copied. */
async function copy(text: string) {
  await typeIntoNumberBox(text);
  await page.keyboard.press('Control+C');
  await page.keyboard.press('Backspace');
}

/** Drags `text`, selected in the cheque number box, into the middle of the amount box. */
async function drop(text: string) {
  const number = page.locator('#cheque-number');
  const from = (await number.boundingBox())!;
  const to = (await page.locator('#amount').boundingBox())!;
  await page.mouse.move(from.x + 16, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 8 });
  await page.mouse.up();
  // Nothing moved: the text stays in its box, which keeps the focus; focus() returns to the
  // amount box with the selection it keeps.
  expect(await number.inputValue()).toBe(text);
  await page.locator('#amount').focus();
}

async function refuse(r: Refused) {
  if (r.keys !== undefined) await pressAll(r.keys);
  if (r.paste !== undefined) await page.keyboard.press('Control+V');
  if (r.held !== undefined) {
    // Pressing a key again before releasing it sends auto-repeat key events.
    for (let i = 0; i <= (r.repeats ?? 1); i++) await page.keyboard.down(r.held);
    await page.keyboard.up(r.held);
  }
  if (r.drop !== undefined) await drop(r.drop);
  if (r.commit !== undefined) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.imeSetComposition', { text: r.commit, selectionStart: r.commit.length, selectionEnd: r.commit.length });
    await cdp.send('Input.insertText', { text: r.commit });
    await cdp.detach();
  }
  if (r.insert !== undefined) await page.keyboard.insertText(r.insert);
}

describe('a refused edit of the amount box leaves text, caret and selection as they were', () => {
  test.each(CASES)('$name: "$start" at $selection, then $next, gives "$final"', async (c) => {
    if (c.refused.paste !== undefined) await copy(c.refused.paste);
    const amount = page.locator('#amount');
    await amount.click();
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Backspace');
    await page.keyboard.type(c.start);
    const [anchor, focus] = c.selection;
    await page.keyboard.press('Home');
    for (let i = 0; i < anchor; i++) await page.keyboard.press('ArrowRight');
    for (let i = 0; i < Math.abs(focus - anchor); i++) await page.keyboard.press(focus > anchor ? 'Shift+ArrowRight' : 'Shift+ArrowLeft');
    // The dragged text waits selected in its own box; the amount box keeps its selection.
    if (c.refused.drop !== undefined) await typeIntoNumberBox(c.refused.drop);
    const before = await boxState();
    expect(before).toMatchObject({ text: c.start, start: Math.min(anchor, focus), end: Math.max(anchor, focus) });

    await refuse(c.refused);
    if (c.between === undefined) expect(await boxState()).toEqual(before);
    else expect((await boxState()).text).toBe(c.between);

    await pressAll(c.next);
    const after = await boxState();
    expect(after.text).toBe(c.final);
    if (c.selected) expect([after.start, after.end]).toEqual(c.selected);
    // The cheque follows the box at once: its words are those of the final amount.
    expect(await page.locator('#amount-words').inputValue()).toBe(amountToWords(Number(c.final), 'western'));
  });
});
