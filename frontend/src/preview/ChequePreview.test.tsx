import { afterEach, describe, expect, test } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { STANDARD_TEMPLATE, type ChequeData, type ChequeTemplate } from '../model';
import { ChequePreview } from './ChequePreview';
import { CrossingMark } from './CrossingMark';

const cheque: ChequeData = {
  bankId: STANDARD_TEMPLATE.id,
  chequeType: 'account_payee',
  date: '2026-06-07',
  payee: 'Sri Lanka Telecom',
  amount: 0,
  amountInWords: 'Zero Rupees and Zero Cents Only',
};
const plain: ChequeTemplate = { ...STANDARD_TEMPLATE, bgImage: '' };

afterEach(cleanup);

const SIMULATED_TEXTS = ['Pay', 'Or Bearer', 'Rupees', 'Rs.', 'Authorized Signatory', 'LankaPay CTS Standard • Sri Lanka'];

function expectSimulatedLeaf(shown: boolean) {
  for (const text of SIMULATED_TEXTS) {
    expect(screen.queryByText(text), text).toEqual(shown ? expect.anything() : null);
  }
  expect(screen.queryByTestId('code-line')).toEqual(shown ? expect.anything() : null);
}

describe('ChequePreview', () => {
  test('without a picture it draws the simulated leaf around the cheque texts', () => {
    render(<ChequePreview data={cheque} template={plain} />);
    expectSimulatedLeaf(true);
    expect(screen.getByText('SRILANKA')).toBeInTheDocument();
    expect(screen.getByTestId('code-line').textContent).toBe('⑆ 001234 ⑈ 7010 012 ⑆ 0012345678 ⑈ 24');
    expect(screen.getByTestId('payee-text').textContent).toBe('** Sri Lanka Telecom **');
    expect(screen.getByTestId('figures-text').textContent).toBe('** 0.00 **');
    expect(screen.getAllByTestId('date-glyph').map((g) => g.textContent).join('')).toBe('07062026');
    expect(screen.queryByRole('img')).toBeNull();
  });

  test('over a picture it draws only the variable parts', () => {
    render(<ChequePreview data={cheque} template={STANDARD_TEMPLATE} />);
    expectSimulatedLeaf(false);
    expect(screen.getByRole('img', { name: 'SRILANKA' })).toHaveAttribute('src', '/bank-templates/CTS.jpeg');
    expect(screen.getAllByTestId('date-glyph').map((g) => g.textContent).join('')).toBe('070626');
    expect(screen.getByTestId('words-text').textContent).toBe('** Zero Rupees and Zero Cents Only **');
  });

  test('a picture that fails is tried once without its leading "/", then hidden, leaving a plain leaf', () => {
    render(<ChequePreview data={cheque} template={STANDARD_TEMPLATE} />);
    fireEvent.error(screen.getByRole('img'));
    expect(screen.getByRole('img')).toHaveAttribute('src', 'bank-templates/CTS.jpeg');
    fireEvent.error(screen.getByRole('img'));
    expect(screen.queryByRole('img')).toBeNull();
    expectSimulatedLeaf(false);
    expect(screen.getByTestId('payee-text')).toBeInTheDocument();
    expect(screen.getByTestId('crossing-mark')).toBeInTheDocument();
  });

  test('a relative picture path that fails is hidden at once; another picture is tried afresh', () => {
    const relative = { ...STANDARD_TEMPLATE, bgImage: 'bank-templates/BOC.jpeg' };
    const { rerender } = render(<ChequePreview data={cheque} template={relative} />);
    fireEvent.error(screen.getByRole('img'));
    expect(screen.queryByRole('img')).toBeNull();
    rerender(<ChequePreview data={cheque} template={{ ...relative, bgImage: '/bank-templates/HNB.jpeg' }} />);
    expect(screen.getByRole('img')).toHaveAttribute('src', '/bank-templates/HNB.jpeg');
  });

  test('the picture recovers after a successful retry and keeps the retried path', () => {
    render(<ChequePreview data={cheque} template={STANDARD_TEMPLATE} />);
    fireEvent.error(screen.getByRole('img'));
    fireEvent.load(screen.getByRole('img'));
    expect(screen.getByRole('img')).toHaveAttribute('src', 'bank-templates/CTS.jpeg');
  });

  test('positions are percentages of the leaf and sizes follow its width', () => {
    render(<ChequePreview data={cheque} template={STANDARD_TEMPLATE} dateStartX={120.5} dateStartY={7.5} dateBoxWidth={6.2} />);
    const first = screen.getAllByTestId('date-box')[0];
    expect(parseFloat(first.style.left)).toBeCloseTo(66.944, 3);
    expect(parseFloat(first.style.top)).toBeCloseTo(8.333, 3);
    expect(screen.getByTestId('preview-leaf').style.aspectRatio).toBe('180 / 90');
  });
});

describe('CrossingMark', () => {
  test.each([
    ['account_payee', 2, true],
    ['crossed', 2, false],
    ['some_future_kind', 2, false],
    ['not_crossed', 0, false],
  ])('%s draws %i lines, words: %s', (type, lines, words) => {
    const { container } = render(<CrossingMark type={type} left="1%" top="0%" width="24%" height="35%" />);
    expect(container.querySelectorAll('line')).toHaveLength(lines);
    expect(container.textContent === 'A/C PAYEE ONLY').toBe(words);
  });
});
