// Everything that draws with the PDF writer (pdf-lib), loaded as one piece on first use (index.ts).
export { buildChequeJob } from './cheque';
export { buildAlignmentTestJob } from './testSheet';
export { preparePdfLayer } from './prepare';
