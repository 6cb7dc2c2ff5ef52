import { ArrowDown, RotateCw } from 'lucide-react';
import type { ChequeData, ChequeTemplate, PrinterCalibration } from '../model/types';
import { ChequePreview } from '../preview/ChequePreview';
import { printDialogPreviewOptions } from '../preview/previewProps';

export type DialogFeed = 'horizontal' | 'date-first';

export const FEED_TEXTS: Record<DialogFeed, { feed: string; insertion: string }> = {
  horizontal: {
    feed: 'Horizontal (180mm Wide Edge enters first)',
    insertion: 'INSERT TOP EDGE FIRST INTO PRINTER (180MM WIDE EDGE)',
  },
  'date-first': {
    feed: 'Date First (270° — 90mm Narrow Edge enters first)',
    insertion: 'INSERT DATE EDGE FIRST INTO PRINTER (90MM NARROW EDGE)',
  },
};

// Upright for a wide edge first; a quarter turn anticlockwise brings the date end to the top.
const STAGE_TRANSFORM: Record<DialogFeed, string> = {
  horizontal: 'rotate(0deg) scale(0.92)',
  'date-first': 'rotate(-90deg) scale(0.54)',
};

interface Props {
  data: ChequeData;
  template: ChequeTemplate;
  calibration: PrinterCalibration;
  feedStyle: DialogFeed;
  footprint: string;
}

/** The cheque as it will lie in the printer, with its leading edge marked in red. */
export function PrintPreviewStage({ data, template, calibration, feedStyle, footprint }: Props) {
  const texts = FEED_TEXTS[feedStyle];
  return (
    <div className="flex min-h-[410px] flex-col gap-3 rounded-xl border border-[#383844] bg-[#18181c] p-4">
      <div className="flex items-center justify-between gap-2 text-[11px] font-bold">
        <span className="flex items-center gap-1.5 rounded-full bg-[#26262e] px-3 py-1 text-blue-300">
          <RotateCw size={12} aria-hidden="true" />
          <span data-testid="feed-text">{texts.feed}</span>
        </span>
        <span className="rounded-full bg-[#26262e] px-3 py-1 font-mono text-gray-300">{footprint}</span>
      </div>
      <div className="flex flex-col items-center">
        <div className="flex items-center gap-2 rounded-md bg-red-600 px-3 py-1.5 text-[11px] font-black tracking-wide text-white">
          <ArrowDown size={14} className="animate-bounce" aria-hidden="true" />
          <span data-testid="insertion-text">{texts.insertion}</span>
          <ArrowDown size={14} className="animate-bounce" aria-hidden="true" />
        </div>
        <div className="h-0 w-0 border-x-8 border-t-8 border-x-transparent border-t-red-600" aria-hidden="true" />
      </div>
      <div className="relative flex min-h-[340px] items-center justify-center overflow-hidden">
        <div
          data-testid="print-stage"
          data-feed={feedStyle}
          className="relative w-[560px] shrink-0"
          style={{ transform: STAGE_TRANSFORM[feedStyle], transition: 'transform 500ms ease-in-out' }}
        >
          <ChequePreview data={data} template={template} {...printDialogPreviewOptions(calibration)} />
          <div
            data-testid="leading-edge"
            aria-hidden="true"
            className={`absolute bg-red-600 ${feedStyle === 'horizontal' ? 'inset-x-0 top-0 h-[6px]' : 'inset-y-0 right-0 w-[6px]'}`}
          />
        </div>
      </div>
    </div>
  );
}
