const FIGURES = new Intl.NumberFormat('en-US', { minimumFractionDigits: 2, maximumFractionDigits: 2 });

/** "1,234.50": grouped, exactly two decimals; "0.00" for no amount or NaN. */
export function formatAmount(amount: number | null | undefined): string {
  if (amount === null || amount === undefined || Number.isNaN(amount)) return '0.00';
  const text = FIGURES.format(amount);
  // A tiny negative rounds to zero; a signed zero on a cheque would only confuse.
  return text === '-0.00' ? '0.00' : text;
}

/** Amounts outside the cheque (register, calendar): "Rs. 1,234.50". */
export function formatRupees(amount: number | null | undefined): string {
  return `Rs. ${formatAmount(amount)}`;
}

/** The calendar's day cells show only the part before the decimal point: "Rs. 1,234". */
export function formatRupeesWhole(amount: number | null | undefined): string {
  const figures = formatAmount(amount);
  const point = figures.indexOf('.');
  return `Rs. ${point < 0 ? figures : figures.slice(0, point)}`;
}
