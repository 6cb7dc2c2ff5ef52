// The printed texts: pure functions that keep no state and never fail.
export * from './words';
export * from './figures';
export * from './stars';
export * from './dateDigits';
export * from './amountEntry';
export * from './fieldTexts';
