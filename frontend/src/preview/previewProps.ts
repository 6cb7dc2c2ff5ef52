// The preview options for the two screens that show a cheque. The main screen uses the
// calibration's own preview positions and no shifts; the print dialog uses the paper's places
// moved by the print shifts.
import type { ChequeTemplate, PrinterCalibration } from '../model';
import { MAIN_PREVIEW_POSITIONS } from '../paper/standardLayout';
import type { PreviewOptions } from './layout';

type CalibrationLike = Partial<PrinterCalibration> | null | undefined;

const given = <T>(...values: (T | null | undefined)[]): T | undefined =>
  values.find((v): v is T => v !== undefined && v !== null);

function textOptions(calibration: CalibrationLike) {
  return {
    skipPreprintedYear: calibration?.skipPreprintedYear ?? true,
    fontSizeScale: calibration?.fontSizeScale ?? 1,
    addStarProtection: calibration?.addStarProtection ?? true,
  };
}

export function mainScreenPreviewOptions(calibration: CalibrationLike, template: ChequeTemplate): PreviewOptions {
  const f = template.fields;
  return {
    ...textOptions(calibration),
    dateStartX: given(calibration?.dateStartX, f.date?.x),
    dateStartY: given(calibration?.dateStartY, f.date?.y),
    dateBoxWidth: given(calibration?.dateBoxWidth, template.dateBoxPitch, MAIN_PREVIEW_POSITIONS.dateBoxWidth),
    amountX: given(calibration?.amountX, f.amount?.x),
    amountY: given(calibration?.amountY, f.amount?.y),
    crossingX: given(calibration?.crossingX, f.crossing?.x, MAIN_PREVIEW_POSITIONS.crossingX),
    crossingY: given(calibration?.crossingY, f.crossing?.y, MAIN_PREVIEW_POSITIONS.crossingY),
  };
}

/** No positions of its own: the preview then places every field where the paper does. */
export function printDialogPreviewOptions(calibration: CalibrationLike): PreviewOptions {
  return {
    ...textOptions(calibration),
    horizontalOffset: calibration?.horizontalOffset ?? 0,
    verticalOffset: calibration?.verticalOffset ?? 0,
  };
}
