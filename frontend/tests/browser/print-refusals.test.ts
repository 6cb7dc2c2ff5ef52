// Texts the paper cannot take, in a real browser: typed into the editor, a payee in a script the
// print fonts lack or a text too long for its place keeps both Print Cheque buttons from printing
// and is named beside its field; and what the preview draws of each printed text is what the PDF
// of the same cheque holds, field by field, with the same verdict on whether it fits.
import { beforeAll, describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { DEFAULT_CALIBRATION, STANDARD_TEMPLATE, type ChequeData } from '../../src/model';
import { buildChequeJob } from '../../src/pdf/cheque';
import { readPdf } from '../../src/pdf/testing/readPdf';
import { LEAF_ROOM, STANDARD_LAYOUT as STD } from '../../src/paper/standardLayout';
import { isWinAnsi } from '../../src/paper/winAnsi';
import { useWorkspacePage } from './harness';

const LONG_PAYEE =
  'The Board of Trustees of the Sri Lanka Ceylon Electricity Board Employees Provident Fund, Colombo 07, Account No 1234567890';

const workspace = useWorkspacePage();
let page: Page;

beforeAll(() => {
  page = workspace.page;
});

interface Shown {
  words: string;
  buttons: { disabled: boolean; title: string }[];
  notes: Record<string, string | null>;
  preview: { payee: { lines: string[]; fits: boolean }; words: { lines: string[]; fits: boolean }; figures: { lines: string[]; fits: boolean } };
}

/** The editor's words, the two Print Cheque buttons, each box's note and the main preview's texts. */
function shown(): Promise<Shown> {
  return page.evaluate(() => {
    const note = (id: string) => {
      const ref = document.getElementById(id)!.getAttribute('aria-describedby');
      return ref ? document.getElementById(ref)!.textContent : null;
    };
    const text = (id: string, line?: string) => {
      const el = document.querySelector(`[aria-label="Cheque preview"] [data-testid="${id}"]`);
      if (!el) return { lines: [], fits: true };
      const lines = line ? [...el.querySelectorAll(`[data-testid="${line}"]`)].map((l) => l.textContent ?? '') : [el.textContent ?? ''];
      return { lines, fits: el.getAttribute('data-fits') === 'true' && el.getAttribute('data-printable') === 'true' };
    };
    const buttons = [...document.querySelectorAll<HTMLButtonElement>('[data-workspace] button')].filter((b) => b.innerText.trim() === 'Print Cheque');
    return {
      words: (document.getElementById('amount-words') as HTMLTextAreaElement).value,
      buttons: buttons.map((b) => ({ disabled: b.disabled, title: b.title })),
      notes: { payee: note('payee'), amount: note('amount'), words: note('amount-words') },
      preview: { payee: text('payee-text'), words: text('words-text', 'words-line'), figures: text('figures-text') },
    };
  });
}

async function fill(payee: string, amount: string) {
  await page.locator('#payee').fill(payee);
  await page.locator('#amount').fill(amount);
  await page.locator('#cheque-number').click();
}

/** The PDF of the same cheque read back, each text with whether it keeps to its room on the leaf. */
async function paper(data: ChequeData) {
  const job = await buildChequeJob(data, STANDARD_TEMPLATE, DEFAULT_CALIBRATION, 'horizontal', 'left');
  const texts = (await readPdf(job.bytes)).texts.filter((t) => t.font === 'Helvetica');
  const of = (size: number) => texts.filter((t) => Math.abs(t.sizePt - size) < 1e-6);
  // The words print at the template's size or smaller, never as large as the payee or the figures.
  const words = texts.filter((t) => t.sizePt <= STD.amountInWords.fontSize + 1e-6);
  const printable = (lines: string[]) => lines.every((l) => !l.includes('?'));
  const field = (items: typeof texts, endMm: number, lines = 1) => {
    const strs = items.map((t) => t.str);
    return { lines: strs, fits: items.length <= lines && printable(strs) && items.every((t) => t.x + t.advanceMm <= endMm + 1e-9) };
  };
  return {
    payee: field(of(STD.payee.fontSize), STD.payee.x + LEAF_ROOM.payeeMm),
    words: field(words, LEAF_ROOM.wordsEndMm, LEAF_ROOM.wordsLines),
    figures: field(of(STD.amount.fontSize), LEAF_ROOM.amountBoxRightMm - LEAF_ROOM.amountBoxMarginMm),
  };
}

describe('texts the paper cannot take, typed into the editor', () => {
  test.each<[string, string, string, 'payee' | 'amount' | 'words' | null, RegExp | null]>([
    ['a Sinhala payee', 'ශ්‍රී ලංකා ටෙලිකොම් පීඑල්සී', '2500', 'payee', /^Cannot print: the payee has characters the cheque's print fonts cannot show: "ශ" U\+0DC1, /],
    ['a Tamil payee', 'இலங்கை தொலைத்தொடர்பு நிறுவனம்', '2500', 'payee', /^Cannot print: the payee has characters the cheque's print fonts cannot show: "இ" U\+0B87, /],
    ['a payee of 120 characters', LONG_PAYEE, '2500', 'payee', /^Cannot print: the payee is \d+ characters too long for its line before "or Bearer"\.$/],
    ['figures too wide for their box', 'Sri Lanka Telecom', '1000000000', 'amount', /^Cannot print: the amount in figures is 47\.1 mm wide; its box holds 46 mm\.$/],
    ['words that need a third line at their own size, printed smaller', 'Sri Lanka Telecom', '1234567.89', null, null],
    ['the largest figures the box holds', 'Sri Lanka Telecom', '999999999.99', null, null],
    ['accented Latin letters', 'Société Générale – Müller’s Café', '2500', null, null],
    ['ten million', 'Sri Lanka Telecom', '10000000', null, null],
  ])('%s', async (_case, payee, amount, field, reason) => {
    await fill(payee, amount);
    const now = await shown();
    const refusal = field ? now.notes[field] : null;
    if (reason) expect(refusal).toMatch(reason);
    expect(Object.entries(now.notes).filter(([, note]) => note !== null).map(([name]) => name)).toEqual(field ? [field] : []);
    expect(now.buttons).toEqual([0, 1].map(() => ({ disabled: field !== null, title: refusal ?? '' })));

    // A character the fonts lack reaches the paper as "?", one for each.
    const onPaper = (lines: string[]) => lines.map((l) => Array.from(l.normalize('NFC')).map((ch) => (isWinAnsi(ch) ? ch : '?')).join(''));
    const data: ChequeData = { ...STANDARD_CHEQUE, payee, amount: Number(amount), amountInWords: now.words };
    const { payee: p, words: w, figures: f } = now.preview;
    expect({
      payee: { ...p, lines: onPaper(p.lines) },
      words: { ...w, lines: onPaper(w.lines) },
      figures: { ...f, lines: onPaper(f.lines) },
    }).toEqual(await paper(data));
  });
});

const STANDARD_CHEQUE: ChequeData = {
  bankId: STANDARD_TEMPLATE.id,
  chequeType: 'account_payee',
  date: '',
  payee: '',
  amount: null,
  amountInWords: '',
};
