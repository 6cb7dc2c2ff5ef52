// Cheque model and workspace store (pure: no React, no window).
export type * from './types';
export * from './constants';
