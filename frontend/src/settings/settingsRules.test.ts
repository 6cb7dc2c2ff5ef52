import { describe, expect, it } from 'vitest';
import { BANK_BACKGROUNDS, DEFAULT_CALIBRATION, STANDARD_TEMPLATE, cloneTemplate } from '../model';
import {
  FIELD_CARDS,
  backgroundLabel,
  calibrationAfterSave,
  createRequest,
  entryValue,
  nameForChoice,
  shiftLabel,
  sizeTabLabel,
  templateOptionLabel,
  withBackground,
  withFieldValue,
} from './settingsRules';

const entry = (title: string, label: string) => {
  const found = FIELD_CARDS.find((c) => c.title === title)?.entries.find((e) => e.label === label);
  if (!found) throw new Error(`no entry ${title} / ${label}`);
  return found;
};

describe('number entries of the field positions', () => {
  it.each([
    // card, entry, typed, stored
    ['Payee Name', 'Font (pt)', '', 11.5],
    ['Payee Name', 'Font (pt)', '0', 11.5],
    ['Payee Name', 'Font (pt)', 'abc', 11.5],
    ['Payee Name', 'Font (pt)', '14.5', 14.5],
    ['Payee Name', 'Font (pt)', '-3', 11.5],
    ['Amount In Words', 'Max Width', '', 105],
    ['Amount In Words', 'Max Width', '-10', 105],
    ['Amount In Words', 'Max Width', '80', 80],
    ['Amount In Words', 'Font (pt)', '', 10.5],
    ['Amount in Numbers', 'Font (pt)', '', 12.5],
    ['Crossing Lines (A/C Payee)', 'Font (pt)', '0', 10],
    ['Payee Name', 'X (mm)', '', 0],
    ['Amount in Numbers', 'Y (mm)', 'x', 0],
    ['Crossing Lines (A/C Payee)', 'X (mm)', '-1.5', -1.5],
    ['Payee Name', 'Y (mm)', ' 22.5 ', 22.5],
    // Read the same in every engine: digits with at most one point.
    ['Payee Name', 'Y (mm)', '1,5', 0],
    ['Payee Name', 'Font (pt)', '1,5', 11.5],
    ['Payee Name', 'X (mm)', '1e1', 0],
    ['Payee Name', 'X (mm)', '0x10', 0],
    ['Payee Name', 'X (mm)', 'Infinity', 0],
    ['Payee Name', 'X (mm)', '+2', 2],
    ['Payee Name', 'X (mm)', '2.', 2],
    ['Payee Name', 'X (mm)', '.5', 0.5],
  ])('%s %s: "%s" stores %d', (title, label, typed, stored) => {
    expect(entryValue(typed, entry(title, label))).toBe(stored);
  });

  it('changes one value on a copy and leaves the template it came from alone', () => {
    const original = cloneTemplate(STANDARD_TEMPLATE);
    const edited = withFieldValue(original, 'payee', 'fontSize', 14);
    expect(edited.fields.payee.fontSize).toBe(14);
    expect(original.fields.payee.fontSize).toBe(12.5);
    expect(edited.fields.amount).toBe(original.fields.amount);
  });
});

describe('labels', () => {
  it.each([
    [0, '+0 mm'],
    [-0, '+0 mm'],
    [1.5, '+1.5 mm'],
    [-0.5, '-0.5 mm'],
    [-20, '-20 mm'],
    [20, '+20 mm'],
  ])('shift %d reads %s', (mm, text) => {
    expect(shiftLabel(mm)).toBe(text);
  });

  it('names the size tab, the picture entries and created templates', () => {
    expect(sizeTabLabel({ ...STANDARD_TEMPLATE, width: 200 })).toBe('Size (200×90mm)');
    const commercial = BANK_BACKGROUNDS.find((r) => r.id === 'commercial')!;
    expect(backgroundLabel(commercial)).toBe('Commercial Bank of Ceylon (commercial bank .jpeg)');
    expect(templateOptionLabel({ ...STANDARD_TEMPLATE, name: '', isCustom: true })).toBe(' ★');
    expect(templateOptionLabel(STANDARD_TEMPLATE)).toBe(STANDARD_TEMPLATE.name);
  });
});

describe('picture choice', () => {
  const boc = '/bank-templates/BOC.jpeg';
  it.each([
    ['an empty bank name takes the bank of the picture', '', boc, boc, 'Bank of Ceylon'],
    ['a bank name present stays', 'My Bank', boc, boc, 'My Bank'],
    ['"None" only clears the picture', 'My Bank', '', '', 'My Bank'],
    ['"None" leaves an empty bank name empty', '', '', '', ''],
    ['a path outside the catalogue names no bank', '', '/old/leaf.png', '/old/leaf.png', ''],
  ])('%s', (_, bankName, chosen, bgImage, expectedBank) => {
    const result = withBackground({ ...cloneTemplate(STANDARD_TEMPLATE), bankName }, chosen);
    expect(result).toMatchObject({ bgImage, bankName: expectedBank });
  });
});

describe('Save', () => {
  it('copies the date boxes and the figures into the main preview positions, and nothing else', () => {
    const template = withFieldValue(
      withFieldValue({ ...cloneTemplate(STANDARD_TEMPLATE), dateBoxPitch: 7.1 }, 'date', 'x', 130),
      'crossing',
      'x',
      9,
    );
    const calibration = { ...DEFAULT_CALIBRATION, horizontalOffset: 1.5, selectedPrinter: 'Office' };
    expect(calibrationAfterSave(calibration, template)).toEqual({
      ...calibration,
      dateBoxWidth: 7.1,
      dateStartX: 130,
      dateStartY: 7.5,
      amountX: 125,
      amountY: 38,
    });
  });
});

describe('create dialog', () => {
  it.each([
    ['a catalogue row with its proposed name', 'boc', 'Bank of Ceylon (BOC)',
      { name: 'Bank of Ceylon (BOC)', bankName: 'Bank of Ceylon', bgImage: '/bank-templates/BOC.jpeg' }],
    ['custom keeps the typed name as bank name, without a picture', 'custom', 'Bank of Ceylon (BOC)',
      { name: 'Bank of Ceylon (BOC)', bankName: 'Bank of Ceylon (BOC)', bgImage: '' }],
    ['custom with blanks only', 'custom', '   ', { name: 'Custom Cheque', bankName: 'Custom Cheque', bgImage: '' }],
    ['a row with blanks only takes the row name', 'hnb', '  ',
      { name: 'Hatton National Bank (HNB)', bankName: 'Hatton National Bank', bgImage: '/bank-templates/HNB.jpeg' }],
    ['a typed name is trimmed', 'sampath', '  Sampath Main  ',
      { name: 'Sampath Main', bankName: 'Sampath Bank', bgImage: '/bank-templates/sampath.jpeg' }],
  ])('%s', (_, bankId, typed, request) => {
    expect(createRequest(bankId, typed)).toEqual(request);
  });

  it('a catalogue choice proposes its name, custom keeps what was typed', () => {
    expect(nameForChoice('boc', 'typed')).toBe('Bank of Ceylon (BOC)');
    expect(nameForChoice('custom', 'typed')).toBe('typed');
  });
});
