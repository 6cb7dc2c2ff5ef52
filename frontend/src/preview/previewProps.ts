// The preview options for the two screens that show a cheque. The main screen uses the
// calibration's own preview positions and no shifts; the print dialog uses the template's
// positions moved by the print shifts, as the printed page places them.
import type { ChequeTemplate, PrinterCalibration } from '../model';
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
    dateBoxWidth: given(calibration?.dateBoxWidth, template.dateBoxPitch, 6.3),
    amountX: given(calibration?.amountX, f.amount?.x),
    amountY: given(calibration?.amountY, f.amount?.y),
    crossingX: given(calibration?.crossingX, f.crossing?.x, -1),
    crossingY: given(calibration?.crossingY, f.crossing?.y, -1),
  };
}

export function printDialogPreviewOptions(calibration: CalibrationLike, template: ChequeTemplate): PreviewOptions {
  const f = template.fields;
  return {
    ...textOptions(calibration),
    dateStartX: f.date?.x,
    dateStartY: f.date?.y,
    dateBoxWidth: template.dateBoxPitch,
    amountX: f.amount?.x,
    amountY: f.amount?.y,
    crossingX: given(f.crossing?.x, 2.5),
    crossingY: given(f.crossing?.y, 0),
    horizontalOffset: calibration?.horizontalOffset ?? 0,
    verticalOffset: calibration?.verticalOffset ?? 0,
  };
}
