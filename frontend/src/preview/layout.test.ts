import { describe, expect, test } from 'vitest';
import { DEFAULT_CALIBRATION, STANDARD_TEMPLATE, type ChequeData, type ChequeTemplate } from '../model';
import { previewLayout, type LeafBox, type PreviewLayout, type PreviewOptions } from './layout';
import { mainScreenPreviewOptions, printDialogPreviewOptions } from './previewProps';

const cheque: ChequeData = {
  bankId: STANDARD_TEMPLATE.id,
  chequeType: 'account_payee',
  date: '2026-06-07',
  payee: 'Ceylon Electricity Board',
  amount: 1234.5,
  amountInWords: 'One Thousand Two Hundred Thirty Four Rupees and Fifty Cents Only',
};
const pictured: ChequeTemplate = STANDARD_TEMPLATE;
const plain: ChequeTemplate = { ...STANDARD_TEMPLATE, bgImage: '' };

const layoutOf = (options: PreviewOptions = {}, data: Partial<ChequeData> = {}, template = plain) =>
  previewLayout({ ...cheque, ...data }, template, options);

function expectBox(actual: LeafBox | undefined, expected: LeafBox) {
  expect(actual).toBeDefined();
  for (const [key, value] of Object.entries(expected)) {
    expect(actual![key as keyof LeafBox], key).toBeCloseTo(value as number, 3);
  }
}

describe('date boxes', () => {
  test('the print dialog places the standard template boxes at the template positions', () => {
    const boxes = layoutOf(printDialogPreviewOptions(DEFAULT_CALIBRATION)).dateBoxes;
    expect(boxes.map((b) => b.letter).join('')).toBe('DDMMYYYY');
    expectBox(boxes[0].box, { left: 66.944, top: 8.333, width: 3.222, height: 8.333 });
    expect(boxes[7].at.x).toBeCloseTo(163.9, 6);
    expectBox(boxes[7].box, { left: 91.056, top: 8.333, width: 3.222, height: 8.333 });
  });

  test.each([
    ['skip on, simulated leaf', plain, true, ['0', '7', '0', '6', '2', '0', '2', '6'], ['preprinted', 'preprinted']],
    ['skip on, leaf picture', pictured, true, ['0', '7', '0', '6', null, null, '2', '6'], [null, null]],
    ['skip off, simulated leaf', plain, false, ['0', '7', '0', '6', '2', '0', '2', '6'], ['ink', 'ink']],
  ] as const)('%s', (_name, template, skip, texts, yearTones) => {
    const boxes = layoutOf({ skipPreprintedYear: skip }, {}, template).dateBoxes;
    expect(boxes.map((b) => b.glyph?.text ?? null)).toEqual(texts);
    expect([boxes[4].glyph?.tone ?? null, boxes[5].glyph?.tone ?? null]).toEqual(yearTones);
    expect(boxes[6].glyph?.tone).toBe('ink');
  });

  test.each(['', '2026-06', 'not a date'])('the date %j leaves all eight boxes empty, without a grey "20"', (date) => {
    expect(layoutOf({}, { date }).dateBoxes.map((b) => b.glyph)).toEqual(Array(8).fill(null));
  });

  test('a stored pitch of 0 gives boxes of no width rather than negative ones', () => {
    const boxes = layoutOf({ dateBoxWidth: 0 }).dateBoxes;
    expect(boxes.every((b) => b.box.width === 0)).toBe(true);
  });
});

describe('position fallbacks', () => {
  const noCrossing: ChequeTemplate = {
    ...plain,
    fields: { ...plain.fields, crossing: undefined as unknown as ChequeTemplate['fields']['crossing'] },
  };

  test.each([
    ['main screen, default calibration', mainScreenPreviewOptions(DEFAULT_CALIBRATION, plain),
      { date: [110, 4.5, 6.3], figures: [128, 35.5], crossing: [-1, -1] }],
    ['main screen, calibration without positions', mainScreenPreviewOptions({}, plain),
      { date: [120.5, 7.5, 6.2], figures: [125, 38], crossing: [2.5, 0] }],
    ['main screen, no template pitch or crossing', mainScreenPreviewOptions({}, { ...noCrossing, dateBoxPitch: undefined as unknown as number }),
      { date: [120.5, 7.5, 6.3], figures: [125, 38], crossing: [-1, -1] }],
    ['print dialog, default calibration', printDialogPreviewOptions(DEFAULT_CALIBRATION),
      { date: [120.5, 7.5, 6.2], figures: [125, 38], crossing: [2.5, 0] }],
    ['print dialog, template without a crossing field', printDialogPreviewOptions(undefined),
      { date: [120.5, 7.5, 6.2], figures: [125, 38], crossing: [2.5, 0] }],
    ['no options at all', {}, { date: [120.5, 7.5, 6.2], figures: [125, 38], crossing: [2.5, 0] }],
  ] as const)('%s', (_name, options, want) => {
    const layout = layoutOf(options as PreviewOptions);
    const [x, y, pitch] = want.date;
    expect(layout.dateBoxes[0].at).toEqual({ x, y });
    expect(layout.dateBoxes[1].at.x - x).toBeCloseTo(pitch, 9);
    expect(layout.figures!.at).toEqual({ x: want.figures[0], y: want.figures[1] });
    expect(layout.crossing!.at).toEqual({ x: want.crossing[0], y: want.crossing[1] });
  });

  test('null counts as not given, 0 as a position', () => {
    const layout = layoutOf({ dateStartX: null, dateStartY: 0, amountX: 0, crossingX: null, crossingY: 0 });
    expect(layout.dateBoxes[0].at).toEqual({ x: 120.5, y: 0 });
    expect(layout.figures!.at.x).toBe(0);
    expect(layout.crossing!.at).toEqual({ x: 2.5, y: 0 });
  });

  test('the print dialog takes the text flags and shifts from the calibration, the main screen no shifts', () => {
    const calibration = { ...DEFAULT_CALIBRATION, horizontalOffset: 1.5, verticalOffset: -2, fontSizeScale: 1.1,
      addStarProtection: false, skipPreprintedYear: false };
    expect(printDialogPreviewOptions(calibration)).toMatchObject({
      horizontalOffset: 1.5, verticalOffset: -2, fontSizeScale: 1.1, addStarProtection: false, skipPreprintedYear: false,
    });
    const main = mainScreenPreviewOptions(calibration, plain);
    expect(main).toMatchObject({ fontSizeScale: 1.1, addStarProtection: false, skipPreprintedYear: false });
    expect(main.horizontalOffset ?? 0).toBe(0);
    expect(main.verticalOffset ?? 0).toBe(0);
    expect(mainScreenPreviewOptions({}, plain)).toMatchObject({ fontSizeScale: 1, addStarProtection: true, skipPreprintedYear: true });
  });
});

describe('print shifts', () => {
  const base = layoutOf();
  const moved = layoutOf({ horizontalOffset: 2, verticalOffset: -1 });
  const dx = (2 / 180) * 100;
  const dy = (-1 / 90) * 100;
  const pick = (l: PreviewLayout) => ({
    date0: l.dateBoxes[0].box, date7: l.dateBoxes[7].box, payee: l.payee!.box, words: l.words!.box,
    figures: l.figures!.box, crossing: l.crossing!.box, rs: l.leaf!.rsLabel, amountBox: l.leaf!.amountBox,
    pay: l.leaf!.payLabel, payeeLine: l.leaf!.payeeLine, rupees: l.leaf!.rupeesLabel, wordsLines: l.leaf!.wordsLines,
    header: l.leaf!.bankHeader, signatory: l.leaf!.signatory, codeLine: l.leaf!.codeLine,
  });
  const before = pick(base);
  const after = pick(moved);

  test.each([
    ['date0', dx, dy], ['date7', dx, dy], ['payee', dx, dy], ['words', dx, dy], ['figures', dx, dy],
    ['crossing', dx, dy], ['rs', dx, dy], ['amountBox', dx, dy],
    ['pay', 0, dy], ['payeeLine', 0, dy], ['rupees', 0, dy], ['wordsLines', 0, dy],
  ] as const)('%s moves by (%f %%, %f %%)', (key, wantDx, wantDy) => {
    expect(after[key].left! - before[key].left!).toBeCloseTo(wantDx, 9);
    expect(after[key].top! - before[key].top!).toBeCloseTo(wantDy, 9);
    expect(after[key].width).toBe(before[key].width);
    expect(after[key].maxWidth).toBe(before[key].maxWidth);
  });

  test.each(['header', 'signatory', 'codeLine'] as const)('%s stays', (key) => {
    expect(after[key]).toEqual(before[key]);
  });

  test('the pitch is not shifted', () => {
    expect(moved.dateBoxes[7].at.x - moved.dateBoxes[0].at.x).toBeCloseTo(7 * 6.2, 9);
  });
});

describe('texts', () => {
  test('a font scale of 1.2 enlarges the date digits, payee, words and figures and nothing else but the paper\'s line breaks', () => {
    const normal = layoutOf();
    const larger = layoutOf({ fontSizeScale: 1.2 });
    expect(larger.dateBoxes[0].fontUnits / normal.dateBoxes[0].fontUnits).toBeCloseTo(1.2, 9);
    for (const key of ['payee', 'words', 'figures'] as const) {
      expect(larger[key]!.fontUnits / normal[key]!.fontUnits).toBeCloseTo(1.2, 9);
    }
    const withoutSizes = (l: PreviewLayout) => ({
      ...l,
      dateBoxes: l.dateBoxes.map((b) => ({ ...b, fontUnits: 0 })),
      payee: { ...l.payee!, fontUnits: 0, sizePt: 0 },
      // The paper wraps the larger words sooner; the screen shows the paper's lines.
      words: { ...l.words!, fontUnits: 0, sizePt: 0, linePitchUnits: 0, lines: [] },
      figures: { ...l.figures!, fontUnits: 0, sizePt: 0 },
    });
    expect(withoutSizes(larger)).toEqual(withoutSizes(normal));
    expect(larger.words!.lines.length).toBeGreaterThanOrEqual(normal.words!.lines.length);
  });

  test.each([
    ['stars on', true, { amount: 1234.5 }, '** 1,234.50 **'],
    ['stars off', false, { amount: 1234.5 }, '1,234.50'],
    ['zero with stars', true, { amount: 0 }, '** 0.00 **'],
    ['zero without stars', false, { amount: 0 }, '0.00'],
    ['no amount', true, { amount: null }, null],
  ] as const)('figures, %s', (_name, stars, data, want) => {
    expect(layoutOf({ addStarProtection: stars }, data).figures?.text ?? null).toBe(want);
  });

  test.each([
    [true, '** Ceylon Electricity Board **'],
    [false, 'Ceylon Electricity Board'],
    [undefined, '** Ceylon Electricity Board **'],
  ])('a payee stored in stars, star flag %s', (stars, want) => {
    expect(layoutOf({ addStarProtection: stars }, { payee: '** Ceylon Electricity Board **' }).payee?.text).toBe(want);
  });

  test.each([
    ['empty payee', { payee: '' }, 'payee'],
    ['blank payee', { payee: '   ' }, 'payee'],
    ['empty words', { amountInWords: '' }, 'words'],
  ] as const)('%s draws nothing', (_name, data, key) => {
    expect(layoutOf({}, data)[key]).toBeNull();
  });

  test('each text takes its field font; an empty weight is normal and no family the page default', () => {
    const template: ChequeTemplate = {
      ...plain,
      fields: {
        ...plain.fields,
        amountInWords: { ...plain.fields.amountInWords, alignment: 'center', fontFamily: 'Georgia, serif' },
        amount: { ...plain.fields.amount, fontWeight: '', fontFamily: '' },
      },
    };
    const l = layoutOf({}, {}, template);
    expect(l.payee).toMatchObject({ fontFamily: 'Arial, sans-serif', fontWeight: 'bold', textAlign: 'left', lineHeight: 1.1 });
    expect(l.words).toMatchObject({ fontFamily: 'Georgia, serif', textAlign: 'center', lineHeight: 1.35 });
    expect(l.words!.box.maxWidth).toBeCloseTo(50, 9);
    expect(l.figures).toMatchObject({ fontFamily: undefined, fontWeight: 'normal' });
    expectBox(l.figures!.box, { left: (125 / 180) * 100, top: (35.5 / 90) * 100, height: (11 / 90) * 100 });
  });
});

describe('leaf and crossing', () => {
  test.each([
    ['account_payee', 'account_payee'],
    ['crossed', 'crossed'],
    ['not_crossed', null],
  ] as const)('%s', (chequeType, want) => {
    const crossing = layoutOf({}, { chequeType }).crossing;
    expect(crossing?.type ?? null).toBe(want);
    if (crossing) expectBox(crossing.box, { left: (2.5 / 180) * 100, top: 0, width: 24, height: 35 });
  });

  test('a picture replaces the simulated leaf; its alternative text is the bank name, else the name', () => {
    expect(layoutOf({}, {}, pictured)).toMatchObject({ leaf: null, picture: { src: '/bank-templates/CTS.jpeg', alt: 'SRILANKA' } });
    expect(layoutOf({}, {}, { ...pictured, bankName: '' }).picture!.alt).toBe(STANDARD_TEMPLATE.name);
    expect(layoutOf().picture).toBeNull();
  });

  test.each([
    ['Sampath Bank', 'My Template', 'SAMPATH BANK'],
    ['', 'Custom Cheque', 'CUSTOM CHEQUE'],
  ])('bank %j, name %j: the simulated header reads %j', (bankName, name, want) => {
    expect(layoutOf({}, {}, { ...plain, bankName, name }).leaf!.bankTitle).toBe(want);
  });

  test('the words lines stop before the "Rs." label however wide the words are set', () => {
    const wide: ChequeTemplate = { ...plain, fields: { ...plain.fields, amountInWords: { ...plain.fields.amountInWords, maxWidth: 170 } } };
    expect(layoutOf({}, {}, wide).leaf!.wordsLines.width).toBeCloseTo((120 / 180) * 100 - 12.5, 9);
    expect(layoutOf().leaf!.wordsLines.width).toBeCloseTo(54, 9);
  });

  test('the aspect ratio follows the template size', () => {
    expect(layoutOf({}, {}, { ...plain, width: 200, height: 80 }).aspectRatio).toBe('200 / 80');
  });
});
