import { afterEach, describe, expect, test, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import type { ChequeData } from '../model';
import { ChequeForm, type ChequeFormProps } from './ChequeForm';

afterEach(cleanup);

const NEW_CHEQUE: ChequeData = {
  bankId: 'sri-lanka-cts-standard',
  chequeType: 'account_payee',
  date: '2026-06-07',
  payee: '',
  amount: null,
  amountInWords: '',
};
const PAYEES = ['Ceylon Electricity Board', 'Sri Lanka Telecom', 'National Water Supply'];
const WORDS_1234_5 = 'One Thousand Two Hundred Thirty Four Rupees and Fifty Cents Only';

interface Setup {
  data?: Partial<ChequeData>;
  manual?: boolean;
  scale?: string;
  payees?: string[];
  props?: Partial<ChequeFormProps>;
}

/** The form inside a stand-in for its owner, which keeps the cheque, the words mode and the payees. */
function setup({ data = {}, manual = false, scale = 'western', payees = PAYEES, props = {} }: Setup = {}) {
  const changes: ChequeData[] = [];
  // What the owner holds after each drawing, and its setters for changes from outside the form.
  const owner = {
    data: { ...NEW_CHEQUE, ...data } as ChequeData,
    manual,
    payees,
    load: (_: ChequeData) => {},
    setPayees: (_: string[]) => {},
  };
  const onDeleteSavedPayee = vi.fn((name: string) => owner.setPayees(owner.payees.filter((p) => p !== name)));
  const onSaveCheque = vi.fn();
  const onResetForm = vi.fn();
  const onToggleSkipYear = vi.fn();

  function Owner() {
    const [cheque, setCheque] = useState(owner.data);
    const [isManual, setManual] = useState(manual);
    const [saved, setSaved] = useState(payees);
    owner.data = cheque;
    owner.manual = isManual;
    owner.payees = saved;
    owner.load = setCheque;
    owner.setPayees = setSaved;
    return (
      <ChequeForm
        data={cheque}
        onChange={(next) => {
          changes.push(next);
          setCheque(next);
        }}
        numberingScale={scale}
        skipPreprintedYear
        onToggleSkipYear={onToggleSkipYear}
        isManualWords={isManual}
        setIsManualWords={setManual}
        savedPayees={saved}
        onDeleteSavedPayee={onDeleteSavedPayee}
        onSaveCheque={onSaveCheque}
        onResetForm={onResetForm}
        {...props}
      />
    );
  }

  const view = render(<Owner />);
  return {
    ...view, owner, changes, onDeleteSavedPayee, onSaveCheque, onResetForm, onToggleSkipYear,
    user: userEvent.setup(),
    amountBox: screen.getByPlaceholderText('0.00') as HTMLInputElement,
    wordsBox: screen.getByPlaceholderText('Words will generate automatically as you type...') as HTMLTextAreaElement,
    payeeBox: screen.getByPlaceholderText('Enter Payee Name...') as HTMLInputElement,
  };
}
describe('amount entry', () => {
  test('typing 1, 2, 3, 4, ".", 5 reports each amount and ends with its words', async () => {
    const { user, amountBox, changes, owner } = setup();
    await user.type(amountBox, '1234.5');
    expect(changes.map((c) => c.amount)).toEqual([1, 12, 123, 1234, 1234, 1234.5]);
    expect(amountBox.value).toBe('1234.5');
    expect(owner.data.amountInWords).toBe(WORDS_1234_5);
  });

  test.each([
    ['a third decimal', '12.34', '5'],
    ['a letter', '12', 'a'],
    ['a comma', '1', ','],
    ['a minus sign', '12', '-'],
    ['a second point', '1.2', '.'],
    ['a blank', '12', ' '],
    ['a digit past what the words can say', '999999999999', '9'],
  ])('%s changes neither the box nor the cheque', async (_name, before, key) => {
    const { user, amountBox, changes, owner } = setup();
    await user.type(amountBox, before);
    const reported = changes.length;
    const cheque = owner.data;
    await user.type(amountBox, key);
    expect(amountBox.value).toBe(before);
    expect(changes).toHaveLength(reported);
    expect(owner.data).toBe(cheque);
  });

  test('the amount limit follows the numbering scale', async () => {
    const { user, amountBox } = setup({ scale: 'indian' });
    await user.type(amountBox, '99999999999');
    expect(amountBox.value).toBe('9999999999');
  });

  test.each([
    ['automatic', false, ''],
    ['manual', true, 'typed words'],
  ])('emptying the box in %s mode clears the amount, words: %j', async (_mode, manual, words) => {
    const { user, amountBox, owner } = setup({ data: { amount: 12, amountInWords: 'typed words' }, manual });
    expect(amountBox.value).toBe('12');
    await user.clear(amountBox);
    expect(amountBox.value).toBe('');
    expect(owner.data.amount).toBeNull();
    expect(owner.data.amountInWords).toBe(words);
  });

  test('a point typed over an amount empties the box; in an empty box it stays', async () => {
    const { user, amountBox, owner } = setup({ data: { amount: 12 } });
    expect(owner.data.amountInWords).toBe('Twelve Rupees and Zero Cents Only');
    await user.tripleClick(amountBox);
    await user.keyboard('.');
    expect(amountBox.value).toBe('');
    expect(owner.data).toMatchObject({ amount: null, amountInWords: '' });
    await user.keyboard('.');
    expect(amountBox.value).toBe('.');
    expect(owner.data.amount).toBeNull();
    await user.keyboard('5');
    expect(owner.data.amount).toBe(0.5);
    expect(amountBox.value).toBe('.5');
  });

  test.each([
    ['a lone point', '.'],
    ['an amount', '12.5'],
  ])('"Clear" leaves the box empty after %s', async (_name, typed) => {
    const { user, amountBox, onResetForm, owner } = setup();
    onResetForm.mockImplementation(() => owner.load({ ...NEW_CHEQUE }));
    await user.type(amountBox, typed);
    await user.click(screen.getByRole('button', { name: 'Clear' }));
    expect(onResetForm).toHaveBeenCalledTimes(1);
    expect(amountBox.value).toBe('');
    expect(owner.data.amount).toBeNull();
  });

  test('the user\'s own text stays while it reads as the amount', async () => {
    const { user, amountBox, owner } = setup();
    await user.type(amountBox, '007.10');
    expect(owner.data.amount).toBe(7.1);
    expect(amountBox.value).toBe('007.10');
  });

  test('the Indian scale words a lakh amount', async () => {
    const { user, amountBox, owner } = setup({ scale: 'indian' });
    await user.type(amountBox, '2500000');
    expect(owner.data.amountInWords).toBe('Twenty Five Lakhs Rupees and Zero Cents Only');
  });
});

describe('amount in words', () => {
  test('typed words turn manual mode on, amounts leave them, "Auto" writes the current amount at once', async () => {
    const { user, amountBox, wordsBox, owner } = setup();
    expect(screen.queryByRole('button', { name: 'Auto' })).toBeNull();
    await user.type(amountBox, '5');
    await user.clear(wordsBox);
    await user.type(wordsBox, 'Five only');
    expect(owner.manual).toBe(true);
    await user.type(amountBox, '0');
    expect(owner.data).toMatchObject({ amount: 50, amountInWords: 'Five only' });
    await user.click(screen.getByRole('button', { name: 'Auto' }));
    expect(owner.manual).toBe(false);
    expect(owner.data.amountInWords).toBe('Fifty Rupees and Zero Cents Only');
    expect(screen.queryByRole('button', { name: 'Auto' })).toBeNull();
  });

  test('a space typed after the words and deleted leaves them automatic: a later amount still rewrites them', async () => {
    const { user, amountBox, wordsBox, owner } = setup();
    await user.type(amountBox, '2500');
    // Blanks at the end are not read on the leaf: the words are still the amount's own.
    await user.type(wordsBox, ' ');
    expect(owner.manual).toBe(false);
    expect(document.getElementById('words-mismatch')).toBeNull();
    await user.type(wordsBox, 'X');
    expect(owner.manual).toBe(true);
    await user.type(wordsBox, '{Backspace}');
    expect(owner.manual).toBe(false);
    expect(screen.queryByRole('button', { name: 'Auto' })).toBeNull();
    await user.type(amountBox, '0');
    expect(owner.data).toMatchObject({ amount: 25000, amountInWords: 'Twenty Five Thousand Rupees and Zero Cents Only' });
    expect(document.getElementById('words-mismatch')).toBeNull();
  });

  test('hand-typed words that no longer follow the amount say so, with the amount\'s own words one press away', async () => {
    const { user, amountBox, wordsBox, owner } = setup();
    await user.type(amountBox, '2500');
    await user.clear(wordsBox);
    await user.type(wordsBox, 'Two Thousand Five Hundred Rupees Only');
    await user.clear(amountBox);
    await user.type(amountBox, '25000');
    const note = document.getElementById('words-mismatch')!;
    expect(note).toHaveTextContent('These words were typed by hand and do not follow the amount (Rs. 25,000.00).');
    expect(wordsBox).toHaveAccessibleDescription(expect.stringContaining('do not follow the amount'));
    await user.click(within(note).getByRole('button', { name: "Use the amount's words: Twenty Five Thousand Rupees and Zero Cents Only" }));
    expect(owner.data.amountInWords).toBe('Twenty Five Thousand Rupees and Zero Cents Only');
    expect(owner.manual).toBe(false);
    expect(document.getElementById('words-mismatch')).toBeNull();
  });

  test('"Auto" without an amount only leaves manual mode', async () => {
    const { user, owner, changes } = setup({ data: { amountInWords: 'kept' }, manual: true });
    await user.click(screen.getByRole('button', { name: 'Auto' }));
    expect(owner.manual).toBe(false);
    expect(changes).toEqual([]);
    expect(owner.data.amountInWords).toBe('kept');
  });

  test.each([
    ['the same amount keeps its saved words', 1234.5, 'Saved words', 'Saved words'],
    ['another amount gets new words', 750, 'Saved words', 'Seven Hundred Fifty Rupees and Zero Cents Only'],
  ])('a loaded record with %s', async (_name, amount, savedWords, words) => {
    const { user, amountBox, owner } = setup();
    await user.type(amountBox, '1234.5');
    act(() => owner.load({ ...NEW_CHEQUE, id: 'rec-1', payee: 'Sri Lanka Telecom', amount, amountInWords: savedWords }));
    expect(owner.data.amountInWords).toBe(words);
    expect(amountBox.value).toBe(String(amount));
  });

  test('a form first drawn with an amount in automatic mode writes its words', () => {
    const { owner } = setup({ data: { amount: 0 } });
    expect(owner.data.amountInWords).toBe('Zero Rupees and Zero Cents Only');
  });

  test('an outside clear empties the box', () => {
    const { owner, amountBox } = setup({ data: { amount: 12 } });
    act(() => owner.load({ ...NEW_CHEQUE, chequeNumber: '' }));
    expect(amountBox.value).toBe('');
  });
});

describe('payee suggestions', () => {
  const shown = () => {
    const list = screen.queryByRole('listbox', { name: 'Recent Payees' });
    return list ? within(list).getAllByRole('option').map((o) => o.textContent) : null;
  };

  test.each([
    ['ele', ['Ceylon Electricity Board', 'Sri Lanka Telecom']],
    ['  ELE ', ['Ceylon Electricity Board', 'Sri Lanka Telecom']],
    ['', PAYEES],
    ['xyz', null],
  ])('payee %j lists %j', (payee, want) => {
    const { payeeBox } = setup({ data: { payee } });
    expect(shown()).toBeNull();
    fireEvent.focus(payeeBox);
    expect(shown()).toEqual(want);
  });

  test('typing opens the list; choosing a name fills it in and closes the list', async () => {
    const { user, payeeBox, owner } = setup();
    await user.type(payeeBox, 'nat');
    expect(shown()).toEqual(['National Water Supply']);
    await user.click(screen.getByRole('button', { name: 'National Water Supply' }));
    expect(owner.data.payee).toBe('National Water Supply');
    expect(shown()).toBeNull();
  });

  test('the delete cross forgets the name without choosing it and keeps the list open', async () => {
    const { user, payeeBox, owner, onDeleteSavedPayee } = setup();
    await user.click(payeeBox);
    await user.click(screen.getByRole('button', { name: 'Delete saved payee Sri Lanka Telecom' }));
    expect(onDeleteSavedPayee).toHaveBeenCalledWith('Sri Lanka Telecom');
    expect(owner.data.payee).toBe('');
    expect(shown()).toEqual(['Ceylon Electricity Board', 'National Water Supply']);
  });

  test('a press outside the payee block closes the list, one inside it does not', async () => {
    const { user, payeeBox } = setup();
    await user.click(payeeBox);
    await user.click(screen.getByText('Payee Name'));
    expect(shown()).toHaveLength(3);
    await user.click(screen.getByText('Amount (LKR)'));
    expect(shown()).toBeNull();
  });

  test('the payee cross empties the payee and an open list then shows every name', async () => {
    const { user, payeeBox, owner } = setup();
    await user.type(payeeBox, 'lanka');
    expect(shown()).toEqual(['Sri Lanka Telecom']);
    await user.click(screen.getByRole('button', { name: 'Clear payee' }));
    expect(owner.data.payee).toBe('');
    expect(shown()).toEqual(PAYEES);
    expect(screen.queryByRole('button', { name: 'Clear payee' })).toBeNull();
  });

  test('the outside-press listener goes with the form', () => {
    const add = vi.spyOn(document, 'addEventListener');
    const remove = vi.spyOn(document, 'removeEventListener');
    const { unmount } = setup();
    const listener = add.mock.calls.find(([type]) => type === 'mousedown')?.[1];
    expect(listener).toBeDefined();
    unmount();
    expect(remove).toHaveBeenCalledWith('mousedown', listener);
  });
});

describe('date, crossing and actions', () => {
  const strip = () => screen.getAllByTestId('date-strip-char').map((c) => c.textContent);

  test.each([
    ['2026-06-07', true, ['0', '7', '0', '6', '·', '·', '2', '6'], '26'],
    ['2026-06-07', false, ['0', '7', '0', '6', '2', '0', '2', '6'], '26'],
    ['1999-12-31', true, ['3', '1', '1', '2', '·', '·', '9', '9'], '99'],
    ['', true, ['', '', '', '', '', '', '', ''], '26'],
  ])('date %j, skip %s: strip %j, label year %s', (date, skip, chars, year) => {
    setup({ data: { date }, props: { skipPreprintedYear: skip } });
    expect(strip()).toEqual(chars);
    expect(screen.getByLabelText(`Skip "20" (Print _ _ ${year})`)).toHaveProperty('checked', skip);
  });

  test('the skip box reports its new state; the date input reports its value', async () => {
    const { user, onToggleSkipYear, owner } = setup();
    await user.click(screen.getByRole('checkbox'));
    expect(onToggleSkipYear).toHaveBeenCalledWith(false);
    fireEvent.change(screen.getByLabelText('Cheque Date'), { target: { value: '2027-01-31' } });
    expect(owner.data.date).toBe('2027-01-31');
    fireEvent.change(screen.getByLabelText('Cheque Date'), { target: { value: '' } });
    expect(owner.data.date).toBe('');
    expect(strip()).toEqual(Array(8).fill(''));
  });

  test('the crossing buttons set the cheque type and show the chosen one', async () => {
    const { user, owner } = setup();
    expect(screen.getByRole('button', { name: 'A/C Payee' })).toHaveAttribute('aria-pressed', 'true');
    await user.click(screen.getByRole('button', { name: 'Crossed //' }));
    expect(owner.data.chequeType).toBe('crossed');
    await user.click(screen.getByRole('button', { name: 'Not Crossed' }));
    expect(owner.data.chequeType).toBe('not_crossed');
    expect(screen.getByRole('button', { name: 'Not Crossed' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: 'A/C Payee' })).toHaveAttribute('aria-pressed', 'false');
  });

  test('every entry box draws the same focus mark, the cheque number box included', () => {
    setup();
    const focusMark = (e: Element) => [...e.classList].filter((c) => c.startsWith('focus:')).sort().join(' ');
    const boxes = ['cheque-date', 'cheque-number', 'payee', 'amount', 'amount-words'].map((id) => document.getElementById(id)!);
    expect(boxes.map(focusMark)).toEqual(Array(boxes.length).fill(focusMark(boxes[0])));
    expect(focusMark(boxes[0])).toMatch(/focus:ring/);
  });

  test('the cheque number is taken as typed', async () => {
    const { user, owner } = setup();
    await user.type(screen.getByPlaceholderText('e.g. 001234'), '00 12-a');
    expect(owner.data.chequeNumber).toBe('00 12-a');
  });

  test.each([
    ['no payee', { payee: '', amount: 5 }, 'Save Cheque to Register', false],
    ['no amount', { payee: 'Sri Lanka Telecom', amount: null }, 'Save Cheque to Register', false],
    ['a payee of blanks', { payee: '   ', amount: 5 }, 'Save Cheque to Register', true],
    ['an amount of 0', { payee: 'Sri Lanka Telecom', amount: 0 }, 'Save Cheque to Register', true],
    ['a saved cheque', { id: 'rec-1', payee: 'Sri Lanka Telecom', amount: 5 }, 'Update Saved Cheque', true],
  ])('with %s the save button reads %j, enabled: %s', async (_name, data, label, enabled) => {
    const { user, onSaveCheque } = setup({ data });
    const button = screen.getByRole('button', { name: label });
    expect(button).toHaveProperty('disabled', !enabled);
    await user.click(button);
    expect(onSaveCheque).toHaveBeenCalledTimes(enabled ? 1 : 0);
  });

  test('"Clear" calls the reset; the buttons and delete crosses are absent without their callbacks', async () => {
    const { user, onResetForm, unmount } = setup();
    await user.click(screen.getByTitle('Clear form to write a new cheque'));
    expect(onResetForm).toHaveBeenCalledTimes(1);
    unmount();
    const bare = setup({ props: { onSaveCheque: undefined, onResetForm: undefined, onDeleteSavedPayee: undefined } });
    fireEvent.focus(bare.payeeBox);
    expect(screen.queryByRole('button', { name: /Save Cheque|Update Saved/ })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Clear' })).toBeNull();
    expect(screen.queryByRole('button', { name: /Delete saved payee/ })).toBeNull();
    expect(screen.getAllByRole('option')).toHaveLength(3);
  });
});
