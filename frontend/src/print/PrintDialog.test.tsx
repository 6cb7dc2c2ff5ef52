import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { useState } from 'react';
import { DEFAULT_CALIBRATION, STANDARD_TEMPLATE } from '../model/constants';
import type { ChequeData, PrinterCalibration } from '../model/types';
import { PrintDialog, type PrintDialogProps } from './PrintDialog';
import { installFakeHost, type FakeHost } from './testing/fakeHost';

const CHEQUE: ChequeData = {
  bankId: STANDARD_TEMPLATE.id,
  chequeType: 'account_payee',
  date: '2025-06-15',
  payee: 'Sri Lanka Telecom',
  amount: 1234.5,
  amountInWords: 'One Thousand Two Hundred Thirty Four Rupees and Fifty Cents Only',
};

let host: FakeHost | undefined;
let opened: string[];

beforeEach(() => {
  opened = [];
  URL.createObjectURL = vi.fn(() => `blob:pdf-${opened.length}`);
  URL.revokeObjectURL = vi.fn();
  vi.spyOn(window, 'open').mockImplementation((url) => {
    opened.push(String(url));
    return {} as Window;
  });
});

afterEach(() => {
  cleanup();
  host?.remove();
  host = undefined;
});

/** The dialog inside a tiny workspace that keeps the calibration, as the root component does. */
type Overrides = Partial<Omit<PrintDialogProps, 'calibration'>> & { calibration?: Partial<Record<keyof PrinterCalibration, unknown>> };

function renderDialog(overrides: Overrides = {}) {
  const onChangeCalibration = vi.fn();
  const onPrinted = vi.fn();
  const onClose = vi.fn();
  let setOpen: (open: boolean) => void = () => {};
  let setData: (data: ChequeData) => void = () => {};
  function Workspace() {
    const [open, setOpenState] = useState(overrides.isOpen ?? true);
    const [data, setDataState] = useState<ChequeData>(overrides.data ?? CHEQUE);
    const [calibration, setCalibration] = useState({ ...DEFAULT_CALIBRATION, ...overrides.calibration } as PrinterCalibration);
    setOpen = setOpenState;
    setData = setDataState;
    return (
      <PrintDialog
        isOpen={open}
        onClose={() => {
          onClose();
          setOpenState(false);
        }}
        data={data}
        template={overrides.template ?? STANDARD_TEMPLATE}
        calibration={calibration}
        onChangeCalibration={(c) => {
          onChangeCalibration(c);
          setCalibration(c);
        }}
        onPrinted={onPrinted}
        printedRecord={overrides.printedRecord}
      />
    );
  }
  render(<Workspace />);
  return {
    onChangeCalibration,
    onPrinted,
    onClose,
    open: (flag: boolean) => act(() => setOpen(flag)),
    setData: (d: ChequeData) => act(() => setData(d)),
  };
}

const button = (name: string | RegExp) => screen.getByRole('button', { name });
const PRINTED = 'Cheque sent directly to printer successfully.';
const status = () => screen.queryByRole('status');

async function answerPrinters(list: unknown, index = 0) {
  await waitFor(() => expect(host!.of('get_system_printers').length).toBeGreaterThan(index));
  await act(async () => host!.of('get_system_printers')[index].resolve(list));
}

describe('printers and choices', () => {
  test('in the host the list is loaded at opening, a listed printer stays and all three choices are stored', async () => {
    host = installFakeHost();
    const { onChangeCalibration } = renderDialog({ calibration: { selectedPrinter: 'Canon', feedStyle: 'horizontal', trayAlignment: 'left' } });
    await answerPrinters(['HP', 'Canon']);
    expect(screen.getByRole('combobox', { name: 'Printer' })).toHaveValue('Canon');
    expect(within(screen.getByRole('combobox')).getAllByRole('option').map((o) => o.textContent)).toEqual(['HP', 'Canon']);
    expect(onChangeCalibration).toHaveBeenCalledTimes(1);
    expect(onChangeCalibration).toHaveBeenCalledWith({
      ...DEFAULT_CALIBRATION,
      selectedPrinter: 'Canon',
      feedStyle: 'horizontal',
      trayAlignment: 'left',
    });
  });

  test('a stored printer missing from the list is replaced by the first and stored at once; old feeds become date-first', async () => {
    host = installFakeHost();
    const { onChangeCalibration } = renderDialog({ calibration: { selectedPrinter: 'Gone', feedStyle: 'vertical-left', trayAlignment: undefined } });
    expect(button('Date First (270°)')).toHaveAttribute('aria-pressed', 'true');
    expect(button('Center (Default)')).toHaveAttribute('aria-pressed', 'true');
    await answerPrinters(['HP', 'Canon']);
    expect(onChangeCalibration).toHaveBeenLastCalledWith(expect.objectContaining({ selectedPrinter: 'HP', feedStyle: 'date-first', trayAlignment: 'center' }));
  });

  test.each<[string, boolean, unknown, string, string]>([
    ['an empty native list, nothing chosen', true, [], '', 'Default System Printer'],
    ['a rejected query, a printer chosen', true, { reject: 'PowerShell failed' }, 'Office', 'Office'],
    ['outside the host', false, undefined, '', 'Default System Printer'],
  ])('%s: the sample list, the calibration not written', async (_name, inHost, answer, held, shown) => {
    if (inHost) host = installFakeHost();
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { onChangeCalibration } = renderDialog({ calibration: { selectedPrinter: held } });
    if (inHost) {
      await waitFor(() => expect(host!.calls).toHaveLength(1));
      const reply = answer as { reject?: unknown };
      await act(async () => (reply && 'reject' in reply ? host!.calls[0].reject(reply.reject) : host!.calls[0].resolve(answer)));
    }
    await waitFor(() => expect(screen.getByRole('combobox')).toHaveValue(shown));
    const names = within(screen.getByRole('combobox')).getAllByRole('option').map((o) => o.textContent);
    expect(names.slice(0, 3)).toEqual(['Default System Printer', 'Pantum P2500 Series', 'Epson LQ-310']);
    expect(onChangeCalibration).not.toHaveBeenCalled();
    if (answer && typeof answer === 'object' && 'reject' in answer) expect(error).toHaveBeenCalledWith('Could not load native printers:', 'PowerShell failed');
  });

  test('each choice stores all three keys at once, also when the value does not change', async () => {
    const { onChangeCalibration } = renderDialog({ calibration: { selectedPrinter: '', feedStyle: 'date-first', trayAlignment: 'center' } });
    await waitFor(() => expect(screen.getByRole('combobox')).toHaveValue('Default System Printer'));
    fireEvent.click(button('Horizontal'));
    fireEvent.click(button('Right'));
    fireEvent.change(screen.getByRole('combobox'), { target: { value: 'Epson LQ-310' } });
    fireEvent.click(button('Right'));
    expect(onChangeCalibration.mock.calls.map(([c]) => [c.selectedPrinter, c.feedStyle, c.trayAlignment])).toEqual([
      ['Default System Printer', 'horizontal', 'center'],
      ['Default System Printer', 'horizontal', 'right'],
      ['Epson LQ-310', 'horizontal', 'right'],
      ['Epson LQ-310', 'horizontal', 'right'],
    ]);
    expect(onChangeCalibration.mock.calls[0][0]).toMatchObject({ horizontalOffset: 0, numberingScale: 'western', dateStartX: 110 });
  });

  test('a choice made while the list loads is what the answer is compared with, and what is stored', async () => {
    host = installFakeHost();
    const { onChangeCalibration } = renderDialog({ calibration: { selectedPrinter: 'HP' } });
    await waitFor(() => expect(host!.calls).toHaveLength(1));
    fireEvent.click(button('Horizontal'));
    await act(async () => host!.calls[0].resolve(['HP', 'Canon']));
    expect(onChangeCalibration).toHaveBeenLastCalledWith(expect.objectContaining({ selectedPrinter: 'HP', feedStyle: 'horizontal' }));
  });

  // The answer and the click land before the dialog is drawn again: the click must meet the answer's selection.
  test.each<[string, () => void, (host: FakeHost, calls: ReturnType<typeof vi.fn>) => void]>([
    ['a tray chosen', () => fireEvent.click(button('Right')), (_host, calls) =>
      expect(calls).toHaveBeenLastCalledWith(expect.objectContaining({ selectedPrinter: 'HP', trayAlignment: 'right' }))],
    ['"Print Cheque Now" pressed', () => fireEvent.click(button('Print Cheque Now')), (h) =>
      expect(h.of('print_pdf_direct')[0].args.printerName).toBe('HP')],
  ])('%s just after the list replaced a missing printer uses the new one', async (_name, click, check) => {
    host = installFakeHost();
    const { onChangeCalibration } = renderDialog({ calibration: { selectedPrinter: 'Gone' } });
    await waitFor(() => expect(host!.calls).toHaveLength(1));
    await act(async () => {
      host!.calls[0].resolve(['HP', 'Canon']);
      await new Promise((r) => setTimeout(r, 0));
      click();
    });
    await waitFor(() => expect(screen.getByRole('combobox')).toHaveValue('HP'));
    await waitFor(() => check(host!, onChangeCalibration));
  });

  test('every opening loads again and clears the status line; refresh loads too', async () => {
    host = installFakeHost();
    const dialog = renderDialog();
    await answerPrinters(['HP']);
    fireEvent.click(button('Test Sheet'));
    await waitFor(() => expect(host!.of('print_pdf_direct')).toHaveLength(1));
    await act(async () => host!.of('print_pdf_direct')[0].resolve(''));
    expect(status()).toHaveTextContent('Calibration test sheet sent to printer.');
    dialog.open(false);
    dialog.open(true);
    expect(status()).toBeNull();
    await answerPrinters(['HP', 'Canon'], 1);
    fireEvent.click(button('Refresh printer list'));
    await answerPrinters(['Canon'], 2);
    expect(screen.getByRole('combobox')).toHaveValue('Canon');
  });
});

describe('the preview', () => {
  test.each([
    ['Horizontal', 'horizontal', 'Horizontal (180mm Wide Edge enters first)', 'INSERT TOP EDGE FIRST INTO PRINTER (180MM WIDE EDGE)', 'rotate(0deg) scale(0.92)', '180 × 90 mm', 'top-0'],
    ['Date First (270°)', 'date-first', 'Date First (270° — 90mm Narrow Edge enters first)', 'INSERT DATE EDGE FIRST INTO PRINTER (90MM NARROW EDGE)', 'rotate(-90deg) scale(0.54)', '90 × 180 mm', 'right-0'],
  ])('%s turns the leaf and marks the leading edge', async (label, feed, feedText, insertion, transform, footprint, edge) => {
    renderDialog({ calibration: { feedStyle: feed === 'horizontal' ? 'date-first' : 'horizontal' } });
    fireEvent.click(button(label));
    expect(screen.getByTestId('feed-text')).toHaveTextContent(feedText);
    expect(screen.getByTestId('insertion-text')).toHaveTextContent(insertion);
    expect(screen.getByTestId('print-stage').style.transform).toBe(transform);
    expect(screen.getByTestId('leading-edge').className).toContain(edge);
    expect(screen.getAllByText(footprint)).toHaveLength(2);
    expect(screen.getByRole('heading')).toHaveTextContent('Print Cheque Preview (Standard Sri Lanka CTS (180mm × 90mm))');
  });

  test('draws nothing while closed', () => {
    renderDialog({ isOpen: false });
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('the four actions in the host', () => {
  // Only a cheque's print carries its record, for the host to keep until the register has it.
  test.each([
    ['Print Cheque Now', 'print_pdf_direct', 'Sending cheque to HP...', PRINTED, PRINTED, true, true],
    ['Print Dialog', 'print_pdf_dialog', 'Opening in system preview & print viewer...', 'Print dialog opened.', 'Print dialog open: print or cancel the cheque there.', false, false],
    ['Test Sheet', 'print_pdf_direct', 'Generating cheque alignment test sheet...', '', 'Calibration test sheet sent to printer.', true, false],
    ['A4 Ruler Test', 'print_pdf_direct', 'Generating 1:1 ruler calibration test for A4 paper...', '', 'A4 calibration test sheet sent to printer.', true, false],
  ])('%s sends %s with the PDF as plain numbers', async (label, command, working, answer, shown, withPrinter, withRecord) => {
    host = installFakeHost();
    const { onPrinted } = renderDialog();
    await answerPrinters(['HP']);
    fireEvent.click(button(label));
    expect(status()).toHaveTextContent(working);
    await waitFor(() => expect(host!.of(command)).toHaveLength(1));
    const call = host!.of(command)[0];
    const bytes = call.args.bytes as number[];
    expect(Array.isArray(bytes)).toBe(true);
    expect(bytes.every((b) => Number.isInteger(b) && b >= 0 && b <= 255)).toBe(true);
    expect(String.fromCharCode(...bytes.slice(0, 5))).toBe('%PDF-');
    const keys = ['bytes', 'pageHeightMm', 'pageWidthMm', ...(withPrinter ? ['printerName'] : []), ...(withRecord ? ['record'] : [])];
    expect(Object.keys(call.args).sort()).toEqual(keys.sort());
    if (withRecord) expect(call.args.record).toEqual({ id: expect.stringMatching(/^print-\d+$/), cheque: CHEQUE });
    expect(call.args).toMatchObject({ pageWidthMm: 210, pageHeightMm: 297, ...(withPrinter ? { printerName: 'HP' } : {}) });
    expect(call.options).toBeUndefined();
    // While it runs, the four actions wait; the other controls do not.
    for (const name of ['Test Sheet', 'A4 Ruler Test', 'Print Dialog', 'Printing...']) expect(button(name)).toBeDisabled();
    for (const name of ['Cancel', 'Close', 'Horizontal', 'Right', 'Refresh printer list']) expect(button(name)).toBeEnabled();
    await act(async () => call.resolve(answer));
    expect(status()).toHaveTextContent(shown);
    // The engine's dialog is still open: its end is to come.
    const dialogOpen = command === 'print_pdf_dialog';
    expect(status()).toHaveAttribute('data-state', dialogOpen ? 'printing' : 'success');
    if (dialogOpen) expect(button('Printing...')).toBeDisabled();
    else expect(button('Print Cheque Now')).toBeEnabled();
    expect(onPrinted).toHaveBeenCalledTimes(label === 'Print Cheque Now' ? 1 : 0);
  });

  test.each<[string, (call: { resolve(v: unknown): void; reject(e: unknown): void }) => void, string, 'success' | 'warning' | 'error']>([
    ['the printed answer is recorded', (c) => c.resolve(PRINTED), PRINTED, 'success'],
    ['an answer that does not say printed is shown, and not recorded', (c) => c.resolve('Sent to HP via the print engine.'), 'Sent to HP via the print engine. The print was not confirmed. Check the printer before printing again.', 'warning'],
    ['an answer that is no text is not recorded', (c) => c.resolve(null), 'The print was not confirmed. Check the printer before printing again.', 'warning'],
    ['a native error string shows unchanged', (c) => c.reject('Failed to write PDF print data: No space left on device (os error 28)'), 'Failed to write PDF print data: No space left on device (os error 28)', 'error'],
    ['a print the server did not confirm shows its own text and is not recorded', (c) => c.reject('Print not confirmed: the print server 127.0.0.1:631 did not confirm the job. Check its print queue before printing again.'), 'Print not confirmed: the print server 127.0.0.1:631 did not confirm the job. Check its print queue before printing again.', 'error'],
    ['an error with a message shows the message', (c) => c.reject(new Error('bridge gone')), 'bridge gone', 'error'],
    ['an error without a message gives the default', (c) => c.reject(new Error('')), 'Printing failed. Please check printer connection.', 'error'],
    ['a failure that is neither gives the default', (c) => c.reject({ code: 5 }), 'Printing failed. Please check printer connection.', 'error'],
  ])('%s', async (_name, answer, text, state) => {
    host = installFakeHost();
    const { onPrinted } = renderDialog();
    await answerPrinters(['HP']);
    fireEvent.click(button('Print Cheque Now'));
    await waitFor(() => expect(host!.of('print_pdf_direct')).toHaveLength(1));
    await act(async () => answer(host!.of('print_pdf_direct')[0]));
    expect(status()).toHaveTextContent(text);
    expect(status()).toHaveAttribute('data-state', state);
    expect(onPrinted).toHaveBeenCalledTimes(state === 'success' ? 1 : 0);
    expect(screen.getByRole('dialog')).toBeInTheDocument();
  });

  test.each([
    ['Print Cheque Now', 'print_pdf_direct', 'Printing failed. Please check printer connection.'],
    ['Print Dialog', 'print_pdf_dialog', 'Failed to open preview.'],
    ['Test Sheet', 'print_pdf_direct', 'Failed to print test sheet.'],
    ['A4 Ruler Test', 'print_pdf_direct', 'Failed to print test sheet.'],
  ])('%s has its own default error text', async (label, command, text) => {
    host = installFakeHost();
    renderDialog();
    fireEvent.click(button(label));
    await waitFor(() => expect(host!.of(command)).toHaveLength(1));
    await act(async () => host!.of(command)[0].reject(undefined));
    expect(status()).toHaveTextContent(text);
    expect(status()).toHaveAttribute('data-state', 'error');
  });

  test('with no printer chosen the working text says "printer" and the name sent is empty', async () => {
    host = installFakeHost();
    renderDialog({ calibration: { selectedPrinter: '' } });
    fireEvent.click(button('Print Cheque Now'));
    expect(status()).toHaveTextContent('Sending cheque to printer...');
    await waitFor(() => expect(host!.of('print_pdf_direct')).toHaveLength(1));
    expect(host!.of('print_pdf_direct')[0].args.printerName).toBe('');
  });

  test('a template the page cannot place refuses the cheque before any press, and a test sheet says why it failed', async () => {
    host = installFakeHost();
    const broken = structuredClone(STANDARD_TEMPLATE);
    (broken.fields.date as { x: unknown }).x = 'abc';
    const { onPrinted } = renderDialog({ template: broken });
    const reason = 'Cannot compose the page: the date position x must be a finite number, not "abc"';
    expect(screen.getByTestId('print-refusal')).toHaveTextContent(reason);
    expect(button('Print Cheque Now')).toBeDisabled();
    expect(button('Print Dialog')).toBeDisabled();
    fireEvent.click(button('Test Sheet'));
    await waitFor(() => expect(status()).toHaveAttribute('data-state', 'error'));
    expect(status()).toHaveTextContent(reason);
    expect(host!.of('print_pdf_direct')).toHaveLength(0);
    expect(onPrinted).not.toHaveBeenCalled();
  });
});

describe('an action and the dialog closing', () => {
  test('the cheque recorded is the one composed at the press, even after the dialog closed and the form changed', async () => {
    host = installFakeHost();
    const dialog = renderDialog();
    await answerPrinters(['HP']);
    fireEvent.click(button('Print Cheque Now'));
    await waitFor(() => expect(host!.of('print_pdf_direct')).toHaveLength(1));
    fireEvent.click(button('Cancel'));
    expect(dialog.onClose).toHaveBeenCalled();
    dialog.setData({ ...CHEQUE, id: 'rec-1', payee: 'Someone Else', amount: 9 });
    dialog.open(true);
    await act(async () => host!.of('print_pdf_direct')[0].resolve(PRINTED));
    expect(dialog.onPrinted).toHaveBeenCalledTimes(1);
    expect(dialog.onPrinted).toHaveBeenCalledWith(CHEQUE, 'HP', (host!.of('print_pdf_direct')[0].args.record as { id: string }).id);
    // The late outcome replaces the status line of the new opening.
    expect(status()).toHaveTextContent(PRINTED);
  });

  test('one press can never print twice: the actions stay disabled across a close and an opening', async () => {
    host = installFakeHost();
    const dialog = renderDialog();
    await answerPrinters(['HP']);
    fireEvent.click(button('Print Cheque Now'));
    await waitFor(() => expect(host!.of('print_pdf_direct')).toHaveLength(1));
    dialog.open(false);
    dialog.open(true);
    await answerPrinters(['HP'], 1);
    expect(button('Printing...')).toBeDisabled();
    expect(button('Test Sheet')).toBeDisabled();
    expect(status()).toHaveTextContent('Sending cheque to HP...');
    fireEvent.click(button('Printing...'));
    fireEvent.click(button('Test Sheet'));
    await act(async () => host!.of('print_pdf_direct')[0].resolve(PRINTED));
    expect(host!.of('print_pdf_direct')).toHaveLength(1);
    expect(dialog.onPrinted).toHaveBeenCalledTimes(1);
    expect(button('Print Cheque Now')).toBeEnabled();
  });
});

describe('outside the host', () => {
  test('"Print Cheque Now" opens the PDF in a new tab and records the cheque', async () => {
    const { onPrinted } = renderDialog();
    fireEvent.click(button('Print Cheque Now'));
    await waitFor(() => expect(status()).toHaveTextContent('PDF opened for printing in browser.'));
    expect(window.open).toHaveBeenCalledWith('blob:pdf-0', '_blank');
    const blob = vi.mocked(URL.createObjectURL).mock.calls[0][0] as Blob;
    expect(blob.type).toBe('application/pdf');
    expect(onPrinted).toHaveBeenCalledWith(CHEQUE, 'a browser tab', undefined);
  });

  test.each([
    ['Print Dialog', 'Preview opened in browser tab.'],
    ['Test Sheet', 'Test sheet opened in browser tab.'],
    ['A4 Ruler Test', 'Test sheet opened in browser tab.'],
  ])('%s opens a tab and records nothing', async (label, text) => {
    const { onPrinted } = renderDialog();
    fireEvent.click(button(label));
    await waitFor(() => expect(status()).toHaveTextContent(text));
    expect(opened).toHaveLength(1);
    expect(onPrinted).not.toHaveBeenCalled();
  });

  test('a tab the browser blocks is an error and nothing is recorded', async () => {
    vi.mocked(window.open).mockReturnValue(null);
    const { onPrinted } = renderDialog();
    fireEvent.click(button('Print Cheque Now'));
    await waitFor(() => expect(status()).toHaveAttribute('data-state', 'error'));
    expect(status()).toHaveTextContent('The browser blocked the PDF tab. Allow pop-ups and try again.');
    expect(onPrinted).not.toHaveBeenCalled();
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:pdf-0');
  });
});

describe('what counts as printed', () => {
  test.each<[string, Record<string, unknown>, 'success' | 'warning' | 'error', boolean]>([
    ['printed', { outcome: 'printed', printer: 'Office Laser', message: 'Cheque printed from the print dialog on Office Laser.' }, 'success', true],
    ['cancelled', { outcome: 'not_printed', printer: '', message: 'Print dialog cancelled: the cheque was not printed.' }, 'warning', false],
    ['not known', { outcome: 'not_known', printer: '', message: 'The print dialog ended before it said whether the cheque printed.' }, 'error', false],
  ])('a dialog print %s: the status line says so, and only a print records the cheque of the press', async (_name, closed, state, recorded) => {
    host = installFakeHost();
    const dialog = renderDialog();
    await answerPrinters(['HP']);
    fireEvent.click(button('Print Dialog'));
    await waitFor(() => expect(host!.of('print_pdf_dialog')).toHaveLength(1));
    await act(async () => host!.of('print_pdf_dialog')[0].resolve('Print dialog opened.'));
    dialog.setData({ ...CHEQUE, payee: 'Changed Meanwhile' });
    expect(dialog.onPrinted).not.toHaveBeenCalled();
    await act(async () => void host!.emit('print_dialog_closed', closed));
    expect(status()).toHaveTextContent(String(closed.message));
    expect(status()).toHaveAttribute('data-state', state);
    if (recorded) expect(dialog.onPrinted.mock.calls.map((c) => c.slice(0, 2))).toEqual([[CHEQUE, 'Office Laser']]);
    else expect(dialog.onPrinted).not.toHaveBeenCalled();
    expect(button('Print Dialog')).toBeEnabled();
    // Heard once: a later close is not this dialog's.
    await act(async () => void host!.emit('print_dialog_closed', closed));
    expect(dialog.onPrinted).toHaveBeenCalledTimes(recorded ? 1 : 0);
  });

  test.each<[string, string, string, string]>([
    ['a refused direct print', 'print_pdf_direct', 'Cheque dispatched to printer. The printer did not take it: Destination "HP" is not accepting jobs.',
      'The printer did not take the cheque: Destination "HP" is not accepting jobs. The cheque is open in the system viewer: print it from there.'],
    ['a dialog the engine could not open', 'print_pdf_dialog', 'Cheque opened in system preview',
      'The print dialog could not be opened. The cheque is open in the system viewer: print it from there.'],
  ])('%s in the viewer: said so, not green, and recorded only after "Printed"', async (_name, command, answer, said) => {
    for (const printedThere of [false, true]) {
      host = installFakeHost();
      const { onPrinted } = renderDialog();
      await answerPrinters(['HP']);
      fireEvent.click(button(command === 'print_pdf_direct' ? 'Print Cheque Now' : 'Print Dialog'));
      await waitFor(() => expect(host!.of(command)).toHaveLength(1));
      await act(async () => host!.of(command)[0].resolve(answer));
      expect(status()).toHaveTextContent(said);
      expect(status()).toHaveAttribute('data-state', 'warning');
      const question = screen.getByRole('alertdialog', { name: 'Was the Cheque Printed?' });
      expect(onPrinted).not.toHaveBeenCalled();
      expect(within(question).getByRole('button', { name: 'Not Printed' })).toHaveFocus();
      expect(button('Print Cheque Now')).toBeDisabled();
      fireEvent.click(within(question).getByRole('button', { name: printedThere ? 'Printed' : 'Not Printed' }));
      expect(screen.queryByRole('alertdialog')).toBeNull();
      if (printedThere) expect(onPrinted.mock.calls.map((c) => c.slice(0, 2))).toEqual([[CHEQUE, 'the system viewer']]);
      else expect(onPrinted).not.toHaveBeenCalled();
      expect(status()).toHaveAttribute('data-state', printedThere ? 'success' : 'warning');
      cleanup();
      host.remove();
    }
  });

  test('a cheque already printed asks before it prints again, naming when and where; "Go Back" prints nothing', async () => {
    host = installFakeHost();
    const printedRecord = { ...CHEQUE, id: 'rec-1', bankName: 'x', amount: 1234.5, status: 'printed' as const, createdAt: '2025-06-15T04:00:00.000Z', printedAt: '2025-06-15T04:30:00.000Z', printer: 'Office Laser' };
    const { onPrinted } = renderDialog({ printedRecord });
    await answerPrinters(['HP']);
    for (const label of ['Print Cheque Now', 'Print Dialog']) {
      fireEvent.click(button(label));
      const question = screen.getByRole('alertdialog', { name: 'This Cheque Was Already Printed' });
      expect(question).toHaveTextContent(/It was printed on 15 Jun 2025, \d\d:\d\d, on Office Laser\./);
      expect(within(question).getByRole('button', { name: 'Go Back' })).toHaveFocus();
      fireEvent.click(within(question).getByRole('button', { name: 'Go Back' }));
    }
    expect(host.calls.filter((c) => c.name !== 'get_system_printers')).toHaveLength(0);
    fireEvent.click(button('Print Cheque Now'));
    fireEvent.click(button('Print Again'));
    await waitFor(() => expect(host!.of('print_pdf_direct')).toHaveLength(1));
    await act(async () => host!.of('print_pdf_direct')[0].resolve(PRINTED));
    expect(onPrinted).toHaveBeenCalledTimes(1);
  });
});
