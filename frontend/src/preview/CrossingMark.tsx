/**
 * CrossingMark: the two crossing lines of a cheque, with "A/C PAYEE ONLY" between them for an
 * account-payee cheque. Draws nothing for `not_crossed`; any other kind draws like `crossed`.
 *
 * Props:
 * - `type`: the cheque's `chequeType` ("account_payee", "crossed", "not_crossed").
 * - `left`, `top`, `width`, `height`: the placement box, CSS lengths (numbers are px), set by the
 *   caller; the mark is drawn absolutely positioned in its nearest positioned ancestor.
 *
 * The drawing is 100 x 70 mark units stretched to the box on each axis; it is not clipped by the
 * box, so whatever passes its edges is clipped only by the leaf around it.
 */
import type { ChequeType } from '../model';

export interface CrossingMarkProps {
  type: ChequeType | string;
  left: string | number;
  top: string | number;
  width: string | number;
  height: string | number;
}

export function CrossingMark({ type, left, top, width, height }: CrossingMarkProps) {
  if (type === 'not_crossed') return null;
  return (
    <svg
      data-testid="crossing-mark"
      data-kind={type === 'account_payee' ? 'account_payee' : 'crossed'}
      viewBox="0 0 100 70"
      preserveAspectRatio="none"
      overflow="visible"
      aria-hidden="true"
      style={{ position: 'absolute', left, top, width, height, overflow: 'visible', pointerEvents: 'none' }}
    >
      <line x1={0} y1={38} x2={51} y2={0} stroke="#000" strokeWidth={1.4} strokeLinecap="square" />
      <line x1={0} y1={53} x2={72} y2={0} stroke="#000" strokeWidth={1.4} strokeLinecap="square" />
      {type === 'account_payee' && (
        <text
          x={26}
          y={26.5}
          transform="rotate(-37.6 26 26.5)"
          textAnchor="middle"
          dominantBaseline="central"
          fill="#000"
          fontFamily="Arial, sans-serif"
          fontWeight="bold"
          fontSize={6.5}
          letterSpacing={0.4}
        >
          A/C PAYEE ONLY
        </text>
      )}
    </svg>
  );
}
