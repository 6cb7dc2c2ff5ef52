import { describe, expect, it } from 'vitest';
import { BANK_BACKGROUNDS, STANDARD_TEMPLATE } from './constants';

describe('the leaf catalogue', () => {
  it('lists the leaves in catalogue order, each served under /bank-templates/', () => {
    expect(BANK_BACKGROUNDS.map((row) => row.id)).toEqual([
      'CTS', 'boc', 'sampath', 'hnb', 'peoples', 'seylan', 'commercial', 'amana', 'cargills',
      'dfcc', 'hsbc', 'ndb', 'ntb', 'panasia', 'public', 'standard-chartered', 'union', 'citibank',
    ]);
    for (const row of BANK_BACKGROUNDS) expect(row.bgImageUrl.startsWith('/bank-templates/')).toBe(true);
  });

  it('keeps the names exactly as the banks write them', () => {
    const byId = Object.fromEntries(BANK_BACKGROUNDS.map((row) => [row.id, row]));
    expect(byId.amana).toMatchObject({ bankName: 'Amāna Bank', templateName: 'Amāna Bank', fileName: 'Amana.jpeg' });
    expect(byId.commercial).toMatchObject({
      fileName: 'commercial bank .jpeg',
      bgImageUrl: '/bank-templates/commercial-bank.jpeg',
    });
    expect(byId.ntb).toMatchObject({ templateName: 'Nations Trust Bank (NTB)', bgImageUrl: '/bank-templates/Nation Trust.jpeg' });
  });

  it('uses a catalogue picture for the standard template', () => {
    expect(BANK_BACKGROUNDS.map((row) => row.bgImageUrl)).toContain(STANDARD_TEMPLATE.bgImage);
  });
});

describe('built-in values', () => {
  it('cannot be changed by a caller that forgot to copy', () => {
    expect(() => {
      (STANDARD_TEMPLATE.fields.date as { x: number }).x = 1;
    }).toThrow(TypeError);
  });
});
