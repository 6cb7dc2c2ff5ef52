// The settings dialog inside the real workspace: its working copy's life,
// what Save, Reset and the calibration tab write, and the create dialog.
import { fireEvent, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { STANDARD_TEMPLATE } from '../model';
import type { PrinterCalibration } from '../model';
import {
  clickIn,
  inSettings,
  openSettings,
  querySettings,
  renderApp,
  settingsDialog,
  storedJson,
  storedTemplates,
} from '../app/testing/page';

const sizeTab = () => inSettings().getByRole('tab', { name: /^Size \(/ });
const selectedTab = () => inSettings().getByRole('tab', { selected: true }).textContent;
const tab = (name: string) => fireEvent.click(inSettings().getByRole('tab', { name }));
const slide = (label: string, value: number) =>
  fireEvent.change(inSettings().getByLabelText(label), { target: { value: String(value) } });
const setWidth = (value: number) => slide('Width (Horizontal Dimension)', value);
const nameBox = () => inSettings().getByLabelText('Template Display Name') as HTMLInputElement;
const bankBox = () => inSettings().getByLabelText('Bank Name (Watermark/Header)') as HTMLInputElement;
const chequeList = () => inSettings().getByLabelText('Cheque:') as HTMLSelectElement;
const save = () => clickIn(settingsDialog(), 'Save');
const cancel = () => clickIn(settingsDialog(), 'Cancel');
const reset = () => clickIn(settingsDialog(), 'Reset Defaults');
const calibration = () => storedJson<PrinterCalibration>('calibration');

function createTemplate(bankId: string, typed?: string) {
  clickIn(settingsDialog(), 'New Bank Template');
  const create = screen.getByRole('dialog', { name: 'Create New Cheque Template' });
  fireEvent.change(within(create).getByLabelText('Select Bank (Bank Templates Folder)'), { target: { value: bankId } });
  if (typed !== undefined) fireEvent.change(within(create).getByLabelText('Template Display Name'), { target: { value: typed } });
  fireEvent.click(within(create).getByRole('button', { name: 'Create Template' }));
}

beforeEach(() => {
  renderApp();
  openSettings();
});

describe('the working copy', () => {
  it('survives Cancel with its tab, and a later Save writes it', () => {
    setWidth(200);
    tab('Date Boxes');
    cancel();
    expect(querySettings()).toBeNull();
    expect(storedTemplates()[0].width).toBe(180);

    openSettings();
    expect(selectedTab()).toBe('Date Boxes');
    expect(sizeTab()).toHaveTextContent('Size (200×90mm)');
    save();
    expect(storedTemplates()[0].width).toBe(200);
    expect(querySettings()).toBeNull();
  });

  // Each case edits the width, does something that makes another template
  // object active, and expects the copy to show that template, not the edit.
  it.each([
    ['choosing another template', () => {
      createTemplate('boc');
      setWidth(210);
      fireEvent.change(chequeList(), { target: { value: STANDARD_TEMPLATE.id } });
    }, STANDARD_TEMPLATE.name],
    ['creating a template', () => {
      setWidth(210);
      createTemplate('hnb');
    }, 'Hatton National Bank (HNB)'],
    ['deleting the active template', () => {
      createTemplate('boc');
      setWidth(210);
      clickIn(settingsDialog(), 'Delete');
      fireEvent.click(screen.getByRole('button', { name: 'Yes, Delete Template' }));
    }, STANDARD_TEMPLATE.name],
    ['Reset Defaults', () => {
      setWidth(210);
      reset();
    }, STANDARD_TEMPLATE.name],
    ['Reset Defaults pressed a second time', () => {
      reset();
      setWidth(210);
      reset();
    }, STANDARD_TEMPLATE.name],
  ])('is taken afresh after %s', (_, steps, name) => {
    steps();
    expect(sizeTab()).toHaveTextContent('Size (180×90mm)');
    expect(nameBox().value).toBe(name);
  });

  it('is taken afresh while hidden, when the header chooses another template', () => {
    createTemplate('boc');
    setWidth(230);
    cancel();
    fireEvent.change(screen.getByLabelText('Template:'), { target: { value: STANDARD_TEMPLATE.id } });
    fireEvent.change(screen.getByLabelText('Template:'), { target: { value: storedTemplates()[1].id } });
    openSettings();
    expect(sizeTab()).toHaveTextContent('Size (180×90mm)');
  });

  it('Save without edits still copies the five preview values into the calibration', () => {
    expect(calibration()).toMatchObject({ dateStartX: 110, dateStartY: 4.5, dateBoxWidth: 6.3, amountX: 128, amountY: 35.5 });
    save();
    expect(calibration()).toMatchObject({
      dateStartX: 120.5,
      dateStartY: 7.5,
      dateBoxWidth: 6.2,
      amountX: 125,
      amountY: 38,
      crossingX: -1,
      crossingY: -1,
    });
  });

  it('Save copies an edited date start and pitch, each shown with one decimal', () => {
    tab('Date Boxes');
    slide('Date Box Pitch / Spacing', 7);
    slide('Start X (Left Edge)', 100.5);
    expect(settingsDialog()).toHaveTextContent('7.0 mm');
    expect(settingsDialog()).toHaveTextContent('100.5 mm');
    save();
    expect(calibration()).toMatchObject({ dateBoxWidth: 7, dateStartX: 100.5 });
    expect(storedTemplates()[0]).toMatchObject({ dateBoxPitch: 7, fields: { date: { x: 100.5, y: 7.5 } } });
  });
});

describe('field positions', () => {
  const entry = (card: string, label: string) =>
    within(inSettings().getByRole('group', { name: card })).getByLabelText(label) as HTMLInputElement;
  const type = (card: string, label: string, value: string) =>
    fireEvent.change(entry(card, label), { target: { value } });

  it('stores the fallback of an emptied, zero or negative size, and keeps negative positions', () => {
    tab('Field Positions');
    type('Payee Name', 'Font (pt)', '');
    type('Amount In Words', 'Max Width', '');
    type('Amount In Words', 'Font (pt)', '-2');
    type('Amount in Numbers', 'Font (pt)', '0');
    type('Payee Name', 'X (mm)', '');
    type('Crossing Lines (A/C Payee)', 'Y (mm)', '-1.5');
    // What was typed stays in the entry until it loses focus.
    expect(entry('Payee Name', 'Font (pt)').value).toBe('');
    fireEvent.blur(entry('Payee Name', 'Font (pt)'));
    expect(entry('Payee Name', 'Font (pt)').value).toBe('11.5');
    save();
    const { fields } = storedTemplates()[0];
    expect(fields.payee).toMatchObject({ x: 0, y: 20.5, fontSize: 11.5 });
    expect(fields.amountInWords).toMatchObject({ maxWidth: 105, fontSize: 10.5 });
    expect(fields.amount.fontSize).toBe(12.5);
    expect(fields.crossing.y).toBe(-1.5);
  });

  it('reads "1,5" as no number, as every engine does here, and shows what was stored once the entry loses focus', () => {
    tab('Field Positions');
    type('Payee Name', 'Y (mm)', '1,5');
    expect(entry('Payee Name', 'Y (mm)').value).toBe('1,5');
    fireEvent.blur(entry('Payee Name', 'Y (mm)'));
    expect(entry('Payee Name', 'Y (mm)').value).toBe('0');
    save();
    expect(storedTemplates()[0].fields.payee.y).toBe(0);
  });

  it('the arrow keys step an entry by its step', () => {
    tab('Field Positions');
    fireEvent.keyDown(entry('Payee Name', 'X (mm)'), { key: 'ArrowUp' });
    fireEvent.keyDown(entry('Amount In Words', 'Max Width'), { key: 'ArrowDown' });
    save();
    const { fields } = storedTemplates()[0];
    expect([fields.payee.x, fields.amountInWords.maxWidth]).toEqual([18.5, 89]);
  });

  it.each([
    ['Size', /^Size \(/],
    ['Date Boxes', 'Date Boxes'],
    ['Field Positions', 'Field Positions'],
  ])('the %s tab says that its values last until the next start and the shifts are what lasts', (_tab, name) => {
    fireEvent.click(inSettings().getByRole('tab', { name }));
    expect(inSettings().getByTestId('session-only-note')).toHaveTextContent(
      'Sizes and positions saved here last until Vantrel is next started, when the standard CTS layout returns. To move the print for good, use the shifts under Printer Calibration: they are kept.',
    );
  });
});

describe('size tab', () => {
  const pictureList = () => inSettings().getByLabelText('Select Cheque Template Image (from bank templates folder)');
  const choosePicture = (value: string) => fireEvent.change(pictureList(), { target: { value } });

  it('lists no picture first, then the catalogue with its file names', () => {
    const options = within(pictureList()).getAllByRole('option').map((o) => o.textContent);
    expect(options).toHaveLength(19);
    expect(options[0]).toBe('None (Simulated CTS Paper Leaf)');
    expect(options[1]).toBe('SRI LANKA (CTS) (CTS.jpeg)');
    expect(options).toContain('Commercial Bank of Ceylon (commercial bank .jpeg)');
  });

  it('names the bank from a picture only when the bank name is empty; "None" keeps it', () => {
    fireEvent.change(bankBox(), { target: { value: '' } });
    choosePicture('/bank-templates/BOC.jpeg');
    expect(bankBox().value).toBe('Bank of Ceylon');
    choosePicture('/bank-templates/HNB.jpeg');
    expect(bankBox().value).toBe('Bank of Ceylon');
    expect(settingsDialog()).toHaveTextContent('Scanned Cheque Active');
    expect(inSettings().getByRole('img', { name: STANDARD_TEMPLATE.name })).toHaveAttribute('src', '/bank-templates/HNB.jpeg');

    choosePicture('');
    expect(bankBox().value).toBe('Bank of Ceylon');
    expect(settingsDialog()).toHaveTextContent('Simulated CTS Paper');
    expect(inSettings().queryByRole('img', { name: STANDARD_TEMPLATE.name })).toBeNull();
  });

  it('shows a stored picture outside the catalogue as the chosen entry', () => {
    renderApp({ templates: [{ ...STANDARD_TEMPLATE, bgImage: '/old/leaf.png' }] });
    openSettings();
    expect((pictureList() as HTMLSelectElement).selectedOptions[0].textContent).toBe('/old/leaf.png');
    expect(settingsDialog()).toHaveTextContent('Scanned Cheque Active');
    choosePicture('/bank-templates/BOC.jpeg');
    expect(within(pictureList()).queryByRole('option', { name: '/old/leaf.png' })).toBeNull();
  });

  it('retries a thumbnail once without the leading slash', () => {
    const thumbnail = () => inSettings().getByRole('img', { name: STANDARD_TEMPLATE.name });
    fireEvent.error(thumbnail());
    expect(thumbnail()).toHaveAttribute('src', 'bank-templates/CTS.jpeg');
    fireEvent.error(thumbnail());
    expect(inSettings().queryByRole('img', { name: STANDARD_TEMPLATE.name })).toBeNull();
  });

  it('Reset Defaults on a created template keeps its id and name and drops its star', () => {
    createTemplate('custom', 'My Leaf');
    const id = storedTemplates()[1].id;
    expect(chequeList().selectedOptions[0].textContent).toBe('My Leaf ★');
    expect(settingsDialog()).toHaveTextContent('Simulated CTS Paper');
    reset();
    expect(storedTemplates()[1]).toMatchObject({ id, name: 'My Leaf', bankName: 'SRILANKA', bgImage: '/bank-templates/CTS.jpeg' });
    expect(chequeList().selectedOptions[0].textContent).toBe('My Leaf');
    expect(bankBox().value).toBe('SRILANKA');
    expect(settingsDialog()).toHaveTextContent('Scanned Cheque Active');
  });
});

describe('calibration tab', () => {
  it('writes each shift and the star box at once, and Cancel keeps them', () => {
    tab('Printer Calibration');
    expect(settingsDialog()).toHaveTextContent('+0 mm');
    slide('Horizontal Print Shift', -0.5);
    expect(calibration().horizontalOffset).toBe(-0.5);
    slide('Vertical Print Shift', 25);
    expect(calibration().verticalOffset).toBe(20);
    fireEvent.click(inSettings().getByRole('checkbox', { name: 'Security Stars Protection (** Name **)' }));
    expect(calibration().addStarProtection).toBe(false);
    cancel();

    openSettings();
    expect(settingsDialog()).toHaveTextContent('-0.5 mm');
    expect(settingsDialog()).toHaveTextContent('+20 mm');
    expect(calibration()).toMatchObject({ horizontalOffset: -0.5, verticalOffset: 20, addStarProtection: false });
  });
});

describe('create dialog', () => {
  it('opens on the first catalogue row, and Cancel keeps the settings open', () => {
    clickIn(settingsDialog(), 'New Bank Template');
    const create = screen.getByRole('dialog', { name: 'Create New Cheque Template' });
    expect((within(create).getByLabelText('Template Display Name') as HTMLInputElement).value).toBe('SRI LANKA (CTS)');
    expect(within(create).getByRole('img', { name: 'SRI LANKA (CTS)' })).toHaveAttribute('src', '/bank-templates/CTS.jpeg');
    fireEvent.change(within(create).getByLabelText('Select Bank (Bank Templates Folder)'), { target: { value: 'custom' } });
    expect(within(create).queryByRole('img')).toBeNull();
    clickIn(create, 'Cancel');
    expect(screen.queryByRole('dialog', { name: 'Create New Cheque Template' })).toBeNull();
    expect(storedTemplates()).toHaveLength(1);
    expect(querySettings()).not.toBeNull();
  });

  it.each([
    ['a catalogue row', 'boc', undefined, { name: 'Bank of Ceylon (BOC)', bankName: 'Bank of Ceylon', bgImage: '/bank-templates/BOC.jpeg' }],
    ['custom after a row keeps the row name', 'custom', undefined, { name: 'SRI LANKA (CTS)', bankName: 'SRI LANKA (CTS)', bgImage: '' }],
    ['custom with spaces only', 'custom', '   ', { name: 'Custom Cheque', bankName: 'Custom Cheque', bgImage: '' }],
    ['a typed name with spaces around it', 'seylan', '  Seylan Main  ', { name: 'Seylan Main', bankName: 'Seylan Bank', bgImage: '/bank-templates/seylan.jpeg' }],
  ])('%s', (_, bankId, typed, expected) => {
    createTemplate(bankId, typed);
    const created = storedTemplates()[1];
    expect(created).toMatchObject({ ...expected, isCustom: true });
    expect(created.id).toMatch(/^custom-\d+$/);
    expect(localStorage.getItem('cheque_desktop_active_template')).toBe(created.id);
    expect(nameBox().value).toBe(expected.name);
    expect(screen.getByRole('status')).toHaveTextContent(`Created template "${expected.name}"`);
    expect(querySettings()).not.toBeNull();
  });
});
