// The printed page: a thin layer on pdf-lib, the cheque and the two test sheets (pure, no React).
export { buildChequeJob, composeChequePdf } from './cheque';
export { buildAlignmentTestJob } from './testSheet';
export { feedFootprint, type Footprint } from './placement';
export { PdfInputError } from './page';
export { preparePdfLayer } from './prepare';
